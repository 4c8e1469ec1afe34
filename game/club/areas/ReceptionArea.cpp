/*
 * Runs one reception counter: a queue of visitors per desk and a clerk entity to serve each.
 * Showing the area creates the queues and requests the clerks, which enter the clerk map only when
 * they attach, so a queue can exist before its clerk. Each update then serves the queues, once the
 * clerks and the club's visitors are there. Membership of a queue changes at once in Enqueue and
 * Dequeue, while the walking runs in sequences that check membership again after each wait. Queues
 * and clerks are both found by the club-wide desk index, and hiding the area drops them all.
 */
#include "game/club/areas/ReceptionArea.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TrainerData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

namespace
{

// The attribute whose level decides how fast a desk registers; GetRegisteringDuration looks up the
// desk's level with it.
constexpr int SpeedAttribute = 1;
// Clerks stand behind the counter facing the visitors.
const engine::Vector3 ClerkScale{-1.0f, 1.0f, 1.0f};
// The registering spot and the way out lie this far below the counter.
constexpr float RegisteringBelowCounter = 0.5f;
constexpr float DequeueBelowCounter = 1.0f;

} // namespace

void RegisterReceptionComponents()
{
    engine::ComponentRegistry::Register<RegisteredArea>("RegisteredArea");
}

void RegisteredArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    QueueArea::Deserialize(fields, refs);
    refs.Bind(fields, "counter", Counter);
    engine::ReadVector2Field(fields, "waitBoundsOffset", WaitBoundsOffset);
    engine::ReadVector2Field(fields, "waitBoundsSize", WaitBoundsSize);
}

// ---- Queries ----

RegisteredTrainer* RegisteredArea::GetTrainer(int index) const
{
    const auto it = m_Trainers.find(index);
    return it != m_Trainers.end() ? it->second : nullptr;
}

