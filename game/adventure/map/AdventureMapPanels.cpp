/*
 * Drives the picker and the three side panels that show a selected map node: chapter, obstacle and
 * treasure. Each panel's OnShow takes a node, reads its chapter row and its record in the
 * adventure progress, and from these decides which texts, icons and buttons appear. The chapter
 * panel feeds the chosen head count from its picker into the win rate and the start check. The
 * obstacle panel spends a tool, marks the chapter passed and fires the pass event once the effect
 * ends. OnInit has to run before the first OnShow, because it captures the original sprites and
 * connects the buttons.
 */
#include "game/adventure/map/AdventureMapPanels.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/AdventureChapterPassEventArgs.h"
#include "game/adventure/map/AdventureMapPieces.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

namespace
{

// The one atlas for the sprites set here, so every sprite name in the templates and icon rows has
// to exist in it.
constexpr const char* kAtlas = "UI";

// An empty parameter name sets the bare term and ignores the value; a null text is skipped, so
// callers need not check their optional template fields.
void SetTermWith(engine::Text* text, const std::string& term, const std::string& parameter,
                 const std::string& value)
{
    if (text == nullptr)
    {
        return;
    }
    LocalizationExtension::SetTerm(*text, term);
    if (!parameter.empty())
    {
        LocalizationExtension::SetParameterValue(*text, parameter, value);
    }
}

void Show(engine::Component* part, bool show)
{
    engine::SetActiveIfPresent(part, show);
}

// Null when the table is not loaded, so callers test the result before they read from it.
const DRAdventureMapInfo* MapInfoRow(int id)
{
    const auto* infos = LoadedTable<DRAdventureMapInfo>();
    return infos != nullptr ? infos->GetDataRow(id) : nullptr;
}

// The first held item of the type decides and later ones of the same type add nothing. Null means
// either that none is held or that the held id has no row.
const DRAdventureMapInfo* HeldRow(const AdventureInfo& progress, DRAdventureMapInfo::ItemType type)
{
    for (const AdventureItemInfo& item : progress.ItemInfos)
    {
        if (item.Type == type)
        {
            return MapInfoRow(item.Id);
        }
    }
    return nullptr;
}

const DRAdventureMap* AdventureMapRow(int id)
{
    const auto* maps = LoadedTable<DRAdventureMap>();
    return maps != nullptr ? maps->GetDataRow(id) : nullptr;
}

} // namespace

// ---- Picker ----

void AdventurerReadyItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtCount", TxtCount);
    refs.Bind(fields, "BtnMinus", BtnMinus);
    refs.Bind(fields, "BtnPlus", BtnPlus);
    refs.Bind(fields, "ImgProgress", ImgProgress);
    // A template without this field leaves the member at the value it already has; the same goes
    // for the sprite names read below.
    DisabledMinusSprite = fields.value("DisabledMinusSprite", DisabledMinusSprite);
    DisabledPlusSprite = fields.value("DisabledPlusSprite", DisabledPlusSprite);
}

void AdventurerReadyItem::OnInit()
{
    m_ImgMinus = BtnMinus != nullptr ? BtnMinus->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    m_ImgPlus = BtnPlus != nullptr ? BtnPlus->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    // The look from the template is remembered here, before Enable ever swaps a sprite. Read
    // later, it could be the disabled sprite, and the button would never get its normal look back.
    m_OriginalMinusSprite = m_ImgMinus != nullptr ? m_ImgMinus->spriteName() : std::string();
    m_OriginalPlusSprite = m_ImgPlus != nullptr ? m_ImgPlus->spriteName() : std::string();
}

// Starts from a count of 0 and adds the wanted number through Add, so the opening state follows
// the same picker rules as a tap and the texts, buttons and bar are refreshed in one place.
void AdventurerReadyItem::OnShow(int total, int minCount, int maxCount, int current)
{
    m_Picker = AdventureMapRules::Picker{0, total, minCount, maxCount};
    Add(current);
}

