/*
 * Runs the club from entering to leaving. OnEnter reads the tuning, then asks for the main screen
 * and the club scene, which arrive later as events. Those events are matched by the ids kept from
 * the requests, fill m_GameForm and m_GameScene and move the loading progress on. The first update
 * after the scene appears scans the path grid and loads the saved visitors; ordinary frame work
 * follows once the restored ones are shown and the step id has reached 2. OnLeave saves the
 * visitors before it hides the entities and drops the pointers.
 */
#include "game/club/business/BusinessMode.h"

#include "engine/core/Random.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/business/GameSceneData.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRecuit.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// Picks the level that UpdateSpawnInterval looks up and the upgrades that make OnUpgrade call it
// again, so both have to use the same value.
constexpr int RecruitAttribute = 1;
// GridNodeCount's factor of 2 is the number of these nodes in one unit; changing one without the
// other makes the grid too large or too small for the boundary.
constexpr float GridNodeSize = 0.5f;

} // namespace

BusinessMode::BusinessMode() = default;

BusinessMode::~BusinessMode()
{
    // The handlers capture this, so they must be gone before the object is. After an ordinary
    // OnLeave the m_Subscribed flag makes this call do nothing.
    UnsubscribeEvents();
}

bool BusinessMode::IsReady() const
{
    // Once true, the answer is kept until OnLeave clears it, so later calls skip the checks on the
    // form and the scene.
    if (m_IsReady)
    {
        return true;
    }
    // A main screen whose open failed is not waited for; one still opening is.
    if (m_GameScene == nullptr || m_GameFormSerialId.has_value())
    {
        return false;
    }
    if (!m_GameScene->Ready())
    {
        return false;
    }
    m_IsReady = true;
    return true;
}

// ---- Entering ----

void BusinessMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    // Subscribed before the screen and the scene are requested below, so that a failure of either
    // request finds its handler in place.
    SubscribeEvents();

    ChallengeCheckInterval = 0.0f;
    // The pointer form of any_cast gives null when the data holds another type, so wrong user data
    // ends in the warning below instead of an exception.
    ClubInfo* const* club = std::any_cast<ClubInfo*>(&userData);
    m_ClubInfo = club != nullptr ? *club : nullptr;
    if (m_ClubInfo == nullptr)
    {
        framework::Log::Warning("Business mode entered without a club record.");
        return;
    }
    if (auto* maps = GameEntry::DataTable->GetDataTable<DRMap>())
    {
        m_Map = maps->GetDataRow(m_ClubInfo->Id);
    }

    // Back from a battle or an adventure, the club can be panned and zoomed again.
    GameEntry::MoveCamera->SetDisableGesture(false);
    m_MoveToConvertCount = 0;

    // Has to come before the reception interval is drawn further down, since that draw uses the
    // limits read here.
    ReadParameters();
    InitRobberInfo(m_ClubInfo->Id);
    InitChallengeInfo(m_Map);
    UpdateSpawnInterval();

    // Passing this as the user data lets OnOpenUIFormSuccess tell this mode's screen from forms
    // opened elsewhere; the serial id is the second check.
    m_GameFormSerialId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::GameForm, this);
    if (m_Map == nullptr)
    {
        framework::Log::Error("Can not find the Map row of club '{0}'.", m_ClubInfo->Id);
    }
    else
    {
        // The id is stored before the request is made, so the success and failure handlers can
        // compare against it even if the answer comes at once.
        m_GameSceneEntityId = EntityExtension::GenerateSerialId();
        EntityExtension::ShowGameScene(*GameEntry::Entity,
                                       std::make_shared<GameSceneData>(m_GameSceneEntityId, m_Map->Entity()));
    }

    // The number is drawn first and multiplied by 60 afterwards, so limits of 3 and 5 give 180,
    // 240 or 300 and nothing in between.
    m_ReceptionCheckInterval =
        engine::Random::Shared().RangeInclusive(m_ReceptionCheckIntervalMin, m_ReceptionCheckIntervalMax) *
        60;
    StartTasks();
}

