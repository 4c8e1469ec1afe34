#pragma once

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/people/AIEntity.h"
#include "game/club/people/TraineeData.h"
#include "game/data/Enums.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/records/TraineeStatus.h"
#include "game/data/rows/Currency.h"
#include "game/data/rows/DRDialog.h"

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Animation;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace framework
{
class EntityLogic;
class GameEventArgs;
} // namespace framework

namespace Pavondel2
{

class BaseArena;
class BubbleEffect;
class ClubInfo;
class DRRole;
class DRSculptureUpgrade;
class Facility;
class ProgressBar;
class QueueArea;
class RoleConfigs;
class SpeedUpEffect;
class StatueInfo;
class TrainingArea;
struct TrainingLine;

// The club visitor: recruited at a spawn point, sent to a reception area, queued and registered at a
// desk (paying reception income and drawing its arena), queued at an arena plot, trained (paying
// teaching income, sometimes an extra reward), then off to the inner pool or out of the club. The
// same figure also stands in the inner pools (AdventureType other than None); those never walk.
//
// One timer, m_WaitTime, serves the status at hand: seconds waited for a desk place, registered,
// or trained.
class Trainee : public AIEntity, public engine::IAnimationEventReceiver
{
public:
    using AIEntity::LookAt;
    using AIEntity::MoveTo;
    using AIEntity::MoveWithoutPathFinding;

    // Height of the speech and reward bubbles over the figure.
    static constexpr float BubbleHeight = 0.42f;

    Trainee();
    ~Trainee() override;

    // ---- data and state ----
    const TraineeDataPtr& Data() const { return m_Data; }
    ArenaType Arena() const { return m_ExpectedArena; }
    TraineeStatus CurrentStatus() const { return m_Status; }
    // The reception area or arena plot it belongs to, or null.
    QueueArea* Area() const { return m_Area; }
    // Desk index within the club at reception, 0 in a plot's line, -1 when not queued.
    int QueueIndex() const { return m_QueueIndex; }
    void SetQueueIndex(int value) { m_QueueIndex = value; }
    // Place in its queue, 0 the head, -1 when not queued.
    int QueueOrder() const { return m_QueueOrder; }
    void SetQueueOrder(int value) { m_QueueOrder = value; }
    bool Leaving() const { return m_Leaving; }
    bool MovingToInner() const { return m_MovingToInner; }
    bool InTrainingArea() const { return m_InTrainingArea; }
    AreaPosition SpawnPosition() const;
    Pavondel2::AdventureType AdventureType() const;
    bool IsGuideRole() const;
    const DRRole* Role() const { return m_Role; }
    engine::Animation* CachedAnimation() const { return m_CachedAnimation; }
    Pavondel2::ProgressBar* GetProgressBar() const { return m_ProgressBar; }
    // The bar's value, 0..1 (0 without a bar).
    float TrainingProgress() const;
    // Least and greatest walking speed ("MoveSpeed").
    const std::array<float, 2>& PathFindingSpeedRange() const { return m_PathFindingSpeedRange; }
    float WaitDuration() const { return m_WaitDuration; }
    float WaitTime() const { return m_WaitTime; }
    float RegisteredDuration() const { return m_RegisteredDuration; }
    float TrainingDuration() const { return m_TrainingDuration; }
    float BubbleRectangleActivePercent() const { return m_BubbleRectangleActivePercent; }
    SpeedUpEffect* GetSpeedUpEffect() const { return m_Effect; }
    BubbleEffect* GetEffectBubble() const { return m_EffectBubble; }
    int EffectBubbleRestEntityId() const { return m_EffectBubbleRestEntityId; }
    int GuideHandEntityId() const { return m_GuideHandEntityId; }
    float StayTimer() const { return m_StayTimer; }
    bool RewardClicked() const { return m_RewardClicked; }
    // Between the end of a training and the walk away from the plot (stepping out, reward wait).
    bool SteppingOut() const { return m_SteppingOut; }

    // Registration paused: its desk rests.
    bool SuspendReception = false;
    // Training paused: the arena rests it.
    bool SuspendTraining = false;

    // ---- life cycle ----
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // ---- walking and queues ----
    void MoveTo(float speed, int targetIndex, const std::vector<engine::Vector3>& targets) override;
    void MoveWithoutPathFinding(float speed, int targetIndex,
                                const std::vector<engine::Vector3>& targets) override;
    void OnTargetReached() override;
    void ChangeFinalTarget(const engine::Vector3& target) override;
    // Turns the figure; the bar and the speech bubble never show mirrored.
    void LookAt(int direction) override;
    void StopMove() override;
    // Leaves its current area, is bound for `area` (null allowed) and walks there by path.
    void MoveToArea(QueueArea* area, const std::vector<engine::Vector3>& targets);
    void MoveToArea(QueueArea* area, float speed, const std::vector<engine::Vector3>& targets);
    // Asks its area for a queue place; false without an area.
    bool Enqueue();
    // Leaves its queue; false without an area or when it was in none.
    bool Dequeue();
    // Out through the mid door to its own side's spawn point; hidden on arrival.
    void LeaveClub();
    // A speed drawn from PathFindingSpeedRange, both ends possible.
    float RandomPathFindingSpeed() const;
    // Minus the world y times 10, truncated: lower figures draw over higher ones.
    void UpdateSortingOrder();
    int SortingOrder() const { return m_SortingOrder; }