// Compares the clerks attached so far with the desks belonging to this counter. A yes is
// remembered, so a desk added later does not hold up the others while its own clerk is still on
// the way.
bool RegisteredArea::Ready()
{
    if (m_Ready)
    {
        return true;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const int deskCount = club != nullptr ? static_cast<int>(club->Receptions.size()) : 0;
    if (static_cast<int>(m_Trainers.size()) == ReceptionDesks::DeskCountOf(m_Index, deskCount))
    {
        m_Ready = true;
    }
    return m_Ready;
}

const std::vector<Trainee*>* RegisteredArea::GetQueue(int index) const
{
    const DeskQueue* queue = ReceptionDesks::Find(m_Queues, index);
    return queue != nullptr ? &queue->Trainees : nullptr;
}

RegisteredArea::DeskQueue* RegisteredArea::FindQueue(int index)
{
    return ReceptionDesks::Find(m_Queues, index);
}

// Worked out from the entrance on each call, so the waiting space follows an entrance that moves.
engine::Bounds RegisteredArea::GetWaitBounds()
{
    const engine::Vector3 entrance = GetEntrancePosition();
    return engine::Bounds({entrance.x + WaitBoundsOffset.x, entrance.y + WaitBoundsOffset.y, entrance.z},
                          {WaitBoundsSize.x, WaitBoundsSize.y, 0.0f});
}

RegisteredTrainer* RegisteredArea::FindBestRegisteredTrainer() const
{
    return ReceptionDesks::FindBest(m_Queues, m_Trainers, m_MaxQueueLength);
}

// Takes x and z from the clerk and the height from the counter: a clerk at x 3 and a counter at y
// 2 give a spot at (3, 1.5).
engine::Vector3 RegisteredArea::GetRegisteringPosition(int index) const
{
    const RegisteredTrainer* clerk = GetTrainer(index);
    if (clerk == nullptr || m_CounterTrans == nullptr)
    {
        // Callers wait for the clerk; this answer only keeps a stray caller from crashing.
        return m_CounterTrans != nullptr ? m_CounterTrans->position() : engine::Vector3{};
    }
    const engine::Vector3 p = clerk->GetTransform()->position();
    return {p.x, m_CounterTrans->position().y - RegisteringBelowCounter, p.z};
}

std::vector<engine::Vector3> RegisteredArea::GetDequeuePositions(int index) const
{
    std::vector<engine::Vector3> points;
    AddDequeuePositions(index, points);
    return points;
}

// Appends the way out without clearing the list: first a point below the visitor's own clerk, then
// one below the clerk of the counter's first desk. If a counter held 3 desks, counter 1 would
// begin at desk 3, so desk 5 adds the points of clerks 5 and 3, and desk 3 adds just its own. A
// desk without a clerk loses its own point but keeps the shared one.
void RegisteredArea::AddDequeuePositions(int index, std::vector<engine::Vector3>& points) const
{
    if (m_CounterTrans == nullptr)
    {
        return;
    }
    const float y = m_CounterTrans->position().y - DequeueBelowCounter;
    const int firstDesk = m_Index * m_MaxRegisteredQueueCount;
    if (index != firstDesk)
    {
        if (const RegisteredTrainer* clerk = GetTrainer(index))
        {
            const engine::Vector3 p = clerk->GetTransform()->position();
            points.push_back({p.x, y, p.z});
        }
    }
    if (const RegisteredTrainer* first = GetTrainer(firstDesk))
    {
        const engine::Vector3 p = first->GetTransform()->position();
        points.push_back({p.x, y, p.z});
    }
    else
    {
        // The first desk's clerk is always there while the counter serves; below the counter's
        // middle otherwise.
        const engine::Vector3 p = m_CounterTrans->position();
        points.push_back({p.x, y, p.z});
    }
}

bool RegisteredArea::HasReception(int index) const
{
    return GetTrainer(index) != nullptr;
}

// The limit applies per desk, so it grows with the clerks attached: 6 places and 2 clerks make 12.
// Before any clerk is there, the counter counts as a single desk.
int RegisteredArea::GetMaxTraineeCount()
{
    if (m_Trainers.empty())
    {
        return m_MaxQueueLength;
    }
    return m_MaxQueueLength * static_cast<int>(m_Trainers.size());
}

// Goes from the desk to its speed level and from there to the table row with the same level and
// attribute. Zero means the visitor registers at once; it is the answer in fast mode and also the
// fallback when the desk, level, table or row is not found.
float RegisteredArea::GetRegisteringDuration(const ClubInfo& club, int deskIndex)
{
    if (GameController::Instance().InFastRegister)
    {
        return 0.0f;
    }
    const ReceptionInfo* desk = club.GetReception(deskIndex);
    const AttributeInfo* level = desk != nullptr ? desk->GetAttributeInfo(SpeedAttribute) : nullptr;
    const auto* table = ArenaTables::Get<DRReception>();
    const DRReception* row = nullptr;
    if (level != nullptr && table != nullptr)
    {
        row = table->GetDataRow([level](const DRReception& r)
                                { return r.Level() == level->Level && r.Attribute() == level->Attribute; });
    }
    if (row == nullptr)
    {
        framework::Log::Error("Club '{0}' has no Reception row for desk {1}; it registers at once.", club.Id,
                              deskIndex);
        return 0.0f;
    }
    return ReceptionDesks::RegisteringDuration(row->Para(), SettingExtension::GetReceptionSpeedAddition(),
                                               false);
}

// ---- Life cycle ----

void RegisteredArea::OnInit()
{
    QueueArea::OnInit();
    if (Counter != nullptr)
    {
        // Stays null without a counter, which is why the position queries test it first.
        m_CounterTrans = Counter->GetTransform();
    }
    else
    {
        framework::Log::Warning("The reception area '{0}' has no counter.", GetSceneObject()->name());
    }
}

void RegisteredArea::OnShow(GameScene* parent, const std::any& userData)
{
    QueueArea::OnShow(parent, userData);
    // Without an int in the data the area acts as counter 0.
    const int* index = std::any_cast<int>(&userData);
    m_Index = index != nullptr ? *index : 0;
    m_Scene = parent;
    // The flag keeps a second showing without a hide in between from subscribing twice, which
    // would handle each upgrade twice.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e) { OnUpgrade(e); });
    }
    // The clerk's role row and the parent path must both be set before ShowTrainers, which builds
    // the clerk data from them.
    m_RoleReception = nullptr;
    if (const auto* roles = ArenaTables::Get<DRRole>())
    {
        m_RoleReception =
            roles->GetDataRow([](const DRRole& r) { return r.Type() == DRRole::RoleType::Reception; });
    }
    m_TrainerParentPath = Position == AreaPosition::Right ? "FloorR/Counter" : "FloorL/Counter";
    ShowTrainers(parent);
}

// Three numbers are in play: the slot is the place at this counter, first + slot the place in the
// club's list, and the entry's Index the key of queue and clerk. With 3 desks per counter, counter
// 1 reads entries 3, 4 and 5, as far as DeskCountOf allows; that count must not reach past the end
// of the list.
void RegisteredArea::ShowTrainers(GameScene* parent)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr)
    {
        return;
    }
    const int parentId = parent != nullptr ? parent->Id() : 0;
    const int first = m_Index * m_MaxRegisteredQueueCount;
    const int count = ReceptionDesks::DeskCountOf(m_Index, static_cast<int>(club->Receptions.size()));
    for (int slot = 0; slot < count; ++slot)
    {
        AddDesk(parentId, club->Receptions[static_cast<std::size_t>(first + slot)].Index, slot);
    }
}

