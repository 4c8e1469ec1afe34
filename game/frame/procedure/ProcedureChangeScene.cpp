/*
 * Takes the game from one scene to the next. Entering subscribes to the scene events, unloads the
 * loaded scenes other than the one that was current, and starts loading the scene whose id an
 * earlier procedure left in the shared data. OnUpdate then waits for m_IsChangeSceneComplete,
 * which is set by the success event, or at once when the target is already the current scene.
 * After that it clears what belonged to the old scene and hands over to ProcedureMain. A missing
 * table row or a failed load leaves the flag unset, so the procedure stays here.
 */
#include "game/frame/procedure/ProcedureChangeScene.h"

#include "engine/text/Format.h"
#include "framework/base/BaseComponent.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/rows/DRScene.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/procedure/ProcedureUserData.h"

namespace Pavondel2
{

void ProcedureChangeScene::OnEnter(ProcedureOwner& procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    m_IsChangeSceneComplete = false;
    // The subscriptions come before LoadScene so that no event of that load can be missed. Passing
    // this as the subscriber is what lets OnLeave take them off again.
    GameEntry::Event->Subscribe(framework::LoadSceneSuccessEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneSuccess(e); });
    GameEntry::Event->Subscribe(framework::LoadSceneFailureEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneFailure(e); });
    GameEntry::Event->Subscribe(framework::LoadSceneUpdateEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneUpdate(e); });
    GameEntry::Event->Subscribe(framework::LoadSceneDependencyAssetEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLoadSceneDependencyAsset(e); });

    for (const std::string& loaded : GameEntry::Scene->GetLoadedSceneAssetNames())
    {
        // The scene that was current stays loaded for now: it may be the target itself, and
        // otherwise ProcedureMain asks for its unloading once the loading progress is complete.
        // With no previous scene, everything loaded goes.
        if (previousSceneName.empty() || loaded != previousSceneName)
        {
            GameEntry::Scene->UnloadScene(loaded);
        }
    }
    GameEntry::Base->ResetNormalGameSpeed();

    const int sceneId = GetNextSceneId(procedureOwner);
    const auto* table = GameEntry::DataTable->GetDataTable<DRScene>();
    // A table that is not there and an id without a row end the same way: the failure is reported,
    // no load starts and OnUpdate keeps returning early.
    const DRScene* row = table != nullptr ? table->GetDataRow(sceneId) : nullptr;
    if (row == nullptr)
    {
        const std::string message = engine::Format("Can not load scene '{0}' from data table.", sceneId);
        framework::Log::Warning(message);
        Launcher::ReportStartupFailure(message);
        return;
    }
    const std::string sceneAssetName = AssetUtility::GetSceneAsset(row->AssetName());
    // Loading is needed only for a different scene. Going from A to B starts a load and waits for
    // its event; going from A to A starts none, so no event would come and the flag has to be set
    // here.
    if (sceneAssetName != previousSceneName)
    {
        GameEntry::Scene->LoadScene(sceneAssetName, Constant::AssetPriority::SceneAsset,
                                    ProcedureUserData(this));
    }
    else
    {
        m_IsChangeSceneComplete = true;
    }
    // Kept for OnUpdate, which decides about the music only after the scene is ready.
    m_BackgroundMusicId = row->BackgroundMusicId();
}

void ProcedureChangeScene::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds,
                                    float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    if (!m_IsChangeSceneComplete)
    {
        return;
    }
    // An empty name means no scene was current on entry, as on the first start, so there is
    // nothing to clear and the music switch is skipped too.
    if (!previousSceneName.empty())
    {
        GameEntry::Entity->HideAllLoadingEntities();
        GameEntry::Entity->HideAllLoadedEntities();
        GameEntry::UI->CloseAllLoadedUIForms();
        GameEntry::UI->CloseAllLoadingUIForms();
        // Music changes only for a real id that differs from the last one stored. With 3 playing,
        // a scene with 3 lets it run on, a scene with 0 also leaves it alone, and a scene with 5
        // stops all sounds, plays 5 and stores 5 for the next comparison.
        if (m_BackgroundMusicId >= 1 &&
            m_BackgroundMusicId !=
                GetIntValue(procedureOwner, Constant::ProcedureData::PreviousBackgroundMusicId, 0))
        {
            GameEntry::Sound->StopAllLoadingSounds();
            GameEntry::Sound->StopAllLoadedSounds();
            SoundExtension::PlayMusic(m_BackgroundMusicId);
            SetIntValue(procedureOwner, Constant::ProcedureData::PreviousBackgroundMusicId,
                        m_BackgroundMusicId);
        }
    }
    ChangeState<ProcedureMain>(procedureOwner);
}

void ProcedureChangeScene::OnLeave(ProcedureOwner& procedureOwner, bool isShutdown)
{
    // These have to mirror the four subscriptions in OnEnter; a new one there needs its
    // counterpart here.
    GameEntry::Event->Unsubscribe(framework::LoadSceneSuccessEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(framework::LoadSceneFailureEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(framework::LoadSceneUpdateEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(framework::LoadSceneDependencyAssetEventArgs::EventId(), this);
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedureChangeScene::OnLoadSceneSuccess(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadSceneSuccessEventArgs&>(e);
    // The event reaches subscribers for any scene load, so loads requested by others are filtered
    // out by their user data.
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    framework::Log::Info("Load scene '{0}' OK.", ne.SceneAssetName());
    // Only the flag is set here, as the state change needs the procedure owner, which OnUpdate has
    // and this handler does not.
    m_IsChangeSceneComplete = true;
}

void ProcedureChangeScene::OnLoadSceneUpdate(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadSceneUpdateEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    framework::Log::Info("Load scene '{0}' update, progress '{1:P2}'.", ne.SceneAssetName(), ne.Progress());
}

void ProcedureChangeScene::OnLoadSceneDependencyAsset(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadSceneDependencyAssetEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    framework::Log::Info("Load scene '{0}' dependency asset '{1}', count '{2}/{3}'.", ne.SceneAssetName(),
                         ne.DependencyAssetName(), ne.LoadedCount(), ne.TotalCount());
}

} // namespace Pavondel2
