/*
 * Runs the screen where the player looks through the clubs, unlocks one or moves to one. A choice
 * takes one path whether it comes from a tap, the arrows or the opening of the form:
 * MapItem::Select fires an event, and OnMapSelected stores the index, deselects the other items
 * and redraws the details. The buttons then work from that stored index through SelectedMap. The
 * form neither pays for a club nor switches to one itself; it opens the confirm form or fires the
 * scene change event. The items must have been given their rows before one is selected.
 */
#include "game/club/business/MapForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/ChangeGameSceneEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

namespace
{

constexpr const char* GreyButtonSprite = "U_ButtonGrey1";
constexpr int FirstClub = 1;

void SetActive(engine::SceneObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

// Switches the whole object that carries the part, so its children go with it. Null is accepted,
// so a template may leave the part out.
void SetActive(engine::Component* part, bool active)
{
    if (part != nullptr)
    {
        part->GetSceneObject()->SetActive(active);
    }
}

// An absent key or a value that is not an array leaves the list untouched. Entries that are not
// strings stay null, and MapForm::OnInit removes the nulls.
template <class T>
void BindList(const engine::JsonValue& fields, engine::TemplateReferences& refs, const char* key,
              std::vector<T*>& list)
{
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array())
    {
        return;
    }
    // The list gets its full size before the first binding, because BindPath is handed the
    // elements themselves and growing the vector later would move them.
    list.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if ((*it)[i].is_string())
        {
            refs.BindPath((*it)[i].template get<std::string>(), key, list[i]);
        }
    }
}

const framework::DataTable<DRMap>* Maps()
{
    return GameEntry::DataTable->GetDataTable<DRMap>();
}

} // namespace

// ---- The unlock rule ----

bool MapForm::IsPreviousUnlocked(const DRMap& map)
{
    const auto* maps = Maps();
    if (maps == nullptr)
    {
        return false;
    }
    const DRMap* previous = nullptr;
    for (const DRMap* row : maps->GetAllDataRows())
    {
        // The last row with a smaller id wins, so the rows must come in ascending id order for
        // this to be the direct predecessor: with 1, 2, 3 the answer for 3 is 2.
        if (row->Id() < map.Id())
        {
            previous = row;
        }
    }
    // The club with the lowest id has no predecessor and counts as satisfied. Without the table
    // the answer was already false.
    return previous == nullptr || SettingExtension::IsMapUnlocked(previous->Id());
}

// Follows the map's chapter to its adventure map and from there to the player's saved record. A
// break anywhere along the way, such as no saved record yet, counts as not passed.
bool MapForm::IsChapterPassed(const DRMap& map)
{
    const auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
    const DRChapter* chapter = chapters != nullptr ? chapters->GetDataRow(map.ChapterId()) : nullptr;
    if (chapter == nullptr)
    {
        return false;
    }
    // The record is owned by this function and destroyed on return, so the chapter entry is read
    // while it still exists.
    std::unique_ptr<AdventureInfo> record = SettingExtension::GetAdventureInfo(chapter->AdventureMapId());
    if (record == nullptr)
    {
        return false;
    }
    const ChapterInfo* info = record->GetChapterInfo(*chapter);
    return info != nullptr && info->Passed;
}

// The coins counted are those of the club the player is in now, not of the club to be unlocked.
// Having exactly the cost is enough.
bool MapForm::HasUnlockCoins(const DRMap& map)
{
    return SettingExtension::GetCoinCount(GameController::Instance().CurrentClubId()) >= map.UnlockCost();
}

bool MapForm::CanUnlock(const DRMap& map)
{
    // The conditions are tried from left to right and stop at the first failure, so the id bound
    // and the saved state are settled before the chapter record is loaded.
    return map.Id() < FirstUnavailableClub && !SettingExtension::IsMapUnlocked(map.Id()) &&
           IsPreviousUnlocked(map) && IsChapterPassed(map) && HasUnlockCoins(map);
}

// ---- MapItem ----

void MapItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "TipOpen", TipOpen);
    refs.Bind(fields, "PanelLock", PanelLock);
    refs.Bind(fields, "ImgChief", ImgChief);
}

void MapItem::OnInit()
{
    m_ImgBg = GetSceneObject()->GetComponent<engine::Image>();
    m_MainButton = GetSceneObject()->GetComponent<engine::Button>();
    if (m_MainButton != nullptr)
    {
        m_MainButton->onClick().AddListener([this] { OnClick(); });
    }
}