void RegisteredArea::AddDesk(int parentId, int deskIndex, int slot)
{
    // A queue that is already there keeps its visitors; only the clerk is requested again.
    if (FindQueue(deskIndex) == nullptr)
    {
        m_Queues.push_back(DeskQueue{deskIndex, {}});
    }
    ShowTrainer(parentId, deskIndex, slot);
}

// Only requests the clerk entity; the desk counts as staffed when OnAttached has put the clerk
// into the map. Without a scene or its configs, the size and height come from a default-made
// GameSceneConfigs.
void RegisteredArea::ShowTrainer(int parentId, int deskIndex, int slot)
{
    if (m_RoleReception == nullptr)
    {
        framework::Log::Error("The Role table has no reception clerk; desk {0} stays unserved.", deskIndex);
        return;
    }
    const GameSceneConfigs* configs = m_Scene != nullptr ? m_Scene->Configs() : nullptr;
    const float clerkWidth =
        configs != nullptr ? configs->RegisteredTrainerSize.x : GameSceneConfigs{}.RegisteredTrainerSize.x;
    const float clerkY =
        configs != nullptr ? configs->RegisteredTrainerY : GameSceneConfigs{}.RegisteredTrainerY;
    const float width = Counter != nullptr ? Counter->bounds().size.x : 0.0f;

    auto data = std::make_shared<RegisteredTrainerData>(EntityExtension::GenerateSerialId(), parentId,
                                                        m_TrainerParentPath, deskIndex, Position,
                                                        m_RoleReception->Id(), m_RoleReception->Prefab());
    data->SetPosition({ReceptionDesks::ClerkLocalX(width, clerkWidth, slot), clerkY, 0.0f});
    data->SetScale(ClerkScale);
    EntityExtension::ShowRegisteredTrainer(*GameEntry::Entity, data);
}

void RegisteredArea::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    QueueArea::OnUpdate(elapseSeconds, realElapseSeconds);
    // Waits for all restored visitors, so that no queue is served while part of its line may still
    // be absent.
    if (!Ready() || !GameController::Instance().IsAllTraineesLoaded())
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const bool hasArena = club != nullptr && !club->Arenas.empty();
    for (DeskQueue& queue : m_Queues)
    {
        Trainee* head = nullptr;
        // Serve decides what the desk needs and hands back the visitor concerned through the last
        // argument, which is used just for starting and refusing.
        switch (ReceptionDesks::Serve(queue, HasReception(queue.Index), hasArena, &head))
        {
        case ReceptionDesks::Service::Skip:
            continue;
        case ReceptionDesks::Service::Start:
            StartAction(head);
            continue;
        case ReceptionDesks::Service::Refuse:
            head->ShowEffectBubble(DRDialog::TriggerPosition::Reception,
                                   DRDialog::ConditionType::ReceptionFailed, Emotion::Disappoint);
            head->LeaveClub();
            // A refusal ends the whole pass, not only this desk's turn: the visitor has just been
            // sent away, and the remaining desks are looked at in the next update. A renumbered
            // queue ends it the same way.
            return;
        case ReceptionDesks::Service::Renumbered:
            return;
        }
    }
}

void RegisteredArea::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                                const std::any& userData)
{
    QueueArea::OnAttached(childEntity, parentTransform, userData);
    auto* clerk = dynamic_cast<RegisteredTrainer*>(childEntity);
    // Notices can concern other children or a clerk of the other side of the club, so both the
    // type and the side are checked before the clerk is stored.
    if (clerk == nullptr || clerk->RegisteredData() == nullptr || clerk->Position() != Position)
    {
        return;
    }
    m_Trainers[clerk->Index()] = clerk;
}

void RegisteredArea::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    QueueArea::OnDetached(childEntity, userData);
    auto* clerk = dynamic_cast<RegisteredTrainer*>(childEntity);
    if (clerk == nullptr || clerk->Position() != Position)
    {
        return;
    }
    const auto it = m_Trainers.find(clerk->Index());
    // Erased only if the map still holds this very clerk: when a successor for the same desk
    // attached before the old one detached, the successor must stay.
    if (it != m_Trainers.end() && it->second == clerk)
    {
        m_Trainers.erase(it);
    }
}