void BusinessMode::ReadParameters()
{
    const framework::DataTable<DRParam>* table = GameEntry::DataTable->GetDataTable<DRParam>();
    if (table == nullptr)
    {
        framework::Log::Warning("The Param table is not loaded; the club runs on its default tuning.");
        return;
    }
    // A broken parameter keeps its default and the club still runs; the data check names the row.
    const auto read = [table](const char* name, auto&& apply)
    {
        try
        {
            // Both the lookup and the conversion inside apply run within the try. A conversion
            // that throws does so before its assignment, which is why the field keeps its earlier
            // value.
            apply(DRParam::Get(*table, name));
        }
        catch (const DataRowException& e)
        {
            framework::Log::Error("{0}", e.what());
        }
    };
    read("SwithLimit_Begin", [this](const DRParam& p) { m_DefaultInnerCapacities = p.IntList(); });
    read("Defalut_Resource", [this](const DRParam& p) { m_DefaultResources = p.DoubleList(); });
    read("Robber_Unlock", [this](const DRParam& p) { m_RobberUnlock = p.IntList(); });
    // Multiplied by 60 on reading: a parameter of 15 gives 900, the same as the field's default.
    read("Robber_CD", [this](const DRParam& p) { m_SmallGameInterval = p.IntValue() * 60; });
    read("Robber_Damage",
         [this](const DRParam& p)
         {
             m_RobberDamage = p.IntList();
             m_CurrentRobberDamage = m_RobberDamage.front();
         });
    read("Challenge_Unlock", [this](const DRParam& p) { m_ChallengeUnlock = p.IntList(); });
    read("Robber_Tips", [this](const DRParam& p) { m_RobberTipInterval = p.IntValue() * 60; });
    read("Counter_RelaxTime",
         [this](const DRParam& p)
         {
             // Both limits come from one call, so a broken parameter leaves the two old values
             // together rather than mixing a new one with an old one.
             const auto [least, greatest] = p.IntPair();
             m_ReceptionCheckIntervalMin = least;
             m_ReceptionCheckIntervalMax = greatest;
         });
    // Taken as it stands, unlike the intervals above that are multiplied by 60.
    read("Counter_RelaxCloseTime", [this](const DRParam& p) { m_ReceptionRestDuration = p.IntValue(); });
    read("Relax_Click", [this](const DRParam& p) { m_ReceptionTouchTimes = p.IntValue(); });
}

// Turns the recruiting level into seconds between visitors. Runs on entering and again after a
// recruiting upgrade, so a new level counts without entering the club again.
void BusinessMode::UpdateSpawnInterval()
{
    if (m_ClubInfo == nullptr)
    {
        return;
    }
    const AttributeInfo* level = m_ClubInfo->Recruit.GetAttributeInfo(RecruitAttribute);
    const auto* table = GameEntry::DataTable->GetDataTable<DRRecuit>();
    const DRRecuit* row = nullptr;
    if (level != nullptr && table != nullptr)
    {
        // The rate row must match both the attribute and its level; the level pointer was checked
        // just above, so the predicate can use it freely.
        row = table->GetDataRow([level](const DRRecuit& r)
                                { return r.Attribute() == level->Attribute && r.Level() == level->Level; });
    }
    if (row == nullptr || row->Para() <= 0.0f)
    {
        // Without a rate the interval stays as it was rather than becoming endless.
        framework::Log::Warning("Club '{0}' has no recruiting rate for its level; the interval stays {1} s.",
                                m_ClubInfo->Id, m_SpawnInterval);
        return;
    }
    float perMinute = row->Para();
    const float addition = SettingExtension::GetRecruitSpeedAddition();
    if (addition > 0.0f)
    {
        // The bonus is rounded up to whole visitors, so any positive bonus on a positive rate adds
        // at least one a minute: 10 a minute with a bonus of 0.25 gains 3, not 2.5, and becomes
        // 13.
        perMinute += std::ceil(perMinute * addition);
    }
    // The check above guarantees a rate over zero, so the division is defined. A rate of 20 gives
    // 3 seconds, and 13 gives about 4.6.
    m_SpawnInterval = 60.0f / perMinute;
    framework::Log::Info("Club '{0}' recruits at level {1}: a visitor every {2:0.##} s.", m_ClubInfo->Id,
                         level->Level, m_SpawnInterval);
}

