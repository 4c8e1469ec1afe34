#pragma once

#include "engine/scene/Component.h"
#include "game/club/people/Trainer.h"

#include <any>

namespace Pavondel2
{

class FastReceptionEffect;
class ReceptionBubbleEffect;

// A clerk behind one desk of a reception counter. It works or rests: while it rests a bubble with
// the rest's progress hangs over it (and, the first times, a hint hand points at it); back at work a
// spark plays and it says a line. While fast reception is on its effect plays on the clerk.
class RegisteredTrainer : public Trainer
{
public:
    TrainerDataPtr Data() const override { return m_RegisteredData; }
    const RegisteredTrainerDataPtr& RegisteredData() const { return m_RegisteredData; }
    // The side of the counter; Left when the showing had no clerk data.
    AreaPosition Position() const;
    // The desk serves visitors; false from StopReception until the clerk is back at work.
    bool Working() const { return m_Working; }
    void SetWorking(bool working) { m_Working = working; }

    // Entity id of the fast-reception effect shown or on its way, 0 for none.
    int EffectId() const { return m_EffectId; }
    FastReceptionEffect* Effect() const { return m_Effect; }
    ReceptionBubbleEffect* BubbleEffect() const { return m_BubbleEffect; }
    // Entity id of the hint hand, 0 for none.
    int GuideHandEntityId() const { return m_GuideHandEntityId; }

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;

    void PlayAnimationWait() override;
    // The short work clip after a registration, then back to waiting.
    void PlayAnimationWork();

    // The counter sends the clerk to rest: bubble over it and, the first times, the hint hand.
    void StopReception();
    // Back to work: with a bubble shown, once the spark has come and gone; without one, at once.
    void ResumeReception();
    // The rest's progress on the bubble, when it is attached.
    void UpdateProgress(float value);
    void ShowStoppedReceptionGuide();
    // One of the back-to-work lines, when the dialogue table has any.
    void ShowEffectBubble();
    // Once: nothing while an effect is shown or on its way.
    void ShowEffectFastReception();
    // The fast-reception boost started (true) or ended (false).
    void OnFastReception(bool active);

private:
    engine::Sequence PlayWorkSequence();
    engine::Sequence SparkSequence();

    RegisteredTrainerDataPtr m_RegisteredData;
    bool m_Working = false;
    int m_EffectId = 0;
    FastReceptionEffect* m_Effect = nullptr;
    ReceptionBubbleEffect* m_BubbleEffect = nullptr;
    // The rest bubble asked for, so one still loading when the rest ends can be dropped; 0 for none.
    int m_BubbleEntityId = 0;
    // The spark of the return to work, 0 for none.
    int m_SparkEntityId = 0;
    int m_GuideHandEntityId = 0;
};

} // namespace Pavondel2
