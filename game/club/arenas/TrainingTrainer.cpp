/*
 * Drives a coach through a repeating cycle: idle until a timer fills, walk to one side and back,
 * then demonstrate a move. OnUpdate runs the cycle: it fills m_MoveTimer while m_Moving is false,
 * calls StartMove to lay out two targets, and steps through them by m_TargetIndex. Reaching the
 * last target flips m_Direction and starts TeachSequence, which plays while the timer is already
 * filling again. OnAttached and OnDetached maintain a bubble pointer that LookAt uses to turn the
 * bubble together with the coach.
 */
#include "game/club/arenas/TrainingTrainer.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/rows/DRDialog.h"
#include "game/frame/Constant.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/EntityExtension.h"

#include <cmath>

namespace Pavondel2
{

void TrainingTrainer::OnShow(const std::any& userData)
{
    Trainer::OnShow(userData);
    GetSceneObject()->SetName(engine::Format("Training Trainer [{0}]", Id()));
}

void TrainingTrainer::OnHide(bool isShutdown, const std::any& userData)
{
    Trainer::OnHide(isShutdown, userData);
    if (m_TeachSequence.IsRunning())
    {
        StopSequence(m_TeachSequence);
    }
    // The walk state is dropped so that the next show begins with a full interval of idling.
    // m_Direction is left alone, so the coach next walks to the side that was due.
    m_TeachSequence = {};
    m_Moving = false;
    m_Targets.clear();
    m_TargetIndex = -1;
    m_MoveTimer = 0.0f;
}

void TrainingTrainer::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                                 const std::any& userData)
{
    Trainer::OnAttached(childEntity, parentTransform, userData);
    if (auto* bubble = dynamic_cast<BubbleEffect*>(childEntity))
    {
        m_EffectBubble = bubble;
    }
}

void TrainingTrainer::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Trainer::OnDetached(childEntity, userData);
    // Comparing with the stored pointer keeps the bubble when some other child leaves; clearing it
    // stops LookAt from using a detached one.
    if (childEntity != nullptr && childEntity == m_EffectBubble)
    {
        m_EffectBubble = nullptr;
    }
}

void TrainingTrainer::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Trainer::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!m_Moving)
    {
        // The timer is tested before it grows, so the walk starts on the update after the interval
        // is reached.
        if (m_MoveTimer >= m_MoveInterval)
        {
            m_MoveTimer = 0.0f;
            StartMove();
        }
        else
        {
            m_MoveTimer += elapseSeconds;
        }
        return;
    }
    if (m_TargetIndex < 0 || m_TargetIndex >= static_cast<int>(m_Targets.size()))
    {
        m_Moving = false;
        return;
    }
    engine::Transform* transform = GetTransform();
    engine::Vector3 position = transform->localPosition();
    engine::Vector3 target = m_Targets[static_cast<std::size_t>(m_TargetIndex)];
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    // Arrival is judged in x and y alone. The snap then settles z as well and removes the last
    // hundredth of a unit, so errors do not build up over the laps.
    if (std::sqrt(dx * dx + dy * dy) <= 0.01f)
    {
        transform->SetLocalPosition(target);
        position = target;
        ++m_TargetIndex;
        if (m_TargetIndex >= static_cast<int>(m_Targets.size()))
        {
            m_Moving = false;
            m_Direction = -m_Direction;
            m_TeachSequence = StartSequence(TeachSequence());
            return;
        }
        // The same update carries on towards the next target, measured from the snapped position.
        target = m_Targets[static_cast<std::size_t>(m_TargetIndex)];
    }
    const engine::Vector3 delta{target.x - position.x, target.y - position.y, target.z - position.z};
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // A target equal to the position, as with a range width of 0, would otherwise divide by zero
    // below.
    if (length <= 0.0f)
    {
        return;
    }
    // The cap prevents overshoot: at speed 1 an update of 0.05 seconds moves 0.05 units, or 0.03
    // if that is all that remains.
    const float step = std::min(m_Speed * elapseSeconds, length);
    transform->SetLocalPosition({position.x + delta.x / length * step, position.y + delta.y / length * step,
                                 position.z + delta.z / length * step});
    LookAt(delta.x / length > 0.0f ? -1 : 1);
}

void TrainingTrainer::StartMove()
{
    const engine::Vector3 start = GetTransform()->localPosition();
    // With the default width of 3.2 and direction 1, a start at x = 2 gives targets at 3.6 and 2.
    // Ending on the start keeps the coach from drifting away.
    m_Targets = {{start.x + m_RangeWidth * static_cast<float>(m_Direction) * 0.5f, start.y, 0.0f}, start};
    m_TargetIndex = 0;
    m_Moving = true;
    CrossFade(Constant::AnimationName::AnimationTrainerWalk, 0.2f);
}

engine::Sequence TrainingTrainer::TeachSequence()
{
    PlayClip(Constant::AnimationName::AnimationTrainerWait);
    co_await engine::WaitForSeconds(0.2f);
    CrossFade(AnimationTeach, 0.2f);
    float length = 0.0f;
    if (m_CachedAnimation != nullptr)
    {
        if (engine::AnimationState* state = m_CachedAnimation->GetState(AnimationTeach))
        {
            length = state->length();
        }
    }
    // If the clip is not found, length stays 0 and the sequence goes on to the waiting pose
    // without a demonstration.
    co_await engine::WaitForSeconds(length);
    CrossFade(Constant::AnimationName::AnimationTrainerWait, 0.2f);
}

void TrainingTrainer::CrossFade(const char* clipName, float duration)
{
    if (m_CachedAnimation != nullptr && m_CachedAnimation->GetState(clipName) != nullptr)
    {
        m_CachedAnimation->CrossFade(clipName, duration);
    }
}

void TrainingTrainer::LookAt(int direction)
{
    engine::Transform* transform = GetTransform();
    engine::Vector3 scale = transform->localScale();
    // Taking the absolute value first makes the direction absolute: repeated calls with -1 keep
    // -1.2 at -1.2 instead of flipping it back.
    scale.x = std::fabs(scale.x) * static_cast<float>(direction);
    transform->SetLocalScale(scale);
    // The bubble turns with the coach so that its text is never mirrored.
    if (m_EffectBubble != nullptr)
    {
        engine::Transform* bubble = m_EffectBubble->GetTransform();
        engine::Vector3 bubbleScale = bubble->localScale();
        bubbleScale.x = std::fabs(bubbleScale.x) * static_cast<float>(direction);
        bubble->SetLocalScale(bubbleScale);
    }
}

void TrainingTrainer::ShowEffectBubble()
{
    const auto* dialogs = ArenaTables::Get<DRDialog>();
    if (dialogs == nullptr)
    {
        return;
    }
    const auto rows = dialogs->GetDataRows(
        [](const DRDialog& row)
        {
            return row.Position() == DRDialog::TriggerPosition::SpecificArenas &&
                   row.Type() == DRDialog::ConditionType::ComplaintAfterTraineeRest;
        });
    if (rows.empty())
    {
        framework::Log::Warning("No complaint line for a trainee rest.");
        return;
    }
    const DRDialog* row =
        rows[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(rows.size())))];
    auto data =
        std::make_shared<BubbleEffectData>(EntityExtension::GenerateSerialId(),
                                           Constant::Entity::EffectBubbleRectangle, Id(), Emotion::None, row);
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, 1.0f, 0.0f});
    // The bubble pointer is not set here; OnAttached stores it when the bubble is attached to this
    // entity.
    EntityExtension::ShowEffectBubble(*GameEntry::Entity, data);
}

} // namespace Pavondel2