void RegisteredArea::OnHide()
{
    QueueArea::OnHide();
    // The sequences go first, since they look into the queues and clerks cleared below and hold
    // pointers to visitors.
    StopAllSequences();
    Unsubscribe();
    m_Trainers.clear();
    m_Queues.clear();
    m_Scene = nullptr;
}

// Can be called repeatedly: without a subscription it does nothing but leave the flag false.
void RegisteredArea::Unsubscribe()
{
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
}

void RegisteredArea::OnClick()
{
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ReceptionUpgradeForm,
                            std::shared_ptr<TaskSourceData>(
                                std::make_shared<UpgradeFormData>(DRUpgradeUI::UpgradeType::Reception)));
}

void RegisteredArea::OnUpgrade(const framework::GameEventArgs& e)
{
    // The cast relies on this handler being subscribed for UpgradeEventArgs alone.
    const auto& upgrade = static_cast<const UpgradeEventArgs&>(e);
    // Only a newly added reception desk matters here. A level gain needs no action, because the
    // duration is looked up anew each time registering starts.
    if (upgrade.UpgradeType != DRUpgradeUI::UpgradeType::Reception || !upgrade.Add || upgrade.Index < 0)
    {
        return;
    }
    // The event names a club-wide desk, so just the counter owning it reacts; otherwise several
    // counters would open the same desk.
    if (ReceptionDesks::OwnerOf(upgrade.Index) != m_Index)
    {
        return;
    }
    // Ends early for a known desk, as AddDesk would keep its queue but request a second clerk for
    // it.
    if (FindQueue(upgrade.Index) != nullptr)
    {
        framework::Log::Warning("Desk {0} is already at the reception counter.", upgrade.Index);
        return;
    }
    AddDesk(m_Scene != nullptr ? m_Scene->Id() : 0, upgrade.Index, ReceptionDesks::SlotOf(upgrade.Index));
}

// ---- Queues ----

bool RegisteredArea::Enqueue(Trainee* trainee)
{
    // A queue index of -1 means the visitor stands in no line; anything else is refused, so nobody
    // can be in two queues.
    if (trainee == nullptr || trainee->QueueIndex() != -1)
    {
        return false;
    }
    const RegisteredTrainer* clerk = FindBestRegisteredTrainer();
    if (clerk == nullptr)
    {
        return false;
    }
    DeskQueue* queue = FindQueue(clerk->Index());
    if (queue == nullptr)
    {
        return false;
    }
    // Joining comes before the sequence starts: the sequence gives up as soon as it finds the
    // visitor outside the queue. It also lets the next newcomer see this place as taken while the
    // visitor is still walking.
    ReceptionDesks::Join(*queue, *trainee);
    StartSequence(EnqueueCor(trainee, queue->Index, false));
    return true;
}

void RegisteredArea::Enqueue(Trainee* trainee, int index)
{
    if (trainee == nullptr)
    {
        return;
    }
    DeskQueue* queue = FindQueue(index);
    if (queue == nullptr)
    {
        // A desk this counter does not hold (the save and the club disagree): it stands in line
        // nowhere and waits for a place like a newcomer.
        framework::Log::Warning("A restored visitor's desk {0} is not at this reception counter.", index);
        trainee->SetQueueIndex(-1);
        trainee->SetQueueOrder(-1);
        return;
    }
    // Goes to the end of the list with no check of the length, and the visitor's own queue index
    // and order are left as they are. Visitors of one desk therefore have to be handed over in
    // their line order for list and numbers to agree.
    queue->Trainees.push_back(trainee);
    StartSequence(EnqueueCor(trainee, index, true));
}

// Takes the visitor out of the list at once. Its walking sequence is not stopped here but ends by
// itself when it next finds the visitor gone from the queue.
bool RegisteredArea::Dequeue(Trainee* trainee)
{
    if (trainee == nullptr || trainee->QueueIndex() == -1)
    {
        return false;
    }
    DeskQueue* queue = FindQueue(trainee->QueueIndex());
    return queue != nullptr && ReceptionDesks::Leave(*queue, *trainee);
}

