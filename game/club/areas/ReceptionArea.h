#pragma once

#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/club/areas/QueueArea.h"
#include "game/club/areas/ReceptionAreaRules.h"

#include <any>
#include <map>
#include <string>
#include <vector>

namespace engine
{
class BoxCollider2D;
class TemplateReferences;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class ClubInfo;
class DRRole;
class RegisteredTrainer;
class Trainee;

// The reception counter of one side of the club: up to four desks, each with its clerk and a queue
// of at most six visitors. Counter k shows the club's desk records 4k to 4k + 3, lays their clerks
// out along the counter, picks a desk for every visitor that asks, walks it into that desk's queue
// and starts registering the visitor at the head of each queue. A desk may rest (the business mode
// decides when); a bought desk gets its queue and clerk at once. A tap opens the desk upgrades.
//
// Template fields, besides those of QueueArea: "counter" (path of the part whose BoxCollider2D is
// the counter; clerks hang under it), "waitBoundsOffset" and "waitBoundsSize" ([x, y]).
class RegisteredArea : public QueueArea
{
public:
    using DeskQueue = DeskQueueOf<Trainee>;

    static constexpr int MaxRegisteredQueueCount = ReceptionDesks::MaxDesksPerCounter;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // The attached clerks of this counter by desk index.
    const std::map<int, RegisteredTrainer*>& Trainers() const { return m_Trainers; }
    // The clerk of that desk, or null while it is not attached.
    RegisteredTrainer* GetTrainer(int index) const;
    bool HasTrainer() const { return !m_Trainers.empty(); }
    // Every clerk of the counter's desks is attached; latched (hiding does not clear it).
    bool Ready();
    // The counter's place in the club scene's list of reception areas.
    int Index() const { return m_Index; }
    // Where clerks hang, below the club scene's root.
    const std::string& TrainerParentPath() const { return m_TrainerParentPath; }
    // The desks' queues in the order the desks were added.
    const std::vector<DeskQueue>& Queues() const { return m_Queues; }
    // That desk's queue, or null when the counter has no such desk.
    const std::vector<Trainee*>* GetQueue(int index) const;

    // The box in front of the counter where visitors without a desk place stand.
    engine::Bounds GetWaitBounds();

    void OnInit() override;
    // userData: the counter's index (int).
    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnHide() override;
    void OnClick() override;

    bool Enqueue(Trainee* trainee) override;
    void Enqueue(Trainee* trainee, int index) override;
    bool Dequeue(Trainee* trainee) override;
    void StartAction(Trainee* trainee) override;
    void StopAction(Trainee* trainee) override;
    // Six places per attached clerk; six while none is attached.
    int GetMaxTraineeCount() override;

    // The clerk of the working desk a newcomer should queue at, or null (see ReceptionDesks).
    RegisteredTrainer* FindBestRegisteredTrainer() const;
    // The spot in front of desk `index` where a visitor is registered.
    engine::Vector3 GetRegisteringPosition(int index) const;
    // The way out in front of the counter after registering at desk `index`: below its clerk (not
    // for the counter's first desk), then below the first desk's clerk.
    std::vector<engine::Vector3> GetDequeuePositions(int index) const;
    // The same, added to the end of points.
    void AddDequeuePositions(int index, std::vector<engine::Vector3>& points) const;
    // A clerk of desk `index` is attached to this counter.
    bool HasReception(int index) const;

    // The desk rest: the clerk rests and its queue waits; the last visitor in line complains.
    void StopReception(int index);
    // Back to work; the queue goes on once the clerk is working again (after its spark).
    void ResumeReception(int index);
    void UpdateReceptionRestProgress(int index, float value);

    // Seconds a registration takes at that desk of the club; 0 while fast reception runs.
    static float GetRegisteringDuration(const ClubInfo& club, int deskIndex);

    // The counter; the x size of its world bounds is the width the desks share.
    engine::BoxCollider2D* Counter = nullptr;
    engine::Vector2 WaitBoundsOffset{0.0f, 0.0f};
    engine::Vector2 WaitBoundsSize{4.0f, 1.2f};

protected:
    void ShowTrainers(GameScene* parent);
    // Adds desk d's queue and shows its clerk in slot 0..3.
    void AddDesk(int parentId, int deskIndex, int slot);
    void ShowTrainer(int parentId, int deskIndex, int slot);
    void OnUpgrade(const framework::GameEventArgs& e);
    DeskQueue* FindQueue(int index);
    engine::Sequence EnqueueCor(Trainee* trainee, int queueIndex, bool alreadyInQueue);
    engine::Sequence ResumeCor(int index);
    void Unsubscribe();

    std::map<int, RegisteredTrainer*> m_Trainers;
    std::vector<DeskQueue> m_Queues;
    int m_Index = 0;
    int m_MaxRegisteredQueueCount = MaxRegisteredQueueCount;
    float m_FirstGapInQueue = ReceptionDesks::FirstGapInQueue;
    float m_GapInQueue = ReceptionDesks::GapInQueue;
    bool m_Ready = false;
    std::string m_TrainerParentPath;
    const DRRole* m_RoleReception = nullptr;
    engine::Transform* m_CounterTrans = nullptr;
    // The club scene of the current showing.
    GameScene* m_Scene = nullptr;
    bool m_Subscribed = false;
};

// Registers "RegisteredArea" with the template reader; calling it again changes nothing.
void RegisterReceptionComponents();

} // namespace Pavondel2
