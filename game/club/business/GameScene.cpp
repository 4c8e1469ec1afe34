/*
 * Runs the club scene as the parent entity of its arenas, staff and robbers. GameSceneConfigs
 * supplies the areas and anchor points, and the life cycle calls are passed on from here to those
 * areas. Staff are only requested in OnShow; they become known when OnAttached receives them,
 * which is why Ready and IsAllTutorsShowCompleted have to be polled. Events subscribed in OnShow
 * bring in new arenas, tutors and upgrades until OnHide. If the configs are missing, the scene
 * stays up but its areas and staff are skipped.
 */
#include "game/club/business/GameScene.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/BuildTrainer.h"
#include "game/club/arenas/EmptyArena.h"
#include "game/club/arenas/SculptureEvents.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/business/GameSceneData.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerTraineeArea.h"
#include "game/club/people/InnerTraineePanel.h"
#include "game/club/people/RecruitTrainer.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TrainerData.h"
#include "game/club/robbers/Robber.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteArea.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/LanguageEvents.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{

// Largest sideways shift from a door's anchor, applied to either side: 2.0 gives x offsets from -2
// to 2.
constexpr float MidDoorSpread = 2.0f;
constexpr float InnerDoorSpread = 0.5f;

// A missing anchor yields the origin instead of failing, so callers cannot tell it from a real
// point at zero.
engine::Vector3 PositionOf(const engine::Transform* anchor)
{
    return anchor != nullptr ? anchor->position() : engine::Vector3{};
}

std::string NameOf(const engine::Transform* anchor)
{
    return anchor != nullptr ? anchor->GetSceneObject()->name() : std::string();
}

} // namespace

GameScene::GameScene() = default;

// Covers a scene destroyed without a preceding OnHide, since the handlers capture this. After a
// normal hide, m_Subscribed is already false and the call does nothing.
GameScene::~GameScene()
{
    UnsubscribeEvents();
}

// ---- Life cycle ----

void GameScene::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Configs = GetSceneObject()->GetComponent<GameSceneConfigs>();
    // Without the configs component m_Configs stays null, and the other methods test for that
    // before they reach an area.
    if (m_Configs == nullptr)
    {
        framework::Log::Error("The club scene '{0}' has no GameSceneConfigs.", EntityAssetName());
        return;
    }
    InitRegisteredAreas();
    for (TrainingArea* area : m_Configs->TrainingAreas)
    {
        if (area != nullptr)
        {
            area->OnInit();
        }
    }
    if (m_Configs->ExclusiveArea != nullptr)
    {
        m_Configs->ExclusiveArea->OnInit();
    }
    if (m_Configs->ExcerciseArea != nullptr)
    {
        m_Configs->ExcerciseArea->OnInit();
    }
    if (m_Configs->WriteArea != nullptr)
    {
        m_Configs->WriteArea->OnInit();
    }
    if (m_Configs->TransformPanel != nullptr)
    {
        m_Configs->TransformPanel->OnInit();
    }
    for (InnerTraineeArea* room : InnerAreas())
    {
        room->OnInit();
    }
}

