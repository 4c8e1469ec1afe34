/*
 * Shows one locked club and, on confirmation, unlocks it. OnOpen takes the club's row out of the
 * user data and OnClose drops it, so Confirm has something to work on only in between. Confirm
 * writes the unlock and the adventure state first, then fires the scene change event and closes
 * the form.
 */
#include "game/club/business/ConfirmForm.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/MapForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/ChangeGameSceneEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

void ConfirmForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "ConfirmButton", ConfirmButton);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "Icon", Icon);
}

void ConfirmForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (ConfirmButton != nullptr)
    {
        // Added here rather than in OnOpen, where every opening would add one more listener and a
        // single tap would run Confirm several times.
        ConfirmButton->onClick().AddListener([this] { Confirm(); });
    }
}

void ConfirmForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the user data is empty or
    // of another type. The stored type must be exactly const DRMap*; a plain DRMap* does not match
    // and leaves the form without a club.
    const DRMap* const* map = std::any_cast<const DRMap*>(&userData);
    m_Map = map != nullptr ? *map : nullptr;
    if (m_Map != nullptr)
    {
        LocalizationExtension::SetTerm(NameText, m_Map->Name());
        if (Icon != nullptr)
        {
            Icon->SetSprite("UI", m_Map->UnlockIcon());
        }
    }
    AnimateOpen();
}

void ConfirmForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    m_Map = nullptr;
}

bool ConfirmForm::Confirm()
{
    const DRMap* map = m_Map;
    if (map == nullptr)
    {
        return false;
    }
    // The coins or the rule may have changed since the map offered the unlock (and a second tap finds
    // the club unlocked already).
    if (!MapForm::CanUnlock(*map))
    {
        // CanUnlock says only yes or no, so the coins are asked about separately: enough coins
        // means something else blocks the unlock.
        UIExtension::ShowMessageForm(*GameEntry::UI,
                                     MapForm::HasUnlockCoins(*map) ? "Tips_Lock" : "Tips_NoMoney");
        Close(true);
        return false;
    }
    // Saved before the adventure map is looked up, so a club without one is still unlocked and
    // switched to, with just a warning.
    SettingExtension::SetIsMapUnlocked(map->Id(), true);
    const auto* adventureMaps = GameEntry::DataTable->GetDataTable<DRAdventureMap>();
    const int clubId = map->Id();
    const DRAdventureMap* adventureMap =
        adventureMaps != nullptr
            ? adventureMaps->GetDataRow([clubId](const DRAdventureMap& row) { return row.MapId() == clubId; })
            : nullptr;
    if (adventureMap != nullptr)
    {
        // A saved record is taken over as it is; a new one is created only when none exists, so
        // earlier progress on the map isn't reset.
        std::unique_ptr<AdventureInfo> record = SettingExtension::GetAdventureInfo(adventureMap->Id());
        // The controller's record and the saved current map always name the same map.
        GameController::Instance().SetAdventureInfo(
            record != nullptr ? std::move(record)
                              : std::make_unique<AdventureInfo>(AdventureInfo::Create(*adventureMap)));
        SettingExtension::SetCurrentAdventureMapId(adventureMap->Id());
    }
    else
    {
        framework::Log::Warning("Club '{0}' has no adventure map.", clubId);
    }
    // Fired after the settings are written, so handlers find the club unlocked.
    GameEntry::Event->Fire(this, ChangeGameSceneEventArgs::Fill(map, true));
    SoundExtension::PlaySound(Constant::Sound::MapUnlock);
    GameEntry::MobileSDK->SendEvent_Map(clubId);
    Close(true);
    return true;
}

} // namespace Pavondel2
