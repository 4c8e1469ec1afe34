#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/club/people/Trainer.h"

#include <vector>

namespace Pavondel2
{

class BubbleEffect;

// The coach on an arena's "TutorPlate": paces half its range to one side and back, demonstrates a
// move, waits, and paces to the other side. It complains when a station arena rests a trainee.
class TrainingTrainer : public Trainer
{
public:
    static constexpr const char* AnimationTeach = "Trainer1_Teach";

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void ShowEffectBubble();
    void LookAt(int direction);
    void StartMove();

    bool IsMoving() const { return m_Moving; }
    int MoveDirection() const { return m_Direction; }

protected:
    engine::Sequence TeachSequence();
    void CrossFade(const char* clipName, float duration);

    float m_RangeWidth = 3.2f;
    float m_MoveInterval = 5.0f;
    float m_MoveTimer = 0.0f;
    bool m_Moving = false;
    std::vector<engine::Vector3> m_Targets;
    int m_TargetIndex = -1;
    float m_Speed = 1.0f;
    int m_Direction = 1;
    BubbleEffect* m_EffectBubble = nullptr;
    engine::SequenceHandle m_TeachSequence;
};

} // namespace Pavondel2
