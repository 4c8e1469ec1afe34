/*
 * Shows the sculptures as a ring of images with the bonuses of the selected one, and sells bonus
 * levels for jade. SculptureRules answers questions about levels, values and costs, and
 * SculptureBuffView turns the answers into what one row displays. In the form, SelectSculpture
 * moves the images, then UpdateUI colours them, fills the stars and restarts ShowRows, which binds
 * the pooled rows. The form owns the sculpture records in m_Infos, while rows borrow raw pointers
 * to them and must forget these before the records are replaced. m_ShowCompleted is true while the
 * rows match the selection, and the jade listener relies on it.
 */
#include "game/club/arenas/SculptureForm.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/SculptureEvents.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{
constexpr const char* BuffItemAsset = "Item_Buff";
// Tints for the four states UpdateUI can give a statue: an unlocked one is translucent until
// selected, and a locked one is blackened, fully opaque when selected.
const engine::Color ColorNormal{1.0f, 1.0f, 1.0f, 170.0f / 255.0f};
const engine::Color ColorSelected = engine::Color::White();
const engine::Color ColorDisabled{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
const engine::Color ColorDisabledSelected{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

// ---- SculptureRules ----

std::optional<ArenaType> SculptureRules::BoundArenaType(int upgradeType)
{
    // The numbers are DRSculptureUpgrade types cast to int, as HasBuff passes them. A bonus tied
    // to an arena needs a case here, otherwise it lands in the default and counts as available
    // without that arena.
    switch (upgradeType)
    {
    case 4:
        return ArenaType::Wooden;
    case 5:
        return ArenaType::PlumPile;
    case 6:
        return ArenaType::Stone;
    case 9:
        return ArenaType::TieTouGong;
    case 10:
        return ArenaType::Balance;
    case 13:
        return ArenaType::Sword;
    case 14:
        return ArenaType::Dart;
    case 17:
        return ArenaType::Archery;
    case 18:
        return ArenaType::Pole;
    default:
        return std::nullopt;
    }
}

bool SculptureRules::HasBuff(const DRSculptureUpgrade& upgrade)
{
    const std::optional<ArenaType> type = BoundArenaType(static_cast<int>(upgrade.Type()));
    if (!type)
    {
        // A bonus bound to no arena is available from the start.
        return true;
    }
    const auto* maps = ArenaTables::Get<DRMap>();
    if (maps == nullptr)
    {
        return false;
    }
    for (const DRMap* map : maps->GetAllDataRows())
    {
        // Each map's club record is fetched and dropped again within its pass; a map without a
        // record is skipped. One club with the arena is enough, whichever map it belongs to. The
        // scan runs for each row refresh, so it stops at the first match.
        const std::unique_ptr<ClubInfo> club = SettingExtension::GetClubInfo(map->Id());
        if (club != nullptr && club->HasArena(*type))
        {
            return true;
        }
    }
    return false;
}

std::vector<const DRSculptureUpgrade*> SculptureRules::UpgradesOf(int sculptureId)
{
    const auto* table = ArenaTables::Get<DRSculptureUpgrade>();
    // The order of this result ties things together: entry i is shown by star i and by row i, so
    // each caller must use the same order.
    return table != nullptr ? table->GetDataRows([sculptureId](const DRSculptureUpgrade& row)
                                                 { return row.SculptureId() == sculptureId; })
                            : std::vector<const DRSculptureUpgrade*>{};
}

int SculptureRules::LevelOf(const StatueInfo* info, const DRSculptureUpgrade& upgrade)
{
    const AttributeInfo* attribute =
        info != nullptr ? info->GetAttributeInfo(static_cast<int>(upgrade.Type())) : nullptr;
    // A locked sculpture (null info) and a record lacking this attribute both read as level 0.
    return attribute != nullptr ? attribute->Level : 0;
}

std::string SculptureRules::FormatValue(const DRSculptureUpgrade& upgrade, int k)
{
    const char* sign = upgrade.Sign() > 0 ? "+" : "-";
    const std::vector<float>& values = upgrade.Values();
    // k is zero-based, so level L reads entry L - 1. An entry of 0.15 becomes 15, and an index
    // outside the list, such as -1 for level 0, gives 0.
    const int shown = k >= 0 && k < static_cast<int>(values.size())
                          ? engine::Mathf::RoundToInt(values[static_cast<std::size_t>(k)] * 100.0f)
                          : 0;
    return engine::Format("{0}{1}%", sign, shown);
}

bool SculptureRules::CanRaise(const DRSculptureUpgrade& upgrade, const StatueInfo* info, double jade)
{
    // A locked sculpture or a bonus whose arena is not owned can't be raised, however much jade
    // there is.
    if (info == nullptr || !HasBuff(upgrade))
    {
        return false;
    }
    const int level = LevelOf(info, upgrade);
    const auto& costs = upgrade.Costs();
    // Costs[level] is the price of going from level to level + 1. Both size checks come before the
    // read, so a level at the end of either list stops here instead of indexing past it.
    return level < static_cast<int>(upgrade.Values().size()) && level < static_cast<int>(costs.size()) &&
           jade >= costs[static_cast<std::size_t>(level)];
}

SculptureBuffView SculptureBuffView::Make(const DRSculptureUpgrade& upgrade, const StatueInfo* info,
                                          double jade)
{
    SculptureBuffView view;
    // Example with Values 0.05, 0.10, 0.15, Costs 10, 20, 30 and a positive sign: level 2 gives
    // Current +10%, Next +15% and Cost 30, while level 3 is the maximum and shows +15%.
    const int level = SculptureRules::LevelOf(info, upgrade);
    const int last = static_cast<int>(upgrade.Values().size());
    const auto& costs = upgrade.Costs();
    view.Available = SculptureRules::HasBuff(upgrade);
    // The level >= 1 test keeps a bonus with an empty Values list from counting as maxed at level
    // 0, where level - 1 would be no index. The early return leaves the cost and the pressed state
    // at their defaults, as a maxed row needs neither.
    if (info != nullptr && level >= 1 && level >= last)
    {
        view.Max = true;
        view.MaxText = SculptureRules::FormatValue(upgrade, level - 1);
        return view;
    }
    const int step = info != nullptr ? level : 0;
    view.Cost = step < static_cast<int>(costs.size()) ? costs[static_cast<std::size_t>(step)] : 0.0;
    // At level 0 there is no value in force yet; index -1 makes FormatValue print a signed 0%.
    view.Current =
        step >= 1 ? SculptureRules::FormatValue(upgrade, step - 1) : SculptureRules::FormatValue(upgrade, -1);
    view.Next = SculptureRules::FormatValue(upgrade, step);
    // A locked statue's button is shown grey; an unaffordable one too, yet both stay visible.
    view.Pressable = view.Available && info != nullptr && jade >= view.Cost;
    return view;
}

// ---- SculptureBuffItem ----

void SculptureBuffItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "TxtCurrent", TxtCurrent);
    refs.Bind(fields, "TxtNext", TxtNext);
    refs.Bind(fields, "ImgArrow", ImgArrow);
    refs.Bind(fields, "TxtMax", TxtMax);
    refs.Bind(fields, "TxtLock", TxtLock);
    refs.Bind(fields, "BtnUpgrade", BtnUpgrade);
    refs.Bind(fields, "TxtCost", TxtCost);
    refs.Bind(fields, "PanelMax", PanelMax);
    engine::ReadMember(fields, "NormalButtonSprite", NormalButtonSprite);
    engine::ReadMember(fields, "DisabledButtonSprite", DisabledButtonSprite);
}

