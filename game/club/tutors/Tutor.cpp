/*
 * Runs a tutor through its states: teaching in the hall, exercising, exercise finished and
 * writing. OnShow resets everything and RestoreSequence returns the tutor to the place saved in
 * the settings; GotoExercisePlace, GotoWritePlace and BackToInner move it, and OnUpdate turns a
 * running exercise into a finished one. The bar, bubble and effects are separate child entities.
 * An id is set when a child is requested, while the pointers to the bar and the speed-up effect
 * are set only when these attach, so the id guards against a second request and the pointer is
 * checked before use.
 */
#include "game/club/tutors/Tutor.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/tutors/ExcerciseTutorItem.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteAreaItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ProgressBarEntity.h"
#include "game/frame/entity/EntityExtension.h"

#include <algorithm>
#include <limits>

namespace Pavondel2
{

namespace
{

// The local placement of the tutor's children.
const engine::Vector3 ProgressBarPosition{0.0f, 1.15f, 0.0f};
const engine::Vector3 ProgressBarScale{1.2f, 1.0f, 1.0f};
const engine::Vector3 ExerciseEffectPosition{0.0f, -0.33f, 0.0f};
const engine::Vector3 BubbleExpPosition{0.0f, 0.95f, 0.0f};
// Where a working tutor sits on its spot or desk.
const engine::Vector3 WorkPosition{0.0f, 0.5f, 0.0f};
// Seconds between two "teach" clips in the hall.
constexpr float TeachInterval = 2.0f;
// Updates skipped between two exercise checks (the check runs on every 9th).
constexpr int CheckSkips = 7;

} // namespace

void Tutor::OnShow(const std::any& userData)
{
    Trainer::OnShow(userData);
    m_CdTime = 0.0f;
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(TutorUpgradeArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnTutorUpgrade(e); });
        GameEntry::Event->Subscribe(DoubleWriteEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnDoubleWrite(e); });
        m_Subscribed = true;
    }
    GetSceneObject()->SetName(engine::Format("Tutor [{0}]", Id()));
    m_TutorData = nullptr;
    if (m_Role != nullptr)
    {
        const int tutorId = static_cast<int>(m_Role->Building());
        // The role's Building number serves as the tutor id. Without a row m_TutorData stays null:
        // no place is restored, ForceAvailable does nothing and an exercise counts as over.
        m_TutorData = TutorRules::GetCurrentTutorRow(tutorId);
        if (m_TutorData == nullptr)
        {
            framework::Log::Warning("Tutor '{0}' has no row at level {1}.", tutorId,
                                    SettingExtension::GetTutorLevel(tutorId));
        }
    }
    m_AnimTime = 0.0f;
    m_InInner = true;
    m_InExercising = StateInHall;
    m_CheckInterval = 0;
    m_OrgParent = nullptr;
    m_ProgressBar = nullptr;
    m_EffectSpeedUp = nullptr;
    m_ProgressBarEntityId = 0;
    m_BubbleExpEffectId = 0;
    m_ExerciseEffectId = 0;
    m_SpeedUpEffectId = 0;
    m_ShowCompleted = false;
    if (dynamic_cast<BusinessMode*>(GameController::Instance().GameMode()) != nullptr)
    {
        // Started after the resets above, so that they cannot overwrite the restored state.
        // Outside BusinessMode no place is restored and the show counts as completed at once.
        StartSequence(RestoreSequence());
    }
    else
    {
        m_ShowCompleted = true;
    }
}

