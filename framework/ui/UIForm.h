#pragma once

#include "engine/scene/Component.h"

#include <any>
#include <string>

namespace framework
{

class UIComponent;
class UIFormLogic;
class UIGroup;

// The framework's side of an open or pooled form: added by the UI service to the root of every form
// instance it makes. The game's behaviour is the UIFormLogic component on the same object.
class UIForm : public engine::Component
{
public:
    // The serial id of the current (or last) opening.
    int SerialId() const { return m_SerialId; }
    const std::string& UIFormAssetName() const { return m_UIFormAssetName; }
    UIGroup* GetUIGroup() const { return m_UIGroup; }
    // Place in the group, 0 at the bottom.
    int DepthInUIGroup() const { return m_DepthInUIGroup; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }
    UIFormLogic* Logic() const { return m_Logic; }

protected:
    void OnDestroy() override;

private:
    friend class UIComponent;
    friend class UIGroup;

    // The hooks as the UI service drives them; each passes to the logic.
    void OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup, bool pauseCoveredUIForm,
                bool isNewInstance, const std::any& userData);
    void OnRecycle();
    void OnOpen(const std::any& userData);
    void OnClose(bool isShutdown, const std::any& userData);
    void OnPause();
    void OnResume();
    void OnCover();
    void OnReveal();
    void OnRefocus(const std::any& userData);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    UIComponent* m_Owner = nullptr;
    UIFormLogic* m_Logic = nullptr;
    int m_SerialId = 0;
    std::string m_UIFormAssetName;
    UIGroup* m_UIGroup = nullptr;
    int m_DepthInUIGroup = 0;
    bool m_PauseCoveredUIForm = false;
};

} // namespace framework