// Adds the handlers once, with this as the key that UnsubscribeEvents removes them by. A
// subscription added here needs its counterpart there, or its handler outlives the mode.
void BusinessMode::SubscribeEvents()
{
    if (m_Subscribed)
    {
        return;
    }
    m_Subscribed = true;
    GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnUpgrade(e); });
    const auto tutorEvent = [this](const void*, const framework::GameEventArgs&) { OnTutorEvent(); };
    GameEntry::Event->Subscribe(UnlockTutorEventArgs::EventId(), this, tutorEvent);
    GameEntry::Event->Subscribe(TutorUpgradeArgs::EventId(), this, tutorEvent);
    GameEntry::Event->Subscribe(TutorEndExerciseArgs::EventId(), this, tutorEvent);
    SubscribeReceptionEvents();
    SubscribeClubEvents();
    SubscribeSmallGameEvents();
    GameEntry::Event->Subscribe(
        framework::OpenUIFormFailureEventArgs::EventId(), this,
        [this](const void*, const framework::GameEventArgs& e)
        {
            const auto& failed = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
            if (m_GameFormSerialId && failed.SerialId == *m_GameFormSerialId)
            {
                // The club still runs without its main screen; the loading count
                // goes on so the splash does not wait for it for ever.
                framework::Log::Error("The main screen could not be opened: {0}", failed.ErrorMessage);
                m_GameFormSerialId.reset();
                GameController::Instance().FireProgressEvent();
            }
        });
    GameEntry::Event->Subscribe(framework::ShowEntityFailureEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    const auto& failed =
                                        static_cast<const framework::ShowEntityFailureEventArgs&>(e);
                                    // Called for failures of any entity, before the scene check,
                                    // because a restored visitor that fails must be ticked off or
                                    // OnUpdate would go on waiting for it.
                                    OnTraineeShowFailure(e);
                                    // An id of 0 means that no scene has been requested, so it
                                    // must not count as a match.
                                    if (failed.EntityId == m_GameSceneEntityId && m_GameSceneEntityId != 0)
                                    {
                                        framework::Log::Error("The club scene '{0}' could not be shown: {1}",
                                                              failed.EntityAssetName, failed.ErrorMessage);
                                    }
                                });
}

void BusinessMode::UnsubscribeEvents()
{
    // Also run when the mode is dropped with the controller after the services shut down, with no
    // event service left to leave.
    if (!m_Subscribed || GameEntry::Event == nullptr)
    {
        m_Subscribed = false;
        return;
    }
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(UnlockTutorEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(TutorUpgradeArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(TutorEndExerciseArgs::EventId(), this);
    UnsubscribeReceptionEvents();
    UnsubscribeClubEvents();
    UnsubscribeSmallGameEvents();
    GameEntry::Event->Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(framework::ShowEntityFailureEventArgs::EventId(), this);
}

void BusinessMode::OnUpgrade(const framework::GameEventArgs& e)
{
    // The cast relies on this handler being subscribed under the UpgradeEventArgs id alone.
    const auto& upgrade = static_cast<const UpgradeEventArgs&>(e);
    if (upgrade.UpgradeType == DRUpgradeUI::UpgradeType::Recruit && upgrade.Attribute == RecruitAttribute)
    {
        UpdateSpawnInterval();
    }
    OnTutorEvent();
}

void BusinessMode::OnTutorEvent()
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->UpdateBtnTaskStatus(true);
    }
}

// ---- Loading handshake ----

void BusinessMode::OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnOpenUIFormSuccess(sender, e);
    const auto& opened = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
    BusinessMode* const* owner = std::any_cast<BusinessMode*>(&opened.UserData);
    // Other forms raise the same event. The form is accepted when it carries this mode as its user
    // data and has the serial id still being waited for; after the reset below, a second event is
    // ignored.
    if (owner == nullptr || *owner != this || opened.Form == nullptr || !m_GameFormSerialId ||
        opened.Form->SerialId() != *m_GameFormSerialId)
    {
        return;
    }
    // The main screen is open: the mode no longer waits for it.
    m_GameFormSerialId.reset();
    // Gives null if the form's logic is of another type; the calls forwarded to the screen then do
    // nothing.
    m_GameForm = dynamic_cast<GameForm*>(opened.Form->Logic());
    GameController::Instance().FireProgressEvent();
}

void BusinessMode::OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnShowEntitySuccess(sender, e);
    const auto& shown = static_cast<const framework::ShowEntitySuccessEventArgs&>(e);
    // Visitors are shown through the same event, so they are handled first and the rest of the
    // method deals with the scene alone.
    if (OnTraineeShown(e))
    {
        return;
    }
    auto* scene = dynamic_cast<GameScene*>(shown.Entity);
    if (scene == nullptr || scene->Id() != m_GameSceneEntityId)
    {
        return;
    }
    m_GameScene = scene;
    GameController::Instance().FireProgressEvent();
    if (scene->Configs() != nullptr)
    {
        GameEntry::MoveCamera->DefaultOrthographicSize(scene->Configs()->Boundary);
    }
    SetCameraPosition();
    // The grid scan and the loading of saved visitors are left to the next OnUpdate, which does
    // them in that order.
    m_ShouldScanObstacles = true;
}