void GameScene::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<GameSceneData>();
    // State from an earlier showing is dropped before anything new is requested. The recruiter and
    // tutors come back through OnAttached, and a leftover m_Ready would make Ready report true
    // before they arrive.
    m_Ready = false;
    m_RecruitTrainer = nullptr;
    m_Tutors.clear();
    m_TutorCount = 0;
    GetSceneObject()->SetName(engine::Format("GameScene [{0}]", Id()));
    SubscribeEvents();

    // The recruiter's role must be looked up before ShowRecruitTrainer below, which only warns and
    // returns when it is null.
    if (const auto* roles = ArenaTables::Get<DRRole>())
    {
        m_RoleRecruit =
            roles->GetDataRow([](const DRRole& r) { return r.Type() == DRRole::RoleType::Recruit; });
    }
    if (m_Configs == nullptr)
    {
        return;
    }

    ShowRegisteredAreas();
    for (std::size_t i = 0; i < m_Configs->TrainingAreas.size(); ++i)
    {
        if (TrainingArea* area = m_Configs->TrainingAreas[i])
        {
            // The area receives its position in the list as an int inside std::any. Null entries
            // still use up a number, so the areas after a gap keep their index.
            area->OnShow(this, std::any(static_cast<int>(i)));
        }
    }
    if (m_Configs->ExclusiveArea != nullptr)
    {
        m_Configs->ExclusiveArea->OnShow(this, {});
    }
    if (m_Configs->ExcerciseArea != nullptr)
    {
        m_Configs->ExcerciseArea->OnShow(this, {});
    }
    if (m_Configs->WriteArea != nullptr)
    {
        m_Configs->WriteArea->OnShow(this, {});
    }
    if (m_Configs->TransformPanel != nullptr)
    {
        m_Configs->TransformPanel->OnShow(this, {});
    }
    for (InnerTraineeArea* room : InnerAreas())
    {
        room->OnShow();
    }

    // These calls come after the early return above because ShowRecruitTrainer and ShowTutors use
    // m_Configs without testing it.
    ShowRecruitTrainer();
    ShowChief();
    ShowTutors();
    ShowStatues();
    UpdateGradeBoard();
    CheckNewBook();
}

void GameScene::OnHide(bool isShutdown, const std::any& userData)
{
    // Unsubscribing comes first so that no event can reach an area that is already hidden.
    UnsubscribeEvents();
    m_Robbers.clear();
    if (m_Configs != nullptr)
    {
        HideRegisteredAreas();
        for (TrainingArea* area : m_Configs->TrainingAreas)
        {
            if (area != nullptr)
            {
                area->OnHide();
            }
        }
        if (m_Configs->ExclusiveArea != nullptr)
        {
            m_Configs->ExclusiveArea->OnHide();
        }
        if (m_Configs->ExcerciseArea != nullptr)
        {
            m_Configs->ExcerciseArea->OnHide();
        }
        if (m_Configs->WriteArea != nullptr)
        {
            m_Configs->WriteArea->OnHide();
        }
        if (m_Configs->TransformPanel != nullptr)
        {
            m_Configs->TransformPanel->OnHide();
        }
        for (InnerTraineeArea* room : InnerAreas())
        {
            room->OnHide();
        }
    }
    m_TutorCount = 0;
    Entity::OnHide(isShutdown, userData);
}

// Sorts an arriving child by its type. Robbers are kept in their own list and go no further. Any
// other child is offered to the exclusive and registered areas first; then arenas, empty plots and
// build trainers go to each training area, while the recruiter and tutors are remembered here.
void GameScene::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                           const std::any& userData)
{
    Entity::OnAttached(childEntity, parentTransform, userData);
    if (auto* robber = dynamic_cast<Robber*>(childEntity))
    {
        m_Robbers.push_back(robber);
        return;
    }
    if (m_Configs == nullptr || childEntity == nullptr)
    {
        return;
    }
    if (m_Configs->ExclusiveArea != nullptr)
    {
        m_Configs->ExclusiveArea->OnAttached(childEntity, parentTransform, userData);
    }
    AttachToRegisteredAreas(childEntity, parentTransform, userData);

    if (dynamic_cast<EmptyArena*>(childEntity) != nullptr ||
        dynamic_cast<BaseArena*>(childEntity) != nullptr ||
        dynamic_cast<BuildTrainer*>(childEntity) != nullptr)
    {
        // Each plot is told about the child, so it is up to the plot to recognise what belongs to
        // it.
        for (TrainingArea* area : m_Configs->TrainingAreas)
        {
            if (area != nullptr)
            {
                area->OnAttached(childEntity, parentTransform, userData);
            }
        }
    }
    else if (auto* recruit = dynamic_cast<RecruitTrainer*>(childEntity))
    {
        m_RecruitTrainer = recruit;
    }
    else if (auto* tutor = dynamic_cast<Tutor*>(childEntity))
    {
        // A tutor attached twice is listed once; a double entry would inflate the size that
        // IsAllTutorsShowCompleted compares with m_TutorCount.
        if (std::find(m_Tutors.begin(), m_Tutors.end(), tutor) == m_Tutors.end())
        {
            m_Tutors.push_back(tutor);
        }
    }
}

