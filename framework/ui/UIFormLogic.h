#pragma once

#include "engine/scene/Component.h"

#include <any>
#include <string>

namespace framework
{

class UIForm;

// Base of a form's behaviour: the game's form class derives from it and sits on the root of the form
// template. The UI service calls these hooks; overrides call the base first. The base keeps the
// form's availability and shows or hides its object.
class UIFormLogic : public engine::Component
{
public:
    // The framework form this logic belongs to (null before the first OnInit).
    UIForm* GetUIForm() const { return m_UIForm; }
    // Between OnOpen and OnClose.
    bool Available() const { return m_Available; }
    // Whether the form's object is shown; hidden forms are inactive in the hierarchy.
    bool Visible() const;
    void SetVisible(bool visible);
    const std::string& Name() const;

    // Once per instance, when its template is first instantiated.
    virtual void OnInit(const std::any& userData);
    // When the closed instance goes back to the pool.
    virtual void OnRecycle();
    // Each time the form opens; userData is the opener's.
    virtual void OnOpen(const std::any& userData);
    // Each time it closes; isShutdown when the UI service is shutting down.
    virtual void OnClose(bool isShutdown, const std::any& userData);
    // Covered by a form that pauses what it covers: hidden until resumed.
    virtual void OnPause();
    virtual void OnResume();
    // Another form of the group lies above it / none does any more.
    virtual void OnCover();
    virtual void OnReveal();
    // Opened again while already open, moved to the top of its group.
    virtual void OnRefocus(const std::any& userData);
    // Each framework update while open and not paused.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Its group's depth or its place in the group (0 at the bottom) may have changed.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

protected:
    // The visibility switch the base hooks use.
    virtual void InternalSetVisible(bool visible);

private:
    friend class UIForm;

    UIForm* m_UIForm = nullptr;
    bool m_Available = false;
};

} // namespace framework
