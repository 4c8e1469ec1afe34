/*
 * Runs the game itself by passing enter, update and leave on to GameController, and completes the
 * loading progress begun by ProcedurePreload. The two counts arrive through the shared data and
 * are removed from it when the last step is in, which is also when the previous scene may go.
 */
#include "game/frame/procedure/ProcedureMain.h"

#include "framework/event/EventComponent.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/procedure/ProgressEventArgs.h"

namespace Pavondel2
{

void ProcedureMain::OnEnter(ProcedureOwner& procedureOwner)
{
    // The base call has to come first: it records the old scene name, which the next line
    // overwrites. In the other order both names would be equal and the old scene would not be
    // unloaded.
    ProcedureBase::OnEnter(procedureOwner);
    SetCurrentSceneName(procedureOwner, AssetUtility::GetSceneAsset("Main"));
    if (procedureOwner.HasData(Constant::ProcedureData::LoadedResourceCount))
    {
        m_Current = GetIntValue(procedureOwner, Constant::ProcedureData::LoadedResourceCount, 0);
    }
    if (procedureOwner.HasData(Constant::ProcedureData::PreloadResourceCount))
    {
        m_LoadedCount = GetIntValue(procedureOwner, Constant::ProcedureData::PreloadResourceCount, 0);
    }
    // Entering counts as a step itself. The counts must be read before this and before
    // GameController starts, because steps fired while m_LoadedCount is 0 are dropped.
    FireProgressEvent();
    GameController::Instance().OnEnter(this);
    GameEntry::MobileSDK->SendEvent_LoadingEnd();
}

void ProcedureMain::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    // A step the game fires in this frame's update is counted here in the next frame.
    if (m_LoadedCount > 0 && m_Current == m_LoadedCount)
    {
        m_Current = 0;
        m_LoadedCount = 0;
        // This only raises the flag. The base OnUpdate has already run in this frame, so the
        // unloading happens in the next one.
        UnloadPreviousScene();
        // With the data gone, entering this procedure again does not restart a finished count.
        procedureOwner.RemoveData(Constant::ProcedureData::LoadedResourceCount);
        procedureOwner.RemoveData(Constant::ProcedureData::PreloadResourceCount);
    }
    GameController::Instance().OnUpdate(elapseSeconds, realElapseSeconds);
}

void ProcedureMain::OnLeave(ProcedureOwner& procedureOwner, bool isShutdown)
{
    GameController::Instance().OnLeave(isShutdown);
    m_Current = 0;
    m_LoadedCount = 0;
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedureMain::FireProgressEvent()
{
    if (m_LoadedCount == 0)
    {
        return;
    }
    ++m_Current;
    GameEntry::Event->Fire(
        this, ProgressEventArgs::Fill(static_cast<float>(m_Current), static_cast<float>(m_LoadedCount)));
}

} // namespace Pavondel2
