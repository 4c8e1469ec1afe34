/*
 * Carries one desk's copy from a saved start time to a book that waits to be claimed. m_PassTime
 * is the state: below 0 nothing runs, from 0 on OnUpdate adds to it. OnShow rebuilds that state
 * from the settings, OnRoleWrite starts it when a tutor is assigned, and EndCopy closes it. A
 * start that is still saved while nothing runs means a finished, unclaimed copy. Init has to come
 * before OnShow, because the desk number picks the settings that are read there.
 */
#include "game/club/tutors/WriteAreaItem.h"

#include "engine/core/Clock.h"
#include "engine/scene/SceneObject.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/GameScene.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"

#include <algorithm>

namespace Pavondel2
{

void WriteAreaItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "LockObject", m_LockObject);
    refs.Bind(fields, "BookOpen", m_BookOpen);
    refs.Bind(fields, "Bubble", m_Bubble);
}

void WriteAreaItem::Init(int position)
{
    m_Position = position;
    m_CachedTransform = GetTransform();
}

void WriteAreaItem::OnShow(GameScene* scene)
{
    m_Scene = scene;
    Subscribe();
    engine::SetActiveIfPresent(m_LockObject, !TutorRules::IsWriteDeskUnlocked(m_Position));
    m_CdTime = TutorRules::GetWriteCdTime(m_Position);
    m_WriteTimeAddition = TutorRules::GetWriteTimeAddition(m_Position);
    engine::SetActiveIfPresent(m_Bubble, false);
    engine::SetActiveIfPresent(m_BookOpen, false);
    m_SaveInterval = 0.0f;
    m_PassTime = -1.0;
    const engine::DateTime start = SettingExtension::GetWriteStartTime(m_Position);
    if (!TutorRules::IsSet(start))
    {
        return;
    }
    m_PassTime = std::max(0.0, TutorRules::SecondsSince(start));
    // Strictly greater, as in OnUpdate: a copy at exactly its full time still counts as running
    // and ends with the next update that adds time.
    if (m_PassTime > GetRealWriteTime())
    {
        m_PassTime = -1.0;
        engine::SetActiveIfPresent(m_Bubble, true);
        ReleaseTutor();
        return;
    }
    engine::SetActiveIfPresent(m_BookOpen, true);
}

void WriteAreaItem::OnHide()
{
    Unsubscribe();
    m_Tutor = nullptr;
    m_Scene = nullptr;
}

void WriteAreaItem::OnUpdate(float elapseSeconds)
{
    // A copy saved at this very second starts at 0 and must still run, so 0 counts as running.
    if (m_PassTime < 0.0)
    {
        return;
    }
    // At factor 2 a 0.02 s frame adds 0.04 s of progress. The save interval further down grows by
    // the plain 0.02 s, so the speed-up does not make saves more frequent.
    m_PassTime += static_cast<double>(Utilities::WriteSpeedFac) * elapseSeconds;
    const double realTime = GetRealWriteTime();
    // Sent before the finish check, so the writing form also gets the last value, the one above
    // the full time, and can switch to its claim view. After EndCopy no more ticks follow.
    GameEntry::Event->Fire(this, WriteItemTickArgs::Fill(m_PassTime, m_Position));
    if (m_Tutor != nullptr)
    {
        m_Tutor->UpdateProgress(realTime > 0.0 ? static_cast<float>(m_PassTime / realTime) : 1.0f);
    }
    if (m_PassTime > realTime)
    {
        EndCopy();
        return;
    }
    m_SaveInterval += elapseSeconds;
    if (m_SaveInterval > SaveInterval && m_PassTime > RunningThreshold)
    {
        m_SaveInterval = 0.0f;
        // If 60 s at factor 2 gave 120 s of progress, the start is saved as 120 s ago, and the
        // next OnShow reads those 120 s back.
        SettingExtension::SetWriteStartTime(m_Position, engine::Clock::Now().AddSeconds(-m_PassTime));
    }
}

void WriteAreaItem::EndCopy()
{
    m_PassTime = -1.0;
    ReleaseTutor();
    engine::SetActiveIfPresent(m_BookOpen, false);
    engine::SetActiveIfPresent(m_Bubble, true);
    // The start is saved only every few seconds (and the speed-up runs ahead of the wall clock), so
    // write one that reads as finished: the copy stays done until it is claimed, after a restart too.
    const engine::DateTime start = SettingExtension::GetWriteStartTime(m_Position);
    const engine::DateTime finished =
        engine::Clock::Now().AddSeconds(-static_cast<double>(GetRealWriteTime()));
    // A 600 s copy whose start was last saved as 598 s ago gets one 600 s ago. A start that is
    // older already stays, and a cleared one is not brought back.
    if (TutorRules::IsSet(start) && start > finished)
    {
        SettingExtension::SetWriteStartTime(m_Position, finished);
    }
}