void SculptureBuffItem::OnShow(const DRSculptureUpgrade* upgrade, StatueInfo* info)
{
    // Both pointers are borrowed: upgrade from the table, info from the form's m_Infos. A null
    // info means the sculpture is locked, and the row is still shown.
    m_Upgrade = upgrade;
    m_Info = info;
    if (upgrade == nullptr)
    {
        return;
    }
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", upgrade->Icon());
    }
    UpdateUI();
}

void SculptureBuffItem::UpdateUI()
{
    if (m_Upgrade == nullptr)
    {
        return;
    }
    // Jade is read afresh at each refresh, so calling this again is all a row needs after the
    // balance changes.
    const SculptureBuffView view =
        SculptureBuffView::Make(*m_Upgrade, m_Info, SettingExtension::GetJadeCoin());
    if (TxtDesc != nullptr)
    {
        // The term carries the value in force: "+{0}" or "-{0}" of the current level.
        const int level = SculptureRules::LevelOf(m_Info, *m_Upgrade);
        // FormatValue puts one sign character in front, so substr(1) turns "+10%" into "10%";
        // kept, the sign would appear twice.
        std::string value = SculptureRules::FormatValue(*m_Upgrade, level - 1).substr(1);
        TxtDesc->SetText(engine::Format(LocalizationExtension::Translate(m_Upgrade->Des()), value));
    }
    // Both directions are set each time, because a pooled row may have shown a maxed bonus before
    // and an unfinished one now.
    engine::SetActiveIfPresent(TxtMax, view.Max);
    engine::SetActiveIfPresent(PanelMax, view.Max);
    engine::SetActiveIfPresent(ImgArrow, !view.Max);
    engine::SetActiveIfPresent(TxtCurrent, !view.Max);
    engine::SetActiveIfPresent(TxtNext, !view.Max);
    if (view.Max)
    {
        LocalizationExtension::SetPlainText(TxtMax, view.MaxText);
        // A maxed row has nothing left to buy, so the button and the lock text both go, and the
        // cost is left as it was.
        engine::SetActiveIfPresent(BtnUpgrade, false);
        engine::SetActiveIfPresent(TxtLock, false);
        return;
    }
    m_Cost = view.Cost;
    LocalizationExtension::SetPlainText(TxtCurrent, view.Current);
    LocalizationExtension::SetPlainText(TxtNext, view.Next);
    // The button and the lock text exclude each other: the lock text stands in the button's stead
    // while the bonus's arena is not owned.
    engine::SetActiveIfPresent(BtnUpgrade, view.Available);
    engine::SetActiveIfPresent(TxtLock, !view.Available);
    // With the button hidden, its sprite and price need no update.
    if (!view.Available || BtnUpgrade == nullptr)
    {
        return;
    }
    BtnUpgrade->SetInteractable(view.Pressable);
    if (auto* image = BtnUpgrade->GetSceneObject()->GetComponent<engine::Image>())
    {
        image->SetSprite("UI", view.Pressable ? NormalButtonSprite : DisabledButtonSprite);
    }
    LocalizationExtension::SetPlainText(TxtCost, Utilities::FormatFloatValue(m_Cost));
}

