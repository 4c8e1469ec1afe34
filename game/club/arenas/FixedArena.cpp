/*
 * Runs arenas whose trainees travel a line of way points in single file, each moved by its own
 * sequence. StartTraining admits a trainee, adds it to m_TrainingTrainees and starts TraininngCor,
 * which waits until the trainee is training inside the arena and then moves it frame by frame.
 * That list is the shared state: its size limits admission, its last entry decides when the next
 * trainee may follow, and a sequence gives up once its trainee is no longer in it. PlumPileArena
 * and BalanceArena supply the movement, and both swap the sprites of their containers for a
 * decoration and put the first one back on hide.
 */
#include "game/club/arenas/FixedArena.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/Trainee.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// Every post or beam takes the decoration's first sprite.
void ApplyRouteDecoration(BaseArena& arena, ArenaConfigs* configs, const DRDecorate& decoration,
                          bool playEffect)
{
    if (decoration.Type() != DRDecorate::DecorationType::Facility || configs == nullptr)
    {
        return;
    }
    const auto& names = decoration.ReplaceImageNames();
    if (names.has_value() && !names->empty())
    {
        for (engine::Transform* container : configs->FacilityContainers)
        {
            if (container == nullptr)
            {
                continue;
            }
            if (auto* renderer = container->GetSceneObject()->GetComponent<engine::SpriteRenderer>())
            {
                renderer->SetSprite(SceneAtlasName, (*names)[0]);
            }
        }
    }
    // The effect does not depend on the swap above: a facility decoration without image names
    // still shows it.
    if (playEffect)
    {
        BaseArena::ShowDecorationEffect(decoration, arena.Id(), std::string(),
                                        engine::Vector3{0.0f, -0.2f, 0.0f});
    }
}

// A missing point or null configs gives the origin, which looks like a real position, so callers
// check WayPointCount before they move anybody.
engine::Vector3 WayPointPosition(const ArenaConfigs* configs, std::size_t i)
{
    engine::Transform* point =
        configs != nullptr && i < configs->WayPoints.size() ? configs->WayPoints[i] : nullptr;
    return point != nullptr ? point->position() : engine::Vector3{};
}

std::size_t WayPointCount(const ArenaConfigs* configs)
{
    return configs != nullptr ? configs->WayPoints.size() : 0;
}

// Only the first container is read, and RestoreContainerSprites writes that one sprite to all of
// them. This works as long as the containers of an arena start out with the same sprite.
SpriteRef FirstContainerSprite(const ArenaConfigs* configs)
{
    if (configs == nullptr || configs->FacilityContainers.empty() ||
        configs->FacilityContainers.front() == nullptr)
    {
        return {};
    }
    return SpriteRef::Of(
        configs->FacilityContainers.front()->GetSceneObject()->GetComponent<engine::SpriteRenderer>());
}

void RestoreContainerSprites(const ArenaConfigs* configs, const SpriteRef& sprite)
{
    if (configs == nullptr)
    {
        return;
    }
    for (engine::Transform* container : configs->FacilityContainers)
    {
        if (container != nullptr)
        {
            sprite.ApplyTo(container->GetSceneObject()->GetComponent<engine::SpriteRenderer>());
        }
    }
}

} // namespace

void FixedArena::OnShow(const std::any& userData)
{
    BaseArena::OnShow(userData);
    MaxQueueLength = PlaceCount(ArenaFacility);
}

// The sequences stop before the trainees are restored, or a jump still running could change a
// scale again afterwards. The list is cleared last because RestoreTrainingTrainees needs it.
void FixedArena::OnHide(bool isShutdown, const std::any& userData)
{
    BaseArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreTrainingTrainees(m_TrainingTrainees);
    m_TrainingTrainees.clear();
}

