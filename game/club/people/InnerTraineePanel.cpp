/*
 * Shows how full the plain pool is, opens the conversion form on a click and pulses the count when
 * ordering conversions would help. OnShow loads count and capacity into m_Count and m_Total, and
 * events then refresh them from the saved values. WriteCount and WantsPulse work on these cached
 * numbers, so they have to be updated first.
 */
#include "game/club/people/InnerTraineePanel.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"

#include <string>

namespace Pavondel2
{

namespace
{

} // namespace

void InnerTraineePanel::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "txtCount", TxtCount);
}

void InnerTraineePanel::OnInit()
{
    BaseArea::OnInit();
    // Without the text there is no animation either, and TryToPlayAnimation then returns at once.
    if (TxtCount != nullptr)
    {
        m_AnimationZoom = engine::TweenAnimation::Find(*TxtCount->GetSceneObject(), "Zoom");
    }
}

void InnerTraineePanel::OnShow(GameScene* parent, const std::any& userData)
{
    BaseArea::OnShow(parent, userData);
    // Guards against double registration when OnShow runs again before OnHide.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        // This event carries no number; UpdateCount reads the saved count, which must therefore be
        // written before the event is sent.
        GameEntry::Event->Subscribe(ChangeAbleToConvertEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&) { UpdateCount(); });
        GameEntry::Event->Subscribe(ConsumeInnerTraineeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnConsumeInnerTrainee(e); });
        GameEntry::Event->Subscribe(AddInnerCapacityEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnAddInnerCapacity(e); });
    }
    const int club = GameController::Instance().CurrentClubId();
    // Both numbers are loaded before the text is written and the pulse decided, because both steps
    // use them.
    m_Total = SettingExtension::GetInnerCapacity(club, AdventureType::None);
    m_Count = SettingExtension::GetInnerTraineeCount(club, AdventureType::None);
    WriteCount();
    TryToPlayAnimation();
}

void InnerTraineePanel::OnHide()
{
    BaseArea::OnHide();
    // The event service may already be gone at shutdown; the flag is reset in either case.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(ChangeAbleToConvertEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ConsumeInnerTraineeEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(AddInnerCapacityEventArgs::EventId(), this);
    }
    m_Subscribed = false;
}

void InnerTraineePanel::OnClick()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // In club 1 the form stays closed until the club has two arenas, and a tip appears instead.
    // Other clubs, and a missing club record, go straight to the form.
    if (club != nullptr && club->Id == 1 && club->Arenas.size() < 2)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
        return;
    }
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::PersonSwitchForm);
}

void InnerTraineePanel::UpdateCount()
{
    m_Count = SettingExtension::GetInnerTraineeCount(GameController::Instance().CurrentClubId(),
                                                     AdventureType::None);
    WriteCount();
    TryToPlayAnimation();
}

void InnerTraineePanel::WriteCount()
{
    if (TxtCount != nullptr)
    {
        TxtCount->SetText(std::to_string(m_Count) + "/" + std::to_string(m_Total));
    }
}

// True when the plain pool is full and at least one kind can still take an order. Waiting orders
// count as occupied places: with a capacity of 10, 6 trainees and 3 orders leave one place free,
// while 7 and 3 leave none.
bool InnerTraineePanel::WantsPulse() const
{
    if (m_Count < m_Total)
    {
        return false;
    }
    const int club = GameController::Instance().CurrentClubId();
    for (AdventureType type : InnerPool::Kinds)
    {
        if (SettingExtension::GetInnerTraineeCount(club, type) +
                SettingExtension::GetToBeConvertedCount(club, type) <
            SettingExtension::GetInnerCapacity(club, type))
        {
            return true;
        }
    }
    return false;
}

// Acts only when the wanted state differs from the running one, so repeated count updates do not
// throw a running pulse back to its start.
void InnerTraineePanel::TryToPlayAnimation()
{
    if (m_AnimationZoom == nullptr)
    {
        return;
    }
    const bool wanted = WantsPulse();
    if (wanted && !m_AnimationZoom->IsPlaying())
    {
        m_AnimationZoom->DORestart();
    }
    else if (!wanted && m_AnimationZoom->IsPlaying())
    {
        // Pausing alone would leave the text at whatever size the pulse had reached; the rewind
        // returns it to the start of the animation.
        m_AnimationZoom->DOPause();
        m_AnimationZoom->DORewind();
    }
}

void InnerTraineePanel::OnAddInnerCapacity(const framework::GameEventArgs& e)
{
    if (static_cast<const AddInnerCapacityEventArgs&>(e).Type != AdventureType::None)
    {
        return;
    }
    // The capacity is cached for the text, so a purchase for the plain pool has to reload it
    // before writing.
    m_Total =
        SettingExtension::GetInnerCapacity(GameController::Instance().CurrentClubId(), AdventureType::None);
    WriteCount();
}

void InnerTraineePanel::OnConsumeInnerTrainee(const framework::GameEventArgs& e)
{
    // The text counts plain trainees only; using up trainees of another kind leaves its numbers
    // unchanged.
    if (static_cast<const ConsumeInnerTraineeEventArgs&>(e).Type == AdventureType::None)
    {
        UpdateCount();
    }
}

} // namespace Pavondel2
