// Desk rests: once a club has two desks or more, one desk at a time rests at random intervals, and
// the player can cut a rest short by tapping the clerk's bubble.

#include "engine/core/Random.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{
constexpr int MinDesksToRest = 2;
} // namespace

void BusinessMode::SubscribeReceptionEvents()
{
    GameEntry::Event->Subscribe(ReceptionClickEventArgs::EventId(), this,
                                [this](const void* sender, const framework::GameEventArgs& e)
                                { OnReceptionClicked(sender, e); });
}

void BusinessMode::UnsubscribeReceptionEvents()
{
    GameEntry::Event->Unsubscribe(ReceptionClickEventArgs::EventId(), this);
}

void BusinessMode::DrawReceptionCheckInterval()
{
    m_ReceptionCheckInterval =
        engine::Random::Shared().RangeInclusive(m_ReceptionCheckIntervalMin, m_ReceptionCheckIntervalMax) *
        60;
}

void BusinessMode::CheckReceptionAvailable(float elapsed)
{
    // The boost keeps every desk at work: a running rest ends and the countdown stands still.
    if (GameController::Instance().InFastRegister)
    {
        if (m_StoppedReceptionIndex >= 0)
        {
            StopReception(-1);
        }
        return;
    }
    if (m_StoppedReceptionIndex < 0)
    {
        const int deskCount = m_ClubInfo != nullptr ? static_cast<int>(m_ClubInfo->Receptions.size()) : 0;
        if (deskCount < MinDesksToRest)
        {
            return;
        }
        m_ReceptionCheckTimer += elapsed;
        if (m_ReceptionCheckTimer >= static_cast<float>(m_ReceptionCheckInterval))
        {
            const int position = engine::Random::Shared().Range(0, deskCount);
            StopReception(m_ClubInfo->Receptions[static_cast<std::size_t>(position)].Index);
        }
        return;
    }
    m_ReceptionCheckTimer += elapsed;
    const float duration = static_cast<float>(m_ReceptionRestDuration);
    if (m_GameScene != nullptr)
    {
        const float progress = duration > 0.0f ? 1.0f - m_ReceptionCheckTimer / duration : 0.0f;
        m_GameScene->UpdateReceptionProgress(m_StoppedReceptionIndex, progress);
    }
    if (m_ReceptionCheckTimer >= duration)
    {
        StopReception(-1);
    }
}

void BusinessMode::StopReception(int index)
{
    if (index >= 0)
    {
        DrawReceptionCheckInterval();
        if (m_GameScene != nullptr)
        {
            m_GameScene->StopReception(index);
        }
    }
    else if (m_StoppedReceptionIndex >= 0 && m_GameScene != nullptr)
    {
        m_GameScene->ResumeReception(m_StoppedReceptionIndex);
    }
    m_StoppedReceptionIndex = std::max(index, -1);
    m_ReceptionCheckTimer = 0.0f;
    m_StoppedReceptionClicked = false;
}

void BusinessMode::OnReceptionClicked(const void* sender, const framework::GameEventArgs& e)
{
    // Resting visitors in the arenas raise the same event; only a clerk's bubble counts here.
    const auto* entity = static_cast<const Entity*>(sender);
    if (entity == nullptr || dynamic_cast<const RegisteredTrainer*>(entity) == nullptr)
    {
        return;
    }
    if (m_StoppedReceptionIndex < 0)
    {
        return;
    }
    if (!m_StoppedReceptionClicked)
    {
        SettingExtension::SetStoppedReceptionGuideTimes(SettingExtension::GetStoppedReceptionGuideTimes() +
                                                        1);
        m_StoppedReceptionClicked = true;
    }
    const auto& click = static_cast<const ReceptionClickEventArgs&>(e);
    // A table without a tap count would divide by zero; one tap then ends the rest.
    const float perTap =
        static_cast<float>(m_ReceptionRestDuration) / static_cast<float>(std::max(m_ReceptionTouchTimes, 1));
    m_ReceptionCheckTimer += perTap * static_cast<float>(click.Times);
}

} // namespace Pavondel2