// Takes positive and negative steps. PickerAdd returns a whole new picker state, and everything
// drawn below is read from that state, not from the requested step. A count of 2 out of 5 shows as
// "2/5".
void AdventurerReadyItem::Add(int count)
{
    // The last argument tells the rules whether the player is past the StartAdventure step of the
    // guide.
    m_Picker = AdventureMapRules::PickerAdd(
        m_Picker, count, SettingExtension::GetStepId() > Constant::Configs::GuideStep::StartAdventure);
    Enable(BtnMinus, m_ImgMinus, m_OriginalMinusSprite, DisabledMinusSprite, m_Picker.MinusEnabled);
    Enable(BtnPlus, m_ImgPlus, m_OriginalPlusSprite, DisabledPlusSprite, m_Picker.PlusEnabled);
    LocalizationExtension::SetPlainText(TxtCount, engine::Format("{0}/{1}", m_Picker.Count, m_Picker.Total));
    if (ImgProgress != nullptr)
    {
        ImgProgress->SetFillAmount(m_Picker.Fill);
    }
}

// Changes the button's state and its look separately: an empty sprite name leaves the image as it
// is, while the button still becomes interactable or not.
void AdventurerReadyItem::Enable(LongPressButton* button, engine::Image* image, const std::string& enabled,
                                 const std::string& disabled, bool enable)
{
    if (button != nullptr)
    {
        button->Interactable = enable;
    }
    if (image != nullptr && !(enable ? enabled : disabled).empty())
    {
        image->SetSprite(kAtlas, enable ? enabled : disabled);
    }
}

// Puts the template sprites back and drops the counts, so the disabled look and numbers of one
// node do not carry over to the next.
void AdventurerReadyItem::OnHide()
{
    if (m_ImgMinus != nullptr && !m_OriginalMinusSprite.empty())
    {
        m_ImgMinus->SetSprite(kAtlas, m_OriginalMinusSprite);
    }
    if (m_ImgPlus != nullptr && !m_OriginalPlusSprite.empty())
    {
        m_ImgPlus->SetSprite(kAtlas, m_OriginalPlusSprite);
    }
    m_Picker = AdventureMapRules::Picker{};
}

// ---- Chapter panel ----

void AdventureMapPanelChapter::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "TxtConditionValue", TxtConditionValue);
    refs.Bind(fields, "TxtWinRate", TxtWinRate);
    refs.Bind(fields, "TxtAdditionalWinRate", TxtAdditionalWinRate);
    refs.Bind(fields, "Item", Item);
    refs.Bind(fields, "TxtWarning", TxtWarning);
    refs.Bind(fields, "TxtTip", TxtTip);
    refs.Bind(fields, "BtnStart", BtnStart);
    refs.Bind(fields, "TxtStart", TxtStart);
    refs.Bind(fields, "PanelUnlock", PanelUnlock);
    refs.Bind(fields, "TxtStatus", TxtStatus);
    refs.Bind(fields, "TxtTipStatus", TxtTipStatus);
    refs.Bind(fields, "ImgInnerTrainee", ImgInnerTrainee);
    DisabledButtonSprite = fields.value("DisabledButtonSprite", DisabledButtonSprite);
    ForceSprite = fields.value("ForceSprite", ForceSprite);
    AgilitySprite = fields.value("AgilitySprite", AgilitySprite);
    SkillSprite = fields.value("SkillSprite", SkillSprite);
}

// Meant to run once per panel, since each call adds another listener and a tap would then change
// the count more than once.
void AdventureMapPanelChapter::OnInit()
{
    if (Item != nullptr)
    {
        // The picker needs its own setup first, as its images and original sprites are used by the
        // first OnShow.
        Item->OnInit();
        if (Item->BtnPlus != nullptr)
        {
            Item->BtnPlus->onLongPress.AddListener([this] { OnItemAdd(); });
        }
        if (Item->BtnMinus != nullptr)
        {
            Item->BtnMinus->onLongPress.AddListener([this] { OnItemMinus(); });
        }
    }
    m_ImgStart = BtnStart != nullptr ? BtnStart->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    m_OriginalStartSprite = m_ImgStart != nullptr ? m_ImgStart->spriteName() : std::string();
}

