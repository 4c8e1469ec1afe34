/*
 * Passes the calls of the UI service and its groups on to a form's logic, and keeps the facts of
 * the current opening beside it. A form without logic still records its serial id, asset name,
 * group and depth, and its hooks then do nothing. The hooks run through Guard, so a std::exception
 * thrown by game code ends in the log and the caller carries on.
 */
#include "framework/ui/UIForm.h"

#include "framework/core/Log.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormLogic.h"

#include <exception>

namespace framework
{
namespace
{
// A fault in one form's hook is logged and must not stop the UI service or the other forms.
template <class F> void Guard(const UIForm& form, const char* hook, F&& call)
{
    // Catches what derives from std::exception. Nothing is rolled back, so what the hook changed
    // before it threw stays changed.
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Error("UI form '{0}' failed in {1}: {2}", form.UIFormAssetName(), hook, e.what());
    }
}
} // namespace

void UIForm::OnDestroy()
{
    if (m_Owner != nullptr)
    {
        m_Owner->OnFormDestroyed(this);
    }
}

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, const std::any& userData)
{
    // Renewed at every opening, since a pooled instance still carries the values of its last one.
    // They are set before the hook runs, so the logic can read them from its form.
    m_SerialId = serialId;
    m_UIFormAssetName = uiFormAssetName;
    m_UIGroup = uiGroup;
    m_DepthInUIGroup = 0;
    m_PauseCoveredUIForm = pauseCoveredUIForm;
    // A reused instance skips this: its logic already knows its form and has had its OnInit.
    if (isNewInstance && m_Logic != nullptr)
    {
        m_Logic->m_UIForm = this;
        Guard(*this, "OnInit", [&] { m_Logic->OnInit(userData); });
    }
}

void UIForm::OnRecycle()
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnRecycle", [&] { m_Logic->OnRecycle(); });
    }
}

void UIForm::OnOpen(const std::any& userData)
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnOpen", [&] { m_Logic->OnOpen(userData); });
    }
}

void UIForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnClose", [&] { m_Logic->OnClose(isShutdown, userData); });
    }
}

void UIForm::OnPause()
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnPause", [&] { m_Logic->OnPause(); });
    }
}

void UIForm::OnResume()
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnResume", [&] { m_Logic->OnResume(); });
    }
}

void UIForm::OnCover()
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnCover", [&] { m_Logic->OnCover(); });
    }
}

void UIForm::OnReveal()
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnReveal", [&] { m_Logic->OnReveal(); });
    }
}

void UIForm::OnRefocus(const std::any& userData)
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnRefocus", [&] { m_Logic->OnRefocus(userData); });
    }
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnUpdate", [&] { m_Logic->OnUpdate(elapseSeconds, realElapseSeconds); });
    }
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup)
{
    // Stored before the hook, so DepthInUIGroup already gives the new place inside it.
    m_DepthInUIGroup = depthInUIGroup;
    if (m_Logic != nullptr)
    {
        Guard(*this, "OnDepthChanged", [&] { m_Logic->OnDepthChanged(uiGroupDepth, depthInUIGroup); });
    }
}

} // namespace framework