// Mirrors the routing of OnAttached. A child type added to one of the two needs the same branch in
// the other, or stale pointers stay in the lists.
void GameScene::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Entity::OnDetached(childEntity, userData);
    if (auto* robber = dynamic_cast<Robber*>(childEntity))
    {
        std::erase(m_Robbers, robber);
        return;
    }
    if (m_Configs == nullptr || childEntity == nullptr)
    {
        return;
    }
    if (m_Configs->ExclusiveArea != nullptr)
    {
        m_Configs->ExclusiveArea->OnDetached(childEntity, userData);
    }
    DetachFromRegisteredAreas(childEntity, userData);

    if (dynamic_cast<EmptyArena*>(childEntity) != nullptr ||
        dynamic_cast<BaseArena*>(childEntity) != nullptr ||
        dynamic_cast<BuildTrainer*>(childEntity) != nullptr)
    {
        for (TrainingArea* area : m_Configs->TrainingAreas)
        {
            if (area != nullptr)
            {
                area->OnDetached(childEntity, userData);
            }
        }
    }
    else if (dynamic_cast<RecruitTrainer*>(childEntity) != nullptr)
    {
        // Only the recruiter currently remembered is cleared, so the late departure of an older
        // one does not wipe out its successor.
        if (m_RecruitTrainer == childEntity)
        {
            m_RecruitTrainer = nullptr;
        }
    }
    else if (auto* tutor = dynamic_cast<Tutor*>(childEntity))
    {
        std::erase(m_Tutors, tutor);
    }
}

void GameScene::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_Configs == nullptr)
    {
        return;
    }
    UpdateRegisteredAreas(elapseSeconds, realElapseSeconds);
    for (TrainingArea* area : m_Configs->TrainingAreas)
    {
        if (area != nullptr)
        {
            area->OnUpdate(elapseSeconds, realElapseSeconds);
        }
    }
    if (m_Configs->WriteArea != nullptr)
    {
        m_Configs->WriteArea->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    // Uses the fixed array and tests for null here, because InnerAreas would build a new vector on
    // each update.
    for (InnerTraineeArea* room : InnerAreaSlots())
    {
        if (room != nullptr)
        {
            room->OnUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

void GameScene::OnApplicationFocus(bool hasFocus)
{
    // Acts only when focus returns and the scene is available; losing focus changes nothing.
    if (hasFocus && Available())
    {
        StartTransformTask();
    }
}

// ---- Inner pool ----

std::array<InnerTraineeArea*, 3> GameScene::InnerAreaSlots() const
{
    // The order is force, agility, skill, and a room that is not set stays as a null entry.
    // Without configs all three are null.
    if (m_Configs == nullptr)
    {
        return {};
    }
    return {m_Configs->ForceArea, m_Configs->AgilityArea, m_Configs->SkillArea};
}

// The same rooms in the same order with the null entries left out, so callers can use each pointer
// directly.
std::vector<InnerTraineeArea*> GameScene::InnerAreas() const
{
    std::vector<InnerTraineeArea*> rooms;
    for (InnerTraineeArea* room : InnerAreaSlots())
    {
        if (room != nullptr)
        {
            rooms.push_back(room);
        }
    }
    return rooms;
}

// Returns null when no room has the given type, which callers must expect.
InnerTraineeArea* GameScene::GetInnerArea(AdventureType type) const
{
    for (InnerTraineeArea* room : InnerAreas())
    {
        if (room->AdventureType() == type)
        {
            return room;
        }
    }
    return nullptr;
}

void GameScene::ShowInnerTrainees()
{
    for (InnerTraineeArea* room : InnerAreas())
    {
        room->ShowInnerTrainees();
    }
}

void GameScene::ShowInnerTrainee(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return;
    }
    // A trainee whose type has no room is skipped without a message.
    if (InnerTraineeArea* room = GetInnerArea(trainee->AdventureType()))
    {
        room->AddInnerTrainee(trainee);
    }
}

void GameScene::StartTransformTask()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr)
    {
        return;
    }
    // The tasks are restarted before the rooms refresh their counts, so the counts are taken after
    // the restart.
    InnerPool::RestartTasks(club->Id);
    for (InnerTraineeArea* room : InnerAreas())
    {
        room->UpdateInnerTraineeCount();
    }
}