void WriteAreaItem::ReleaseTutor()
{
    if (m_Tutor == nullptr)
    {
        return;
    }
    Pavondel2::Tutor* tutor = m_Tutor;
    // The desk lets go of the tutor before the calls below, so it holds no writer while they run.
    m_Tutor = nullptr;
    tutor->BackToInner();
    if (tutor->TutorData() != nullptr)
    {
        // -1 matches no desk number, so a search for this desk's writer no longer finds the tutor.
        SettingExtension::SetTutorWritePosition(tutor->TutorData()->TutorID(), -1);
    }
}

void WriteAreaItem::StartWrite(Pavondel2::Tutor* tutor)
{
    if (tutor == nullptr)
    {
        return;
    }
    m_Tutor = tutor;
    m_Tutor->GotoWritePlace(m_CachedTransform != nullptr ? m_CachedTransform : GetTransform());
}

void WriteAreaItem::FinishWrite()
{
    if (m_PassTime >= 0.0)
    {
        // Only a running copy is moved; an idle or finished desk keeps its -1. A 600 s copy is put
        // at 600, and the next time step takes it past that and into EndCopy.
        m_PassTime = GetRealWriteTime();
    }
}

void WriteAreaItem::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue)
{
    if (upgrade.Type() != DRSculptureUpgrade::UpgradeType::WriteTime || m_Tutor == nullptr)
    {
        return;
    }
    // GetRealWriteTime adds this up at each call, so the running copy is measured against the new
    // total from the next update on.
    m_WriteTimeAddition = TutorRules::CalcTimeAddition(m_CdTime, upgrade.GetSculptureAddtion(&statue));
}

void WriteAreaItem::Subscribe()
{
    if (m_Subscribed)
    {
        return;
    }
    GameEntry::Event->Subscribe(RoleWriteArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnRoleWrite(e); });
    GameEntry::Event->Subscribe(DoubleBookFormClosedArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnDoubleBookFormClosed(e); });
    m_Subscribed = true;
}

void WriteAreaItem::Unsubscribe()
{
    if (!m_Subscribed)
    {
        return;
    }
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(RoleWriteArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(DoubleBookFormClosedArgs::EventId(), this);
}

void WriteAreaItem::OnRoleWrite(const framework::GameEventArgs& e)
{
    const auto& args = static_cast<const RoleWriteArgs&>(e);
    // Each subscribed desk receives the event, so those with another number drop it here.
    if (args.Position != m_Position)
    {
        return;
    }
    // The start has to be saved before this handler runs; without one the desk stays idle.
    // WriteRoleForm stores it before it fires the event.
    const engine::DateTime start = SettingExtension::GetWriteStartTime(m_Position);
    if (!TutorRules::IsSet(start))
    {
        return;
    }
    m_PassTime = std::max(0.0, TutorRules::SecondsSince(start));
    m_SaveInterval = 0.0f;
    engine::SetActiveIfPresent(m_Bubble, false);
    engine::SetActiveIfPresent(m_BookOpen, true);
    // Progress and book are set up by now, so the copy runs even if no figure can be found to walk
    // to the desk.
    if (args.TutorData == nullptr || m_Scene == nullptr)
    {
        return;
    }
    if (Pavondel2::Tutor* tutor = m_Scene->GetTutorByTutorId(args.TutorData->TutorID()))
    {
        StartWrite(tutor);
    }
}

void WriteAreaItem::OnDoubleBookFormClosed(const framework::GameEventArgs& e)
{
    const auto& args = static_cast<const DoubleBookFormClosedArgs&>(e);
    if (args.Position != m_Position)
    {
        return;
    }
    // An offer closed without a claim leaves the copy waiting at the desk, still claimable.
    engine::SetActiveIfPresent(
        m_Bubble, m_PassTime < 0.0 && TutorRules::IsSet(SettingExtension::GetWriteStartTime(m_Position)));
    engine::SetActiveIfPresent(m_BookOpen, false);
}

} // namespace Pavondel2
