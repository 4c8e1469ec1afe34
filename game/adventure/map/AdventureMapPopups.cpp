/*
 * Drives three dialogs of the adventure map: the reward from a chest, the scrolling list of maps
 * and the help text. Deserialize binds the template's widgets, OnInit hooks up the buttons, and
 * OnOpen fills in the content before it starts the opening animation. The list hands one table row
 * to each entry, which derives its state from the current progress, the saved progress and the
 * club unlock through AdventureMapRules. A tap on an entry either fires a select event, to which
 * the open list answers by closing itself, or shows a message naming the club. Row pointers are
 * borrowed, never owned, and are cleared on close or hide.
 */
#include "game/adventure/map/AdventureMapPopups.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/map/AdventureMapEvents.h"
#include "game/adventure/map/AdventureMapPieces.h"
#include "game/adventure/map/AdventureMapRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{

// Puts the content back to y 0 and leaves its x alone. Movement is stopped first, since leftover
// scroll speed could otherwise carry the content away from the position just set. A missing scroll
// view or content is accepted and does nothing.
void ResetScroll(engine::ScrollRect* scroll)
{
    if (scroll == nullptr || scroll->content() == nullptr)
    {
        return;
    }
    scroll->StopMovement();
    engine::RectTransform* content = scroll->content();
    content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
}

} // namespace

// ---- Reward popup ----

void AdventureMapRewardForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "TxtTip", TxtTip);
    refs.Bind(fields, "BtnConfirm", BtnConfirm);
}

void AdventureMapRewardForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnConfirm != nullptr)
    {
        // The listener is added here and not in OnOpen, which would add one more at each opening
        // and so repeat the sound and the close on a single tap.
        BtnConfirm->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                AnimateClose();
            });
    }
    // The item is not known yet at this point; OnOpen sets the same term again and then fills its
    // "String" parameter with the translated item name.
    LocalizationExtension::SetTerm(TxtTitle, "String_Reward_ReceiveDes");
}

void AdventureMapRewardForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when userData is empty or holds
    // another type. The type must match exactly: a DRAdventureMapInfo* without const is not
    // recognised and ends in the warning below.
    const auto* row = std::any_cast<const DRAdventureMapInfo*>(&userData);
    m_Data = row != nullptr ? *row : nullptr;
    if (m_Data == nullptr)
    {
        framework::Log::Warning("The adventure reward popup was opened without an item; it shows nothing.");
        // Leaves before AnimateOpen and the delayed sound, so neither of them runs without an
        // item. The code below can then use m_Data unchecked.
        return;
    }
    if (TxtTitle != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtTitle, "String_Reward_ReceiveDes");
        LocalizationExtension::SetParameterValue(*TxtTitle, "String",
                                                 LocalizationExtension::Translate(m_Data->Name()));
    }
    LocalizationExtension::SetTerm(TxtDesc, m_Data->Des());
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", AdventureIconName(m_Data->Icon(), m_Data->ForMultipleLanguage()));
    }
    // For an obstacle, IntValue is the row id of another item in the same table, and the tip shows
    // that item's name. The table or the row may be absent, so tool has to be checked before its
    // name is read.
    if (m_Data->Type() == DRAdventureMapInfo::ResourceType::Obstacle)
    {
        const auto* infos = LoadedTable<DRAdventureMapInfo>();
        const DRAdventureMapInfo* tool = infos != nullptr ? infos->GetDataRow(m_Data->IntValue()) : nullptr;
        engine::SetActiveIfPresent(TxtTip, true);
        LocalizationExtension::SetTerm(TxtTip, tool != nullptr ? tool->Name() : std::string());
    }
    else
    {
        engine::SetActiveIfPresent(TxtTip, false);
        if (m_Data->Type() == DRAdventureMapInfo::ResourceType::Buff && TxtDesc != nullptr)
        {
            const auto sub = m_Data->SubType();
            const bool share = sub == DRAdventureMapInfo::ItemType::DoubleReward ||
                               sub == DRAdventureMapInfo::ItemType::IncreaseProbability;
            LocalizationExtension::SetParameterValue(
                *TxtDesc, "Int",
                share ? AdventureMapRules::WinRateText(m_Data->FloatValue(), true)
                      : std::to_string(m_Data->IntValue()));
        }
    }
    AnimateOpen();
    // The sound runs as a sequence of its own and comes one second later, so OnOpen returns
    // without waiting for it.
    StartSequence(PlayOpenSound());
}

