#pragma once

#include "engine/sequence/Sequence.h"
#include "game/club/people/AIEntity.h"
#include "game/frame/entity/EntityData.h"

#include <memory>
#include <vector>

namespace engine
{
class Animation;
class SpriteRenderer;
} // namespace engine

namespace Pavondel2
{

class Trainer;

// Spawn data of the recruit car (entity type 18): how many visitors it brings.
class CarData : public EntityData
{
public:
    CarData(int entityId, int typeId, int capacity) : EntityData(entityId, typeId), m_Capacity(capacity) {}

    int Capacity() const { return m_Capacity; }
    void SetCapacity(int capacity) { m_Capacity = capacity; }

private:
    int m_Capacity = 0;
};

// Drives in with two coachmen, lets its visitors out one after the other (each already knows an
// arena the club has built), drives off and hides itself. Hidden before every visitor is out (the
// club is left, the game quits), it pays each missing visitor's registration instead, so the more
// recruits taken are never lost. The wheels turn (clip "Car_Run" of "Car_Wheel") while it drives.
class Car final : public AIEntity
{
public:
    using AIEntity::MoveWithoutPathFinding;

    static constexpr float DriveSpeed = 2.0f;
    static constexpr float TraineeOffsetX = 3.0f;
    static constexpr float TraineeGapSeconds = 0.1f;
    static constexpr const char* WheelPart = "Car_Wheel";
    static constexpr const char* WheelClip = "Car_Run";

    int LetOut() const { return m_LetOut; }
    const CarData* Data() const { return m_Data.get(); }
    bool WheelsRunning() const { return m_Running; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void MoveWithoutPathFinding(float speed, int targetIndex,
                                const std::vector<engine::Vector3>& targets) override;
    void OnTargetReached() override;
    // The car's picture faces the other way from the walking characters'.
    void LookAt(const engine::Vector3& target) override;
    using AIEntity::LookAt;

private:
    engine::Sequence DeliverCo();
    // The next visitor, its entity id; 0 when the club has no arena to send it to.
    int ShowTrainee();
    void ShowCoachMan(int entityId, const char* path);
    void StartAnimation();
    void StopAnimation();

    std::shared_ptr<CarData> m_Data;
    engine::Animation* m_WheelAnimation = nullptr;
    std::vector<engine::SpriteRenderer*> m_Renderers;
    std::vector<engine::SpriteRenderer*> m_CoachManRenderers;
    int m_CoachManEntityId1 = 0;
    int m_CoachManEntityId2 = 0;
    Trainer* m_CoachMan1 = nullptr;
    Trainer* m_CoachMan2 = nullptr;
    int m_LetOut = 0;
    bool m_Running = false;
};

} // namespace Pavondel2
