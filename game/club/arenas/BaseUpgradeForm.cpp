/*
 * Runs the shared life of a form that lists upgrade rows. Opening unpacks the data, takes the
 * index from it and subscribes to the upgrade event; closing drops the subscription and frees the
 * buttons again. The event arrives at the virtual OnItemUpgraded, which is empty here, so a
 * derived form reacts by overriding it.
 */
#include "game/club/arenas/BaseUpgradeForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

void BaseUpgradeForm::ReadFields(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    BaseAnimateForm::ReadFields(fields, refs);
    refs.Bind(fields, "ItemContainer", ItemContainer);
}

DRUpgradeUI::UpgradeType BaseUpgradeForm::UpgradeType() const
{
    return m_Data != nullptr ? m_Data->Type() : DRUpgradeUI::UpgradeType::Recruit;
}

void BaseUpgradeForm::OnOpen(const std::any& userData)
{
    HasTaskAnimateForm::OnOpen(userData);
    // The cast matches the exact stored type, so callers must pass a shared_ptr<TaskSourceData>; a
    // shared_ptr<UpgradeFormData> put straight into the any yields null here and the form falls
    // back to index -1.
    const auto* data = std::any_cast<std::shared_ptr<TaskSourceData>>(&userData);
    m_Data = data != nullptr ? std::dynamic_pointer_cast<UpgradeFormData>(*data) : nullptr;
    if (m_Data == nullptr)
    {
        framework::Log::Warning("Upgrade form '{0}' opened without upgrade data.", GetSceneObject()->name());
    }
    m_Index = m_Data != nullptr ? m_Data->Index() : -1;
    // The flag keeps a second opening without a close between from subscribing the same form
    // twice.
    if (!m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnItemUpgraded(sender, e); });
        m_Subscribed = true;
    }
}

void BaseUpgradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    HasTaskAnimateForm::OnClose(isShutdown, userData);
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    // No row equals nullptr, so this reaches them all and lifts any lock left by an earlier call
    // with false.
    EnableButtonsExcept(nullptr, true);
}

void BaseUpgradeForm::OnItemUpgraded(const void* /*sender*/, const framework::GameEventArgs& /*e*/) {}

void BaseUpgradeForm::EnableButtonsExcept(UpgradeItem* item, bool value)
{
    EnableCloseButton(value);
    if (ItemContainer == nullptr)
    {
        return;
    }
    for (UpgradeItem* row : ItemContainer->GetSceneObject()->GetComponentsInChildren<UpgradeItem>(true))
    {
        if (row != item)
        {
            row->EnableButton(value);
        }
    }
}

} // namespace Pavondel2
