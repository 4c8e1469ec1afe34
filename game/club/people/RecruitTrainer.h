#pragma once

#include "engine/scene/Component.h"
#include "game/club/people/Trainer.h"

#include <any>

namespace Pavondel2
{

// The recruiter at the club's recruit point: waits, and plays its short work clip every
// m_AnimationPlayInterval seconds.
class RecruitTrainer : public Trainer
{
public:
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void PlayAnimationWait() override;

    float Timer() const { return m_Timer; }

private:
    engine::Sequence PlayAnimationWork();

    float m_AnimationPlayInterval = 10.0f;
    float m_Timer = 0.0f;
};

} // namespace Pavondel2
