#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>

namespace engine
{
class TweenAnimation;
}

namespace Pavondel2
{

// The shared part of the tween effects: attaching under the child data's parent at its path.
class ChildTweenEffect : public Entity
{
protected:
    // Attaches and places the effect again under the parent; returns the data, or null.
    std::shared_ptr<ChildEntityData> AttachToParent();
    // Restarts a tween when there is one.
    static void Restart(engine::TweenAnimation* tween);
};

// The exercise mark over a tutor: restarts its "FadeOut" tween on showing; hidden by the tutor.
class ExerciseEffect : public ChildTweenEffect
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;

protected:
    engine::TweenAnimation* m_FadeOut = nullptr;
};

// The experience bubble over a tutor: restarts its "Show" tween on showing; hidden by the tutor.
class BubbleExpEffect : public ChildTweenEffect
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;

protected:
    engine::TweenAnimation* m_Show = nullptr;
};

// The circle around a trainee changing clothes ("Show" on "Role_Circle"); the owner plays it and
// waits for it.
class ChangeClothEffect : public ChildTweenEffect
{
public:
    void PlayAnimation();
    engine::WaitUntil WaitForAnimationCompletion() const;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;

protected:
    engine::TweenAnimation* m_Show = nullptr;
};

// A bobbing arrow over a librarian or statue: "Arrow_Show" brings it in, then it bobs 0.16 up and down
// every 0.75 s until PlayAnimationHide plays "Arrow_hide", after which it hides itself.
class ArrowEffect : public ChildTweenEffect
{
public:
    static constexpr float BobHeight = 0.16f;
    static constexpr float BobDuration = 0.75f;

    void PlayAnimationHide();
    // The bobbing tween (empty until shown and after hiding).
    const engine::Tween& BobbingTween() const { return m_Bobbing; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

protected:
    engine::TweenAnimation* m_ShowTween = nullptr;
    engine::TweenAnimation* m_HideTween = nullptr;
    engine::Tween m_Bobbing;

private:
    void StartBobbing();
    void OnHideCompleted();
};

} // namespace Pavondel2