// A template without a picker counts as 0 adventurers.
int AdventureMapPanelChapter::AdventureCount() const
{
    return Item != nullptr ? Item->Count() : 0;
}

// Compares with the chapter's full condition value. A held ReduceTarget item lowers the need only
// in the win rate, not here: with a condition of 3, two chosen adventurers are not enough whatever
// is held.
bool AdventureMapPanelChapter::AbleToStart() const
{
    return m_MapItem != nullptr && m_MapItem->Chapter() != nullptr &&
           AdventureCount() >= m_MapItem->Chapter()->ConditionValue();
}

// Replaces the picker and start button with a status text that gives the reason. An empty
// parameter sets the term alone, as the "FinalLevel_Unlock" case does.
void AdventureMapPanelChapter::Lock(const std::string& term, const std::string& parameter)
{
    Show(PanelUnlock != nullptr ? PanelUnlock->GetTransform() : nullptr, false);
    Show(BtnStart, false);
    Show(TxtStatus, true);
    SetTermWith(TxtStatus, term, parameter.empty() ? "" : "String", parameter);
}

// Decides between passed, locked and open, in that order. The passed and locked cases return
// early; only an open chapter reaches UpdatePanelUnlock, which fills the picker and win rate.
void AdventureMapPanelChapter::OnShow(AdventureMapItem& item)
{
    m_MapItem = &item;
    const DRChapter* row = item.Chapter();
    AdventureInfo* progress = item.Progress();
    ChapterInfo* record = item.Record();
    if (row == nullptr || progress == nullptr || record == nullptr)
    {
        return;
    }
    SetTermWith(TxtTitle, "Chapter", "0", row->GetChapterDesc());
    // Kept in a member because UpdatePanelUnlock shows it later; without the item it is 0.
    const DRAdventureMapInfo* increase =
        HeldRow(*progress, DRAdventureMapInfo::ItemType::IncreaseProbability);
    m_AdditionalWinRate = increase != nullptr ? increase->FloatValue() : 0.0f;
    // Hidden up front, since only one branch below shows it and the tip of an earlier node would
    // otherwise stay.
    Show(TxtTipStatus, false);

    if (record->Passed)
    {
        // A passed chapter on a fully passed map gets the map's closing text; on an unfinished map
        // it gets the ordinary level text.
        if (progress->IsPassed())
        {
            SetTermWith(TxtStatus, "String_ChapterPass_Tip2", "", "");
            const auto* maps = LoadedTable<DRAdventureMap>();
            const int id = progress->AdventureMapId;
            // Looks for a map with a higher id than this one. If that map belongs to a club still
            // locked, the extra tip names the club to unlock.
            const DRAdventureMap* next =
                maps != nullptr ? maps->GetDataRow([id](const DRAdventureMap& map) { return map.Id() > id; })
                                : nullptr;
            if (next != nullptr && !SettingExtension::IsMapUnlocked(next->MapId()))
            {
                Show(TxtTipStatus, true);
                SetTermWith(TxtTipStatus, "String_ChapterUnlock_Tip", "String",
                            AdventureClubName(next->MapId()));
            }
        }
        else
        {
            SetTermWith(TxtStatus, "String_LevelPass_Tip", "", "");
        }
        Show(PanelUnlock != nullptr ? PanelUnlock->GetTransform() : nullptr, false);
        Show(BtnStart, false);
        Show(TxtStatus, true);
        return;
    }

    const DRChapter* previous = row->GetPreviosChapter();
    // A chapter with no predecessor has nothing to wait for on its own map, so it is locked only
    // when this progress is not the current one.
    if (previous == nullptr)
    {
        if (!IsCurrentAdventureProgress(*progress))
        {
            const DRAdventureMap* map = AdventureMapRow(progress->AdventureMapId);
            Lock("String_Chapter_Tip", AdventureClubName(map != nullptr ? map->MapId() : 0));
            return;
        }
    }
    else if (row->SubChapter() > 0 || row->GetNextChapter() != nullptr)
    {
        const ChapterInfo* before = progress->GetChapterInfo(*previous);
        // A predecessor without a record does not lock the chapter.
        if (before != nullptr && !before->Passed)
        {
            if (before->Type == ChapterType::Obstacle)
            {
                // For an obstacle the condition value is the id of a map info row, not a head
                // count, so the text can name the obstacle itself.
                const DRAdventureMapInfo* obstacle = MapInfoRow(previous->ConditionValue());
                Lock("String_Obstruct_Tip", obstacle != nullptr
                                                ? LocalizationExtension::Translate(obstacle->Name())
                                                : std::string());
            }
            else
            {
                Lock("String_Level_Tip", previous->GetChapterDesc());
            }
            return;
        }
    }
    else if (!progress->IsAllPreviousChapterPassed(*row))
    {
        Lock("FinalLevel_Unlock", "");
        return;
    }
    Show(PanelUnlock != nullptr ? PanelUnlock->GetTransform() : nullptr, true);
    Show(BtnStart, true);
    Show(TxtStatus, false);
    UpdatePanelUnlock();
}

