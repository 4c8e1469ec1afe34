/*
 * Loads the config, the data tables and the sprite atlases before the first scene, checks the data
 * and passes on to ProcedureChangeScene. Each load enters a false flag in m_LoadedFlag and raises
 * m_Total; its completion fires a progress step and, if all is well, turns the flag true. OnUpdate
 * polls the flags each frame and goes on only when none is false. A config or table that fails
 * keeps its flag false, which holds the game here, whereas a failed atlas is only logged. The
 * progress counts travel on in the shared data for ProcedureMain to finish.
 */
#include "game/frame/procedure/ProcedurePreload.h"

#include "engine/text/Format.h"
#include "framework/config/ConfigComponent.h"
#include "framework/config/LoadConfigEventArgs.h"
#include "framework/core/Log.h"
#include "framework/datatable/LoadDataTableEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/DataCheck.h"
#include "game/data/DataTableExtension.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/procedure/ProcedureChangeScene.h"
#include "game/frame/procedure/ProcedureUserData.h"
#include "game/frame/procedure/ProgressEventArgs.h"

namespace Pavondel2
{

void ProcedurePreload::OnEnter(ProcedureOwner& procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    GameEntry::MobileSDK->SendEvent_LoadingStart();
    // Wraps a member function so that it can be subscribed with this as the subscriber, which
    // OnLeave needs for removal. It runs before PreloadResources, so the handlers are in place
    // when the first load starts.
    auto subscribe = [this](int id, void (ProcedurePreload::*handler)(const framework::GameEventArgs&))
    {
        GameEntry::Event->Subscribe(id, this,
                                    [this, handler](const void*, const framework::GameEventArgs& e)
                                    { (this->*handler)(e); });
    };
    subscribe(framework::LoadConfigSuccessEventArgs::EventId(), &ProcedurePreload::OnLoadConfigSuccess);
    subscribe(framework::LoadConfigFailureEventArgs::EventId(), &ProcedurePreload::OnLoadConfigFailure);
    subscribe(framework::LoadDataTableSuccessEventArgs::EventId(), &ProcedurePreload::OnLoadDataTableSuccess);
    subscribe(framework::LoadDataTableFailureEventArgs::EventId(), &ProcedurePreload::OnLoadDataTableFailure);
    subscribe(framework::LoadDictionarySuccessEventArgs::EventId(),
              &ProcedurePreload::OnLoadDictionarySuccess);
    subscribe(framework::LoadDictionaryFailureEventArgs::EventId(),
              &ProcedurePreload::OnLoadDictionaryFailure);

    // All of this state is reset because a second entry would otherwise find the old flags true
    // and skip the waiting and the check.
    m_LoadedFlag.clear();
    m_DataChecked = false;
    m_DataBroken = false;
    m_Current = 0;
    // Five steps are added beyond the loads made here and are left for later. With 10 tables, for
    // example, the total becomes 5 + 1 + 10 + 2 = 18, of which the preload completes 13;
    // ProcedureMain goes on from 13 of 18.
    m_Total = 5;
    PreloadResources();
    // Stored only now, since each load started by PreloadResources raises m_Total.
    SetIntValue(procedureOwner, Constant::ProcedureData::PreloadResourceCount, m_Total);
}

void ProcedurePreload::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    // One false flag is enough to wait another frame. The test uses flags rather than m_Current,
    // because failed loads count as progress too.
    for (const auto& [name, loaded] : m_LoadedFlag)
    {
        if (!loaded)
        {
            return;
        }
    }
    // Broken data stops the start here, with what is wrong and where, rather than later in play.
    if (!m_DataChecked)
    {
        // Set before the check so that it runs once; OnUpdate comes back here each frame while the
        // data is broken, and the failure would otherwise be reported again and again.
        m_DataChecked = true;
        const DataFaults faults =
            DataCheck::CheckAll(*GameEntry::DataTable, *GameEntry::Resource, DataTableNames);
        m_DataBroken = !faults.empty();
        if (m_DataBroken)
        {
            FailStartup(DataCheck::Report(faults));
        }
    }
    // Stays in this procedure for good once faults were found, since m_DataBroken is reset only on
    // entry.
    if (m_DataBroken)
    {
        return;
    }
    SetIntValue(procedureOwner, Constant::ProcedureData::LoadedResourceCount,
                static_cast<int>(m_LoadedFlag.size()));
    // The config is certain to be loaded here, as its flag has been waited for. The id has to be
    // stored before the state changes, because ProcedureChangeScene reads it on entering.
    SetNextSceneId(procedureOwner, GameEntry::Config->GetInt("Scene.Main"));
    ChangeState<ProcedureChangeScene>(procedureOwner);
}

