// The business mode's bridges in time and place: the conversions caught up on entering a club, the
// inner-pool events it hears, the treasure chest's claim, and the switch to another club without
// leaving the mode.
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneData.h"
#include "game/club/business/TreasureTask.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/ChangeGameSceneEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/task/TaskComponent.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

// Does nothing while no club is set. On a switch it must run after m_ClubInfo points to the new
// club and the old tasks are cancelled, since the tasks are started for whatever id that record
// holds.
void BusinessMode::StartTasks()
{
    if (m_ClubInfo != nullptr)
    {
        InnerPool::StartTasks(m_ClubInfo->Id);
    }
}

// Pays the reward, empties the stored duration, then cancels the available treasure tasks. The
// last two steps stand outside the check on the amount, so a reward of zero or less pays nothing
// but still uses up the collected time.
void BusinessMode::ClaimTreasureReward(double reward)
{
    framework::Log::Info("The treasure chest pays {0:0.##} coins.", reward);
    if (reward > 0.0)
    {
        GameController::Instance().AddCoin(reward, true);
    }
    // Claimed minutes are gone; otherwise the same chest would pay again and again.
    SettingExtension::SetTreasureDuration(0.0f);
    for (TreasureTask* task : GameEntry::Task->GetAllAvailableTasks<TreasureTask>())
    {
        task->OnCancel();
    }
}

// Each subscription is keyed by event id and this. The handlers capture a bare this and cast the
// arguments by event id alone, so an id must stay paired with its own argument type, and
// UnsubscribeClubEvents has to run before the mode goes away.
void BusinessMode::SubscribeClubEvents()
{
    GameEntry::Event->Subscribe(ConvertTraineeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnInnerPoolChanged(static_cast<const ConvertTraineeEventArgs&>(e).Type); });
    GameEntry::Event->Subscribe(AddInnerCapacityEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) {
                                    OnInnerPoolChanged(static_cast<const AddInnerCapacityEventArgs&>(e).Type);
                                });
    GameEntry::Event->Subscribe(ChangeGameSceneEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnChangeGameScene(static_cast<const ChangeGameSceneEventArgs&>(e)); });
}

// Mirrors SubscribeClubEvents id by id; an event added there needs its line here as well.
void BusinessMode::UnsubscribeClubEvents()
{
    GameEntry::Event->Unsubscribe(ConvertTraineeEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(AddInnerCapacityEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(ChangeGameSceneEventArgs::EventId(), this);
}

// Both inner-pool events end here. It only refreshes the form, so without a form there is nothing
// to do; a club switch brings the counts up to date through RefreshInnerCount instead.
void BusinessMode::OnInnerPoolChanged(AdventureType type)
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->UpdateInnerCount(type, m_ClubInfo);
        m_GameForm->UpdateBtnTaskStatus(true);
    }
}

// Walks the club's rows in the order the table returns them and takes the first one not yet
// passed. With rows A passed, B without a record and C untouched, the answer is B. It is null only
// when the table is missing or the club has no rows, so callers must check.
const DRAdventureMap* BusinessMode::CurrentAdventureMapOf(int clubId)
{
    const auto* maps = GameEntry::DataTable->GetDataTable<DRAdventureMap>();
    if (maps == nullptr)
    {
        return nullptr;
    }
    const std::vector<const DRAdventureMap*> rows =
        maps->GetDataRows([clubId](const DRAdventureMap& row) { return row.MapId() == clubId; });
    for (const DRAdventureMap* row : rows)
    {
        const std::unique_ptr<AdventureInfo> info = SettingExtension::GetAdventureInfo(row->Id());
        // A map without a saved record counts as not passed, which is how a map that was never
        // begun becomes the current one.
        if (info == nullptr || !info->IsPassed())
        {
            return row;
        }
    }
    // Every map passed: the club's last one stays current, never another club's.
    return rows.empty() ? nullptr : rows.back();
}