// Fills the panel of an open chapter. Needs m_MapItem with a chapter row, which OnShow has checked
// before calling. The entity's type selects the trainee icon, the club's limit and the number of
// trainees at hand.
void AdventureMapPanelChapter::UpdatePanelUnlock()
{
    const DRChapter* row = m_MapItem->Chapter();
    LocalizationExtension::SetPlainText(TxtConditionValue, std::to_string(row->ConditionValue()));
    const auto* entities = LoadedTable<DRAdventureEntity>();
    const DRAdventureEntity* entity =
        entities != nullptr ? entities->GetDataRow(row->AdventureEntityId()) : nullptr;
    // Without an entity row the type is None, which leaves the limit and the total at 0 and the
    // icon unchanged.
    m_AdventureType = entity != nullptr ? entity->Type() : AdventureType::None;
    const DRMap* club = GameController::Instance().Map();
    int max = 0;
    switch (m_AdventureType)
    {
    case AdventureType::Force:
        max = club != nullptr ? club->StrengthNum() : 0;
        if (ImgInnerTrainee != nullptr)
        {
            ImgInnerTrainee->SetSprite(kAtlas, ForceSprite);
        }
        break;
    case AdventureType::Agility:
        max = club != nullptr ? club->SpeedNum() : 0;
        if (ImgInnerTrainee != nullptr)
        {
            ImgInnerTrainee->SetSprite(kAtlas, AgilitySprite);
        }
        break;
    case AdventureType::Skill:
        max = club != nullptr ? club->SkillNum() : 0;
        if (ImgInnerTrainee != nullptr)
        {
            ImgInnerTrainee->SetSprite(kAtlas, SkillSprite);
        }
        break;
    default:
        break;
    }
    // Counts the trainees of this type in the current club; type None is not looked up.
    const int total =
        m_AdventureType == AdventureType::None
            ? 0
            : SettingExtension::GetInnerTraineeCount(SettingExtension::GetCurrentClubId(), m_AdventureType);
    const bool pastTutorial = SettingExtension::GetStepId() > Constant::Configs::GuideStep::StartAdventure;
    if (Item != nullptr)
    {
        // Past the tutorial step the picker opens with the required number already asked for, so a
        // condition of 3 starts with Add(3). During the tutorial it starts with Add(0) and the
        // player picks by hand.
        Item->OnShow(total, row->ConditionValue(), max, pastTutorial ? row->ConditionValue() : 0);
    }
    // No text from the rules means there is nothing to add, and the label is hidden.
    const std::optional<std::string> additional =
        AdventureMapRules::AdditionalWinRateText(m_AdditionalWinRate);
    Show(TxtAdditionalWinRate, additional.has_value());
    LocalizationExtension::SetPlainText(TxtAdditionalWinRate, additional.value_or(""));
    UpdateWinRate();
}