void ProcedurePreload::OnLeave(ProcedureOwner& procedureOwner, bool isShutdown)
{
    // The same six ids as in OnEnter; an id added there has to be added here.
    for (int id :
         {framework::LoadConfigSuccessEventArgs::EventId(), framework::LoadConfigFailureEventArgs::EventId(),
          framework::LoadDataTableSuccessEventArgs::EventId(),
          framework::LoadDataTableFailureEventArgs::EventId(),
          framework::LoadDictionarySuccessEventArgs::EventId(),
          framework::LoadDictionaryFailureEventArgs::EventId()})
    {
        GameEntry::Event->Unsubscribe(id, this);
    }
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedurePreload::PreloadResources()
{
    LoadConfig("DefaultConfig");
    for (const char* dataTableName : DataTableNames)
    {
        LoadDataTable(dataTableName);
    }
    LoadSpriteAtlas("Scene");
    LoadSpriteAtlas("Role");
}

void ProcedurePreload::LoadConfig(const std::string& configName)
{
    const std::string configAssetName = AssetUtility::GetConfigAsset(configName, false);
    ++m_Total;
    // The flag is entered before the read starts, so a load that completed at once could not have
    // its true overwritten. The key is the asset name, which the success handler gets back from
    // the event.
    m_LoadedFlag[configAssetName] = false;
    GameEntry::Config->ReadData(configAssetName, Constant::AssetPriority::ConfigAsset,
                                ProcedureUserData(this));
}

void ProcedurePreload::LoadDataTable(const std::string& dataTableName)
{
    const std::string dataTableAssetName = AssetUtility::GetDataTableAsset(dataTableName, false);
    ++m_Total;
    // The table name alone would not do as the key, because the success event reports the asset
    // name.
    m_LoadedFlag[dataTableAssetName] = false;
    DataTableExtension::LoadDataTable(*GameEntry::DataTable, dataTableName, dataTableAssetName,
                                      ProcedureUserData(this));
}

void ProcedurePreload::LoadSpriteAtlas(const std::string& atlasName)
{
    ++m_Total;
    // Keyed by the plain atlas name, since the callback below captures that name and no event is
    // involved.
    m_LoadedFlag[atlasName] = false;
    GameEntry::ResourceCache->LoadSpriteAtlas(
        atlasName,
        [this, atlasName](const std::string&, std::shared_ptr<const engine::SpriteAtlas>,
                          const std::string& error)
        {
            FireProgressEvent();
            // Set whether or not there is an error, so a missing atlas costs a warning and does
            // not stop the start.
            m_LoadedFlag[atlasName] = true;
            if (!error.empty())
            {
                framework::Log::Warning("Can not load sprite atlas '{0}' with error message '{1}'.",
                                        atlasName, error);
            }
        });
}

void ProcedurePreload::FireProgressEvent()
{
    // Counts finished loads, successful or not, so the progress also moves on after a failure.
    ++m_Current;
    GameEntry::Event->Fire(
        this, ProgressEventArgs::Fill(static_cast<float>(m_Current), static_cast<float>(m_Total)));
}

void ProcedurePreload::OnLoadConfigSuccess(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadConfigSuccessEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    // Must be the very name LoadConfig used as key; a different one would add a new entry and
    // leave the awaited flag false.
    m_LoadedFlag[ne.ConfigAssetName()] = true;
    framework::Log::Info("Load config '{0}' OK.", ne.ConfigAssetName());
}

void ProcedurePreload::OnLoadConfigFailure(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadConfigFailureEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    // The flag is left false on purpose of the wait in OnUpdate: the game does not go on without
    // its config.
    FailStartup(engine::Format("Can not load config '{0}' from '{1}' with error message '{2}'.",
                               ne.ConfigAssetName(), ne.ConfigAssetName(), ne.ErrorMessage()));
}

void ProcedurePreload::OnLoadDataTableSuccess(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadDataTableSuccessEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    m_LoadedFlag[ne.DataTableAssetName()] = true;
    framework::Log::Info("Load data table '{0}' OK.", ne.DataTableAssetName());
}

void ProcedurePreload::OnLoadDataTableFailure(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadDataTableFailureEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    // As with the config, the table's flag stays false, so neither the data check nor the scene
    // change is reached.
    FailStartup(engine::Format("Can not load data table '{0}' from '{1}' with error message '{2}'.",
                               ne.DataTableAssetName(), ne.DataTableAssetName(), ne.ErrorMessage()));
}

// The preload reads no dictionary itself (the texts come with the start-up), but one read on its
// behalf counts a step like its other loads, and a success is waited for like them.
void ProcedurePreload::OnLoadDictionarySuccess(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadDictionarySuccessEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    // No load method here enters a flag for a dictionary, so this creates the entry, already true.
    m_LoadedFlag[ne.DictionaryAssetName()] = true;
    framework::Log::Info("Load dictionary '{0}' OK.", ne.DictionaryAssetName());
}

void ProcedurePreload::OnLoadDictionaryFailure(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadDictionaryFailureEventArgs&>(e);
    if (!IsUserData(ne.UserData(), this))
    {
        return;
    }
    FireProgressEvent();
    // No flag waits for a dictionary, so unlike a broken table this one does not hold the start-up.
    framework::Log::Error("Can not load dictionary '{0}' from '{1}' with error message '{2}'.",
                          ne.DictionaryAssetName(), ne.DictionaryAssetName(), ne.ErrorMessage());
}

} // namespace Pavondel2