// A new place count applies at once, since nothing has to be built for it. When the row is
// missing, the old row and limit both stay in force, so ArenaFacility and MaxQueueLength keep
// matching each other.
void FixedArena::UpgradeArena(int attribute, int level)
{
    if (attribute != Constant::Configs::ArenaAttribute::Count)
    {
        BaseArena::UpgradeArena(attribute, level);
        return;
    }
    const DRArena* row = FindArenaRow(attribute, level);
    if (row == nullptr)
    {
        framework::Log::Error("No place-count row for level {0}.", level);
        return;
    }
    ArenaFacility = row;
    MaxQueueLength = PlaceCount(row);
}

// True means only that the route is not full. StartTraining also checks the gap to the last
// trainee and may still return without starting, so a caller must not take this as a promise.
bool FixedArena::HasFreePosition()
{
    return BaseArena::HasFreePosition() && static_cast<int>(m_TrainingTrainees.size()) < MaxQueueLength;
}

// With room for 3 and a first gap of 2.0, a last trainee 1.5 from the start holds the next one
// back, and at 2.0 it may go. An empty route skips the gap test, as there is nobody to keep a
// distance from.
bool FixedArena::MayStartNext(int onRoute, int maxQueueLength, bool lastInside, float lastDistanceToStart,
                              float firstGap)
{
    if (onRoute >= maxQueueLength)
    {
        return false;
    }
    if (onRoute == 0)
    {
        return true;
    }
    return lastInside && lastDistanceToStart >= firstGap;
}

void FixedArena::StartTraining(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return;
    }
    if (WayPointCount(m_Configs) == 0)
    {
        framework::Log::Error("Route arena '{0}' has no way points.", GetSceneObject()->name());
        return;
    }
    const engine::Vector3 start = WayPointPosition(m_Configs, 0);
    // With a single way point the gap is 0, so the next trainee only has to wait until the last
    // one is inside.
    const float firstGap = WayPointCount(m_Configs) > 1
                               ? engine::Vector3::Distance(start, WayPointPosition(m_Configs, 1))
                               : 0.0f;
    bool lastInside = false;
    float lastDistance = 0.0f;
    if (!m_TrainingTrainees.empty())
    {
        // New trainees are added at the back, so the last entry is the one nearest the start in
        // travel order. Its distance is the straight line to way point 0, not the length walked.
        const Trainee* last = m_TrainingTrainees.back();
        lastInside = last->InTrainingArea();
        lastDistance = engine::Vector3::Distance(last->GetTransform()->position(), start);
    }
    if (!MayStartNext(static_cast<int>(m_TrainingTrainees.size()), MaxQueueLength, lastInside, lastDistance,
                      firstGap))
    {
        return;
    }
    // The trainee must be in the list before its sequence starts: WaitForTrainingOnRoute ends at
    // once for a trainee that is not on the route, and LostFromRoute would then end the run.
    m_TrainingTrainees.push_back(trainee);
    StartSequence(TraininngCor(trainee));
    trainee->StartTraining(start + engine::Vector3{0.0f, TrainingOffset(), 0.0f}, nullptr);
}

bool FixedArena::OnRoute(const Trainee* trainee) const
{
    return trainee != nullptr && std::find(m_TrainingTrainees.begin(), m_TrainingTrainees.end(), trainee) !=
                                     m_TrainingTrainees.end();
}

// The wait ends on success and on loss alike, so a sequence has to call LostFromRoute straight
// after it to tell the two apart.
engine::WaitUntil FixedArena::WaitForTrainingOnRoute(Trainee* trainee)
{
    // What the trainee's own wait holds on, or its loss, which would otherwise be waited on for ever.
    return engine::WaitUntil(
        [this, trainee]
        {
            return !trainee->Available() || !OnRoute(trainee) ||
                   (trainee->CurrentStatus() == TraineeStatus::Training && trainee->InTrainingArea());
        });
}

// This is more than a query: when it answers true it has also taken the trainee off the route. The
// sequences call it after their waits, because the trainee may have been hidden or stopped in the
// meantime.
bool FixedArena::LostFromRoute(Trainee* trainee)
{
    if (trainee->Available() && OnRoute(trainee))
    {
        return false;
    }
    // Hidden mid-route (never to reach the end): its place on the route is free again.
    StopTraining(trainee);
    return true;
}

