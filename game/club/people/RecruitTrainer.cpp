/*
 * Runs the recruiter's idle loop. A timer filled by the frame updates starts a work sequence each
 * time it reaches the interval, and that sequence fades the wait clip back in when the work clip
 * ends. Showing resets the timer and hiding stops the sequences.
 */
#include "game/club/people/RecruitTrainer.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"

namespace Pavondel2
{

namespace
{
constexpr const char* AnimationRecruitWork = "Recuit_Work";
constexpr const char* AnimationRecruitWait = "Recuit_Wait";
} // namespace

void RecruitTrainer::OnShow(const std::any& userData)
{
    Trainer::OnShow(userData);
    // A new showing waits a full interval before its first work clip.
    m_Timer = 0.0f;
    GetSceneObject()->SetName(engine::Format("Recruit Trainer [{0}]", Id()));
}

void RecruitTrainer::OnHide(bool isShutdown, const std::any& userData)
{
    Trainer::OnHide(isShutdown, userData);
    StopAllSequences();
}

void RecruitTrainer::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    // The frame that starts the clip does not count its own time: the period is the interval plus
    // one frame.
    if (m_Timer >= m_AnimationPlayInterval)
    {
        StartSequence(PlayAnimationWork());
        m_Timer = 0.0f;
    }
    else
    {
        // With a 10 second interval and 0.5 second frames, twenty frames fill the timer and the
        // twenty-first starts the clip.
        m_Timer += elapseSeconds;
    }
}

void RecruitTrainer::PlayAnimationWait()
{
    PlayClip(AnimationRecruitWait);
}

engine::Sequence RecruitTrainer::PlayAnimationWork()
{
    if (m_CachedAnimation == nullptr)
    {
        co_return;
    }
    m_CachedAnimation->CrossFade(AnimationRecruitWork, 0.2f);
    engine::Animation* animation = m_CachedAnimation;
    // The wait ends when the work clip stops playing, so a looping clip would never let the
    // recruiter return to waiting.
    co_await engine::WaitWhile([animation] { return animation->IsPlaying(AnimationRecruitWork); });
    m_CachedAnimation->CrossFade(AnimationRecruitWait, 0.2f);
}

} // namespace Pavondel2