void Tutor::OnHide(bool isShutdown, const std::any& userData)
{
    Trainer::OnHide(isShutdown, userData);
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(TutorUpgradeArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(DoubleWriteEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    StopAllSequences();
    m_ProgressBarEntityId = 0;
    m_BubbleExpEffectId = 0;
    m_ExerciseEffectId = 0;
    m_SpeedUpEffectId = 0;
    m_ProgressBar = nullptr;
    m_EffectSpeedUp = nullptr;
    m_OrgParent = nullptr;
    m_ShowCompleted = false;
}

// Waits for the scene because the spots and desks are looked up in it. A saved position of -1
// means none, and an exercise position wins over a write position if both are set. m_ShowCompleted
// turns true at the end even when nothing was restored.
engine::Sequence Tutor::RestoreSequence()
{
    co_await engine::WaitUntil([] { return GameController::Instance().GetGameScene() != nullptr; });
    GameScene* scene = GameController::Instance().GetGameScene();
    if (scene != nullptr && m_TutorData != nullptr)
    {
        const int tutorId = m_TutorData->TutorID();
        const int exercisePosition = SettingExtension::GetTutorExcercisePosition(tutorId);
        const int writePosition = SettingExtension::GetTutorWritePosition(tutorId);
        if (exercisePosition != -1)
        {
            if (ExcerciseTutorItem* item = scene->FindExcerciseItem(exercisePosition))
            {
                item->StartExercise(this);
            }
        }
        else if (writePosition != -1)
        {
            if (WriteAreaItem* item = scene->FindWriteAreaItem(writePosition))
            {
                item->StartWrite(this);
            }
        }
    }
    m_ShowCompleted = true;
}

void Tutor::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                       const std::any& userData)
{
    Trainer::OnAttached(childEntity, parentTransform, userData);
    if (auto* speedUp = dynamic_cast<SpeedUpEffect*>(childEntity))
    {
        m_EffectSpeedUp = speedUp;
        m_SpeedUp.Stop();
        m_SpeedUp = StartSequence(SpeedUpSequence());
    }
    else if (auto* bar = dynamic_cast<ProgressBarEntity*>(childEntity))
    {
        m_ProgressBar = bar;
    }
}

void Tutor::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Trainer::OnDetached(childEntity, userData);
    if (childEntity == nullptr)
    {
        return;
    }
    // Clearing the pointer ends the wait in SpeedUpSequence, and clearing the id lets
    // ShowEffectSpeedUp request a new effect.
    if (childEntity == m_EffectSpeedUp)
    {
        m_EffectSpeedUp = nullptr;
        m_SpeedUpEffectId = 0;
    }
    else if (childEntity == m_ProgressBar)
    {
        m_ProgressBar = nullptr;
        m_ProgressBarEntityId = 0;
    }
}

void Tutor::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Trainer::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_InInner)
    {
        // The time must exceed the interval, and the remainder is dropped: with steps of 0.5
        // seconds the clip plays on the fifth update, at 2.5, and counting starts again from 0.
        m_AnimTime += elapseSeconds;
        if (m_AnimTime > TeachInterval)
        {
            m_AnimTime = 0.0f;
            PlayClip(AnimationTeach);
        }
    }
    // Eight updates raise the counter from 0 to 8 and return early; the ninth resets it and goes
    // on to the check.
    if (m_CheckInterval <= CheckSkips)
    {
        ++m_CheckInterval;
        return;
    }
    m_CheckInterval = 0;
    if (m_ProgressBar == nullptr || m_InExercising != StateExercising)
    {
        return;
    }
    const double elapsed = ExerciseElapsedSeconds();
    // Elapsed time is never negative, so m_CdTime is above zero wherever it is the divisor, and
    // the share does not exceed 1: 15 of 60 seconds gives 0.25. At 60 of 60 the comparison fails
    // and the exercise is finished below.
    if (static_cast<double>(m_CdTime) > elapsed)
    {
        m_ProgressBar->UpdateProgress(static_cast<float>(elapsed / m_CdTime));
        return;
    }
    ShowBubbleExp();
    m_InExercising = StateExerciseFinished;
    HideChild(m_ProgressBarEntityId);
}

void Tutor::PlayAnimationWait()
{
    PlayClip(Constant::AnimationName::AnimationTutorWait);
}

// cd is the whole length of the exercise in seconds, not what is left of it: elapsed time is
// counted from the saved start, so a restored exercise continues where it stands. The exercise
// position must already be saved, since without it ExerciseElapsedSeconds returns infinity and the
// exercise finishes at once.
void Tutor::GotoExercisePlace(engine::Transform* parent, float cd)
{
    // The old effect is hidden first because ShowExerciseEffect overwrites its id, after which it
    // could no longer be hidden through the field.
    HideChild(m_BubbleExpEffectId);
    HideChild(m_ExerciseEffectId);
    ShowExerciseEffect();
    // Must come before m_InInner is cleared: MoveUnder uses that flag to decide whether to
    // remember the hall parent.
    MoveUnder(parent);
    m_InInner = false;
    m_CdTime = cd;
    if (static_cast<double>(m_CdTime) <= ExerciseElapsedSeconds())
    {
        ShowBubbleExp();
        m_InExercising = StateExerciseFinished;
        HideChild(m_ProgressBarEntityId);
    }
    else
    {
        m_InExercising = StateExercising;
        if (m_ProgressBarEntityId == 0)
        {
            ShowProgressBar();
        }
    }
    PlayClip(AnimationSit);
}