engine::Sequence AdventureMapRewardForm::PlayOpenSound()
{
    co_await engine::WaitForSeconds(1.0f);
    SoundExtension::PlaySound(Constant::Sound::AdventureTreasureOpen);
}

void AdventureMapRewardForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Ends a PlayOpenSound that is still waiting; without this, a popup closed within its first
    // second would still play the chest sound afterwards.
    StopAllSequences();
    m_Data = nullptr;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// ---- Map list entry ----

void AdventureChapterItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtSerialName", TxtSerialName);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "TxtTip", TxtTip);
    refs.Bind(fields, "ImgFinished", ImgFinished);
    refs.Bind(fields, "PanelAdventuring", PanelAdventuring);
}

void AdventureChapterItem::OnInit()
{
    m_ImgBg = GetSceneObject()->GetComponent<engine::Image>();
    m_Button = GetSceneObject()->GetComponent<engine::Button>();
    if (m_Button != nullptr)
    {
        m_Button->onClick().AddListener([this] { OnClicked(); });
    }
}

// Keeps the address of the row, not a copy, so the row has to stay alive until OnHide clears it.
// OnClicked later reads the same pointer.
void AdventureChapterItem::OnShow(const DRAdventureMap& map)
{
    m_AdventureMap = &map;
    LocalizationExtension::SetTerm(TxtSerialName, map.SerialName());
    LocalizationExtension::SetTerm(TxtName, map.Name());
    const AdventureInfo* current = GameController::Instance().GetAdventureInfo();
    // Without a current progress the id is 0 and currentPassed is false, so ListState reports each
    // map with a positive id as locked.
    const int currentId = current != nullptr ? current->AdventureMapId : 0;
    const bool currentPassed = current != nullptr && current->IsPassed();
    bool savedPassed = false;
    // The saved progress is looked up just for maps other than the current one, because ListState
    // judges the current map by currentPassed and ignores savedPassed for it. The loaded record
    // lives only inside this block; the flag is all that is kept.
    if (map.Id() != currentId)
    {
        const std::unique_ptr<AdventureInfo> saved = SettingExtension::GetAdventureInfo(map.Id());
        savedPassed = saved != nullptr && saved->IsPassed();
    }
    const auto state = AdventureMapRules::ListState(
        map.Id(), currentId, currentPassed, SettingExtension::IsMapUnlocked(map.MapId()), savedPassed);
    const bool locked = state == AdventureMapRules::MapState::Locked;
    if (m_ImgBg != nullptr)
    {
        m_ImgBg->SetSprite("UI", locked ? map.LockBackgroundImage() : map.NormalBackgroundImage());
    }
    if (m_Button != nullptr)
    {
        // A locked entry can't be tapped, so the club check in OnClicked is about maps that are
        // already open.
        m_Button->SetInteractable(!locked);
    }
    engine::SetActiveIfPresent(TxtTip, locked);
    engine::SetActiveIfPresent(PanelAdventuring, state == AdventureMapRules::MapState::Playing);
    engine::SetActiveIfPresent(ImgFinished, state == AdventureMapRules::MapState::Finished);
    if (locked && TxtTip != nullptr)
    {
        const auto* maps = LoadedTable<DRAdventureMap>();
        int count = 0;
        // Starts at the map's own id, so it drops below that only if the club has an earlier map.
        // With maps 4 and 5 in one club, map 5 finds lowest 4 and count 2 and gets Tip1, while map
        // 4 finds nothing lower and gets Tip2. Without a loaded table the count stays 0, which
        // also gives Tip2.
        int lowest = map.Id();
        if (maps != nullptr)
        {
            for (const DRAdventureMap* row : maps->GetAllDataRows())
            {
                if (row->MapId() == map.MapId())
                {
                    ++count;
                    lowest = std::min(lowest, row->Id());
                }
            }
        }
        // A later map of its club waits for the one before; a club's first map waits for the club.
        LocalizationExtension::SetTerm(*TxtTip, count >= 2 && lowest < map.Id() ? "String_Chapter_Tip1"
                                                                                : "String_Chapter_Tip2");
        LocalizationExtension::SetParameterValue(*TxtTip, "String", AdventureClubName(map.MapId()));
    }
}