// Items beyond the last table row are given null. They keep their look, and OnMapSelected ignores
// them.
void MapItem::OnShow(const DRMap* map)
{
    m_Map = map;
    if (map == nullptr)
    {
        return;
    }
    LocalizationExtension::SetTerm(TxtName, map->Name());
    // The chief's mark starts off and is turned on by Select, which the form calls once its items
    // have their rows.
    ActiveChief(false);
    const bool unlocked = SettingExtension::IsMapUnlocked(map->Id());
    SetActive(PanelLock, !unlocked);
    if (!unlocked)
    {
        if (m_ImgBg != nullptr)
        {
            m_ImgBg->SetSprite("UI", map->LockIcon());
        }
        ActiveTipOpen(MapForm::IsPreviousUnlocked(*map) && MapForm::IsChapterPassed(*map) &&
                      MapForm::HasUnlockCoins(*map));
    }
    else
    {
        ActiveTipOpen(false);
        // The first club keeps the picture from its template. The others need it set again,
        // because this same image may still show the lock icon from an earlier showing.
        if (map->Id() != FirstClub && m_ImgBg != nullptr)
        {
            m_ImgBg->SetSprite("UI", map->UnlockIcon());
        }
    }
}

void MapItem::OnHide()
{
    m_Map = nullptr;
    // Select returns early when the state does not change, so without this reset the form's next
    // opening could not select the same item and its details would not be drawn again.
    m_Selected = false;
}

// Only selecting fires the event. OnMapSelected can therefore call Select(false) on the other
// items without setting itself off again, and a second tap on the selected item does nothing but
// play the sound.
void MapItem::Select(bool selected)
{
    if (m_Selected == selected)
    {
        return;
    }
    m_Selected = selected;
    ActiveChief(selected);
    if (selected)
    {
        // Fired at once rather than queued, so the form's details are up to date when this call
        // returns. The item passes itself as the sender, which OnMapSelected relies on.
        GameEntry::Event->FireNow(this, MapSelectedEventArgs::Fill());
    }
}

void MapItem::ActiveChief(bool active)
{
    SetActive(ImgChief, active);
}

void MapItem::ActiveTipOpen(bool active)
{
    SetActive(TipOpen, active);
}

void MapItem::OnClick()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    Select(true);
}

// ---- MapArenaItem ----

void MapArenaItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "ImgIcon", ImgIcon);
}

void MapArenaItem::OnInit()
{
    // The slots start hidden and appear when a selected club has a new arena to put in them.
    OnHide();
}

void MapArenaItem::OnHide()
{
    GetSceneObject()->SetActive(false);
}

void MapArenaItem::OnShow(const std::string& name, const std::string& spriteName)
{
    GetSceneObject()->SetActive(true);
    LocalizationExtension::SetTerm(TxtName, name);
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", spriteName);
    }
}

// ---- MapForm ----

void MapForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BtnBack", BtnBack);
    BindList(fields, refs, "MapItems", MapItems);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "TxtIncomeMultiple", TxtIncomeMultiple);
    refs.Bind(fields, "TxtArenaCount", TxtArenaCount);
    refs.Bind(fields, "TxtInnerCount", TxtInnerCount);
    refs.Bind(fields, "PanelArenas", PanelArenas);
    BindList(fields, refs, "ArenaItems", ArenaItems);
    refs.Bind(fields, "BtnUnlock", BtnUnlock);
    refs.Bind(fields, "BtnEnter", BtnEnter);
    refs.Bind(fields, "BtnLeft", BtnLeft);
    refs.Bind(fields, "BtnRight", BtnRight);
    refs.Bind(fields, "PanelContent", PanelContent);
    refs.Bind(fields, "TxtLocked", TxtLocked);
    refs.Bind(fields, "TxtStatus", TxtStatus);
}

void MapForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    // Removing the nulls here lets the later loops go without checks. It also closes gaps: the
    // items that remain are matched to table rows by their new positions.
    std::erase(MapItems, nullptr);
    std::erase(ArenaItems, nullptr);
    for (MapItem* item : MapItems)
    {
        item->OnInit();
    }
    for (MapArenaItem* item : ArenaItems)
    {
        item->OnInit();
    }
    UIExtension::OnTap(BtnBack, [this] { Close(); });
    UIExtension::OnClick(BtnLeft, [this] { Browse(-1); });
    UIExtension::OnClick(BtnRight, [this] { Browse(1); });
    UIExtension::OnClick(BtnUnlock, [this] { OnBtnUnlockClicked(); });
    UIExtension::OnClick(BtnEnter, [this] { OnBtnEnterClicked(); });
    if (BtnUnlock != nullptr)
    {
        m_ImgUnlock = BtnUnlock->GetSceneObject()->GetComponent<engine::Image>();
    }
    if (m_ImgUnlock != nullptr)
    {
        // The sprite has to be remembered before UpdateUnlockButton first swaps in the grey one,
        // or there would be nothing to go back to.
        m_OriginalUnlockSprite = m_ImgUnlock->spriteName();
    }
}

void MapForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The flag keeps a repeated opening from adding the handlers twice. Subscribing must come
    // before the Select at the end, since that call fires the event through which this form fills
    // in its details.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(MapSelectedEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs&)
                                    { OnMapSelected(sender); });
        GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { UpdateUnlockButton(); });
        // The form closes on the same event its own enter button fires, so a scene change started
        // elsewhere closes it too.
        GameEntry::Event->Subscribe(ChangeGameSceneEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&) { Close(); });
    }
    const auto* maps = Maps();
    const std::vector<const DRMap*> rows =
        maps != nullptr ? maps->GetAllDataRows() : std::vector<const DRMap*>{};
    for (std::size_t i = 0; i < MapItems.size(); ++i)
    {
        MapItems[i]->OnShow(i < rows.size() ? rows[i] : nullptr);
    }
    // The index outlives closing, so the form reopens on the club last looked at. An index outside
    // the list falls back to the first item.
    if (m_SelectedIndex < 0 || m_SelectedIndex >= static_cast<int>(MapItems.size()))
    {
        m_SelectedIndex = 0;
    }
    if (!MapItems.empty())
    {
        MapItems[static_cast<std::size_t>(m_SelectedIndex)]->Select(true);
    }
}

void MapForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    // The event component may already be gone at shutdown, hence the null check. The flag is
    // cleared either way so that the next opening subscribes again.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(MapSelectedEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ChangeGameSceneEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    for (MapItem* item : MapItems)
    {
        item->OnHide();
    }
    for (MapArenaItem* item : ArenaItems)
    {
        item->OnHide();
    }
    if (BtnEnter != nullptr)
    {
        // Entering a club disables this button and the scene change closes the form, so it has to
        // be enabled again here for the next opening.
        BtnEnter->SetInteractable(true);
    }
}

// Null has two meanings for callers: the index lies outside the list, or the item there has no
// table row.
const DRMap* MapForm::SelectedMap() const
{
    if (m_SelectedIndex < 0 || m_SelectedIndex >= static_cast<int>(MapItems.size()))
    {
        return nullptr;
    }
    return MapItems[static_cast<std::size_t>(m_SelectedIndex)]->Map();
}

void MapForm::OnMapSelected(const void* sender)
{
    // The cast from void has no check at run time, so whoever fires this event must pass a MapItem
    // as the sender.
    const auto* selected = static_cast<const MapItem*>(sender);
    const DRMap* map = selected != nullptr ? selected->Map() : nullptr;
    if (map == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < MapItems.size(); ++i)
    {
        if (MapItems[i]->Map() != nullptr && MapItems[i]->Map()->Id() == map->Id())
        {
            // The index is stored before the details are drawn, because UpdateUnlockButton further
            // down reads the club back through SelectedMap.
            m_SelectedIndex = static_cast<int>(i);
        }
        else
        {
            MapItems[i]->Select(false);
        }
    }
    LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(map->UnlockCost()));
    LocalizationExtension::SetTerm(TxtName, map->Name());
    LocalizationExtension::SetPlainText(TxtIncomeMultiple, "x" + std::to_string(map->IncomeMutiple()));
    LocalizationExtension::SetPlainText(TxtArenaCount, std::to_string(map->EmptyArea()));
    LocalizationExtension::SetPlainText(TxtInnerCount, std::to_string(map->PeopleCount()));

    if (map->Id() == FirstClub)
    {
        SetActive(PanelArenas, false);
    }
    else
    {
        SetActive(PanelArenas, true);
        const auto& names = map->NewArenaNames();
        const auto& icons = map->NewArenaIcons();
        for (std::size_t i = 0; i < ArenaItems.size(); ++i)
        {
            // Names and icons are paired by position and either list may be absent. With three
            // names and two icons two slots are shown; the rest are hidden, which also clears what
            // the previous club left there.
            if (icons && names && i < names->size() && i < icons->size())
            {
                ArenaItems[i]->OnShow((*names)[i], (*icons)[i]);
            }
            else
            {
                ArenaItems[i]->OnHide();
            }
        }
    }

    const bool unlocked = SettingExtension::IsMapUnlocked(map->Id());
    const bool current = map->Id() == GameController::Instance().CurrentClubId();
    // Three cases: already unlocked, locked but open to unlocking, and from FirstUnavailableClub
    // on not offered at all. Each branch sets the same five parts, because the previous selection
    // may have left them in another state; a new branch has to do the same.
    if (unlocked)
    {
        SetActive(PanelContent, true);
        SetActive(TxtLocked, false);
        SetActive(BtnUnlock, false);
        // The club the player is in gets the status text in place of the enter button.
        SetActive(BtnEnter, !current);
        SetActive(TxtStatus, current);
        if (current)
        {
            LocalizationExtension::SetTerm(TxtStatus, "Place_Now");
        }
    }
    else if (map->Id() < FirstUnavailableClub)
    {
        SetActive(PanelContent, true);
        SetActive(TxtLocked, false);
        SetActive(BtnEnter, false);
        // Coins are left out of this test on purpose of display: a player who lacks only money
        // sees the unlock button, greyed by UpdateUnlockButton, while a missing predecessor or
        // chapter shows the requirement text.
        if (IsPreviousUnlocked(*map) && IsChapterPassed(*map))
        {
            SetActive(TxtStatus, false);
            SetActive(BtnUnlock, true);
            UpdateUnlockButton();
        }
        else
        {
            SetActive(BtnUnlock, false);
            SetActive(TxtStatus, true);
            // The calls below take the text by reference, so it must be checked before it is
            // dereferenced. If a table row is not found, the parameters become an empty name and
            // chapter 0.
            if (TxtStatus != nullptr)
            {
                const auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
                const DRChapter* chapter =
                    chapters != nullptr ? chapters->GetDataRow(map->ChapterId()) : nullptr;
                const auto* adventureMaps = GameEntry::DataTable->GetDataTable<DRAdventureMap>();
                const DRAdventureMap* adventureMap =
                    chapter != nullptr && adventureMaps != nullptr
                        ? adventureMaps->GetDataRow(chapter->AdventureMapId())
                        : nullptr;
                LocalizationExtension::SetTerm(*TxtStatus, "Map_UnlockRequire");
                LocalizationExtension::SetParameterValueString(
                    *TxtStatus, adventureMap != nullptr
                                    ? LocalizationExtension::Translate(adventureMap->SerialName())
                                    : "");
                LocalizationExtension::SetParameterValueInt(*TxtStatus,
                                                            chapter != nullptr ? chapter->Chapter() : 0);
            }
        }
    }
    else
    {
        SetActive(PanelContent, false);
        SetActive(TxtLocked, true);
        SetActive(BtnEnter, false);
        SetActive(BtnUnlock, false);
        SetActive(TxtStatus, true);
        LocalizationExtension::SetTerm(TxtStatus, "Place_Lock");
    }
}