void Tutor::GotoWritePlace(engine::Transform* parent)
{
    HideChild(m_BubbleExpEffectId);
    HideChild(m_ExerciseEffectId);
    MoveUnder(parent);
    m_InInner = false;
    m_InExercising = StateWriting;
    // A bar left from an exercise is reused. OnUpdate does not touch it while the tutor writes, so
    // its value comes through UpdateProgress.
    if (m_ProgressBarEntityId == 0)
    {
        ShowProgressBar();
    }
    PlayClip(AnimationWrite);
    // A speed-up that is already running gets its effect here; one that starts during the writing
    // comes through OnDoubleWrite.
    if (SettingExtension::GetWriteSpeedUpStartTime() > 0.0f)
    {
        ShowEffectSpeedUp();
    }
}

void Tutor::MoveUnder(engine::Transform* parent)
{
    engine::Transform* transform = GetTransform();
    // Only the hall place is remembered: a tutor sent from one spot to another still returns home.
    if (m_InInner)
    {
        m_OrgParent = transform->Parent();
    }
    if (parent != nullptr)
    {
        transform->SetParent(parent);
    }
    transform->SetLocalPosition(WorkPosition);
}

// The speed-up effect is not hidden here directly: leaving StateWriting ends the wait in
// SpeedUpSequence, which resets the clip speed and hides the effect.
void Tutor::BackToInner()
{
    m_AnimTime = 0.0f;
    m_InInner = true;
    if (m_OrgParent != nullptr)
    {
        engine::Transform* transform = GetTransform();
        transform->SetParent(m_OrgParent);
        transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
        m_OrgParent = nullptr;
    }
    HideChild(m_ProgressBarEntityId);
    HideChild(m_BubbleExpEffectId);
    HideChild(m_ExerciseEffectId);
    PlayAnimationWait();
    m_InExercising = StateInHall;
}

void Tutor::UpdateProgress(float progress)
{
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->UpdateProgress(progress);
    }
}

// Changes only the total length. The start time stays, so the next check in OnUpdate redraws the
// bar or, if the new length has already passed, finishes the exercise.
void Tutor::UpdateExerciseTime(int seconds)
{
    m_CdTime = static_cast<float>(seconds);
}

// Frees the tutor from its current work. An exercise is claimed even if its time is not up yet; a
// write place is given up by clearing the saved position and resetting the start time kept for it.
void Tutor::ForceAvailable()
{
    if (m_TutorData == nullptr)
    {
        return;
    }
    const int tutorId = m_TutorData->TutorID();
    if (m_InExercising == StateExercising || m_InExercising == StateExerciseFinished)
    {
        const int position = SettingExtension::GetTutorExcercisePosition(tutorId);
        TutorRules::ClaimExercise(position, tutorId);
        CheckTaskExerciseTimes();
        BackToInner();
    }
    else if (m_InExercising == StateWriting)
    {
        const int position = SettingExtension::GetTutorWritePosition(tutorId);
        SettingExtension::SetTutorWritePosition(tutorId, -1);
        if (position >= 0)
        {
            SettingExtension::ResetWriteStartTime(position);
        }
        BackToInner();
    }
}

// Adds one to the exercise count only while the current club's task is of the TutorExercise type
// and its target is not reached. A task id of 0 or below counts as no task.
void Tutor::CheckTaskExerciseTimes()
{
    const int taskId = SettingExtension::GetCurrentTaskId(SettingExtension::GetCurrentClubId());
    if (taskId <= 0 || SettingExtension::IsTaskTargetReached(taskId))
    {
        return;
    }
    const auto* tasks = ArenaTables::Get<DRTask>();
    const DRTask* task = tasks != nullptr ? tasks->GetDataRow(taskId) : nullptr;
    if (task != nullptr && task->Type() == DRTask::TaskType::TutorExercise)
    {
        SettingExtension::SetExcerciseTimes(SettingExtension::GetExcerciseTimes() + 1);
    }
}

void Tutor::ShowEffectSpeedUp()
{
    // One effect at a time: a second start while one is shown would leave an orphan playing.
    if (m_SpeedUpEffectId != 0)
    {
        return;
    }
    m_SpeedUpEffectId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(m_SpeedUpEffectId, Constant::Entity::EffectSpeedUp2, Id());
    EntityExtension::ShowEffectSpeedUp(*GameEntry::Entity, data);
}

