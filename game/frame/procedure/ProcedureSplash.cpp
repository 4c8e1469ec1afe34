/*
 * Prepares the resources, loads the splash scene and then hands over to ProcedurePreload. Control
 * passes through callbacks: OnEnter starts the initialisation, its completion requests the scene,
 * and the scene's success event raises a flag. OnUpdate polls that flag and makes the state
 * change, because it has the procedure owner that the callbacks lack.
 */
#include "game/frame/procedure/ProcedureSplash.h"

#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/procedure/ProcedurePreload.h"
#include "game/frame/procedure/ProcedureUserData.h"

namespace Pavondel2
{

void ProcedureSplash::OnEnter(ProcedureOwner& procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    framework::Log::Debug("enter splash");
    GameEntry::Event->Subscribe(framework::LoadSceneSuccessEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneSuccess(e); });
    GameEntry::Event->Subscribe(framework::LoadSceneFailureEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneFailure(e); });
    // Cleared before the initialisation starts; clearing it afterwards could wipe out a completion
    // that had already arrived.
    m_InitResourcesComplete = false;
    GameEntry::Resource->InitResources([this] { OnInitResourcesComplete(); });
}

void ProcedureSplash::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    // Despite its name, the flag is raised when the splash scene has loaded, not when the
    // resources are ready.
    if (!m_InitResourcesComplete)
    {
        return;
    }
    m_InitResourcesComplete = false;
    SetCurrentSceneName(procedureOwner, AssetUtility::GetSceneAsset("Splash"));
    ChangeState<ProcedurePreload>(procedureOwner);
}

void ProcedureSplash::OnLeave(ProcedureOwner& procedureOwner, bool isShutdown)
{
    // The subscribed lambdas capture this, so they are removed under the same event id and owner
    // they were added with.
    GameEntry::Event->Unsubscribe(framework::LoadSceneSuccessEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(framework::LoadSceneFailureEventArgs::EventId(), this);
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedureSplash::OnInitResourcesComplete()
{
    framework::Log::Info("Init resources complete.");
    GameEntry::ResourceCache->LoadSpriteAtlas("UI", nullptr);
    // ProcedureUserData stores the pointer as a ProcedureBase pointer. IsUserData's any_cast needs
    // exactly that type, so a plain this would never match.
    GameEntry::Scene->LoadScene(AssetUtility::GetSceneAsset("Splash"), 0, ProcedureUserData(this));
}

void ProcedureSplash::OnLoadSceneSuccess(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadSceneSuccessEventArgs&>(e);
    // Scene loads started elsewhere raise the same event and must not end the splash.
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    m_InitResourcesComplete = true;
    framework::Log::Info("Load scene '{0}' OK.", ne.SceneAssetName());
}

} // namespace Pavondel2