// Only the list entry goes; the trainee's sequence is not stopped here but ends at its next
// LostFromRoute check. A trainee that is not listed changes nothing, so repeated calls do no harm.
void FixedArena::StopTraining(Trainee* trainee)
{
    m_TrainingTrainees.erase(std::remove(m_TrainingTrainees.begin(), m_TrainingTrainees.end(), trainee),
                             m_TrainingTrainees.end());
}

// The base route moves nobody and does not end the run; it passes one frame and finishes. An arena
// with a real route overrides it and calls the trainee's StopTraining at the end.
engine::Sequence FixedArena::TraininngCor(Trainee* /*trainee*/)
{
    co_await engine::NextFrame();
}

void FixedArena::RestoreTrainingTrainees(const std::vector<Trainee*>& /*trainees*/) {}

void PlumPileArena::OnInit(const std::any& userData)
{
    FixedArena::OnInit(userData);
    // OnHide puts this sprite back, so it has to be read before a decoration replaces it.
    m_OriginalSprite = FirstContainerSprite(m_Configs);
}

void PlumPileArena::OnHide(bool isShutdown, const std::any& userData)
{
    FixedArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreContainerSprites(m_Configs, m_OriginalSprite);
}

void PlumPileArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    FixedArena::ApplyDecoration(decoration, playEffect);
    ApplyRouteDecoration(*this, m_Configs, decoration, playEffect);
}

// There is one jump fewer than there are posts, and the time left is shared among the posts. For
// 10 s, jumps of 0.25 s and 5 posts this gives (10 - 1) / 5 = 1.8 s. For 1 s and 9 posts it gives
// (1 - 2) / 9, a negative stay, which the caller treats as no wait.
float PlumPileArena::StayDuration(float duration, float jumpDuration, int postCount)
{
    if (postCount <= 0)
    {
        return 0.0f;
    }
    return (duration - jumpDuration * static_cast<float>(postCount - 1)) / static_cast<float>(postCount);
}

// Stands on post 0, then alternates jump and stay until the last post, and only then stops the
// training. The jump duration must be above zero because both speeds are divided by it.
engine::Sequence PlumPileArena::TraininngCor(Trainee* trainee)
{
    co_await WaitForTrainingOnRoute(trainee);
    if (LostFromRoute(trainee))
    {
        co_return;
    }
    const std::size_t n = WayPointCount(m_Configs);
    const float jump = m_JumpDuration;
    float stay = StayDuration(CalTrainDuration(), jump, static_cast<int>(n));
    // A negative stay is no wait at all (a run shorter than its jumps).
    if (stay > 0.0f)
    {
        co_await engine::WaitForSeconds(stay);
    }
    engine::Transform* transform = trainee->GetTransform();
    for (std::size_t i = 1; i < n; ++i)
    {
        if (LostFromRoute(trainee))
        {
            co_return;
        }
        // The trainee turns once, toward the last post, and keeps that facing for the later jumps.
        if (i == 1)
        {
            trainee->LookAt(WayPointPosition(m_Configs, n - 1));
        }
        // The scale is read again for each jump and is the value the jump returns to. The absolute
        // value in scaleSpeed keeps the speed positive when the x scale is negative. At scale 1
        // and 0.25 s the speed is 1.3 / 0.25 * 0.5 = 2.6 per second.
        const engine::Vector3 s0 = transform->localScale();
        const engine::Vector3 jumpScale = s0 * 1.3f;
        const float scaleSpeed = std::abs(jumpScale.x) / jump * 0.5f;
        const engine::Vector3 target =
            WayPointPosition(m_Configs, i) + engine::Vector3{0.0f, m_PlumPileOffset, 0.0f};
        const float speed = engine::Vector3::Distance(transform->position(), target) / jump;
        float timer = 0.0f;
        while (timer < jump)
        {
            const float dt = engine::Time::deltaTime();
            // The scale grows during the first half of the jump and shrinks during the second,
            // while the position moves evenly all the way.
            transform->SetLocalScale(engine::Vector3::MoveTowards(
                transform->localScale(), timer <= jump * 0.5f ? jumpScale : s0, scaleSpeed * dt));
            transform->SetPosition(engine::Vector3::MoveTowards(transform->position(), target, speed * dt));
            timer += dt;
            co_await engine::NextFrame();
            if (LostFromRoute(trainee))
            {
                co_return;
            }
        }
        // Frame steps rarely add up to exactly one jump, so both values are set outright. A
        // leftover in the scale would become the starting scale of the next jump and build up from
        // post to post.
        transform->SetPosition(target);
        transform->SetLocalScale(s0);
        // Double study shortens the stays that begin after it started, and they stay short.
        if (GameController::Instance().InDoubleStudy)
        {
            stay = StayDuration(CalTrainDuration(), jump, static_cast<int>(n));
        }
        if (stay > 0.0f)
        {
            co_await engine::WaitForSeconds(stay);
        }
    }
    // Covers the stay on the last post, which no further pass of the loop checks.
    if (LostFromRoute(trainee))
    {
        co_return;
    }
    trainee->StopTraining();
}