// Works for any head count, not just the picked one. The bonus comes from the AdventureWinRate
// sculpture upgrade and stays 0 without its table or row. The held IncreaseProbability item is not
// part of this result; it has its own label.
float AdventureMapPanelChapter::CalWinRate(int adventurerCount, int liveCount) const
{
    const DRChapter* row = m_MapItem != nullptr ? m_MapItem->Chapter() : nullptr;
    if (row == nullptr)
    {
        return 0.0f;
    }
    float bonus = 0.0f;
    if (const auto* upgrades = LoadedTable<DRSculptureUpgrade>())
    {
        if (const DRSculptureUpgrade* upgrade = upgrades->GetDataRow(
                [](const DRSculptureUpgrade& r)
                { return r.Type() == DRSculptureUpgrade::UpgradeType::AdventureWinRate; }))
        {
            bonus = upgrade->GetSculptureAddtion();
        }
    }
    return AdventureMapRules::CalWinRate(row->WinRates(), adventurerCount, liveCount, bonus);
}

// Has to follow every change of the picker, as the rate, warning and start button all depend on
// the count. Needs a node with both a chapter row and a progress.
void AdventureMapPanelChapter::UpdateWinRate()
{
    const DRChapter* row = m_MapItem->Chapter();
    const AdventureInfo& progress = *m_MapItem->Progress();
    const DRAdventureMapInfo* reduce = HeldRow(progress, DRAdventureMapInfo::ItemType::ReduceTarget);
    // A held ReduceTarget item changes the need used for the rate, while the warning and
    // AbleToStart keep the full condition value.
    const int need = AdventureMapRules::NeedFor(
        row->ConditionValue(), reduce != nullptr ? std::optional<int>(reduce->IntValue()) : std::nullopt);
    m_WinRate = CalWinRate(AdventureCount(), need);
    const int total = Item != nullptr ? Item->Total() : 0;
    // Tests the trainees available, not those picked. With a condition of 3, a total of 2 shows
    // the warning, while a total of 3 hides it even at a count of 0.
    Show(TxtWarning, total < row->ConditionValue());
    switch (m_AdventureType)
    {
    case AdventureType::Force:
        LocalizationExtension::SetTerm(TxtWarning, "Strength_NotEnough");
        break;
    case AdventureType::Agility:
        LocalizationExtension::SetTerm(TxtWarning, "Speed_NotEnough");
        break;
    case AdventureType::Skill:
        LocalizationExtension::SetTerm(TxtWarning, "Skill_NotEnough");
        break;
    default:
        break;
    }
    // Until the tutorial step is over, the start button's sprite and label are left alone.
    if (SettingExtension::GetStepId() > Constant::Configs::GuideStep::StartAdventure)
    {
        const bool able = AbleToStart();
        if (m_ImgStart != nullptr)
        {
            // Only the look and label change here, not whether the button can be pressed: below
            // the condition it reads "Switch".
            m_ImgStart->SetSprite(kAtlas, able ? m_OriginalStartSprite : DisabledButtonSprite);
        }
        LocalizationExtension::SetTerm(TxtStart, able ? "StartAdventure" : "Switch");
    }
    // The rate is revealed by the chapter row itself or by a held ShowProbability item; otherwise
    // the tip is shown.
    const bool shown =
        row->ShowRate() || HeldRow(progress, DRAdventureMapInfo::ItemType::ShowProbability) != nullptr;
    LocalizationExtension::SetPlainText(TxtWinRate, AdventureMapRules::WinRateText(m_WinRate, shown));
    Show(TxtTip, !shown);
}

void AdventureMapPanelChapter::OnItemAdd()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (Item == nullptr || m_MapItem == nullptr)
    {
        return;
    }
    // With every trainee already picked, a tap explains the shortage instead of adding. This
    // includes having none at all, where 0 equals 0.
    if (Item->Count() == Item->Total())
    {
        // Strength also stands in for type None.
        const char* kind = m_AdventureType == AdventureType::Agility ? "Speed"
                           : m_AdventureType == AdventureType::Skill ? "Skill"
                                                                     : "Strength";
        UIExtension::ShowMessageForm(*GameEntry::UI, "Switch_Tips", std::nullopt, kind);
        LogPicker();
        return;
    }
    Item->Add(1);
    UpdateWinRate();
    LogPicker();
}