void BusinessMode::SetCameraPosition()
{
    // Steps below 3 start at the left bottom, steps 6 and 7 at the middle top, and the others,
    // such as 4 or 8, at the bottom.
    const int step = SettingExtension::GetStepId();
    if (step < 3)
    {
        GameEntry::MoveCamera->MoveToLeftBottom();
    }
    else if (step == 6 || step == 7)
    {
        GameEntry::MoveCamera->MoveToMidTop();
    }
    else
    {
        GameEntry::MoveCamera->MoveToBottom();
    }
}

// ---- Frame loop ----

void BusinessMode::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseGameMode::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_ShouldScanObstacles)
    {
        m_ShouldScanObstacles = false;
        // The grid is built before visitors are restored, so they appear on a grid already sized
        // to this club. The frame ends after that, and recruiting waits at least until the next
        // one.
        ScanPathGrid();
        LoadTraineeInfo();
        return;
    }
    // An empty map means that nothing is being waited for. Otherwise one entry still false ends
    // the frame here, which holds back rests, small games, recruiting and routing alike.
    if (!m_LoadTraineeFlag.empty())
    {
        for (const auto& [id, shown] : m_LoadTraineeFlag)
        {
            (void)id;
            if (!shown)
            {
                return;
            }
        }
        GameController::Instance().FireProgressEvent();
        m_IsAllTraineesLoaded = true;
        // Emptying the map keeps this block from running again next frame and reporting the same
        // progress twice.
        m_LoadTraineeFlag.clear();
    }
    if (SettingExtension::GetStepId() < 2)
    {
        return;
    }
    CheckReceptionAvailable(elapseSeconds);
    CheckSmallGames(elapseSeconds);
    // Desk rests, small games, recruiting and routing to reception run here.
    SpawnTrainess(elapseSeconds);
    MoveToRegisteredArea();
}

int BusinessMode::GridNodeCount(float extent)
{
    // Rounding up makes the grid cover the whole extent: 10.3 becomes 11 units, 22 nodes, then 23
    // to be odd, which spans 11.5 units. A negative extent counts as 0 and gives a single node.
    int count = 2 * static_cast<int>(std::ceil(std::max(extent, 0.0f)));
    if (count % 2 == 0)
    {
        ++count;
    }
    return count;
}

void BusinessMode::ScanPathGrid()
{
    if (m_GameScene == nullptr || m_GameScene->Configs() == nullptr)
    {
        return;
    }
    engine::AstarPath* path = engine::AstarPath::active();
    if (path == nullptr)
    {
        framework::Log::Warning("The club scene has no path grid; visitors cannot find their way.");
        return;
    }
    const engine::Bounds& boundary = m_GameScene->Configs()->Boundary;
    engine::GridGraph& graph = path->graph();
    graph.SetCenter(boundary.center);
    // The scan depends on the new dimensions, so it runs after them and is skipped when
    // SetDimensions returns false.
    if (graph.SetDimensions(GridNodeCount(boundary.size.x), GridNodeCount(boundary.size.y), GridNodeSize))
    {
        path->Scan();
        framework::Log::Info("The path grid of club '{0}' is {1} x {2} nodes.",
                             m_ClubInfo != nullptr ? m_ClubInfo->Id : 0, graph.width(), graph.depth());
    }
}

void BusinessMode::AddGraphUpdateObject(engine::SceneObject* object)
{
    engine::AstarPath* path = engine::AstarPath::active();
    if (object == nullptr || path == nullptr || m_GameScene == nullptr)
    {
        return;
    }
    // With a box collider only its bounds are updated; an object without one is handed to the path
    // system whole.
    if (auto* collider = object->GetComponent<engine::BoxCollider2D>())
    {
        path->UpdateGraphs(collider->bounds());
    }
    else
    {
        path->AddGraphUpdateObject(object);
    }
}

// ---- Leaving ----

void BusinessMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    // Done before anything is hidden or closed, so that events raised by the teardown no longer
    // reach this mode's own subscriptions.
    UnsubscribeEvents();
    m_ShouldScanObstacles = false;
    // Saved while the visitor entities and the club record are still there; the lines below hide
    // and forget them.
    SaveTraineeInfo();
    m_Trainees.clear();
    // Entities still loading are dropped as well, or they could appear after the club has been
    // left.
    GameEntry::Entity->HideAllLoadingEntities();
    GameEntry::Entity->HideAllLoadedEntities();
    // Looked up by form id because m_GameForm stays null until the open event has been handled.
    if (UGuiForm* form = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::GameForm))
    {
        UIExtension::CloseUIForm(*GameEntry::UI, *form);
    }
    m_GameForm = nullptr;
    m_GameFormSerialId.reset();
    InChallenge = false;
    m_GameScene = nullptr;
    m_GameSceneEntityId = 0;
    m_ClubInfo = nullptr;
    m_Map = nullptr;
    m_RobberInfo.reset();
    m_RobberLayout = nullptr;
    m_CurrentRobberDamage = 0;
    m_DebuffReduceRecruitSpeed.reset();
    m_DebuffReduceReceptionRate.reset();
    m_DebuffReduceBusinessIncome.reset();
    m_RobberTipRunning = false;
    m_ShouldShowSavedRobbers = false;
    // The next entry has to wait for its own scene again instead of reusing the kept answer.
    m_IsReady = false;
}

// ---- Forwarded operations ----

int BusinessMode::GetReceptionIncome() const
{
    if (m_Map == nullptr)
    {
        return 0;
    }
    int income = m_Map->ReceptionIncome() * m_Map->IncomeMutiple();
    if (GameController::Instance().InDoubleIncome)
    {
        // Doubling comes before the robbers' or challenger's cut, so the cut is taken from the
        // doubled amount.
        income *= 2;
    }
    if (m_DebuffReduceBusinessIncome)
    {
        // The cut is rounded down in the club's favour: an income of 25 doubled to 50 with a cut
        // of 0.25 loses 12, not 12.5, and 38 remains.
        income -= static_cast<int>(std::floor(*m_DebuffReduceBusinessIncome * static_cast<float>(income)));
    }
    return income;
}

// Takes the visitor off the waiting list and leaves its entity alone. The result is false when it
// was not listed, so a second call does no harm.
bool BusinessMode::RemoveTrainee(Trainee* trainee)
{
    const auto it = std::find(m_Trainees.begin(), m_Trainees.end(), trainee);
    if (it == m_Trainees.end())
    {
        return false;
    }
    m_Trainees.erase(it);
    return true;
}

void BusinessMode::MoveToConvert(int count)
{
    // The count may be negative to take visitors off again. The total stops at 0, so 2 with a
    // change of -3 gives 0 and later additions start from there.
    m_MoveToConvertCount = std::max(0, m_MoveToConvertCount + count);
}

// True while the pool still has room, whatever the name suggests. With a capacity of 10 and 8
// inside, one more counted by MoveToConvert gives true and two give false, because a full pool is
// not below its capacity.
bool BusinessMode::IsCapacityInsufficient() const
{
    if (m_ClubInfo == nullptr)
    {
        return false;
    }
    // The first club keeps its visitors out of the pool until its second arena.
    if (m_ClubInfo->Id == 1 && m_ClubInfo->Arenas.size() < 2)
    {
        return false;
    }
    return SettingExtension::GetInnerTraineeCount(m_ClubInfo->Id, AdventureType::None) +
               m_MoveToConvertCount <
           SettingExtension::GetInnerCapacity(m_ClubInfo->Id, AdventureType::None);
}

// The boosts live on the main screen.
void BusinessMode::StartDoubleIncome()
{
    // Without an open main screen the request is dropped, not kept for later; the other calls
    // forwarded below behave the same way.
    if (m_GameForm != nullptr)
    {
        m_GameForm->StartDoubleIncome();
    }
}

void BusinessMode::StartDoubleStudy()
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->StartDoubleStudy();
    }
}

void BusinessMode::HideDoubleStudyItem()
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->HideDoubleStudyItem();
    }
}

void BusinessMode::StartFastRegister()
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->StartFastRegister();
    }
}

void BusinessMode::HideFastRegisteredItem()
{
    if (m_GameForm != nullptr)
    {
        m_GameForm->HideFastRegisteredItem();
    }
}

void BusinessMode::StopCountDownItem(CountDownItem* item)
{
    // The screen is gone once the club has been left, so a countdown that ends late finds null
    // here and is ignored.
    if (m_GameForm != nullptr)
    {
        m_GameForm->StopCountDownItem(item);
    }
}

} // namespace Pavondel2
