/*
 * Counts down one conversion by comparing the wall clock with a start time saved per club and
 * kind. OnStart either saves a new start or takes up the saved one, OnUpdate works out the
 * remaining seconds afresh each time, and OnCompleted clears the start, moves the counts and fires
 * the event. The saved start equals DateTime::MinValue while no conversion is running, and both
 * OnStart and OnCompleted depend on that marker.
 */
#include "game/club/people/SwitchTraineeTask.h"

#include "engine/core/Clock.h"
#include "engine/text/Format.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"

#include <algorithm>
#include <limits>

namespace Pavondel2
{

namespace
{

double SecondsSince(const engine::DateTime& start)
{
    return (engine::Clock::Now() - start).TotalSeconds();
}

} // namespace

std::string SwitchTraineeTask::ToString() const
{
    return engine::Format("{0} State: {1} Detail: {{ {2}, {3}, {4}, {5} }}", TypeName(),
                          static_cast<int>(State()), SerialId(), static_cast<int>(m_AdventureType),
                          m_Duration, m_Current);
}

void SwitchTraineeTask::Clear()
{
    BaseTask::Clear();
    m_Current = 0.0f;
    m_Duration = 0.0f;
    m_DurationAddition = 0.0f;
    m_Start = engine::DateTime::MinValue();
}

void SwitchTraineeTask::OnStart()
{
    BaseTask::OnStart();
    const int clubId = GameController::Instance().CurrentClubId();
    const float total = m_Duration + m_DurationAddition;
    const engine::DateTime saved = SettingExtension::GetToBeConvertedTime(clubId, m_AdventureType);
    if (saved == engine::DateTime::MinValue())
    {
        m_Current = total;
        m_Start = engine::Clock::Now();
        SettingExtension::SetToBeConvertedTime(clubId, m_AdventureType, m_Start);
        return;
    }
    // A conversion already running when the game closed or the club was left goes on from its start.
    m_Start = saved;
    // With a total of 60 and a start 45 seconds ago, 15 remain. With a start 90 seconds ago the
    // result is -30, and the next OnUpdate completes the task.
    m_Current = total - static_cast<float>(SecondsSince(saved));
}

void SwitchTraineeTask::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseTask::OnUpdate(elapseSeconds, realElapseSeconds);
    const float total = m_Duration + m_DurationAddition;
    // denorm_min is the smallest positive float, so this stops totals of zero and below.
    if (total < std::numeric_limits<float>::denorm_min())
    {
        return;
    }
    m_Current = total - static_cast<float>(SecondsSince(m_Start));
    if (m_Current < 0.0f)
    {
        OnCompleted();
    }
}

void SwitchTraineeTask::OnCompleted()
{
    BaseTask::OnCompleted();
    const int clubId = GameController::Instance().CurrentClubId();
    // The count of waiting orders is held at 0 or above.
    SettingExtension::SetToBeConvertedCount(
        clubId, m_AdventureType,
        std::max(0, SettingExtension::GetToBeConvertedCount(clubId, m_AdventureType) - 1));
    // Without this reset the next conversion of the kind would take the old start for its own and
    // count from there.
    SettingExtension::SetToBeConvertedTime(clubId, m_AdventureType, engine::DateTime::MinValue());
    SettingExtension::SetInnerTraineeCount(
        clubId, m_AdventureType, SettingExtension::GetInnerTraineeCount(clubId, m_AdventureType) + 1);
    SettingExtension::SetTransformTraineeCount(
        clubId, m_AdventureType, SettingExtension::GetTransformTraineeCount(clubId, m_AdventureType) + 1);
    GameEntry::MobileSDK->SendEvent_PersonSwitch(static_cast<int>(m_AdventureType), 1);
    GameEntry::Event->Fire(this, ConvertTraineeEventArgs::Fill(m_AdventureType, 1));
}

} // namespace Pavondel2
