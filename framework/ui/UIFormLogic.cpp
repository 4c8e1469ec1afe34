/*
 * Gives a form's hooks their default behaviour: opening and resuming show the scene object,
 * closing and pausing hide it, and the other hooks are empty. Showing and hiding go through
 * InternalSetVisible, so overriding that one method changes how a form appears in all four.
 */
#include "framework/ui/UIFormLogic.h"

#include "engine/scene/SceneObject.h"

namespace framework
{

bool UIFormLogic::Visible() const
{
    return GetSceneObject()->ActiveSelf();
}

void UIFormLogic::SetVisible(bool visible)
{
    InternalSetVisible(visible);
}

const std::string& UIFormLogic::Name() const
{
    return GetSceneObject()->name();
}

void UIFormLogic::OnInit(const std::any& /*userData*/) {}

void UIFormLogic::OnRecycle() {}

void UIFormLogic::OnOpen(const std::any& /*userData*/)
{
    m_Available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/)
{
    // Hidden while still available, the reverse of OnOpen, so an InternalSetVisible override finds
    // Available true both times.
    SetVisible(false);
    m_Available = false;
}

void UIFormLogic::OnPause()
{
    SetVisible(false);
}

void UIFormLogic::OnResume()
{
    SetVisible(true);
}

void UIFormLogic::OnCover() {}

void UIFormLogic::OnReveal() {}

void UIFormLogic::OnRefocus(const std::any& /*userData*/) {}

void UIFormLogic::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void UIFormLogic::OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

void UIFormLogic::InternalSetVisible(bool visible)
{
    GetSceneObject()->SetActive(visible);
}

} // namespace framework