void SculptureBuffItem::Forget()
{
    // After this UpdateUI returns at once, so a late refresh can't reach a record the form has
    // since released.
    m_Upgrade = nullptr;
    m_Info = nullptr;
}

// ---- SculptureForm ----

void SculptureForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "SculptureItems", SculptureItems, refs);
    BindPathList(fields, "StarItems", StarItems, refs);
    refs.Bind(fields, "BtnLeft", BtnLeft);
    refs.Bind(fields, "BtnRight", BtnRight);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "Container", Container);
}

void SculptureForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // Later loops dereference the entries without a check, so nulls must go first. It also closes
    // gaps, which keeps the image indices in step with the places recorded below.
    std::erase(SculptureItems, nullptr);
    std::erase(StarItems, nullptr);
    for (engine::Image* item : SculptureItems)
    {
        auto* rect = dynamic_cast<engine::RectTransform*>(item->GetTransform());
        // The places are recorded once, while the images still stand as the template laid them
        // out; SelectSculpture moves the images, so recording later would mix up the ring. Entry 0
        // is the place the selected statue takes.
        m_PosInfos.push_back({rect != nullptr ? rect->anchoredPosition() : engine::Vector2{},
                              item->GetTransform()->localScale()});
    }
    if (BtnLeft != nullptr)
    {
        BtnLeft->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                const int n = static_cast<int>(m_Sculptures.size());
                // Steps forward and wraps from the last sculpture to 0. With no sculptures the
                // index is out of range and SelectSculpture ignores it.
                SelectSculpture(m_CurrentIndex + 1 >= n ? 0 : m_CurrentIndex + 1);
                UpdateUI();
            });
    }
    if (BtnRight != nullptr)
    {
        BtnRight->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                const int n = static_cast<int>(m_Sculptures.size());
                // Steps back and wraps from 0 to n - 1; an empty list yields -1, which is ignored
                // too.
                SelectSculpture(m_CurrentIndex <= 0 ? n - 1 : m_CurrentIndex - 1);
                UpdateUI();
            });
    }
}

void SculptureForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The flag pairs one Subscribe with one Unsubscribe in OnClose.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(JadeCoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    {
                                        // While the rows are still being bound there is nothing to
                                        // refresh: ShowRows reads the current jade itself when it
                                        // binds each row.
                                        if (!m_ShowCompleted)
                                        {
                                            return;
                                        }
                                        for (SculptureBuffItem* row : m_BuffItems)
                                        {
                                            // Hidden rows are spares that still point at a bonus
                                            // of an earlier selection.
                                            if (row->GetSceneObject()->ActiveSelf())
                                            {
                                                row->UpdateUI();
                                            }
                                        }
                                    });
    }
    const auto* table = ArenaTables::Get<DRSculpture>();
    m_Sculptures = table != nullptr ? table->GetAllDataRows() : std::vector<const DRSculpture*>{};
    if (m_Sculptures.size() > SculptureItems.size())
    {
        framework::Log::Warning("The sculpture form shows {0} of {1} sculptures.",
                                static_cast<int>(SculptureItems.size()),
                                static_cast<int>(m_Sculptures.size()));
        // From here on each sculpture index is also a valid index into SculptureItems, which the
        // other methods use without checking.
        m_Sculptures.resize(SculptureItems.size());
    }
    // This releases the old records. The rows' pointers to them were dropped by Forget when the
    // form closed.
    m_Infos.clear();
    // The caller may pass a sculpture id as an int; any other user data gives null here and the
    // choice falls to the index kept from the last opening, or 0 if that no longer fits.
    const int* wanted = std::any_cast<int>(&userData);
    int select =
        m_CurrentIndex >= 0 && m_CurrentIndex < static_cast<int>(m_Sculptures.size()) ? m_CurrentIndex : 0;
    for (std::size_t i = 0; i < SculptureItems.size(); ++i)
    {
        SculptureItems[i]->GetSceneObject()->SetActive(i < m_Sculptures.size());
        if (i >= m_Sculptures.size())
        {
            continue;
        }
        SculptureItems[i]->SetSprite("Scene", m_Sculptures[i]->Icon());
        // Pushed even when null, so that m_Infos[i] belongs to m_Sculptures[i]; null marks a
        // locked sculpture.
        m_Infos.push_back(SettingExtension::GetSculptureInfo(m_Sculptures[i]->Id()));
        if (wanted != nullptr && m_Sculptures[i]->Id() == *wanted)
        {
            select = static_cast<int>(i);
        }
    }
    // SelectSculpture returns early when the index is already current. Resetting it makes the ring
    // be laid out again even if the same sculpture is chosen.
    m_CurrentIndex = -1;
    SelectSculpture(select);
    UpdateUI();
    AnimateOpen();
}

void SculptureForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(JadeCoinChangedEventArgs::EventId(), this);
    }
    // Ends a ShowRows still waiting for its template, which would otherwise bind rows after the
    // close.
    StopAllSequences();
    m_ShowCompleted = false;
    for (SculptureBuffItem* row : m_BuffItems)
    {
        // The records stay in m_Infos until the next opening clears them, so the rows let go of
        // them now.
        row->Forget();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

void SculptureForm::SelectSculpture(int index)
{
    const int n = static_cast<int>(m_Sculptures.size());
    if (index == m_CurrentIndex || index < 0 || index >= n)
    {
        return;
    }
    // A running zoom ends where it started, so the carousel's scales stay the template's.
    for (engine::Image* item : SculptureItems)
    {
        engine::TweenAnimation* zoom = engine::TweenAnimation::Find(*item->GetSceneObject(), "Zoom");
        if (zoom != nullptr && zoom->IsPlaying())
        {
            zoom->DOComplete();
        }
    }
    // Statue i takes place (n + i - index) mod n: the selected one the front place, the next ones
    // around the ring. The places are drawn back to front, so the front one is drawn last.
    for (int i = 0; i < n; ++i)
    {
        // Example with n = 4 and index = 1: statues 1, 2, 3, 0 take places 0, 1, 2, 3. Adding n
        // keeps the left operand positive, since i - index can be negative and % would then give a
        // negative place.
        const int place = (n + i - index) % n;
        if (place >= static_cast<int>(m_PosInfos.size()))
        {
            continue;
        }
        engine::Transform* transform = SculptureItems[static_cast<std::size_t>(i)]->GetTransform();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(transform))
        {
            rect->SetAnchoredPosition(m_PosInfos[static_cast<std::size_t>(place)].Position);
        }
        transform->SetLocalScale(m_PosInfos[static_cast<std::size_t>(place)].Scale);
        // A higher sibling index is drawn later, so place 0 gets n - 1 and covers the others.
        transform->SetSiblingIndex(n - 1 - place);
    }
    // Set last, after the layout, as callers run UpdateUI next and it works from this index.
    m_CurrentIndex = index;
}

void SculptureForm::UpdateUI()
{
    // Covers an empty table, where no selection was made and the index is still -1.
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int>(m_Sculptures.size()))
    {
        return;
    }
    for (std::size_t i = 0; i < m_Sculptures.size(); ++i)
    {
        const bool unlocked = m_Infos[i] != nullptr;
        const bool selected = static_cast<int>(i) == m_CurrentIndex;
        SculptureItems[i]->SetColor(unlocked ? (selected ? ColorSelected : ColorNormal)
                                             : (selected ? ColorDisabledSelected : ColorDisabled));
    }
    const DRSculpture& sculpture = *m_Sculptures[static_cast<std::size_t>(m_CurrentIndex)];
    StatueInfo* info = m_Infos[static_cast<std::size_t>(m_CurrentIndex)].get();
    // A locked sculpture shows the text on how to unlock it in place of its own.
    LocalizationExtension::SetTerm(TxtName, info != nullptr ? sculpture.Des() : sculpture.UnlockDes());
    const std::vector<const DRSculptureUpgrade*> upgrades = SculptureRules::UpgradesOf(sculpture.Id());
    for (std::size_t i = 0; i < StarItems.size(); ++i)
    {
        StarItems[i]->GetSceneObject()->SetActive(i < upgrades.size());
        if (i < upgrades.size())
        {
            // At least 1, so a bonus without values doesn't divide by zero. Level 3 of 5 values
            // fills the star to 0.6.
            const float count = static_cast<float>(std::max<std::size_t>(1, upgrades[i]->Values().size()));
            StarItems[i]->SetFillAmount(
                info != nullptr ? static_cast<float>(SculptureRules::LevelOf(info, *upgrades[i])) / count
                                : 0.0f);
        }
    }
    // Stops an earlier ShowRows that could bind rows for the previous selection, and a star effect
    // under way; the fill amounts set above already hold the final state, so cutting the effect
    // short leaves no star half filled.
    StopAllSequences();
    // Cleared before the rows are rebuilt, so the jade listener holds off until ShowRows sets it
    // again.
    m_ShowCompleted = false;
    StartSequence(ShowRows());
}