// Has no check for the lower end, unlike OnItemAdd; the step goes straight to the picker rules,
// which know the minimum count from OnShow.
void AdventureMapPanelChapter::OnItemMinus()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (Item == nullptr || m_MapItem == nullptr)
    {
        return;
    }
    Item->Add(-1);
    UpdateWinRate();
    LogPicker();
}

// Reads the rate from the label, so it has to run after UpdateWinRate to log the new value.
// Callers make sure Item is set.
void AdventureMapPanelChapter::LogPicker() const
{
    framework::Log::Info("Adventure picker at {0}/{1}, win rate {2}.", Item->Count(), Item->Total(),
                         TxtWinRate != nullptr ? TxtWinRate->text() : std::string());
}

void AdventureMapPanelChapter::OnHide()
{
    // Without a node AbleToStart is false, CalWinRate gives 0 and picker taps change nothing until
    // the next OnShow.
    m_MapItem = nullptr;
    if (Item != nullptr)
    {
        Item->OnHide();
    }
    m_WinRate = 0.0f;
    m_AdventureType = AdventureType::None;
}

// ---- Obstacle panel ----

void AdventureMapPanelObstacle::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "BtnUse", BtnUse);
    refs.Bind(fields, "TxtTip", TxtTip);
}

void AdventureMapPanelObstacle::OnInit()
{
    if (BtnUse != nullptr)
    {
        BtnUse->onClick().AddListener([this] { OnUse(); });
    }
}

// Follows two links: the chapter's condition value is the id of the obstacle's row, and that row's
// int value is the id of the tool that clears it. Title and description come from the obstacle,
// the icon from the tool.
void AdventureMapPanelObstacle::OnShow(AdventureMapItem& item)
{
    m_MapItem = &item;
    const DRChapter* row = item.Chapter();
    AdventureInfo* progress = item.Progress();
    if (row == nullptr || progress == nullptr)
    {
        return;
    }
    m_MapInfo = MapInfoRow(row->ConditionValue());
    // Points at the progress's own entry for the tool, and is null when the player does not hold
    // it.
    m_ItemInfo = m_MapInfo != nullptr ? progress->GetAdventureItemInfo(m_MapInfo->IntValue()) : nullptr;
    if (m_MapInfo != nullptr)
    {
        LocalizationExtension::SetTerm(TxtTitle, m_MapInfo->Name());
        LocalizationExtension::SetTerm(TxtDesc, m_MapInfo->Des());
        const DRAdventureMapInfo* tool = MapInfoRow(m_MapInfo->IntValue());
        if (ImgIcon != nullptr && tool != nullptr)
        {
            ImgIcon->SetSprite(kAtlas, AdventureIconName(tool->Icon(), tool->ForMultipleLanguage()));
        }
    }
    const ChapterInfo* previous = AdventureMapRules::PreviousRecord(*progress, *row, item.ParentChapter());
    // No previous record counts as reachable.
    const bool reachable = previous == nullptr || previous->Passed;
    // The button needs a reachable node, a held tool and no clearing under way. The tip covers
    // only the unreachable case, so a reachable obstacle without its tool shows neither.
    Show(BtnUse, reachable && m_ItemInfo != nullptr && !m_Using);
    Show(TxtTip, !reachable);
}

void AdventureMapPanelObstacle::OnUse()
{
    SoundExtension::PlaySound(Constant::Sound::AdventureItemUse);
    // A second tap while the path clears uses nothing more.
    if (m_Using || m_MapItem == nullptr || m_ItemInfo == nullptr || m_MapItem->Record() == nullptr)
    {
        return;
    }
    // Set before the sequence starts, so both the check above and the button state in OnShow see
    // the clearing from its first moment.
    m_Using = true;
    Show(BtnUse, false);
    StartSequence(UseTool());
}

