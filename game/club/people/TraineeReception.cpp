/*
 * Takes a visitor from the reception to the arena it will train in. StartRegister() draws whether
 * it is accepted and which arena it wants, UpdateRegistering() counts the desk time, and
 * OnRegisterEnd() collects the fee and sends it to the plot. A visitor still without a desk is
 * timed by UpdateWaitForQueue() instead and leaves when its patience runs out. Both timers count
 * in m_WaitTime, so registering has to start it from zero, and SuspendReception freezes the desk
 * time.
 */
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/club/people/Trainee.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/effects/ProgressBar.h"

namespace Pavondel2
{

namespace
{

// The desk being rested by the business mode, or -1.
int StoppedReceptionIndex()
{
    const auto* mode = dynamic_cast<const BusinessMode*>(GameController::Instance().GameMode());
    return mode != nullptr ? mode->StoppedReceptionIndex() : -1;
}

int PlaceCount(const ArenaInfo& arena)
{
    // The level of attribute 1 is the arena's weight in GetAvailableArena(); an arena lacking it
    // weighs 0.
    const AttributeInfo* places = arena.GetAttributeInfo(1);
    return places != nullptr ? places->Level : 0;
}

} // namespace

// With base 0.5, step 0.1 and 3 arenas of 5 kinds the rate is 0.5 + 0.1 * 2 = 0.7, and a debuff of
// 0.2 takes a fifth of that, leaving 0.56. Owning as many arenas as there are kinds gives 1 before
// the debuff.
float Trainee::ReceptionAcceptanceRate(int arenaCount, int arenaKindCount, float baseFulfill,
                                       float addFulfill, std::optional<float> debuff)
{
    float rate =
        arenaCount == arenaKindCount ? 1.0f : baseFulfill + addFulfill * static_cast<float>(arenaCount - 1);
    if (debuff.has_value())
    {
        rate = rate - rate * *debuff;
    }
    return rate;
}

// Walks the running total until it exceeds the roll: weights 2, 0, 3 with a roll of 2.5 give
// totals 2, 2, 5 and so index 2. The strict comparison keeps a zero weight from being picked for a
// roll of 0 or more. A roll at or above the full total, or an empty list, gives -1.
int Trainee::PickWeighted(const std::vector<int>& weights, float roll)
{
    float total = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        total += static_cast<float>(weights[i]);
        if (total > roll)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ArenaType Trainee::GetAvailableArena(const ClubInfo& clubInfo) const
{
    const std::vector<ArenaInfo>& arenas = clubInfo.Arenas;
    if (arenas.empty())
    {
        return ArenaType::None;
    }
    // A buffer reused between draws; it has to be cleared first, or old weights would shift the
    // indices away from the arenas.
    std::vector<int>& weights = m_ArenaWeights;
    weights.clear();
    int sum = 0;
    for (const ArenaInfo& arena : arenas)
    {
        weights.push_back(PlaceCount(arena));
        sum += weights.back();
    }
    engine::Random& random = engine::Random::Shared();
    const float roll = random.Range(0.0f, static_cast<float>(sum));
    int chosen = PickWeighted(weights, roll);
    // Reached when all weights are 0 or the roll lands on the sum itself; the arena is then drawn
    // without regard to places.
    if (chosen < 0)
    {
        chosen = random.Range(0, static_cast<int>(arenas.size()));
    }
    return arenas[static_cast<size_t>(chosen)].Type;
}

void Trainee::StartRegister(float duration)
{
    // A visitor that already has an arena skips the draw and cannot be refused here.
    if (m_ExpectedArena == ArenaType::None)
    {
        GameController& controller = GameController::Instance();
        const ClubInfo* club = controller.GetClubInfo();
        const DRMap* map = controller.Map();
        const std::optional<float> debuff = controller.DebuffReduceReceptionRate();
        const int r = engine::Random::Shared().Range(0, 10000);
        const int n = club != nullptr ? static_cast<int>(club->Arenas.size()) : 0;
        bool accepted = false;
        if (n > 0)
        {
            // Without a map the kinds equal the arenas owned, so the rate is 1 before the debuff.
            const int kinds = map != nullptr ? static_cast<int>(map->ArenaIds().size()) : n;
            const float a = ReceptionAcceptanceRate(n, kinds, map != nullptr ? map->BaseFulfill() : 1.0f,
                                                    map != nullptr ? map->AddFulfill() : 0.0f, debuff);
            // A rate of 0.5 gives 5000 and accepts draws from 0 to 4999.
            if (a * 10000.0f > static_cast<float>(r))
            {
                m_ExpectedArena = GetAvailableArena(*club);
                accepted = m_ExpectedArena != ArenaType::None;
            }
        }
        if (!accepted)
        {
            ShowEffectBubble(DRDialog::TriggerPosition::Reception,
                             debuff.has_value() ? DRDialog::ConditionType::ReceptionFailedByRobber
                                                : DRDialog::ConditionType::ReceptionFailed,
                             Emotion::Disappoint);
            LeaveClub();
            return;
        }
    }

    ShowProgressBar(true);
    m_Status = TraineeStatus::Registering;
    if (IsGuideRole())
    {
        duration = 1.0f;
        SuspendReception = false;
    }
    else
    {
        // Served at the resting desk: it starts paused (no desk rests at -1).
        const int resting = StoppedReceptionIndex();
        // Without the first test a visitor whose queue index is -1 would match the "no desk" value
        // and start paused.
        SuspendReception = resting != -1 && m_QueueIndex == resting;
    }
    m_RegisteredDuration = duration;
    m_WaitTime = 0.0f;
    PlayClip(Constant::AnimationName::AnimationWait);
}

void Trainee::StopReception(bool showBubble)
{
    SuspendReception = true;
    if (showBubble)
    {
        ShowEffectBubble(DRDialog::TriggerPosition::Reception,
                         DRDialog::ConditionType::ComplaintAfterReceptionRest, Emotion::None,
                         m_BubbleRectangleActivePercent);
    }
}

void Trainee::ResumeReception()
{
    SuspendReception = false;
}

void Trainee::OnFastReception(bool active)
{
    if (m_Status == TraineeStatus::Registering && active)
    {
        // Filling the timer leaves the finish to the next UpdateRegistering(), so a suspended
        // visitor still waits for ResumeReception().
        m_WaitTime = m_RegisteredDuration;
    }
}

void Trainee::UpdateWaitForQueue(float elapseSeconds)
{
    // Patience runs only without an adventure type and without a desk, and only while the visitor
    // has no area or is in the reception.
    if (AdventureType() != Pavondel2::AdventureType::None || m_QueueIndex != -1)
    {
        return;
    }
    if (m_Area != nullptr && dynamic_cast<RegisteredArea*>(m_Area) == nullptr)
    {
        return;
    }
    if (m_WaitTime >= m_WaitDuration)
    {
        ShowEffectBubble(DRDialog::TriggerPosition::Reception, DRDialog::ConditionType::ReceptionTimeOut,
                         Emotion::Angry);
        LeaveClub();
        m_WaitTime = 0.0f;
        return;
    }
    m_WaitTime += elapseSeconds;
}

void Trainee::UpdateRegistering(float elapseSeconds)
{
    if (SuspendReception)
    {
        return;
    }
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->UpdateProgress(m_RegisteredDuration > 0.0f ? m_WaitTime / m_RegisteredDuration : 1.0f);
    }
    if (m_WaitTime >= m_RegisteredDuration)
    {
        ShowProgressBar(false);
        m_WaitTime = 0.0f;
        OnRegisterEnd();
        return;
    }
    m_WaitTime += elapseSeconds;
}

void Trainee::OnRegisterEnd()
{
    GameController& controller = GameController::Instance();
    auto* reception = dynamic_cast<RegisteredArea*>(m_Area);
    RegisteredTrainer* clerk = reception != nullptr ? reception->GetTrainer(m_QueueIndex) : nullptr;
    if (clerk != nullptr)
    {
        clerk->PlayAnimationWork();
    }

    // The fee is taken before the arena is looked up, so a visitor sent home below has paid as
    // well.
    const int coin = controller.GetReceptionIncome();
    controller.AddCoin(coin, false);
    framework::Log::Info("A visitor registers at desk {0} and pays {1} (visitor {2}).", m_QueueIndex, coin,
                         Id());
    const engine::Vector3 at =
        clerk != nullptr ? clerk->GetTransform()->position() : GetTransform()->position();
    controller.ShowCoinEffect(at);
    controller.ShowCoinTextEffect(at, coin);

    std::vector<engine::Vector3> route;
    if (reception != nullptr && m_QueueIndex != -1)
    {
        // Fetched before Dequeue() is called, while m_QueueIndex still names the desk the route
        // starts from.
        route = reception->GetDequeuePositions(m_QueueIndex);
    }
    Dequeue();

    GameScene* scene = controller.GetGameScene();
    TrainingArea* plot = scene != nullptr ? scene->GetTrainingArea(m_ExpectedArena) : nullptr;
    if (plot == nullptr)
    {
        // The arena it drew is not in this club (any more): it goes home instead of standing at the desk.
        framework::Log::Warning("Trainee '{0}' drew arena {1}, which the club does not have.", Id(),
                                static_cast<int>(m_ExpectedArena));
        LeaveClub();
        return;
    }
    route.push_back(plot->GetQueueEndPosition());
    if (IsGuideRole())
    {
        MoveToArea(plot, Speed(), route);
    }
    else
    {
        MoveToArea(plot, route);
    }
}

} // namespace Pavondel2
