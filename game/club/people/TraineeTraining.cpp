/*
 * Carries a trainee through one training and out again. StartTraining() runs EnteringSequence(),
 * which places the figure and starts the timer through PlayTrainingAction(); UpdateTraining()
 * counts it, StopTraining() collects the income, and LeavingSequence() steps out, offers a reward
 * if one is due and ends in MoveOnAfterTraining(). m_Status, m_TrainingTimerRunning and
 * m_SteppingOut keep these phases apart, so their order matters. Resting, double study and library
 * upgrades change the timer or the clip speed in between without restarting the training.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/Trainee.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

namespace
{

// Jade paid by the extra reward of a leaving visitor, as the analytics know it.
constexpr int JadeFromLeavingTrainee = 9;

// Gives the first entry of the arena's clip list, or null for a type without one.
// GetAnimationName() indexes the result from 0 to 2, so a list added here needs at least three
// entries.
const char* const* ClipList(ArenaType type)
{
    using A = Constant::AnimationName;
    switch (type)
    {
    case ArenaType::Wooden:
        return A::AnimationMu.data();
    case ArenaType::PlumPile:
        return A::AnimationMei.data();
    case ArenaType::Stone:
        return A::AnimationShi.data();
    case ArenaType::TieTouGong:
        return A::AnimationTie.data();
    case ArenaType::Balance:
        return A::AnimationPing.data();
    case ArenaType::Sword:
        return A::AnimationSword.data();
    case ArenaType::Dart:
        return A::AnimationDart.data();
    case ArenaType::Archery:
        return A::AnimationArchery.data();
    case ArenaType::Pole:
        return A::AnimationPole.data();
    default:
        return nullptr;
    }
}

} // namespace

// Null while the trainee has no area or is in one of another kind, such as the reception; callers
// have to test for it.
TrainingArea* Trainee::GetTrainingArea() const
{
    return dynamic_cast<TrainingArea*>(m_Area);
}

BaseArena* Trainee::GetArena() const
{
    TrainingArea* plot = GetTrainingArea();
    return plot != nullptr ? plot->Arena() : nullptr;
}

// The list follows m_ExpectedArena, not the plot the trainee stands on. A type without a list gets
// the wait clip whatever the index.
std::string Trainee::GetAnimationName(int index) const
{
    const char* const* clips = ClipList(m_ExpectedArena);
    if (clips == nullptr)
    {
        return Constant::AnimationName::AnimationWait;
    }
    // Study levels run 0 to 2; a level outside them keeps to the nearest clip.
    return clips[std::clamp(index, 0, 2)];
}

std::string Trainee::GetAnimationName() const
{
    const TrainingArea* plot = GetTrainingArea();
    const ArenaInfo* info = plot != nullptr ? plot->Info() : nullptr;
    return GetAnimationName(info != nullptr ? info->Level : 0);
}

// One unit to the side of the entrance: with the entrance at x = 4 a right-hand plot gives 3, any
// other gives 5. Without a plot the trainee stays where it is.
engine::Vector3 Trainee::GetLeavePostion() const
{
    TrainingArea* plot = GetTrainingArea();
    if (plot == nullptr)
    {
        return GetTransform()->position();
    }
    engine::Vector3 position = plot->GetEntrancePosition();
    position.x += plot->Position == AreaPosition::Right ? -1.0f : 1.0f;
    return position;
}

void Trainee::ShowProgressBar(bool show)
{
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->GetSceneObject()->SetActive(show);
    }
}

// The status changes at once, but the timer starts only at the end of EnteringSequence(). Without
// an arena the last m_TrainingDuration is used again.
void Trainee::StartTraining(const engine::Vector3& trainingPosition, Facility* facility)
{
    m_Status = TraineeStatus::Training;
    const BaseArena* arena = GetArena();
    const float duration = arena != nullptr ? arena->CalTrainDuration() : m_TrainingDuration;
    if (const TrainingArea* plot = GetTrainingArea())
    {
        framework::Log::Info("A visitor starts training at plot {0} for {1} s.", plot->Index(), duration);
    }
    StartSequence(EnteringSequence(trainingPosition, facility, duration));
    Dequeue();
}

// The status alone would be met too early, as it is set before the figure has been placed. The
// condition holds this trainee by pointer, so the trainee must outlive the wait.
engine::WaitUntil Trainee::WaitForTraining()
{
    return engine::WaitUntil([this] { return m_Status == TraineeStatus::Training && m_InTrainingArea; });
}

// The position is taken by value because the coroutine goes on after StartTraining() has returned
// and a reference could dangle. The facility is only a pointer and has to stay alive until both
// clips have run.
engine::Sequence Trainee::EnteringSequence(engine::Vector3 trainingPosition, Facility* facility,
                                           float duration)
{
    PlayClip(Constant::AnimationName::AnimationOut);
    co_await engine::WaitForSeconds(ClipLength(Constant::AnimationName::AnimationOut));
    PlayClip(Constant::AnimationName::AnimationIn);
    m_InTrainingArea = true;
    // The jump falls between the out clip and the in clip, so the figure does not slide across the
    // plot.
    GetTransform()->SetPosition(trainingPosition);
    UpdateSortingOrder();
    co_await engine::WaitForSeconds(ClipLength(Constant::AnimationName::AnimationIn));
    if (facility != nullptr)
    {
        facility->StartAction();
    }
    ShowProgressBar(true);
    if (GameController::Instance().InDoubleStudy)
    {
        ShowEffectSpeedUp();
    }
    PlayTrainingAction(duration);
}

// Starts the count from zero with the given duration. The clip runs at double speed during double
// study, while the duration is taken as the caller worked it out.
void Trainee::PlayTrainingAction(float duration)
{
    m_TrainingDuration = duration;
    m_WaitTime = 0.0f;
    m_TrainingTimerRunning = true;
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->UpdateProgress(0.0f);
    }
    const std::string clip = GetAnimationName();
    CrossFadeClip(clip);
    SetClipSpeed(clip, GameController::Instance().InDoubleStudy ? 2.0f : 1.0f);
}

void Trainee::UpdateTraining(float elapseSeconds)
{
    // While stepping in the timer of an earlier training must not end this one: it starts with the
    // training clip.
    if (SuspendTraining || !m_TrainingTimerRunning)
    {
        return;
    }
    if (m_ProgressBar != nullptr)
    {
        // A duration of 0 shows a full bar instead of dividing by zero, and the training is over
        // on the same update.
        m_ProgressBar->UpdateProgress(m_TrainingDuration > 0.0f ? m_WaitTime / m_TrainingDuration : 1.0f);
    }
    if (m_WaitTime >= m_TrainingDuration)
    {
        // Only a NotFixedArena is ended by this timer. In other arenas the bar stays full and the
        // training lasts until StopTraining() is called from elsewhere.
        if (dynamic_cast<NotFixedArena*>(GetArena()) != nullptr)
        {
            StopTraining();
        }
        return;
    }
    m_WaitTime += elapseSeconds;
}

// Collects the income at once and leaves the walk out to LeavingSequence(). The guard at the top
// is what keeps a second call from paying twice.
void Trainee::StopTraining()
{
    // Once per training: a route's end and the station timer may both ask.
    if (m_SteppingOut || m_Status != TraineeStatus::Training)
    {
        return;
    }
    m_TrainingTimerRunning = false;
    CrossFadeClip(Constant::AnimationName::AnimationWait);
    ShowProgressBar(false);
    m_WaitTime = 0.0f;

    GameController& controller = GameController::Instance();
    BaseArena* arena = GetArena();
    // Without an arena or its income record the visitor pays 0, yet still steps out as usual.
    const double income = arena != nullptr && arena->ArenaTeachIncome != nullptr
                              ? static_cast<double>(arena->ArenaTeachIncome->GetRealIncome())
                              : 0.0;
    controller.AddCoin(income, false);
    if (const TrainingArea* plot = GetTrainingArea())
    {
        framework::Log::Info("A visitor ends training at plot {0} and pays {1}.", plot->Index(), income);
    }
    const engine::Vector3 above = GetTransform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f};
    controller.ShowCoinEffect(above);
    controller.ShowCoinTextEffect(above, income);

    bool rewardOccurred = false;
    if (arena != nullptr && arena->RewardOccurred)
    {
        // The flag belongs to the arena, so it is cleared here and handed on as an argument; the
        // next visitor to finish would otherwise get the same reward.
        arena->RewardOccurred = false;
        rewardOccurred = true;
    }
    // From here until it walks away it is stepping out: paid, and no longer to be trained again.
    m_SteppingOut = true;
    m_Status = TraineeStatus::Moving;
    StartSequence(LeavingSequence(rewardOccurred));

    const ClubInfo* club = controller.GetClubInfo();
    // Only trainings in the club with Id 1 add to the saved count.
    if (club != nullptr && club->Id == 1)
    {
        SettingExtension::SetTrainedCount(SettingExtension::GetTrainedCount() + 1);
    }
}

// Steps out of the plot, then holds the trainee for the reward bubble if one is due. m_Area must
// remain the plot throughout, because GetLeavePostion(), GetArena() and the StopAction() call all
// go through it.
engine::Sequence Trainee::LeavingSequence(bool rewardOccurred)
{
    m_Status = TraineeStatus::Moving;
    PlayClip(Constant::AnimationName::AnimationOut);
    co_await engine::WaitForSeconds(ClipLength(Constant::AnimationName::AnimationOut) + 0.3f);
    PlayClip(Constant::AnimationName::AnimationIn);
    GetTransform()->SetPosition(GetLeavePostion());
    UpdateSortingOrder();
    co_await engine::WaitForSeconds(ClipLength(Constant::AnimationName::AnimationIn) + 0.1f);
    m_InTrainingArea = false;
    HideEffectSpeedUp();
    if (m_Area != nullptr)
    {
        m_Area->StopAction(this);
    }

    BaseArena* arena = GetArena();
    if (rewardOccurred && arena != nullptr)
    {
        framework::EntityComponent* entities = GameEntry::Entity;
        // Cleared before the bubble appears, so that a click on an earlier reward does not count
        // for this one.
        m_RewardClicked = false;
        ShowStoppedReceptionGuide(SettingExtension::GetTraineeRewardGuideTimes());
        const Currency currency = arena->GetRewardType();
        const int bubbleId = ShowBubbleEffectReward(currency);
        framework::Log::Debug("{0} show reward:{1}", GetSceneObject()->name(), bubbleId);
        // The bubble may still be loading. Waiting for it here keeps the loading time from eating
        // into the time the player has to click.
        co_await engine::WaitUntil([entities, bubbleId] { return entities->HasEntity(bubbleId); });
        const float duration = arena->RewardDuration;
        m_StayTimer = duration;
        // Ends by running out or by OnTraineeRewardClicked() setting the timer to 0;
        // m_RewardClicked tells the two apart afterwards. The bubble is looked up anew each frame
        // because it may be gone by then. With a duration of 5 and 3 left it shows 0.6.
        while (m_StayTimer > 0.0f)
        {
            co_await engine::NextFrame();
            m_StayTimer -= engine::Time::deltaTime();
            if (auto* bubble = dynamic_cast<CountdownBubbleEffect*>(entities->GetEntity(bubbleId)))
            {
                bubble->UpdateProgress(duration > 0.0f ? std::max(m_StayTimer, 0.0f) / duration : 0.0f);
            }
        }
        HideEntityById(m_GuideHandEntityId);
        framework::EntityLogic* bubble = entities->GetEntity(bubbleId);
        framework::Log::Debug("{0} hide reward:{1} try hide bubble:{2}", GetSceneObject()->name(), bubbleId,
                              bubble != nullptr ? bubble->Id() : -1);
        if (bubble != nullptr)
        {
            entities->HideEntity(bubbleId);
        }

        if (m_RewardClicked)
        {
            GameController& controller = GameController::Instance();
            const engine::Vector3 above = GetTransform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f};
            // The coin amount is the default and is replaced when the reward is in jade, so the
            // text effect below shows whichever was paid.
            double amount = arena->GetCoinReward();
            if (currency == Currency::JadeCoin)
            {
                amount = arena->RewardJadeCoin;
                controller.AddJadeCoin(amount, JadeFromLeavingTrainee, false);
                controller.ShowJadeCoinEffect(above);
            }
            else
            {
                controller.AddCoin(amount, false);
                controller.ShowCoinEffect(above);
            }
            controller.ShowCoinTextEffect(above, amount);
            ShowEffectBubble(DRDialog::TriggerPosition::AllArena, DRDialog::ConditionType::ExtraTraineeReward,
                             Emotion::None, m_BubbleRectangleActivePercent);
        }
    }
    MoveOnAfterTraining(m_RewardClicked);
}

// Clears m_SteppingOut first, since StopTraining() refuses to work while it is set. A true
// IsCapacityInsufficient() leads to the inner route, a false one to leaving the club.
void Trainee::MoveOnAfterTraining(bool rewardClicked)
{
    m_SteppingOut = false;
    GameController& controller = GameController::Instance();
    if (controller.IsCapacityInsufficient())
    {
        // A clicked reward has already shown its own bubble in LeavingSequence(), so no second one
        // is put over it.
        if (!rewardClicked)
        {
            ShowEffectBubble(DRDialog::TriggerPosition::AllArena, DRDialog::ConditionType::GoToInner,
                             Emotion::Excite);
        }
        m_MovingToInner = true;
        controller.MoveToConvert(1);
        MoveToArea(nullptr, InnerRoute());
        return;
    }
    if (!rewardClicked)
    {
        ShowEffectBubble(DRDialog::TriggerPosition::AllArena, DRDialog::ConditionType::InnerFull,
                         Emotion::Excite);
    }
    LeaveClub();
}

// The sender must point to an EntityLogic, as the cast is unchecked. The Id test picks out the one
// trainee that was clicked, and the zeroed timer lets LeavingSequence() go on to pay.
void Trainee::OnTraineeRewardClicked(const void* sender)
{
    const auto* entity = static_cast<const framework::EntityLogic*>(sender);
    if (entity == nullptr || entity->Id() != Id())
    {
        return;
    }
    SettingExtension::SetTraineeRewardGuideTimes(SettingExtension::GetTraineeRewardGuideTimes() + 1);
    m_RewardClicked = true;
    m_StayTimer = 0.0f;
}

// Returns the id as soon as the bubble is requested, which may be before the entity exists;
// LeavingSequence() waits for it by that id.
int Trainee::ShowBubbleEffectReward(Currency currency)
{
    const int id = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<BubbleEffectRewardData>(id, Constant::Entity::EffectBubbleReward, Id(),
                                                         std::string(), currency);
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, BubbleHeight, 0.0f});
    EntityExtension::ShowEffectBubbleReward(*GameEntry::Entity, data);
    return id;
}

void Trainee::ShowStoppedReceptionGuide(int times)
{
    // The hand is shown for counts 0 and 1 and no more from 2 on. Each caller passes the counter
    // of its own guide.
    if (times > 1)
    {
        return;
    }
    m_GuideHandEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<EffectData>(m_GuideHandEntityId, Constant::Entity::GuideHand);
    data->SetPosition(GetTransform()->position() + engine::Vector3{0.5f, 0.0f, 0.0f});
    data->SetUseNativeScale(true);
    EntityExtension::ShowGuideHand(*GameEntry::Entity, data);
}

// Takes the id by reference and sets it to 0, which stands for "nothing shown", so a repeated call
// does nothing. Testing for loading entities as well keeps one from appearing after it was meant
// to be hidden.
void Trainee::HideEntityById(int& entityId)
{
    if (entityId == 0)
    {
        return;
    }
    framework::EntityComponent* entities = GameEntry::Entity;
    if (entities->HasEntity(entityId) || entities->IsLoadingEntity(entityId))
    {
        entities->HideEntity(entityId);
    }
    entityId = 0;
}

void Trainee::ShowEffectSpeedUp()
{
    // A held effect means it is already showing; a second request would overwrite the id needed to
    // hide the first.
    if (m_Effect != nullptr)
    {
        return;
    }
    m_SpeedUpEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(m_SpeedUpEntityId, Constant::Entity::EffectSpeedUp, Id());
    EntityExtension::ShowEffectSpeedUp(*GameEntry::Entity, data);
}

void Trainee::HideEffectSpeedUp()
{
    if (m_Effect != nullptr)
    {
        m_Effect->Stop();
        GameEntry::Entity->HideEntity(m_Effect);
        m_Effect = nullptr;
    }
    // Covers an effect that was requested but is not held in m_Effect yet, for instance because it
    // is still loading.
    HideEntityById(m_SpeedUpEntityId);
}

// Keeps the share already trained when the duration changes: at 0.6 done, a new duration of 5 puts
// the timer at 3. The share has to be read before m_TrainingDuration is replaced.
void Trainee::OnDoubleStudy(bool active)
{
    if (m_Status != TraineeStatus::Training)
    {
        return;
    }
    const float done = TrainingProgress();
    if (const BaseArena* arena = GetArena())
    {
        m_TrainingDuration = arena->CalTrainDuration();
    }
    m_WaitTime = done * m_TrainingDuration;
    if (active)
    {
        ShowEffectSpeedUp();
        return;
    }
    SetClipSpeed(GetAnimationName(), 1.0f);
    HideEffectSpeedUp();
}

// Switches a training in progress to the clip of the new level. Trainees at plots of another type,
// or not training, are left alone.
void Trainee::OnUpgradeLibrary(ArenaType type, int previousLevel, int level)
{
    if (m_Status != TraineeStatus::Training)
    {
        return;
    }
    const TrainingArea* plot = GetTrainingArea();
    if (plot == nullptr || plot->Info() == nullptr || plot->Info()->Type != type)
    {
        return;
    }
    const std::string oldClip = GetAnimationName(previousLevel);
    const std::string newClip = GetAnimationName(level);
    const engine::AnimationState* old =
        m_CachedAnimation != nullptr ? m_CachedAnimation->GetState(oldClip) : nullptr;
    // Carries over the speed of the old clip, so a doubled or a halted clip stays so after the
    // switch.
    const float speed = old != nullptr ? old->speed() : 1.0f;
    SetClipSpeed(newClip, speed);
    // Speed is kept per clip, so the old one goes back to normal for later use. Levels 2 and 3
    // share a clip, and resetting it then would undo the speed just set.
    if (oldClip != newClip)
    {
        SetClipSpeed(oldClip, 1.0f);
    }
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Play(newClip);
    }
}

void Trainee::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo* sculptureInfo)
{
    // Upgrades of other types do not concern the trainee and are ignored here.
    if (upgrade.Type() == DRSculptureUpgrade::UpgradeType::MoveSpeed)
    {
        SetSpeedAddition(upgrade.GetSculptureAddtion(sculptureInfo));
    }
}

// ---- the trainee rest of station arenas ----

void Trainee::SuspendTrain()
{
    m_EffectBubbleRestEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(m_EffectBubbleRestEntityId,
                                                  Constant::Entity::EffectBubbleReceptionRest, Id());
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, 0.8f, -1.0f});
    EntityExtension::ShowEffectBubbleReceptionRest(*GameEntry::Entity, data);
    ShowStoppedReceptionGuide(SettingExtension::GetDisableFacilityGuideTimes());
    ShowProgressBar(false);
    // Stops UpdateTraining() but leaves m_WaitTime as it is, so the training later goes on from
    // the same point. Speed 0 freezes the clip in its pose.
    SuspendTraining = true;
    SetClipSpeed(PlayingClip(), 0.0f);
}

void Trainee::UpdateSuspendProgress(float value)
{
    if (m_EffectBubbleRestEntityId == 0)
    {
        return;
    }
    // While the bubble is still loading the cast gives null and the value is dropped; a later call
    // brings the bubble up to date.
    if (auto* bubble =
            dynamic_cast<ReceptionBubbleEffect*>(GameEntry::Entity->GetEntity(m_EffectBubbleRestEntityId)))
    {
        bubble->UpdateProgress(value);
    }
}

// The bubble and the hand go at once, but the timer and the clip stay halted until the spark in
// ResumingSequence() has ended.
void Trainee::ResumeTrain()
{
    HideEntityById(m_EffectBubbleRestEntityId);
    HideEntityById(m_GuideHandEntityId);
    StartSequence(ResumingSequence());
}

engine::Sequence Trainee::ResumingSequence()
{
    framework::EntityComponent* entities = GameEntry::Entity;
    const int sparkId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(sparkId, Constant::Entity::EffectSpark, Id());
    EntityExtension::ShowEffectSpark(*entities, data);
    // Both waits are needed: while the spark is loading it does not exist yet, and the second
    // condition alone would pass immediately.
    co_await engine::WaitUntil([entities, sparkId] { return entities->HasEntity(sparkId); });
    co_await engine::WaitUntil([entities, sparkId] { return !entities->HasEntity(sparkId); });
    SuspendTraining = false;
    ShowProgressBar(true);
    // The speed is worked out afresh, since double study may have begun or ended during the rest.
    SetClipSpeed(PlayingClip(), GameController::Instance().InDoubleStudy ? 2.0f : 1.0f);
    ShowEffectBubble(DRDialog::TriggerPosition::SpecificArenas,
                     DRDialog::ConditionType::TraineeResumeTraining, Emotion::None,
                     m_BubbleRectangleActivePercent);
}

// ---- station events ----

void Trainee::AnimationEventMu()
{
    auto* arena = dynamic_cast<NotFixedArena*>(GetArena());
    if (auto* dummy = arena != nullptr ? dynamic_cast<WoodDummyFacility*>(arena->GetFaility(this)) : nullptr)
    {
        dummy->PlayAnimationShake();
    }
}

void Trainee::AnimationEventTie()
{
    auto* arena = dynamic_cast<NotFixedArena*>(GetArena());
    auto* board = arena != nullptr ? dynamic_cast<StoneBoardFacility*>(arena->GetFaility(this)) : nullptr;
    if (board == nullptr)
    {
        return;
    }
    const TrainingArea* plot = GetTrainingArea();
    const int level = plot != nullptr && plot->Info() != nullptr ? plot->Info()->Level : 0;
    // Levels 0, 1 and 2 select images 1, 2 and 3; a plot without arena info counts as level 0.
    board->ChangeBrokenImage(level > 0 ? level + 1 : 1);
}

void Trainee::AnimationEventSheEnd()
{
    auto* arena = dynamic_cast<NotFixedArena*>(GetArena());
    if (auto* target = arena != nullptr ? dynamic_cast<ArcheryFacility*>(arena->GetFaility(this)) : nullptr)
    {
        target->ChangeToBroken();
    }
}

// Matches the event by the function name stored in the clip, so these strings have to agree with
// the animation data. False tells the caller that the name is not known here.
bool Trainee::OnAnimationEvent(const engine::AnimationEvent& event)
{
    if (event.FunctionName == "AnimationEventMu")
    {
        AnimationEventMu();
    }
    else if (event.FunctionName == "AnimationEventTie")
    {
        AnimationEventTie();
    }
    else if (event.FunctionName == "AnimationEventSheEnd")
    {
        AnimationEventSheEnd();
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace Pavondel2