// Called when a locked club is selected and on each coin change, so the button follows the balance
// while the form is open. It changes how the button looks and reacts, not whether it is visible.
void MapForm::UpdateUnlockButton()
{
    const DRMap* map = SelectedMap();
    if (map == nullptr || BtnUnlock == nullptr)
    {
        return;
    }
    const bool enough = HasUnlockCoins(*map);
    BtnUnlock->SetInteractable(enough);
    if (m_ImgUnlock != nullptr)
    {
        m_ImgUnlock->SetSprite("UI", enough ? m_OriginalUnlockSprite : GreyButtonSprite);
    }
}

void MapForm::Browse(int step)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    const int count = static_cast<int>(MapItems.size());
    if (count == 0)
    {
        return;
    }
    // The remainder keeps the sign in C++, so the count is added before the second one. With four
    // items, stepping back from 0 gives -1, then 3; stepping on from 3 gives 0.
    const int next = ((m_SelectedIndex + step) % count + count) % count;
    MapItems[static_cast<std::size_t>(next)]->Select(true);
}

void MapForm::OnBtnUnlockClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    const DRMap* map = SelectedMap();
    if (map == nullptr)
    {
        return;
    }
    // Checked again at the moment of the tap, so the confirm form is not opened when the balance
    // does not cover the cost.
    if (!HasUnlockCoins(*map))
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoMoney");
        return;
    }
    // The row travels as a const DRMap pointer inside the user data, so the receiver has to ask
    // for exactly that type. No coins are taken here.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ConfirmForm, map);
}

void MapForm::OnBtnEnterClicked()
{
    const DRMap* map = SelectedMap();
    // A second tap before the switch is heard does nothing.
    if (map == nullptr || BtnEnter == nullptr || !BtnEnter->interactable())
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Disabling the button is what the test above relies on to drop a second tap. OnClose enables
    // it again.
    BtnEnter->SetInteractable(false);
    GameEntry::Event->Fire(this, ChangeGameSceneEventArgs::Fill(map, false));
}

void MapForm::EnableBackButton(bool enable)
{
    if (BtnBack != nullptr)
    {
        BtnBack->SetInteractable(enable);
    }
}

// With fewer than two items the result is the zero vector. Otherwise the point lies 70 along x and
// 72 down y from the second item: (500, 300) gives (570, 228).
engine::Vector3 MapForm::GetSecondMapItemPosition() const
{
    if (MapItems.size() < 2)
    {
        return {};
    }
    // UI space is the reference screen, so the root canvas's scale factor is 1.
    return MapItems[1]->GetTransform()->position() + engine::Vector3(70.0f, -72.0f, 0.0f);
}

} // namespace Pavondel2
