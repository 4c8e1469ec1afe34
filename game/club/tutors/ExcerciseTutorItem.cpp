/*
 * Ties one exercise place to the tutor working out there, driven by events while the club scene is
 * shown. OnShow keeps the scene, reads the times from TutorRules and subscribes; from then on a
 * RoleExerciseArgs for this position sends the tutor here, and a TutorEndExerciseArgs sends it
 * back and frees the place. m_Tutor marks the place as taken, and sculpture upgrades act through
 * it. Init must run before OnShow, because the handlers filter on the position it stores.
 */
#include "game/club/tutors/ExcerciseTutorItem.h"

#include "engine/scene/SceneObject.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/GameScene.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

void ExcerciseTutorItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "LockObject", m_LockObject);
}

void ExcerciseTutorItem::Init(int position)
{
    m_Position = position;
    m_CachedTransform = GetTransform();
    m_CdTime = TutorRules::GetExerciseCdTime();
}

void ExcerciseTutorItem::OnShow(GameScene* scene)
{
    m_Scene = scene;
    // Read again at each showing, as is the addition below; GetRealExerciseTime adds the two, so a
    // base of 600 and an addition of 60 give 660 seconds.
    m_CdTime = TutorRules::GetExerciseCdTime();
    Subscribe();
    m_ExerciseTimeAddition = TutorRules::GetExerciseTimeAddition();
    UpdateLock();
}

void ExcerciseTutorItem::OnHide()
{
    Unsubscribe();
    m_Tutor = nullptr;
    m_Scene = nullptr;
}

void ExcerciseTutorItem::StartExercise(Pavondel2::Tutor* tutor)
{
    if (tutor == nullptr)
    {
        return;
    }
    m_Tutor = tutor;
    // Falls back to the live transform if Init has not cached one yet.
    m_Tutor->GotoExercisePlace(m_CachedTransform != nullptr ? m_CachedTransform : GetTransform(),
                               static_cast<float>(GetRealExerciseTime()));
}

void ExcerciseTutorItem::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue)
{
    if (upgrade.Type() != DRSculptureUpgrade::UpgradeType::ExerciseTime || m_Tutor == nullptr)
    {
        return;
    }
    // The addition is stored first, because GetRealExerciseTime reads it for the tutor's new time.
    m_ExerciseTimeAddition = TutorRules::CalcTimeAddition(m_CdTime, upgrade.GetSculptureAddtion(&statue));
    m_Tutor->UpdateExerciseTime(GetRealExerciseTime());
}

void ExcerciseTutorItem::UpdateLock()
{
    if (m_LockObject != nullptr)
    {
        m_LockObject->SetActive(!TutorRules::IsExercisePlaceUnlocked(m_Position));
    }
}

void ExcerciseTutorItem::Subscribe()
{
    // A second OnShow without an OnHide must not register the handlers twice, or one event would
    // run them twice.
    if (m_Subscribed)
    {
        return;
    }
    GameEntry::Event->Subscribe(RoleExerciseArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnRoleExercise(e); });
    GameEntry::Event->Subscribe(UnlockTutorEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnUnlockTutor(e); });
    GameEntry::Event->Subscribe(TutorEndExerciseArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnTutorEndExercise(e); });
    m_Subscribed = true;
}

void ExcerciseTutorItem::Unsubscribe()
{
    if (!m_Subscribed)
    {
        return;
    }
    // The handlers capture this, so they are dropped under the same owner pointer they were
    // registered with.
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(RoleExerciseArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(UnlockTutorEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(TutorEndExerciseArgs::EventId(), this);
}

void ExcerciseTutorItem::OnRoleExercise(const framework::GameEventArgs& e)
{
    // The cast relies on this handler being registered under the RoleExerciseArgs id alone.
    const auto& args = static_cast<const RoleExerciseArgs&>(e);
    // The other places hear the same event, so the position decides whose it is.
    if (args.Position != m_Position || args.TutorData == nullptr || m_Scene == nullptr)
    {
        return;
    }
    if (Pavondel2::Tutor* tutor = m_Scene->GetTutorByTutorId(args.TutorData->TutorID()))
    {
        StartExercise(tutor);
    }
}

void ExcerciseTutorItem::OnUnlockTutor(const framework::GameEventArgs&)
{
    UpdateLock();
}

void ExcerciseTutorItem::OnTutorEndExercise(const framework::GameEventArgs& e)
{
    const auto& args = static_cast<const TutorEndExerciseArgs&>(e);
    // An end for another place, or for one that holds no tutor, changes nothing here.
    if (args.Position != m_Position || m_Tutor == nullptr)
    {
        return;
    }
    m_Tutor->BackToInner();
    // The place is free now: a later sculpture upgrade must not reach the tutor in the hall.
    m_Tutor = nullptr;
}

} // namespace Pavondel2
