/*
 * Runs one battle as a chain of steps that finish later through events. OnEnter stores the chosen
 * battle and opens the battle screen; once that is open, OnOpenUIFormSuccess asks for the field,
 * and OnShowEntitySuccess keeps the field when it is shown. IsReady stays false until both are
 * there. The serial id, not the stored form pointer, decides whether the screen is open, and
 * OnLeave clears form, field and request mark for the next visit.
 */
#include "game/battle/BattleMode.h"

#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/battle/BattleContainerForm.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleField.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

bool BattleMode::IsReady() const
{
    return GetBattleContainerForm() != nullptr && m_BattleField != nullptr && m_BattleField->IsReady();
}

// The form pointer is not cleared when the screen closes during the mode, so the serial id is
// checked with the UI first. A closed screen yields null instead of a stale pointer.
BattleContainerForm* BattleMode::GetBattleContainerForm() const
{
    const bool open = m_ContainerFormSerialId && GameEntry::UI->HasUIForm(*m_ContainerFormSerialId);
    return open ? m_ContainerForm : nullptr;
}

void BattleMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    // The pointer form of any_cast gives null for another type or an empty value rather than
    // throwing; the data then stays empty and no field is asked for later.
    const auto* data = std::any_cast<BattleModeData>(&userData);
    m_Data = data != nullptr ? *data : BattleModeData{};
    // The battle is framed by the screen alone: no panning, no zoom.
    GameEntry::MoveCamera->SetDisableGesture(true);
    GameEntry::MoveCamera->ResetCamera();
    m_ContainerFormSerialId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BattleContainerForm, m_Data);
}

void BattleMode::OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnOpenUIFormSuccess(sender, e);
    const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
    // Other forms raise this event too; the cast lets only a battle screen through.
    auto* form = args.Form != nullptr ? dynamic_cast<BattleContainerForm*>(args.Form->Logic()) : nullptr;
    if (form == nullptr)
    {
        return;
    }
    // A screen reopened from the chooser is the one everybody finds from now on; the field already
    // shown serves it.
    m_ContainerForm = form;
    m_ContainerFormSerialId = args.Form->SerialId();
    if (m_BattleField != nullptr)
    {
        // The reopened screen learns whether the drawn round still hides an enemy.
        GameEntry::Event->Fire(static_cast<const void*>(m_BattleField),
                               BattleArgs::Fill(m_BattleField->Lineup().HasMaskedEnemy()
                                                    ? BattleArgsType::ShowMaskButton
                                                    : BattleArgsType::HideMaskButton));
    }
    if (m_FieldAsked || m_Data.BattleData == nullptr || m_Data.BattleChap == nullptr)
    {
        return;
    }
    // Marked at the request, not on arrival, so a second screen opened while the field is still
    // loading does not ask for another.
    m_FieldAsked = true;
    auto data =
        std::make_shared<BattleFieldData>(EntityExtension::GenerateSerialId(), Constant::Entity::BattleField,
                                          m_Data.BattleData, m_Data.BattleChap);
    data->SetPosition({0.0f, -0.15f, 0.0f});
    // The field is laid out in its own units; this fits it to the portrait screen.
    data->SetScale({FieldScale, FieldScale, 1.0f});
    EntityExtension::ShowBattleField(*GameEntry::Entity, data);
}

void BattleMode::OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnShowEntitySuccess(sender, e);
    const auto& args = static_cast<const framework::ShowEntitySuccessEventArgs&>(e);
    if (auto* field = dynamic_cast<BattleField*>(args.Entity))
    {
        m_BattleField = field;
    }
}

void BattleMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    if (m_ContainerFormSerialId && GameEntry::UI->HasUIForm(*m_ContainerFormSerialId))
    {
        GameEntry::UI->CloseUIForm(*m_ContainerFormSerialId);
    }
    m_ContainerFormSerialId.reset();
    m_ContainerForm = nullptr;
    m_BattleField = nullptr;
    m_FieldAsked = false;
    if (GameEntry::Entity != nullptr)
    {
        // The mode can end while the field is still loading, so pending entities are called off
        // along with the shown ones.
        GameEntry::Entity->HideAllLoadedEntities();
        GameEntry::Entity->HideAllLoadingEntities();
    }
}

} // namespace Pavondel2
