/*
 * Runs effects whose motion comes from named tweens in their templates. OnInit looks the tweens up
 * once per instance, and each OnShow first lets Entity store the spawn data, then attaches to the
 * parent, and only then starts a tween where the effect plays by itself. Missing tweens are
 * tolerated throughout. The arrow adds a tween built in code, chained between its show and hide
 * tweens by completion callbacks.
 */
#include "game/frame/effects/TweenEffects.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "framework/core/Log.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{

std::shared_ptr<ChildEntityData> ChildTweenEffect::AttachToParent()
{
    // Null means either no data at all, which Entity::OnShow has already logged, or data of
    // another kind, which is logged here.
    auto data = GetEntityDataAs<ChildEntityData>();
    if (data == nullptr)
    {
        if (GetEntityData() != nullptr)
        {
            framework::Log::Error("Effect '{0}' needs ChildEntityData.", Id());
        }
        return nullptr;
    }
    AttachChildEntity(*this, *data);
    return data;
}

void ChildTweenEffect::Restart(engine::TweenAnimation* tween)
{
    if (tween != nullptr)
    {
        tween->DORestart();
    }
}

// ---- ExerciseEffect ----

void ExerciseEffect::OnInit(const std::any& userData)
{
    ChildTweenEffect::OnInit(userData);
    m_FadeOut = engine::TweenAnimation::Find(*GetSceneObject(), "FadeOut");
}

void ExerciseEffect::OnShow(const std::any& userData)
{
    ChildTweenEffect::OnShow(userData);
    if (AttachToParent() != nullptr)
    {
        Restart(m_FadeOut);
    }
}

// ---- BubbleExpEffect ----

void BubbleExpEffect::OnInit(const std::any& userData)
{
    ChildTweenEffect::OnInit(userData);
    m_Show = engine::TweenAnimation::Find(*GetSceneObject(), "Show");
}

void BubbleExpEffect::OnShow(const std::any& userData)
{
    ChildTweenEffect::OnShow(userData);
    if (AttachToParent() != nullptr)
    {
        Restart(m_Show);
    }
}

// ---- ChangeClothEffect ----

void ChangeClothEffect::PlayAnimation()
{
    Restart(m_Show);
}

engine::WaitUntil ChangeClothEffect::WaitForAnimationCompletion() const
{
    engine::TweenAnimation* show = m_Show;
    // Captures the tween rather than this effect. A missing tween counts as finished, so the wait
    // cannot hang on it.
    return engine::WaitUntil([show] { return show == nullptr || !show->IsPlaying(); });
}

void ChangeClothEffect::OnInit(const std::any& userData)
{
    ChildTweenEffect::OnInit(userData);
    if (engine::Transform* circle = GetTransform()->Find("Role_Circle"))
    {
        m_Show = engine::TweenAnimation::Find(*circle->GetSceneObject(), "Show");
    }
}

void ChangeClothEffect::OnShow(const std::any& userData)
{
    ChildTweenEffect::OnShow(userData);
    // Only attaches; the circle stays still until PlayAnimation is called.
    AttachToParent();
}

// ---- ArrowEffect ----

void ArrowEffect::PlayAnimationHide()
{
    if (m_Bobbing.IsPlaying())
    {
        m_Bobbing.Pause();
    }
    if (m_HideTween != nullptr)
    {
        m_HideTween->DORestart();
    }
    else
    {
        // With no hide tween there is no completion to wait for, so the arrow hides at once.
        OnHideCompleted();
    }
}

void ArrowEffect::OnInit(const std::any& userData)
{
    ChildTweenEffect::OnInit(userData);
    m_ShowTween = engine::TweenAnimation::Find(*GetSceneObject(), "Arrow_Show");
    m_HideTween = engine::TweenAnimation::Find(*GetSceneObject(), "Arrow_hide");
    if (m_ShowTween != nullptr)
    {
        // Set once per instance, yet it works for every showing, because m_Bobbing is read when
        // the tween completes and not when the callback is made.
        m_ShowTween->SetOnComplete([this] { m_Bobbing.Restart(); });
    }
    if (m_HideTween != nullptr)
    {
        m_HideTween->SetOnComplete([this] { OnHideCompleted(); });
    }
}

void ArrowEffect::OnShow(const std::any& userData)
{
    ChildTweenEffect::OnShow(userData);
    if (AttachToParent() == nullptr)
    {
        return;
    }
    // Must come after attaching, since the bob starts from the placed height, and before the show
    // tween, whose completion restarts m_Bobbing.
    StartBobbing();
    Restart(m_ShowTween);
}

void ArrowEffect::OnHide(bool isShutdown, const std::any& userData)
{
    ChildTweenEffect::OnHide(isShutdown, userData);
    // The loop is endless, so it has to be killed here or it would go on moving a pooled object.
    m_Bobbing.Kill();
    m_Bobbing = {};
}

void ArrowEffect::StartBobbing()
{
    m_Bobbing.Kill();
    engine::Transform* transform = GetTransform();
    // The end height is taken from the current one: from y 1.0 the arrow rises to 1.16 in 0.75 s
    // and returns in another 0.75 s.
    m_Bobbing = engine::DOLocalMoveY(transform, transform->localPosition().y + BobHeight, BobDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void ArrowEffect::OnHideCompleted()
{
    HideEffect(*this);
}

} // namespace Pavondel2