// Walks a visitor to its place and moves it up as the line shortens. A newcomer with order 2 goes
// to the queue's entrance, then to place 2, waits until its index changes to 1, walks on, and ends
// after setting out for place 0. A restored visitor skips the entrance. The sequence only walks;
// registering is started from OnUpdate.
engine::Sequence RegisteredArea::EnqueueCor(Trainee* trainee, int queueIndex, bool alreadyInQueue)
{
    // Looks the queue up by desk index each time instead of keeping a pointer, as the set of
    // queues can change while the sequence waits.
    const auto inQueue = [this, trainee, queueIndex]
    {
        const DeskQueue* queue = ReceptionDesks::Find(m_Queues, queueIndex);
        return queue != nullptr && ReceptionDesks::IndexInQueue(*queue, *trainee) >= 0;
    };
    // The desk spot is the clerk's: wait for the clerk of this showing.
    co_await engine::WaitUntil([this, queueIndex, inQueue]
                               { return !inQueue() || HasReception(queueIndex); });
    // The wait also ends when the visitor has left, so the reason is checked before the clerk's
    // position is used.
    if (!inQueue())
    {
        co_return;
    }

    const float speed = trainee->Speed();
    const engine::Vector3 spot = GetRegisteringPosition(queueIndex);
    if (!alreadyInQueue)
    {
        trainee->WalkStraightTo(
            speed, ReceptionDesks::QueueEntrance(spot, m_MaxQueueLength, m_FirstGapInQueue, m_GapInQueue));
        co_await engine::WaitUntil([trainee, inQueue] { return !inQueue() || trainee->ReachedEndOfPath(); });
    }
    while (inQueue())
    {
        // Already within reach of the desk spot, so there is nothing left to walk.
        if (engine::Vector3::Distance(trainee->GetTransform()->position(), spot) <=
            trainee->NextWayPointDistance())
        {
            co_return;
        }
        const int order = trainee->QueueOrder();
        trainee->WalkStraightTo(speed,
                                ReceptionDesks::PlaceInQueue(spot, order, m_FirstGapInQueue, m_GapInQueue));
        // Nobody stands ahead of the head of the line, so no further move up can come.
        if (order <= 0)
        {
            co_return;
        }
        // Wakes on any change of place. Leaving the queue counts as one too, and the loop
        // condition then ends the sequence.
        co_await engine::WaitUntil(
            [this, trainee, queueIndex, order]
            {
                const DeskQueue* queue = ReceptionDesks::Find(m_Queues, queueIndex);
                return queue == nullptr || ReceptionDesks::IndexInQueue(*queue, *trainee) != order;
            });
    }
}

// Hands the visitor the time its desk needs; without club data that is 0 and it registers at once.
void RegisteredArea::StartAction(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    trainee->StartRegister(club != nullptr ? GetRegisteringDuration(*club, trainee->QueueIndex()) : 0.0f);
}

void RegisteredArea::StopAction(Trainee* /*trainee*/) {}

// ---- Desk rest ----

void RegisteredArea::StopReception(int index)
{
    // The clerk is the condition for the whole call: without one the queue is not told to pause
    // either.
    RegisteredTrainer* clerk = GetTrainer(index);
    if (clerk == nullptr)
    {
        return;
    }
    clerk->StopReception();
    if (const DeskQueue* queue = FindQueue(index))
    {
        for (std::size_t i = 0; i < queue->Trainees.size(); ++i)
        {
            // The flag marks the last visitor in line: a queue of three gets false, false, true.
            queue->Trainees[i]->StopReception(i + 1 == queue->Trainees.size());
        }
    }
}

void RegisteredArea::UpdateReceptionRestProgress(int index, float value)
{
    if (RegisteredTrainer* clerk = GetTrainer(index))
    {
        clerk->UpdateProgress(value);
    }
}

// Resumes the clerk now but the visitors later, through a sequence that waits until the clerk
// works again.
void RegisteredArea::ResumeReception(int index)
{
    RegisteredTrainer* clerk = GetTrainer(index);
    if (clerk == nullptr)
    {
        return;
    }
    clerk->ResumeReception();
    StartSequence(ResumeCor(index));
}

engine::Sequence RegisteredArea::ResumeCor(int index)
{
    // The clerk comes back after its spark; a clerk that went away takes its queue with it.
    co_await engine::WaitUntil(
        [this, index]
        {
            const RegisteredTrainer* clerk = GetTrainer(index);
            return clerk == nullptr || clerk->Working();
        });
    // The wait ends for a clerk at work and for one that is gone; only the first may wake the
    // queue.
    if (GetTrainer(index) == nullptr)
    {
        co_return;
    }
    // Fetched after the wait, so it covers those standing in line now, including any who joined
    // during the wait.
    if (const DeskQueue* queue = FindQueue(index))
    {
        // A copy: a resumed visitor may leave the queue at once.
        const std::vector<Trainee*> trainees = queue->Trainees;
        for (Trainee* trainee : trainees)
        {
            trainee->ResumeReception();
        }
    }
}

} // namespace Pavondel2