// Turns true once the recruiter is attached and the registered and training areas all report
// ready. The result is then kept, so later calls skip the checks until the next OnShow clears it.
bool GameScene::Ready()
{
    if (m_Ready)
    {
        return true;
    }
    if (m_RecruitTrainer == nullptr || m_Configs == nullptr)
    {
        return false;
    }
    if (!RegisteredAreasReady())
    {
        return false;
    }
    for (const TrainingArea* area : m_Configs->TrainingAreas)
    {
        if (area != nullptr && !area->Ready())
        {
            return false;
        }
    }
    m_Ready = true;
    return true;
}

// ---- Showing the staff ----

void GameScene::ShowRecruitTrainer()
{
    if (m_RoleRecruit == nullptr || m_Configs->RecruitPosition == nullptr)
    {
        framework::Log::Warning("The club scene '{0}' has no recruiter to show.", EntityAssetName());
        return;
    }
    // The anchor is passed by name, together with this scene's entity id as the owner. The
    // recruiter itself arrives later through OnAttached.
    EntityExtension::ShowRecruitTrainer(
        *GameEntry::Entity, std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), Id(),
                                                          NameOf(m_Configs->RecruitPosition),
                                                          m_RoleRecruit->Id(), m_RoleRecruit->Prefab()));
}

void GameScene::ShowTutors()
{
    // A copy that ended while this club was not on screen frees its tutor before the tutors appear.
    const float writeAddition = TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::WriteTime);
    // This pass stands ahead of the early returns below, so ended copies are cleared even in a
    // scene that has no tutor positions.
    for (const DRTutor* tutor : TutorRules::GetTutors())
    {
        const int place = SettingExtension::GetTutorWritePosition(tutor->TutorID());
        // A negative place means the tutor is not writing, so there is nothing to release.
        if (place < 0)
        {
            continue;
        }
        const engine::DateTime start = SettingExtension::GetWriteStartTime(place);
        // The sculpture bonus lengthens the allowed time as a fraction: a base of 600 seconds with
        // an addition of 0.25 gives 750, and the tutor is freed only once more than that has
        // passed. A start time that was not set frees the tutor at once.
        const double limit = (1.0 + writeAddition) * TutorRules::GetWriteCdTime(place);
        if (!TutorRules::IsSet(start) || TutorRules::SecondsSince(start) > limit)
        {
            SettingExtension::SetTutorWritePosition(tutor->TutorID(), -1);
        }
    }

    if (m_Configs->TotorPositions.empty())
    {
        return;
    }
    const auto* roles = ArenaTables::Get<DRRole>();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (roles == nullptr || club == nullptr)
    {
        return;
    }
    const int clubId = club->Id;
    // Keeps the roles tied to a building whose scene number does not exceed the club id, so club 2
    // accepts scene 2 but not scene 3.
    const std::vector<const DRRole*> candidates = roles->GetDataRows(
        [clubId](const DRRole& r) { return r.Building() != ArenaType::None && r.Scene() <= clubId; });
    // Candidate i is paired with position i, and the shorter list ends the loop. A locked
    // candidate leaves its position empty: with the first and third unlocked, positions 0 and 2
    // are used and OnUnlockTutor can later fill position 1.
    for (std::size_t i = 0; i < m_Configs->TotorPositions.size() && i < candidates.size(); ++i)
    {
        // The building's enum number doubles as the tutor id here, and a level of 0 means not
        // unlocked.
        if (SettingExtension::GetTutorLevel(static_cast<int>(candidates[i]->Building())) > 0)
        {
            ShowTutorAt(*candidates[i], static_cast<int>(i));
        }
    }
}

