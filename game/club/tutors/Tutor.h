#pragma once

#include "engine/sequence/Sequence.h"
#include "game/club/people/Trainer.h"

#include <any>

namespace engine
{
class Transform;
}

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRTutor;
class ProgressBarEntity;
class SpeedUpEffect;

// A tutor's figure in the club. It stands at its tutor place in the inner hall and is moved to an
// exercise spot or a writing desk while it works there, showing its progress. The saved keys are
// the truth: every showing rebuilds the job from them (the restore sequence), so a job started in
// one club shows in any club whose scene has the corner.
class Tutor : public Trainer
{
public:
    // InExercising values.
    static constexpr int StateInHall = 0;
    static constexpr int StateExercising = 1;
    static constexpr int StateExerciseFinished = 2;
    static constexpr int StateWriting = 3;

    // The row of the tutor's current level.
    const DRTutor* TutorData() const { return m_TutorData; }
    // The saved job has been restored.
    bool ShowCompleted() const { return m_ShowCompleted; }
    int InExercising() const { return m_InExercising; }
    // Seconds of the exercise in progress.
    float CdTime() const { return m_CdTime; }
    bool InInner() const { return m_InInner; }
    engine::Transform* OrgParent() const { return m_OrgParent; }
    ProgressBarEntity* ProgressBar() const { return m_ProgressBar; }
    SpeedUpEffect* EffectSpeedUp() const { return m_EffectSpeedUp; }
    int ProgressBarEntityId() const { return m_ProgressBarEntityId; }
    int BubbleExpEffectId() const { return m_BubbleExpEffectId; }
    int ExerciseEffectId() const { return m_ExerciseEffectId; }

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // A tutor keeps the sprites of its own template.
    bool ShouldChangeImage() override { return false; }
    void PlayAnimationWait() override;

    // Sends the figure to an exercise spot for an exercise of cd seconds.
    void GotoExercisePlace(engine::Transform* parent, float cd);
    void GotoWritePlace(engine::Transform* parent);
    // Back to its tutor place in the hall, in the hall state.
    void BackToInner();
    // 0..1 on the attached progress bar; nothing without one.
    void UpdateProgress(float progress);
    // A sculpture upgrade changed the exercise time.
    void UpdateExerciseTime(int seconds);
    // Ends the tutor's job at once (the tutorial): an exercise pays its experience, a copy gives
    // nothing. The spot or desk is not told.
    void ForceAvailable();
    // Counts one exercise for an exercise quest of the current club.
    void CheckTaskExerciseTimes();
    void ShowEffectSpeedUp();

    // The figure's clips.
    static constexpr const char* AnimationTeach = "Trainer1_Teach";
    static constexpr const char* AnimationSit = "Trainer1_Sit";
    static constexpr const char* AnimationWrite = "Trainer1_Write";

private:
    engine::Sequence RestoreSequence();
    engine::Sequence SpeedUpSequence();
    void OnTutorUpgrade(const framework::GameEventArgs& e);
    void OnDoubleWrite(const framework::GameEventArgs& e);
    void ShowProgressBar();
    void ShowBubbleExp();
    void ShowExerciseEffect();
    void HideChild(int& entityId);
    void MoveUnder(engine::Transform* parent);
    // Seconds since the start of the exercise at the tutor's saved place.
    double ExerciseElapsedSeconds() const;
    void SetWriteClipSpeed(float speed);

    const DRTutor* m_TutorData = nullptr;
    engine::Transform* m_OrgParent = nullptr;
    float m_CdTime = 0.0f;
    int m_InExercising = StateInHall;
    int m_CheckInterval = 0;
    bool m_InInner = true;
    float m_AnimTime = 0.0f;
    SpeedUpEffect* m_EffectSpeedUp = nullptr;
    int m_ProgressBarEntityId = 0;
    int m_BubbleExpEffectId = 0;
    int m_ExerciseEffectId = 0;
    int m_SpeedUpEffectId = 0;
    ProgressBarEntity* m_ProgressBar = nullptr;
    bool m_ShowCompleted = false;
    bool m_Subscribed = false;
    engine::SequenceHandle m_SpeedUp;
};

} // namespace Pavondel2