engine::Sequence SculptureForm::ShowRows()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIItemAssets(BuffItemAsset);
    if (!cache->HasCachedPrefab(path))
    {
        cache->LoadPrefab(
            path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
        // The callback above is empty; this poll sees the template arrive. Changing the selection
        // or closing during the wait stops the sequence.
        co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
    }
    const std::shared_ptr<const engine::Template> prefab = cache->GetCachedPrefab(path);
    // The index needs no check: UpdateUI tested it before starting this sequence, and a new
    // selection starts a new one.
    const DRSculpture* sculpture = m_Sculptures[static_cast<std::size_t>(m_CurrentIndex)];
    StatueInfo* info = m_Infos[static_cast<std::size_t>(m_CurrentIndex)].get();
    const std::vector<const DRSculptureUpgrade*> upgrades = SculptureRules::UpgradesOf(sculpture->Id());
    engine::Transform* parent = Container != nullptr ? Container : GetTransform();
    for (std::size_t i = 0; i < upgrades.size(); ++i)
    {
        // Rows are made on demand and kept for later selections. At most one is added per pass, so
        // i never runs ahead of the list's size.
        if (i == m_BuffItems.size())
        {
            engine::SceneObject* object = prefab != nullptr ? engine::Instantiate(*prefab, parent) : nullptr;
            SculptureBuffItem* row = object != nullptr ? object->GetComponent<SculptureBuffItem>() : nullptr;
            if (row == nullptr)
            {
                framework::Log::Error("The bonus row template '{0}' can not be made into a row.", path);
                // Leaves m_ShowCompleted false, so the jade listener goes on ignoring events.
                co_return;
            }
            object->SetName(engine::Format("Buff{0}", static_cast<int>(i)));
            if (auto* rect = dynamic_cast<engine::RectTransform*>(object->GetTransform()))
            {
                // Rows stack downwards with a gap of 16: for a height of 100, row 2 sits at -232.
                // Set once, since a row keeps its index for good.
                rect->SetAnchoredPosition({0.0f, -static_cast<float>(i) * (rect->sizeDelta().y + 16.0f)});
            }
            if (row->BtnUpgrade != nullptr)
            {
                // Added once, when the row is made. The handler reads the bonus from the row at
                // the tap, so the same listener serves whichever sculpture the row shows.
                row->BtnUpgrade->onClick().AddListener([this, row] { OnBtnUpgradeClicked(*row); });
            }
            m_BuffItems.push_back(row);
        }
        m_BuffItems[i]->GetSceneObject()->SetActive(true);
        m_BuffItems[i]->OnShow(upgrades[i], info);
    }
    for (std::size_t i = upgrades.size(); i < m_BuffItems.size(); ++i)
    {
        // Surplus rows are hidden, not destroyed, and wait for a sculpture with more bonuses.
        m_BuffItems[i]->GetSceneObject()->SetActive(false);
    }
    m_ShowCompleted = true;
}