// The caller guarantees that m_Configs is set and that index lies within TotorPositions. The count
// rises with the request, before the tutor is attached, so that IsAllTutorsShowCompleted knows how
// many to wait for.
void GameScene::ShowTutorAt(const DRRole& role, int index)
{
    EntityExtension::ShowTutor(*GameEntry::Entity,
                               std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), Id(),
                                                             NameOf(m_Configs->TotorPositions[index]), index,
                                                             role.Id(), role.Prefab()));
    ++m_TutorCount;
}

// Returns early when there is no board or no retrieved chapter, leaving the board as it is. It
// runs on showing and again whenever the language changes.
void GameScene::UpdateGradeBoard()
{
    engine::SceneObject* board = m_Configs != nullptr ? m_Configs->GradeBoard : nullptr;
    const DRBattleChap* chap = board != nullptr ? Utilities::GetLastRetrievedChap() : nullptr;
    if (chap == nullptr)
    {
        return;
    }
    GameController& controller = GameController::Instance();
    if (chap != controller.CurBattleChap)
    {
        // The chapter is stored before the form opens, so a later call with the same chapter only
        // refreshes the icon. The board stays hidden until OnGradeClosed turns it back on.
        controller.CurBattleChap = chap;
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::NewGradeForm, chap);
        board->SetActive(false);
    }
    // The icon is also set while the board is hidden, so it already shows the new grade when it
    // reappears.
    if (auto* sprite = board->GetComponent<engine::SpriteRenderer>())
    {
        sprite->SetSprite("UI", chap->GradeIcon());
    }
}

void GameScene::OnGradeClosed()
{
    if (m_Configs != nullptr && m_Configs->GradeBoard != nullptr)
    {
        m_Configs->GradeBoard->SetActive(true);
    }
}

void GameScene::CheckNewBook()
{
    if (Utilities::UnlockBookId > 0)
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::NewBookForm);
    }
}

// ---- Events ----

void GameScene::SubscribeEvents()
{
    // The flag makes repeated calls harmless: each event is registered once and UnsubscribeEvents
    // removes it once. An event added here needs its counterpart there.
    if (m_Subscribed)
    {
        return;
    }
    m_Subscribed = true;
    GameEntry::Event->Subscribe(BuildArenaEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnBuildArena(e); });
    GameEntry::Event->Subscribe(UnlockTutorEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnUnlockTutor(e); });
    GameEntry::Event->Subscribe(SculptureUpgradeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    const auto& args = static_cast<const SculptureUpgradeEventArgs&>(e);
                                    // OnSculptureUpgrade takes references, so both pointers must
                                    // be checked before they are dereferenced.
                                    if (args.Upgrade != nullptr && args.SculptureInfo != nullptr)
                                    {
                                        OnSculptureUpgrade(*args.Upgrade, *args.SculptureInfo);
                                    }
                                });
    GameEntry::Event->Subscribe(NewGradeFormCloseArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { OnGradeClosed(); });
    GameEntry::Event->Subscribe(LanguageChangedArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { UpdateGradeBoard(); });
}

void GameScene::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue)
{
    if (m_Configs == nullptr)
    {
        return;
    }
    if (m_Configs->ExcerciseArea != nullptr)
    {
        m_Configs->ExcerciseArea->OnSculptureUpgrade(upgrade, statue);
    }
    if (m_Configs->WriteArea != nullptr)
    {
        m_Configs->WriteArea->OnSculptureUpgrade(upgrade, statue);
    }
}