    // ---- reception ----
    // Served at the head of a desk queue for `duration` seconds (after the arena draw).
    void StartRegister(float duration);
    // Its desk rests; the last visitor of that desk's queue complains.
    void StopReception(bool showBubble);
    void ResumeReception();
    // The weighted draw over the club's arenas by their place counts; None without arenas.
    ArenaType GetAvailableArena(const ClubInfo& clubInfo) const;
    // The fast-reception boost started (true) or ended.
    void OnFastReception(bool active);
    // The chance that a served visitor finds an arena to its liking: 1 when every arena kind of the
    // club is built, else baseFulfill + addFulfill x (arenaCount - 1); a robber debuff takes its share.
    static float ReceptionAcceptanceRate(int arenaCount, int arenaKindCount, float baseFulfill,
                                         float addFulfill, std::optional<float> debuff);
    // The first index whose running total of weights is above roll, or -1 (roll at the total, or no
    // weight at all).
    static int PickWeighted(const std::vector<int>& weights, float roll);

    // ---- training ----
    // The arena takes it from the plot's line: steps in and trains at trainingPosition (facility
    // null for route arenas).
    void StartTraining(const engine::Vector3& trainingPosition, Facility* facility);
    // Holds once it is Training and has landed inside the arena.
    engine::WaitUntil WaitForTraining();
    // Pays the teaching income and steps out (possibly with the extra reward).
    void StopTraining();
    // The station arena rests it / lets it go on / fills the rest bubble (0..1).
    void SuspendTrain();
    void ResumeTrain();
    void UpdateSuspendProgress(float value);
    // Marked frames of the training clips: act on the visitor's station.
    void AnimationEventMu();
    void AnimationEventTie();
    void AnimationEventSheEnd();
    // Clips call the three station events by name.
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
    // The double-study boost started (true) or ended.
    void OnDoubleStudy(bool active);
    // The library raised the study level of an arena kind.
    void OnUpgradeLibrary(ArenaType type, int previousLevel, int level);
    // A sculpture buff was raised; only MoveSpeed concerns a visitor.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo* sculptureInfo);
    // A reward bubble was tapped; only the bubble's own visitor reacts.
    void OnTraineeRewardClicked(const void* sender);
    // The training clip for the plot arena's study level, and element `index` of this visitor's list.
    std::string GetAnimationName() const;
    std::string GetAnimationName(int index) const;
    // The plot's entrance moved 1 unit away from the plot.
    engine::Vector3 GetLeavePostion() const;
    // The plot it belongs to and that plot's arena, or null.
    TrainingArea* GetTrainingArea() const;
    BaseArena* GetArena() const;

    // ---- appearance ----
    // The role's four sprites on head, body, arms and legs.
    void ChangeImages();
    // Training equipment: rock renderers 1 and 3, rock 2, sword, bow, second bow, the three arrows.
    void ChangeRock1(const SpriteRef& sprite);
    void ChangeRock2(const SpriteRef& sprite);
    void ChangeSword(const SpriteRef& sprite);
    void ChangeBow(const SpriteRef& sprite);
    void ChangeBow1(const SpriteRef& sprite);
    void ChangeArrow(const SpriteRef& sprite);
    // Inner-pool figures.
    void PlayInnerAction();
    void PlayChangeClothEffect();

    // ---- speech bubbles ----
    // With a chance drawn uniformly from 0 to 1.
    void ShowEffectBubble(DRDialog::TriggerPosition position, DRDialog::ConditionType condition,
                          Emotion emotion);
    // A text bubble when percent is at most the text threshold, else a face.
    void ShowEffectBubble(DRDialog::TriggerPosition position, DRDialog::ConditionType condition,
                          Emotion emotion, float percent);
    // The dialogue rows a text bubble picks from (see ShowEffectBubble).
    std::vector<const DRDialog*> GetDialogCandidates(DRDialog::TriggerPosition position,
                                                     DRDialog::ConditionType condition,
                                                     Emotion emotion) const;

    // ---- save ----
    // The record to save, or none for visitors that are not saved (training, inner-pool figures, the
    // tutorial's visitor). One stepping out of an arena is saved on its way on from the leave
    // position, so that it does not train and pay again when restored.
    std::optional<TraineeInfo> ToTraineeInfo() const;

private:
    friend struct TrainingLine;