void SculptureForm::OnBtnUpgradeClicked(SculptureBuffItem& item)
{
    const DRSculptureUpgrade* upgrade = item.Upgrade();
    StatueInfo* info = item.SculptureInfo();
    // Read at the tap: a second tap before the rows refresh pays only when the jade still covers it.
    if (upgrade == nullptr || info == nullptr ||
        !SculptureRules::CanRaise(*upgrade, info, SettingExtension::GetJadeCoin()))
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::TreasureUpgrade);
    AttributeInfo* attribute = info->GetAttributeInfo(static_cast<int>(upgrade->Type()));
    if (attribute == nullptr)
    {
        // A record saved before this bonus existed starts it at level 0.
        info->Attributes.push_back(AttributeInfo::Create(static_cast<int>(upgrade->Type()), 0));
        // Fetched from the vector after the push_back, so it points at the stored element and the
        // raise below changes the record itself.
        attribute = &info->Attributes.back();
    }
    // Read before the level goes up, since the cost of a step is stored under the level it starts
    // from. CanRaise has proved this index in range; a bonus just added has level 0, as LevelOf
    // reported for it.
    const double cost = upgrade->Costs()[static_cast<std::size_t>(attribute->Level)];
    attribute->Level += 1;
    // Saved ahead of the event, whose listeners may count on the raise being stored.
    info->Save();
    GameController::Instance().AddJadeCoin(-cost, JadeSource, false);
    GameEntry::Event->Fire(&item, SculptureUpgradeEventArgs::Fill(upgrade, info));
    GameEntry::MobileSDK->SendEvent_Sculpture(upgrade->Type(), attribute->Level);
    // The stars are right at once; the rows follow the jade event.
    UpdateUI();
    const std::vector<const DRSculptureUpgrade*> upgrades =
        SculptureRules::UpgradesOf(upgrade->SculptureId());
    const auto found = std::find(upgrades.begin(), upgrades.end(), upgrade);
    const auto star = static_cast<std::size_t>(found - upgrades.begin());
    // A bonus beyond the number of star images is raised all the same, just without the effect.
    if (found != upgrades.end() && star < StarItems.size())
    {
        const float count = static_cast<float>(std::max<std::size_t>(1, upgrade->Values().size()));
        // Must come after UpdateUI, which stops all sequences and would end this one too. Raising
        // level 2 to 3 of 5 values fills the star from 0.4 to 0.6.
        StartSequence(RaiseEffect(StarItems[star], static_cast<float>(attribute->Level - 1) / count,
                                  static_cast<float>(attribute->Level) / count));
    }
}

engine::Sequence SculptureForm::RaiseEffect(engine::Image* star, float from, float to)
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    engine::TweenAnimation* zoom =
        m_CurrentIndex >= 0 && m_CurrentIndex < static_cast<int>(SculptureItems.size())
            ? engine::TweenAnimation::Find(
                  *SculptureItems[static_cast<std::size_t>(m_CurrentIndex)]->GetSceneObject(), "Zoom")
            : nullptr;
    // The "Pop" tween is looked for on the star's parent, not on the image being filled. Either
    // tween may be absent, and the fill then runs without it.
    engine::Transform* starFrame = star->GetTransform()->Parent();
    engine::TweenAnimation* pop =
        starFrame != nullptr ? engine::TweenAnimation::Find(*starFrame->GetSceneObject(), "Pop") : nullptr;
    constexpr float FillDelay = 0.2f;
    constexpr float FillTime = 0.4f;
    float elapsed = 0.0f;
    if (zoom != nullptr)
    {
        // From the statue's place in the carousel, which the template's tween cannot know.
        if (zoom->IsPlaying())
        {
            // Finished before the scale is read; a scale caught in mid-zoom would become the new
            // starting size, and quick taps would make the statue grow.
            zoom->DOComplete();
        }
        const engine::Vector3 scale =
            SculptureItems[static_cast<std::size_t>(m_CurrentIndex)]->GetTransform()->localScale();
        zoom->SetFrom(scale);
        zoom->SetTo(scale * 1.15f);
        zoom->DORestart();
    }
    // UpdateUI has already set the final amount, so the star is put back to the old level first
    // and holds there through the delay.
    star->SetFillAmount(from);
    co_await engine::WaitForSeconds(FillDelay);
    if (pop != nullptr)
    {
        pop->DORestart();
    }
    while (elapsed < FillTime)
    {
        // Linear in time: 0.1 s into a fill from 0.4 to 0.6 the star stands at 0.45.
        star->SetFillAmount(from + (to - from) * (elapsed / FillTime));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends at the first frame past FillTime, so its last amount fell short of the target;
    // this sets it exactly.
    star->SetFillAmount(to);
}

engine::Vector3 SculptureBuffItem::GetBtnUpgradePosition() const
{
    return UIExtension::GuideHandPosition(BtnUpgrade, {0.5f, 0.0f}, {0.0f, 0.0f});
}

} // namespace Pavondel2