// Spends the tool and records the pass at once, then waits for the effect before telling the rest
// of the game. OnUse has checked the node, its record and the tool.
engine::Sequence AdventureMapPanelObstacle::UseTool()
{
    // Held in locals so that the wait and the event stay with this obstacle even if OnShow puts
    // another node into m_MapItem meanwhile.
    AdventureMapItem* item = m_MapItem;
    AdventureInfo* progress = item->Progress();
    ChapterInfo* record = item->Record();
    ChapterInfo* parent = item->ParentRecord();
    engine::SetActiveIfPresent(item->ImgObstacle, false);
    item->PlayObstacleEffect();
    // A copy, because the entry behind m_ItemInfo is removed below and its id is still needed for
    // the log. The member is cleared for the same reason.
    const AdventureItemInfo tool = *m_ItemInfo;
    m_ItemInfo = nullptr;
    progress->RemoveItemInfo(*progress->GetAdventureItemInfo(tool.Id), false);
    // Tool and pass are both booked before the wait, so stopping the sequence during the effect
    // cannot leave one without the other.
    progress->PassChapter(record, parent, true, true, false);
    framework::Log::Info("Adventure map {0}: obstacle {1} cleared with item {2}.", progress->AdventureMapId,
                         record->Id, tool.Id);
    // The map moves on once the burst is over; a node without one moves on at the next frame.
    co_await engine::WaitUntil([item] { return !item->ObstacleEffectPlaying(); });
    // Cleared before the event, so a listener that shows this panel again gets the button state of
    // a finished clearing.
    m_Using = false;
    GameEntry::Event->Fire(this, AdventureChapterPassEventArgs::Fill(record, parent));
}

void AdventureMapPanelObstacle::OnHide()
{
    // Stops a running UseTool, which would otherwise fire its event after the panel is gone. The
    // stopped sequence no longer reaches its own reset of m_Using, hence the reset here.
    StopAllSequences();
    m_Using = false;
    m_MapItem = nullptr;
    m_MapInfo = nullptr;
    m_ItemInfo = nullptr;
}

// ---- Treasure panel ----

void AdventureMapPanelReward::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // Slots are bound by index as "Item0", "Item1" and so on, up to the size of Items.
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        refs.Bind(fields, "Item" + std::to_string(i), Items[i]);
    }
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "TxtPassDesc", TxtPassDesc);
    refs.Bind(fields, "TxtRequirement", TxtRequirement);
}

// Shows the contents of a chest still to be collected, or just the passed text for one already
// collected.
void AdventureMapPanelReward::OnShow(AdventureMapItem& item)
{
    m_MapItem = &item;
    const DRChapter* row = item.Chapter();
    const ChapterInfo* record = item.Record();
    if (row == nullptr || record == nullptr)
    {
        return;
    }
    const bool passed = record->Passed;
    Show(TxtDesc, !passed);
    Show(TxtPassDesc, passed);
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        // Slots beyond the chapter's list get no content and are hidden: with two ids, slots 0 and
        // 1 are filled and the rest disappear. A passed chest hides them all.
        const DRAdventureMapInfo* content =
            !passed && i < row->MapInfoIds().size() ? MapInfoRow(row->MapInfoIds()[i]) : nullptr;
        Show(Items[i], content != nullptr);
        if (content != nullptr)
        {
            Items[i]->SetSprite(kAtlas, AdventureIconName(content->Icon(), content->ForMultipleLanguage()));
        }
    }
    const DRChapter* previous = row->GetPreviosChapter();
    const ChapterInfo* before = previous != nullptr && item.Progress() != nullptr
                                    ? item.Progress()->GetChapterInfo(*previous)
                                    : nullptr;
    // The requirement appears only when the previous chapter has a record that is not passed; a
    // missing record asks for nothing. A true value also means previous is not null, which the
    // text below relies on.
    const bool needs = !passed && before != nullptr && !before->Passed;
    Show(TxtRequirement, needs);
    if (needs)
    {
        SetTermWith(TxtRequirement, "String_Level_Tip", "String", previous->GetChapterDesc());
    }
}

} // namespace Pavondel2