// Tears down the old club, carries over what both clubs share, loads or creates the new club's
// record, and then builds the scene and tasks from it. The order matters: the steps before
// SetClubInfo still work with the old record, those after the new GetClubInfo with the new one.
void BusinessMode::OnChangeGameScene(const ChangeGameSceneEventArgs& e)
{
    if (e.Map == nullptr || m_ClubInfo == nullptr || m_Map == nullptr)
    {
        return;
    }
    // The id is copied because the record behind m_ClubInfo is replaced further down.
    const int oldClub = m_ClubInfo->Id;
    const int newClub = e.Map->Id();
    // A switch to the club already open must stop here, or its trainees, tasks and scene would be
    // torn down for nothing.
    if (newClub == oldClub)
    {
        return;
    }
    framework::Log::Info("The club switches from '{0}' to '{1}'{2}.", oldClub, newClub,
                         e.Unlock ? " (just unlocked)" : "");
    GameController& controller = GameController::Instance();
    controller.ShowLoadingForm();

    // Saving comes first, while m_Trainees and m_ClubInfo still belong to the old club; the next
    // lines empty the list.
    SaveTraineeInfo();
    m_LoadTraineeFlag.clear();
    m_Trainees.clear();
    m_MoveToConvertCount = 0;
    GameEntry::Entity->HideAllLoadingEntities();
    for (const char* groupName :
         {Constant::Configs::EntityGroupName_Trainees, Constant::Configs::EntityGroupName_Effects})
    {
        if (framework::EntityGroup* group = GameEntry::Entity->GetEntityGroup(groupName))
        {
            // The loop runs over its own copy of the list, so hiding an entity cannot disturb the
            // iteration.
            const std::vector<framework::EntityLogic*> entities = group->GetAllEntities();
            for (framework::EntityLogic* entity : entities)
            {
                GameEntry::Entity->HideEntity(entity);
            }
        }
    }

    // What passes between clubs: the open inner rooms, and a capacity for each pool.
    const auto capacityDefault = [this](AdventureType type)
    {
        // The enum value serves as the index into the configured capacities; a type beyond the end
        // of that list gets 0 instead of reading past it.
        const auto at = static_cast<std::size_t>(type);
        return at < m_DefaultInnerCapacities.size() ? m_DefaultInnerCapacities[at] : 0;
    };
    for (AdventureType type : InnerPool::Kinds)
    {
        // Rooms are only ever opened here: one that is open in the new club stays open even if the
        // old club had it closed.
        if (SettingExtension::IsInnerAreaUnlock(oldClub, type) &&
            !SettingExtension::IsInnerAreaUnlock(newClub, type))
        {
            SettingExtension::SetIsInnerAreaUnlock(newClub, type, true);
        }
        // A capacity of 0 is taken as not set yet and receives the default; a capacity the club
        // already has is left alone.
        if (SettingExtension::GetInnerCapacity(newClub, type) == 0)
        {
            SettingExtension::SetInnerCapacity(newClub, type, capacityDefault(type));
        }
    }
    if (SettingExtension::GetInnerCapacity(newClub, AdventureType::None) == 0)
    {
        SettingExtension::SetInnerCapacity(newClub, AdventureType::None,
                                           capacityDefault(AdventureType::None));
    }

    if (m_GameForm != nullptr)
    {
        m_GameForm->HideAllAdButtons();
    }
    // Has to come before StartTasks below, which would otherwise see the new club's tasks
    // cancelled along with the old ones.
    GameEntry::Task->CancelAllTasks();
    // The old club's cancelled groups go now, so the new club's conversions are queued at once.
    GameEntry::Task->ReleaseSpentTaskGroups();
    // An id of 0 means that no scene entity has been shown yet.
    if (m_GameSceneEntityId != 0)
    {
        GameEntry::Entity->HideEntity(m_GameSceneEntityId);
    }

    // Only the state in memory is cleared. Unlike ResetSmallGameInfo, this leaves the old club's
    // saved wave or challenge untouched, so InitRobberInfo and InitChallengeInfo can restore it
    // when the player returns.
    m_RobberInfo.reset();
    InChallenge = false;
    // While this is null, CheckSmallGames holds back the saved robbers, so they are not placed
    // into the scene being left.
    m_GameScene = nullptr;
    m_GameSceneEntityId = 0;
    m_IsReady = false;
    ChallengeCheckInterval = 0.0f;
    m_DebuffReduceRecruitSpeed.reset();
    m_DebuffReduceReceptionRate.reset();
    m_DebuffReduceBusinessIncome.reset();
    m_CurrentRobberDamage = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();

    if (e.Unlock)
    {
        if (m_GameForm != nullptr)
        {
            m_GameForm->ShouldShowAdButtons(false);
        }
        // A club just unlocked gets its capacities written without a check, replacing whatever the
        // loop above found or set.
        for (AdventureType type :
             {AdventureType::None, AdventureType::Force, AdventureType::Agility, AdventureType::Skill})
        {
            SettingExtension::SetInnerCapacity(newClub, type, capacityDefault(type));
        }
        // The first default resource and the map's own coins add up: 100 and 50 would give 150. An
        // empty resource list counts as 0.
        const double startCoins =
            (m_DefaultResources.empty() ? 0.0 : m_DefaultResources.front()) + e.Map->DefaultCoin();
        SettingExtension::SetCoinCount(newClub, startCoins);
        auto club = std::make_unique<ClubInfo>(ClubInfo::Create(newClub));
        // Saved before the handover, because the move leaves club empty.
        club->Save();
        controller.SetClubInfo(std::move(club));
    }
    else
    {
        std::unique_ptr<ClubInfo> club = SettingExtension::GetClubInfo(newClub);
        if (club == nullptr)
        {
            // A damaged or missing record: the club starts afresh rather than not at all.
            framework::Log::Warning("Club '{0}' has no saved record; it starts afresh.", newClub);
            club = std::make_unique<ClubInfo>(ClubInfo::Create(newClub));
            club->Save();
        }
        controller.SetClubInfo(std::move(club));
        if (m_GameForm != nullptr)
        {
            m_GameForm->ShouldShowAdButtons(true);
        }
        // If the club has no adventure rows, the current map id and adventure info stay as they
        // were.
        if (const DRAdventureMap* adventureMap = CurrentAdventureMapOf(newClub))
        {
            SettingExtension::SetCurrentAdventureMapId(adventureMap->Id());
            std::unique_ptr<AdventureInfo> info = SettingExtension::GetAdventureInfo(adventureMap->Id());
            // A map without a record gets a fresh one, which goes to the controller but is not
            // saved here.
            controller.SetAdventureInfo(
                info != nullptr ? std::move(info)
                                : std::make_unique<AdventureInfo>(AdventureInfo::Create(*adventureMap)));
        }
    }

    // SetClubInfo replaced the record, so the pointer is fetched again before InitChallengeInfo
    // and StartTasks read the club id through it.
    m_ClubInfo = controller.GetClubInfo();
    InitRobberInfo(newClub);
    // Takes the map from the event, as m_Map still points to the old club's row at this point.
    InitChallengeInfo(e.Map);
    if (m_GameForm != nullptr)
    {
        m_GameForm->UpdateBtnRobberStatus(m_RobberInfo.get());
        if (InChallenge)
        {
            m_GameForm->ShowKickPanel();
        }
        else
        {
            m_GameForm->HideKickPanel();
        }
        m_GameForm->RefreshInnerCount();
    }

    // An id of 0 means the club has no current task yet; it then starts with the first task row
    // for its scene. A club visited before keeps its task.
    if (SettingExtension::GetCurrentTaskId(newClub) == 0)
    {
        if (const auto* tasks = GameEntry::DataTable->GetDataTable<DRTask>())
        {
            if (const DRTask* first =
                    tasks->GetDataRow([newClub](const DRTask& row) { return row.SceneId() == newClub; }))
            {
                SettingExtension::SetCurrentTaskId(newClub, first->Id());
            }
        }
    }

    SettingExtension::SetCurrentClubId(newClub);
    // Must be switched before the scene data below is built, which takes the scene's entity from
    // m_Map.
    m_Map = e.Map;
    UpdateSpawnInterval();

    // The new id is kept so that the next switch can hide this scene.
    m_GameSceneEntityId = EntityExtension::GenerateSerialId();
    EntityExtension::ShowGameScene(*GameEntry::Entity,
                                   std::make_shared<GameSceneData>(m_GameSceneEntityId, m_Map->Entity()));

    StartTasks();
    controller.UpdateCoin();
    if (m_GameForm != nullptr)
    {
        m_GameForm->UpdateAdventureMapTip();
        m_GameForm->UpdateBtnTaskStatus(true);
    }
    m_SpawnTimer = m_SpawnInterval;
    // Asked on every switch to the club, so the story form opens again until the story is marked
    // finished.
    if (!SettingExtension::IsStoryFinished(newClub))
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::MainStoryForm, newClub);
    }
}

} // namespace Pavondel2