void AdventureChapterItem::OnClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The entry holds no map before its first OnShow and after OnHide; the tap then makes its
    // sound and does nothing more.
    if (m_AdventureMap == nullptr)
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // Only a map of the club being played is sent on as a choice. With no club record at all, the
    // tap falls through to the message as well.
    if (club != nullptr && m_AdventureMap->MapId() == club->Id)
    {
        GameEntry::Event->Fire(this, AdventureChapterSelectEventArgs::Fill(m_AdventureMap));
        return;
    }
    UIExtension::ShowMessageForm(*GameEntry::UI, "AdventureSwitch_Tips", std::nullopt,
                                 AdventureClubName(m_AdventureMap->MapId()));
}

// ---- Map list ----

void AdventureChapterForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "ScrollView", ScrollView);
    const int count = fields.value("itemCount", 0);
    // The vector gets its full size before the loop because each BindPath call is given a
    // reference to one slot, and growing the vector in between could move the slots. A negative
    // itemCount gives an empty list, and the loop then doesn't run.
    m_Items.assign(static_cast<std::size_t>(std::max(0, count)), nullptr);
    for (int i = 0; i < count; ++i)
    {
        refs.BindPath(engine::Format("Frame/ScrollView/Content/Map{0}", i), engine::Format("Map{0}", i),
                      m_Items[static_cast<std::size_t>(i)]);
    }
}

void AdventureChapterForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // Drops slots that hold no entry, so the later loops can use the pointers without a check. The
    // remaining entries move up, and the rows therefore fill them without a gap.
    std::erase(m_Items, nullptr);
    for (AdventureChapterItem* item : m_Items)
    {
        item->OnInit();
    }
}

void AdventureChapterForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The flag keeps one subscription per opening even if OnOpen runs again before OnClose. The
    // handler captures this, which is why OnClose has to remove it.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(AdventureChapterSelectEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&) { AnimateClose(); });
        m_Subscribed = true;
    }
    const auto* maps = LoadedTable<DRAdventureMap>();
    const std::vector<const DRAdventureMap*> rows =
        maps != nullptr ? maps->GetAllDataRows() : std::vector<const DRAdventureMap*>{};
    if (rows.size() > m_Items.size())
    {
        framework::Log::Error("The map list holds {0} entries for {1} adventure maps; the last are left out.",
                              static_cast<int>(m_Items.size()), static_cast<int>(rows.size()));
    }
    // Runs over the entries, not the rows: with 6 entries and 8 maps the last 2 maps are dropped,
    // and with 6 entries and 4 maps the last 2 entries are switched off and lose any row from an
    // earlier opening.
    for (std::size_t i = 0; i < m_Items.size(); ++i)
    {
        const bool shown = i < rows.size();
        m_Items[i]->GetSceneObject()->SetActive(shown);
        if (shown)
        {
            m_Items[i]->OnShow(*rows[i]);
        }
        else
        {
            m_Items[i]->OnHide();
        }
    }
    // The scroll position is reset through this callback and again in OnAnimationFrameInUpdate, so
    // the list is held at its start while the form animates.
    AnimateOpen([this] { ResetScroll(ScrollView); });
}

void AdventureChapterForm::OnAnimationFrameInUpdate()
{
    ResetScroll(ScrollView);
}

void AdventureChapterForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(AdventureChapterSelectEventArgs::EventId(), this);
        m_Subscribed = false;
    }
    StopAllSequences();
    // Clears the row pointers of all entries, so AdventureMap() returns null while the list is
    // closed.
    for (AdventureChapterItem* item : m_Items)
    {
        item->OnHide();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// ---- Map help ----

void AdventureMapInfoForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "ScrollView", ScrollView);
}

// Uses nothing from userData itself, as the text comes with the template; the one thing to prepare
// is the scroll position, handled the same way as in the map list.
void AdventureMapInfoForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    AnimateOpen([this] { ResetScroll(ScrollView); });
}

void AdventureMapInfoForm::OnAnimationFrameInUpdate()
{
    ResetScroll(ScrollView);
}

} // namespace Pavondel2