    void SetStatus(TraineeStatus status) { m_Status = status; }
    void PlayClip(const char* clipName);
    void CrossFadeClip(const std::string& clipName);
    float ClipLength(const char* clipName) const;
    void SetClipSpeed(const std::string& clipName, float speed);
    // The first clip found playing, or none.
    std::string PlayingClip() const;
    void ReadParams();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void ShowProgressBar(bool show);
    void UpdateWaitForQueue(float elapseSeconds);
    void UpdateRegistering(float elapseSeconds);
    void UpdateTraining(float elapseSeconds);
    void OnRegisterEnd();
    void PlayTrainingAction(float duration);
    void ShowEffectSpeedUp();
    void HideEffectSpeedUp();
    int ShowBubbleEffectReward(Currency currency);
    void ShowStoppedReceptionGuide(int times);
    void HideEntityById(int& entityId);
    // Where a visitor on its way on after the arena goes: the conversion point or the club's exit.
    std::vector<engine::Vector3> InnerRoute() const;
    std::vector<engine::Vector3> ExitRoute() const;
    // The same, added to the end of route.
    void AddExitRoute(std::vector<engine::Vector3>& route) const;
    void MoveOnAfterTraining(bool rewardClicked);
    void OnShowFromData();

    engine::Sequence EnteringSequence(engine::Vector3 trainingPosition, Facility* facility, float duration);
    engine::Sequence LeavingSequence(bool rewardOccurred);
    engine::Sequence ResumingSequence();
    engine::Sequence ChangeClothSequence();

    TraineeDataPtr m_Data;
    RoleConfigs* m_RoleConfigs = nullptr;
    engine::Animation* m_CachedAnimation = nullptr;
    ProgressBar* m_ProgressBar = nullptr;
    const DRRole* m_Role = nullptr;
    ArenaType m_ExpectedArena = ArenaType::None;
    TraineeStatus m_Status = TraineeStatus::Free;
    QueueArea* m_Area = nullptr;
    int m_QueueIndex = -1;
    int m_QueueOrder = -1;
    float m_WaitDuration = 2.0f;
    float m_WaitTime = 0.0f;
    float m_RegisteredDuration = 3.0f;
    float m_TrainingDuration = 3.0f;
    bool m_Leaving = false;
    std::array<float, 2> m_PathFindingSpeedRange{2.0f, 2.0f};
    engine::SpriteRenderer* m_ImgRock1 = nullptr;
    engine::SpriteRenderer* m_ImgRock2 = nullptr;
    engine::SpriteRenderer* m_ImgRock3 = nullptr;
    engine::SpriteRenderer* m_ImgSword = nullptr;
    engine::SpriteRenderer* m_ImgBow = nullptr;
    engine::SpriteRenderer* m_ImgBow1 = nullptr;
    engine::SpriteRenderer* m_ImgArrow = nullptr;
    engine::SpriteRenderer* m_ImgArrow1 = nullptr;
    engine::SpriteRenderer* m_ImgArrow2 = nullptr;
    SpriteRef m_OriginalRock1Sprite;
    SpriteRef m_OriginalRock2Sprite;
    SpriteRef m_OriginalSwordSprite;
    SpriteRef m_OriginalBowSprite;
    SpriteRef m_OriginalBow1Sprite;
    SpriteRef m_OriginalArrowSprite;
    bool m_InTrainingArea = false;
    SpeedUpEffect* m_Effect = nullptr;
    BubbleEffect* m_EffectBubble = nullptr;
    float m_BubbleRectangleActivePercent = 0.25f;
    int m_EffectBubbleRestEntityId = 0;
    int m_GuideHandEntityId = 0;
    int m_SpeedUpEntityId = 0;
    float m_StayTimer = 0.0f;
    bool m_RewardClicked = false;
    bool m_MovingToInner = false;
    bool m_SteppingOut = false;
    // The training clip and its timer run (not while stepping in).
    bool m_TrainingTimerRunning = false;
    int m_SortingOrder = 0;
    // The figure's own renderers (not its bar, nor the effects attached to it), drawn at one order.
    std::vector<engine::SpriteRenderer*> m_FigureRenderers;
    // m_SortingOrder is what m_FigureRenderers hold (only UpdateSortingOrder sets their order).
    bool m_FigureOrdered = false;
    // The way home, kept so that building it again allocates nothing.
    std::vector<engine::Vector3> m_Route;
    // The arenas' draw weights, kept for the same reason.
    mutable std::vector<int> m_ArenaWeights;
    bool m_Subscribed = false;
    // Bumped at every showing and hiding, so sprite loads of an earlier showing leave it alone.
    std::shared_ptr<int> m_Showing = std::make_shared<int>(0);
};

} // namespace Pavondel2
