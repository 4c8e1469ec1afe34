#pragma once

#include "framework/ui/IUIGroupHelper.h"

#include <any>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace framework
{

class UIComponent;
class UIForm;

// A stack of open forms sharing one depth. The last opened (or refocused) form is on top. Each time
// the stack changes the forms are told their place (0 at the bottom), and every form below one that
// pauses what it covers is paused; every form below the top is covered.
class UIGroup
{
public:
    UIGroup(std::string name, int depth, engine::SceneObject* groupObject, IUIGroupHelper* helper);
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    const std::string& Name() const { return m_Name; }
    int Depth() const { return m_Depth; }
    // Tells the helper and every open form.
    void SetDepth(int depth);
    // The object the group's forms live under (null once the world destroyed it).
    engine::SceneObject* GroupObject() const { return m_GroupObject; }
    IUIGroupHelper* Helper() const { return m_Helper; }

    int UIFormCount() const { return static_cast<int>(m_Forms.size()); }
    // The top form, or null.
    UIForm* CurrentUIForm() const;
    bool HasUIForm(int serialId) const;
    bool HasUIForm(const std::string& uiFormAssetName) const;
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(const std::string& uiFormAssetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& uiFormAssetName) const;
    // Bottom first.
    std::vector<UIForm*> GetAllUIForms() const;

private:
    friend class UIComponent;

    struct FormInfo
    {
        UIForm* Form = nullptr;
        bool Paused = false;
        bool Covered = false;
    };

    void AddUIForm(UIForm* form);
    void RemoveUIForm(UIForm* form);
    void RefocusUIForm(UIForm* form);
    void Refresh();
    void Update(float elapseSeconds, float realElapseSeconds);
    void ForgetObject()
    {
        m_GroupObject = nullptr;
        m_Helper = nullptr;
    }

    std::string m_Name;
    int m_Depth = 0;
    engine::SceneObject* m_GroupObject = nullptr;
    IUIGroupHelper* m_Helper = nullptr;
    // Bottom first.
    std::vector<FormInfo> m_Forms;
    // The update's copy of the forms, kept between frames so a frame allocates nothing.
    std::vector<UIForm*> m_UpdateForms;
};

} // namespace framework