void GameScene::UnsubscribeEvents()
{
    if (!m_Subscribed)
    {
        return;
    }
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(BuildArenaEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(UnlockTutorEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(SculptureUpgradeEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(NewGradeFormCloseArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(LanguageChangedArgs::EventId(), this);
}

void GameScene::OnBuildArena(const framework::GameEventArgs& e)
{
    const auto& build = static_cast<const BuildArenaEventArgs&>(e);
    // The event names the plot by its own index, so this picks the overload that takes an int and
    // not the one for an arena type.
    if (TrainingArea* area = GetTrainingArea(build.Index))
    {
        area->BuildArena(Id(), build.Build);
    }
    else
    {
        framework::Log::Warning("The club has no arena plot {0} to build on.", build.Index);
    }
}

void GameScene::OnUnlockTutor(const framework::GameEventArgs& e)
{
    const auto& unlock = static_cast<const UnlockTutorEventArgs&>(e);
    if (unlock.Role == nullptr || m_Configs == nullptr)
    {
        return;
    }
    // Takes the lowest position that no attached tutor holds, whatever the role's place in the
    // table. With tutors at 0 and 2 the new one goes to 1; if all positions are taken, nobody is
    // shown.
    for (std::size_t i = 0; i < m_Configs->TotorPositions.size(); ++i)
    {
        const bool taken = std::any_of(m_Tutors.begin(), m_Tutors.end(),
                                       [i](const Tutor* t) { return t->Index() == static_cast<int>(i); });
        if (!taken)
        {
            ShowTutorAt(*unlock.Role, static_cast<int>(i));
            return;
        }
    }
}

// ---- Queries ----

TrainingArea* GameScene::GetTrainingArea(ArenaType type) const
{
    // Picks the least crowded arena of the given type. The strict comparison keeps the earlier one
    // on a tie, so trainee counts of 3, 1 and 1 give the second. Plots without arena info are
    // passed over, and null means there is no such arena.
    TrainingArea* best = nullptr;
    if (m_Configs == nullptr)
    {
        return best;
    }
    for (TrainingArea* area : m_Configs->TrainingAreas)
    {
        if (area == nullptr || area->Info() == nullptr || area->Info()->Type != type)
        {
            continue;
        }
        if (best == nullptr || area->Trainees().size() < best->Trainees().size())
        {
            best = area;
        }
    }
    return best;
}

TrainingArea* GameScene::GetTrainingArea(int index) const
{
    if (m_Configs == nullptr)
    {
        return nullptr;
    }
    for (TrainingArea* area : m_Configs->TrainingAreas)
    {
        // Compares the area's own index, not its place in the list, and skips null entries.
        if (area != nullptr && area->Index() == index)
        {
            return area;
        }
    }
    return nullptr;
}

// Searches from the back, so the last plot without an arena wins: if plots 1 and 3 are empty, plot
// 3 is returned. Null means that every plot is occupied.
TrainingArea* GameScene::GetEmptyTrainingArea() const
{
    if (m_Configs == nullptr)
    {
        return nullptr;
    }
    for (auto it = m_Configs->TrainingAreas.rbegin(); it != m_Configs->TrainingAreas.rend(); ++it)
    {
        if (*it != nullptr && (*it)->Info() == nullptr)
        {
            return *it;
        }
    }
    return nullptr;
}

// Only x is shifted at random, so people sent here spread across the doorway instead of all
// heading for one point. Each call gives a new position, so a caller that needs a stable target
// must keep the result.
engine::Vector3 GameScene::GetMidDoorEntrancePosition() const
{
    engine::Vector3 p = PositionOf(m_Configs != nullptr ? m_Configs->WayPointMidDoorEntrance : nullptr);
    p.x += engine::Random::Shared().Range(-MidDoorSpread, MidDoorSpread);
    return p;
}

engine::Vector3 GameScene::GetMidDoorExitPosition() const
{
    engine::Vector3 p = PositionOf(m_Configs != nullptr ? m_Configs->WayPointMidDoorExit : nullptr);
    p.x += engine::Random::Shared().Range(-MidDoorSpread, MidDoorSpread);
    return p;
}

engine::Vector3 GameScene::GetInnerDoorEntrancePosition() const
{
    engine::Vector3 p = PositionOf(m_Configs != nullptr ? m_Configs->InnerDoorPosition : nullptr);
    // The inner door uses the narrower spread, at most 0.5 to either side.
    p.x += engine::Random::Shared().Range(-InnerDoorSpread, InnerDoorSpread);
    return p;
}

// Returns the exact anchor without a random shift, so repeated calls agree while the anchor stays
// put.
engine::Vector3 GameScene::GetWaitForConvertedPosition() const
{
    return PositionOf(m_Configs != nullptr ? m_Configs->TransformPoint : nullptr);
}

Tutor* GameScene::GetTutorByTutorId(int tutorId) const
{
    for (Tutor* tutor : m_Tutors)
    {
        // Tutor data can still be null on a listed tutor, so it is tested before the id is read.
        if (tutor->TutorData() != nullptr && tutor->TutorData()->TutorID() == tutorId)
        {
            return tutor;
        }
    }
    return nullptr;
}

// Returns the first tutor in order of attachment that is neither exercising nor writing. A setting
// of -1 marks no place, the same value ShowTutors stores when a copy has ended.
Tutor* GameScene::FindAvailableTutor() const
{
    for (Tutor* tutor : m_Tutors)
    {
        if (tutor->TutorData() == nullptr)
        {
            continue;
        }
        const int id = tutor->TutorData()->TutorID();
        if (SettingExtension::GetTutorExcercisePosition(id) == -1 &&
            SettingExtension::GetTutorWritePosition(id) == -1)
        {
            return tutor;
        }
    }
    return nullptr;
}

// Fewer attached tutors than requested means some are still on their way. If none were requested,
// the empty list counts as completed and the result is true.
bool GameScene::IsAllTutorsShowCompleted() const
{
    if (static_cast<int>(m_Tutors.size()) < m_TutorCount)
    {
        return false;
    }
    return std::all_of(m_Tutors.begin(), m_Tutors.end(), [](const Tutor* t) { return t->ShowCompleted(); });
}

// Null covers a scene without configs and one without an exercise area.
ExcerciseTutorItem* GameScene::FindExcerciseItem(int position) const
{
    return m_Configs != nullptr && m_Configs->ExcerciseArea != nullptr
               ? m_Configs->ExcerciseArea->FindTutorItem(position)
               : nullptr;
}

WriteAreaItem* GameScene::FindWriteAreaItem(int position) const
{
    return m_Configs != nullptr && m_Configs->WriteArea != nullptr
               ? m_Configs->WriteArea->GetWriteAreaItem(position)
               : nullptr;
}

engine::Vector3 GameScene::GetBoardPosition() const
{
    // A scene without a board reports the origin.
    if (m_Configs == nullptr || m_Configs->GradeBoard == nullptr)
    {
        return {};
    }
    return m_Configs->GradeBoard->GetTransform()->position();
}

// ---- Robbers ----

Robber* GameScene::RobberAt(int spot) const
{
    for (Robber* robber : m_Robbers)
    {
        // Dead robbers stay listed until they detach, so they are skipped here and do not hide a
        // living one on the same spot.
        if (robber->Spot() == spot && !robber->IsDead())
        {
            return robber;
        }
    }
    return nullptr;
}

// Prefers the first living robber in record order whose touch count is 0, and otherwise falls back
// to the first living one. Touch counts of 2, 0 and 1 give the second robber; if that one is dead,
// the first is returned. Null means none of the recorded spots has a living robber.
Robber* GameScene::FindRobber(const RobberInfo& info) const
{
    Robber* first = nullptr;
    for (const RobberDetail& detail : info.Robbers)
    {
        Robber* robber = RobberAt(detail.Position);
        if (robber == nullptr)
        {
            continue;
        }
        if (detail.TouchTimes == 0)
        {
            return robber;
        }
        if (first == nullptr)
        {
            first = robber;
        }
    }
    return first;
}

void GameScene::HideAllRobbers()
{
    // Loops over a copy because a hide that detaches the robber at once would make OnDetached
    // erase from m_Robbers during the loop and invalidate its iterators.
    const std::vector<Robber*> robbers = m_Robbers;
    for (Robber* robber : robbers)
    {
        GameEntry::Entity->HideEntity(robber->Id());
    }
}

} // namespace Pavondel2