// Double clip speed lasts until the effect detaches, the tutor stops writing or the saved speed-up
// start is no longer above zero. Normal speed returns in all three cases, while the effect is
// stopped and hidden only if it is still attached.
engine::Sequence Tutor::SpeedUpSequence()
{
    if (m_EffectSpeedUp != nullptr)
    {
        m_EffectSpeedUp->Play();
    }
    SetWriteClipSpeed(2.0f);
    co_await engine::WaitUntil(
        [this]
        {
            return m_EffectSpeedUp == nullptr || m_InExercising != StateWriting ||
                   SettingExtension::GetWriteSpeedUpStartTime() <= 0.0f;
        });
    SetWriteClipSpeed(1.0f);
    if (m_EffectSpeedUp != nullptr)
    {
        m_EffectSpeedUp->Stop();
        EntityExtension::HideEntity(*GameEntry::Entity, *m_EffectSpeedUp);
    }
}

void Tutor::SetWriteClipSpeed(float speed)
{
    engine::Animation* animation = m_CachedAnimation != nullptr
                                       ? m_CachedAnimation
                                       : GetSceneObject()->GetComponentInChildren<engine::Animation>(true);
    if (animation == nullptr)
    {
        return;
    }
    if (engine::AnimationState* state = animation->GetState(AnimationWrite))
    {
        state->SetSpeed(speed);
    }
}

void Tutor::OnTutorUpgrade(const framework::GameEventArgs& e)
{
    const auto& args = static_cast<const TutorUpgradeArgs&>(e);
    // Upgrades of other tutors are filtered out by id. If the new level has no row, the tutor
    // keeps its old one.
    if (m_TutorData == nullptr || args.TutorId != m_TutorData->TutorID())
    {
        return;
    }
    if (const DRTutor* row = TutorRules::GetTutorRow(args.TutorId, args.Level))
    {
        m_TutorData = row;
    }
}

void Tutor::OnDoubleWrite(const framework::GameEventArgs&)
{
    if (m_InExercising == StateWriting)
    {
        ShowEffectSpeedUp();
    }
}

void Tutor::ShowProgressBar()
{
    m_ProgressBarEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ProgressBarData>(m_ProgressBarEntityId, Id(), 0.0f);
    data->SetPosition(ProgressBarPosition);
    data->SetScale(ProgressBarScale);
    EntityExtension::ShowProgressBar(*GameEntry::Entity, data);
}

void Tutor::ShowBubbleExp()
{
    if (m_BubbleExpEffectId != 0)
    {
        return;
    }
    m_BubbleExpEffectId = EntityExtension::GenerateSerialId();
    auto data =
        std::make_shared<ChildEntityData>(m_BubbleExpEffectId, Constant::Entity::EffectBubbleExp, Id());
    data->SetPosition(BubbleExpPosition);
    EntityExtension::ShowEffectBubbleExp(*GameEntry::Entity, data);
}

void Tutor::ShowExerciseEffect()
{
    m_ExerciseEffectId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(m_ExerciseEffectId, Constant::Entity::EffectExercise, Id());
    data->SetPosition(ExerciseEffectPosition);
    EntityExtension::ShowEffectExercise(*GameEntry::Entity, data);
}

// Takes the id by reference and zeroes it before hiding, so the field is already free when
// OnDetached runs for the child. Children still loading are covered too, since a requested child
// may not have appeared yet.
void Tutor::HideChild(int& entityId)
{
    const int id = entityId;
    entityId = 0;
    if (id == 0)
    {
        return;
    }
    if (GameEntry::Entity->HasEntity(id) || GameEntry::Entity->IsLoadingEntity(id))
    {
        GameEntry::Entity->HideEntity(id);
    }
}

// Infinity stands for a missing row or saved position: any finite length then counts as over, so
// callers finish the exercise and never divide with it.
double Tutor::ExerciseElapsedSeconds() const
{
    if (m_TutorData == nullptr)
    {
        return std::numeric_limits<double>::infinity();
    }
    const int position = SettingExtension::GetTutorExcercisePosition(m_TutorData->TutorID());
    if (position < 0)
    {
        return std::numeric_limits<double>::infinity();
    }
    // A clock moved behind the start reads as an exercise just begun, never as a bar below empty.
    return std::max(0.0, TutorRules::SecondsSince(SettingExtension::GetExcerciseStartTime(position)));
}

} // namespace Pavondel2