void PlumPileArena::RestoreTrainingTrainees(const std::vector<Trainee*>& trainees)
{
    // A trainee caught mid-jump is not left enlarged.
    for (Trainee* trainee : trainees)
    {
        if (trainee != nullptr)
        {
            trainee->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
}

void BalanceArena::OnInit(const std::any& userData)
{
    FixedArena::OnInit(userData);
    m_OriginalSprite = FirstContainerSprite(m_Configs);
}

void BalanceArena::OnHide(bool isShutdown, const std::any& userData)
{
    FixedArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreContainerSprites(m_Configs, m_OriginalSprite);
}

void BalanceArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    FixedArena::ApplyDecoration(decoration, playEffect);
    ApplyRouteDecoration(*this, m_Configs, decoration, playEffect);
}

engine::Sequence BalanceArena::TraininngCor(Trainee* trainee)
{
    co_await WaitForTrainingOnRoute(trainee);
    if (LostFromRoute(trainee))
    {
        co_return;
    }
    const std::size_t n = WayPointCount(m_Configs);
    // The length of the whole route turns a duration into one speed for all legs. Legs of 3 and 5
    // make 8; with a duration of 4 s that is 2 units a second, or 0.04 in a frame of 0.02 s.
    float length = 0.0f;
    for (std::size_t i = 1; i < n; ++i)
    {
        length +=
            engine::Vector3::Distance(WayPointPosition(m_Configs, i - 1), WayPointPosition(m_Configs, i));
    }
    engine::Transform* transform = trainee->GetTransform();
    for (std::size_t i = 1; i < n; ++i)
    {
        // The trainee faces one point beyond its target, except on the last leg, where there is
        // none.
        trainee->LookAt(WayPointPosition(m_Configs, i + 1 < n ? i + 1 : i));
        const engine::Vector3 target = WayPointPosition(m_Configs, i);
        // A point counts as reached a little before it, and the next leg starts from there.
        // NextWayPointDistance has to be above zero, since a distance is never below zero and the
        // loop would not end.
        while (engine::Vector3::Distance(transform->position(), target) >= trainee->NextWayPointDistance())
        {
            // Read every frame: double study starting or ending changes the pace at once.
            const float duration = CalTrainDuration();
            // Without a usable duration the step is the whole route, which is at least as long as
            // the gap between two neighbouring points, so a leg takes about one frame and nothing
            // is divided by zero.
            const float step = duration > 0.0f ? length / duration * engine::Time::deltaTime() : length;
            transform->SetPosition(engine::Vector3::MoveTowards(transform->position(), target, step));
            co_await engine::NextFrame();
            if (LostFromRoute(trainee))
            {
                co_return;
            }
        }
    }
    trainee->StopTraining();
}

} // namespace Pavondel2
