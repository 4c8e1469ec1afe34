/*
 * Draws an adventure map from pooled nodes and arrows and follows the player's progress on it.
 * OnOpen picks the map and its progress, LoadAdventureMap lays it out, and SelectMapItem moves the
 * marker and shows the panel that fits the chosen node. Chapter passes and map choices arrive as
 * events: a pass refreshes the pieces in a sequence, a choice clears the map and loads another.
 * The nodes are shown from the progress in m_AdventureInfo, so pass sequences are stopped and
 * pieces handed back before that progress is replaced.
 */
#include "game/adventure/map/AdventureMapForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/AdventureChapterPassEventArgs.h"
#include "game/adventure/AdventureMode.h"
#include "game/adventure/map/AdventureMapEvents.h"
#include "game/adventure/map/AdventureMapPanels.h"
#include "game/adventure/map/AdventureMapPieces.h"
#include "game/adventure/map/AdventureMapRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <string>

namespace Pavondel2
{

namespace
{

// Binds numbered children to a pool: prefix "PanelMap/Node" with a count of 3 gives
// "PanelMap/Node0" to "PanelMap/Node2". A missing or negative count gives an empty pool. The pool
// has its full size before the first slot is handed to the binder, as growing it later would move
// the slots.
template <class T>
void BindPool(const engine::JsonValue& fields, engine::TemplateReferences& refs, const char* prefix,
              const char* countKey, std::vector<T*>& pool)
{
    const int count = fields.value(countKey, 0);
    pool.assign(static_cast<std::size_t>(std::max(0, count)), nullptr);
    for (int i = 0; i < count; ++i)
    {
        refs.BindPath(engine::Format("{0}{1}", prefix, i), engine::Format("{0}{1}", prefix, i),
                      pool[static_cast<std::size_t>(i)]);
    }
}

// Finds the row of one node; a subChapter of 0 asks for a main chapter. The type is part of the
// key, so the same numbers with another type do not match. Null when the table is not loaded or no
// row fits.
const DRChapter* ChapterRow(int adventureMapId, int chapter, int subChapter, ChapterType type)
{
    const auto* chapters = LoadedTable<DRChapter>();
    return chapters != nullptr
               ? chapters->GetDataRow(
                     [=](const DRChapter& row)
                     {
                         return row.AdventureMapId() == adventureMapId && row.Chapter() == chapter &&
                                row.SubChapter() == subChapter && row.Type() == type;
                     })
               : nullptr;
}

void Place(engine::RectTransform* rect, engine::Vector2 position)
{
    if (rect != nullptr)
    {
        rect->SetAnchoredPosition(position);
    }
}

} // namespace

void AdventureMapForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BtnBack", BtnBack);
    refs.Bind(fields, "BtnChapter", BtnChapter);
    refs.Bind(fields, "ChapterTip", ChapterTip);
    refs.Bind(fields, "PanelMap", PanelMap);
    refs.Bind(fields, "ImgBackground", ImgBackground);
    refs.Bind(fields, "ImgChoose", ImgChoose);
    refs.Bind(fields, "BtnInfo", BtnInfo);
    refs.Bind(fields, "TxtChapter", TxtChapter);
    refs.Bind(fields, "PanelChapter", PanelChapter);
    refs.Bind(fields, "PanelObstacle", PanelObstacle);
    refs.Bind(fields, "PanelReward", PanelReward);
    BindPool(fields, refs, "PanelMap/Node", "nodeCount", m_NodePool);
    BindPool(fields, refs, "PanelMap/Arrow", "arrowCount", m_ArrowPool);
    BindPool(fields, refs, "PanelBuff/Buff", "buffCount", m_BuffItems);
    BindPool(fields, refs, "PanelItem/Collected", "itemCount", m_CollectedItems);
}

void AdventureMapForm::OnInit(const std::any& userData)
{
    HasTaskForm::OnInit(userData);
    UIExtension::OnTap(BtnBack, [this] { Close(); });
    UIExtension::OnTap(BtnChapter,
                       [] { UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::AdventureChapterForm); });
    UIExtension::OnTap(BtnInfo,
                       [this]
                       {
                           UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::AdventureMapInfoForm,
                                                   m_AdventureMap);
                           // Counts the hint as seen only if its hand is on screen at the tap.
                           // From then on OnOpen's check for 0 no longer starts the hint.
                           if (m_MapInfoTipHand != nullptr)
                           {
                               SettingExtension::SetAdventureMapInfoTipTimes(1);
                               DestroyMapInfoTip();
                           }
                       });
    if (PanelChapter != nullptr)
    {
        PanelChapter->OnInit();
        if (PanelChapter->BtnStart != nullptr)
        {
            PanelChapter->BtnStart->onClick().AddListener([this] { OnStartAdventure(); });
        }
    }
    if (PanelObstacle != nullptr)
    {
        PanelObstacle->OnInit();
    }
    m_ChooseTrans =
        ImgChoose != nullptr ? dynamic_cast<engine::RectTransform*>(ImgChoose->GetTransform()) : nullptr;
    // Slots that were not bound go before the loops below, which use their elements without a null
    // check. The later pool sizes therefore count real pieces, not the template's numbers.
    std::erase(m_NodePool, nullptr);
    std::erase(m_ArrowPool, nullptr);
    std::erase(m_BuffItems, nullptr);
    std::erase(m_CollectedItems, nullptr);
    for (AdventureMapItem* node : m_NodePool)
    {
        node->OnInit();
        if (node->MainButton() != nullptr)
        {
            // Added once here, while the node is reused for other cells and maps. The listener
            // captures the node itself, and SelectMapItem reads the chapter it stands for at the
            // moment of the tap.
            node->MainButton()->onClick().AddListener(
                [this, node]
                {
                    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                    SelectMapItem(node);
                });
        }
        node->OnHide();
    }
    for (AdventureMapArrow* arrow : m_ArrowPool)
    {
        arrow->OnInit();
        arrow->OnHide();
    }
    for (auto* icons : {&m_BuffItems, &m_CollectedItems})
    {
        for (AdventureMapBuffItem* icon : *icons)
        {
            icon->OnInit();
            icon->GetSceneObject()->SetActive(false);
        }
    }
    // Stacks: the first of the pool is taken first.
    m_AvailableMapItems.assign(m_NodePool.rbegin(), m_NodePool.rend());
    m_AvailableMapArrows.assign(m_ArrowPool.rbegin(), m_ArrowPool.rend());
    HidePanels();
}

void AdventureMapForm::OnOpen(const std::any& userData)
{
    HasTaskForm::OnOpen(userData);
    // The flag pairs with the one in OnClose and keeps a repeated opening from subscribing twice,
    // which would run each handler more than once per event.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(AdventureChapterSelectEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        const auto& select =
                                            static_cast<const AdventureChapterSelectEventArgs&>(e);
                                        if (select.AdventureMap != nullptr)
                                        {
                                            SwitchMap(*select.AdventureMap);
                                        }
                                    });
        GameEntry::Event->Subscribe(AdventureChapterPassEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnChapterPassed(e); });
        m_Subscribed = true;
    }
    GameController& controller = GameController::Instance();
    AdventureInfo* current = controller.GetAdventureInfo();
    const auto* maps = LoadedTable<DRAdventureMap>();
    const DRAdventureMap* map =
        current != nullptr && maps != nullptr ? maps->GetDataRow(current->AdventureMapId) : nullptr;
    if (map == nullptr)
    {
        framework::Log::Warning("The adventure map form has no current adventure map to show.");
        return;
    }
    // Points into the controller's progress, which this form does not own. The branch below may
    // swap in a progress held by m_OwnedInfo.
    m_AdventureInfo = current;
    const ClubInfo* club = controller.GetClubInfo();
    if (club != nullptr && club->Id < map->MapId())
    {
        // The progress moved on to a later club: this club's last map, played through, is shown.
        const int clubId = club->Id;
        const DRAdventureMap* last = nullptr;
        for (const DRAdventureMap* row : maps->GetAllDataRows())
        {
            // No break, so the last matching row in table order wins. Example: with club 2 and the
            // current map belonging to club 3, this ends on the last row whose MapId is 2. If
            // there is none, the current map stays.
            if (row->MapId() == clubId)
            {
                last = row;
            }
        }
        if (last != nullptr)
        {
            m_OwnedInfo = SettingExtension::GetAdventureInfo(last->Id());
            if (m_OwnedInfo == nullptr)
            {
                // With no saved progress for that map, a new one is made just for this display;
                // this branch neither saves it nor gives it to the controller.
                m_OwnedInfo = std::make_unique<AdventureInfo>(AdventureInfo::Create(*last));
            }
            map = last;
            m_AdventureInfo = m_OwnedInfo.get();
        }
    }
    LoadAdventureMap(*map, *m_AdventureInfo);
    // The hint waits until the guide is past its StartAdventure step, so it does not compete with
    // the guide hand for the start button.
    if (SettingExtension::GetStepId() > Constant::Configs::GuideStep::StartAdventure &&
        SettingExtension::GetAdventureMapInfoTipTimes() == 0)
    {
        StartSequence(ShowMapInfoTip());
    }
    if (IsTaskValid() && PanelChapter != nullptr && PanelChapter->BtnStart != nullptr)
    {
        ShowGuideHand(*PanelChapter->BtnStart->GetTransform());
    }
}

void AdventureMapForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(AdventureChapterSelectEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(AdventureChapterPassEventArgs::EventId(), this);
        m_Subscribed = false;
    }
    // Sequences stop first, as a pass still being shown would touch nodes and records that the
    // next lines hand back or free.
    StopAllSequences();
    m_MapSequences.clear();
    DestroyMapInfoTip();
    ClearUsingItems();
    HidePanels();
    m_AdventureMap = nullptr;
    m_AdventureInfo = nullptr;
    // Freed after m_AdventureInfo is cleared, since that pointer may refer to this very object.
    m_OwnedInfo.reset();
    HasTaskForm::OnClose(isShutdown, userData);
}

bool AdventureMapForm::IsCurrentProgress() const
{
    return m_AdventureInfo != nullptr && IsCurrentAdventureProgress(*m_AdventureInfo);
}

void AdventureMapForm::UpdateChapterTip()
{
    bool show = false;
    const auto* maps = LoadedTable<DRAdventureMap>();
    if (maps != nullptr && m_AdventureInfo != nullptr)
    {
        const int id = m_AdventureInfo->AdventureMapId;
        const DRAdventureMap* next =
            maps->GetDataRow([id](const DRAdventureMap& row) { return row.Id() > id; });
        // The tip needs three things: this map is passed, the later map is unlocked, and that map
        // has no saved progress yet. Once it has been entered and has progress, the tip stays off.
        show = next != nullptr && m_AdventureInfo->IsPassed() &&
               SettingExtension::IsMapUnlocked(next->MapId()) &&
               SettingExtension::GetAdventureInfo(next->Id()) == nullptr;
    }
    engine::SetActiveIfPresent(ChapterTip, show);
}

// Shows a map on a form whose pieces are free. It does not hand back pieces in use, so the caller
// must have run ClearUsingItems, as SwitchMap and OnClose do. The progress is kept by pointer and
// must outlive the display.
void AdventureMapForm::LoadAdventureMap(const DRAdventureMap& map, AdventureInfo& progress)
{
    // Whatever the previous map still had running (a pass being shown) must not land on this one.
    StopMapSequences();
    m_AdventureMap = &map;
    m_AdventureInfo = &progress;
    UpdateChapterTip();
    LocalizationExtension::SetTerm(TxtChapter, map.SerialName());
    // Parsed before LayoutMap, which places the cells from this list; SelectMapItem later searches
    // the same list for a node's direction.
    m_MapItemInfos = map.ParseLayout();
    if (ImgBackground != nullptr && !map.BackgroundAssetName().empty())
    {
        ImgBackground->SetSprite("UI", map.BackgroundAssetName());
    }
    LayoutMap();
    RefreshCollected();
    framework::Log::Info("Adventure map {0} shown with {1} nodes.", map.Id(),
                         static_cast<int>(m_UsingMapItems.size()));
}

void AdventureMapForm::LayoutMap()
{
    const float height = PanelMap != nullptr ? PanelMap->rect().height : 0.0f;
    const bool current = IsCurrentProgress();
    for (const AdventureMapRules::Placed& placed : AdventureMapRules::Layout(m_MapItemInfos, height))
    {
        // Arrows are handled before the node checks below, so a cell without a node, or one whose
        // row is missing, still gets its arrow.
        if (placed.Arrow.has_value())
        {
            if (m_AvailableMapArrows.empty())
            {
                framework::Log::Error("Adventure map {0} needs more arrows than the form holds.",
                                      m_AdventureMap->Id());
            }
            else
            {
                AdventureMapArrow* arrow = m_AvailableMapArrows.back();
                m_AvailableMapArrows.pop_back();
                m_UsingMapArrows.push_back(arrow);
                Place(arrow->CachedTransform(), *placed.Arrow);
                arrow->OnShow(*m_AdventureInfo, *placed.Cell, placed.Parent);
            }
        }
        if (!placed.HasNode)
        {
            continue;
        }
        const DRChapter* parentRow =
            placed.Parent != nullptr
                ? ChapterRow(m_AdventureMap->Id(), placed.Parent->Chapter, 0, placed.Parent->Type)
                : nullptr;
        // A side cell is keyed by its parent's chapter number with its own number as the
        // subchapter. A cell with Chapter 2 under a parent with Chapter 3 looks up (3, 2), and the
        // parent itself (3, 0).
        const DRChapter* row =
            placed.Parent != nullptr
                ? ChapterRow(m_AdventureMap->Id(), placed.Parent->Chapter, placed.Cell->Chapter,
                             placed.Cell->Type)
                : ChapterRow(m_AdventureMap->Id(), placed.Cell->Chapter, 0, placed.Cell->Type);
        // Leaves out just this node and goes on, so one bad cell does not cost the rest of the
        // map. For a side cell the parent's row is needed as well.
        if (row == nullptr || (placed.Parent != nullptr && parentRow == nullptr))
        {
            framework::Log::Error("Adventure map {0}: cell {1} has no chapter row; it is not shown.",
                                  m_AdventureMap->Id(),
                                  AdventureMapRules::PositionKey(*placed.Cell, placed.Parent));
            continue;
        }
        // Tested before back(), which must not be called on an empty vector. Cells that come later
        // in the layout are the ones left out when the pool runs dry.
        if (m_AvailableMapItems.empty())
        {
            framework::Log::Error("Adventure map {0} needs more nodes than the form holds.",
                                  m_AdventureMap->Id());
            continue;
        }
        AdventureMapItem* node = m_AvailableMapItems.back();
        m_AvailableMapItems.pop_back();
        m_UsingMapItems.push_back(node);
        node->GetSceneObject()->SetName("Node_" +
                                        AdventureMapRules::PositionKey(*placed.Cell, placed.Parent));
        Place(node->CachedTransform(), placed.Position);
        node->OnShow(*m_AdventureInfo, *row, parentRow, current);
    }
    if (m_ChooseTrans != nullptr)
    {
        m_ChooseTrans->SetAsLastSibling();
    }
    const ChapterInfo* record = m_AdventureInfo->GetCurrentChapterInfo();
    if (record == nullptr)
    {
        return;
    }
    // Opens the map on the node of the current chapter. Id and Type must both match; if no node
    // does, nothing is selected and the panels stay hidden. A current chest that can be opened is
    // opened by this selection, just as by a tap.
    for (AdventureMapItem* node : m_UsingMapItems)
    {
        if (node->Record() != nullptr && node->Record()->Id == record->Id &&
            node->Record()->Type == record->Type)
        {
            SelectMapItem(node);
            break;
        }
    }
}

void AdventureMapForm::RefreshCollected()
{
    std::size_t buffs = 0;
    std::size_t items = 0;
    if (m_AdventureInfo != nullptr)
    {
        for (const AdventureItemInfo& info : m_AdventureInfo->ItemInfos)
        {
            const bool buff = info.ResourceType == DRAdventureMapInfo::ResourceType::Buff;
            std::vector<AdventureMapBuffItem*>& icons = buff ? m_BuffItems : m_CollectedItems;
            // A reference to the counter of the chosen row, so the increment below advances the
            // right one. The entries Buff, other, Buff fill buff icons 0 and 1 and item icon 0.
            std::size_t& used = buff ? buffs : items;
            // Entries beyond the row's icons are passed over without a message; they stay in the
            // progress and are merely not drawn.
            if (used >= icons.size())
            {
                continue;
            }
            icons[used]->GetSceneObject()->SetActive(true);
            icons[used]->OnShow(info);
            ++used;
        }
    }
    // Icons past the used count may still show something from an earlier map or refresh, so they
    // are switched off here.
    for (std::size_t i = buffs; i < m_BuffItems.size(); ++i)
    {
        m_BuffItems[i]->GetSceneObject()->SetActive(false);
    }
    for (std::size_t i = items; i < m_CollectedItems.size(); ++i)
    {
        m_CollectedItems[i]->GetSceneObject()->SetActive(false);
    }
}

void AdventureMapForm::HidePanels()
{
    if (PanelChapter != nullptr)
    {
        PanelChapter->OnHide();
        PanelChapter->GetSceneObject()->SetActive(false);
    }
    if (PanelObstacle != nullptr)
    {
        PanelObstacle->OnHide();
        PanelObstacle->GetSceneObject()->SetActive(false);
    }
    if (PanelReward != nullptr)
    {
        PanelReward->OnHide();
        PanelReward->GetSceneObject()->SetActive(false);
    }
}

// Returns the pieces to the stacks, which keeps each node and arrow in exactly one of the two
// lists, available or in use. The cell list is emptied too, so the layout has to be parsed again
// before the next selection.
void AdventureMapForm::ClearUsingItems()
{
    m_SelectedMapItem = nullptr;
    m_MapItemInfos.clear();
    for (AdventureMapItem* node : m_UsingMapItems)
    {
        node->OnHide();
        // Handing back in the order taken means the last one goes out first next time. That is
        // harmless, since LayoutMap names, places and shows each node anew.
        m_AvailableMapItems.push_back(node);
    }
    for (AdventureMapArrow* arrow : m_UsingMapArrows)
    {
        arrow->OnHide();
        m_AvailableMapArrows.push_back(arrow);
    }
    m_UsingMapItems.clear();
    m_UsingMapArrows.clear();
    engine::SetActiveIfPresent(ImgChoose, false);
}

// Makes a node the selected one: finds its cell for the direction, puts the marker beside it and
// switches to the panel for its type. Selecting the same node again does nothing, so a caller
// wanting a refresh must clear m_SelectedMapItem first.
void AdventureMapForm::SelectMapItem(AdventureMapItem* item)
{
    if (item == nullptr || item == m_SelectedMapItem || item->Chapter() == nullptr)
    {
        return;
    }
    m_SelectedMapItem = item;
    const DRChapter& row = *item->Chapter();
    framework::Log::Info("Adventure map node {0} selected.", item->GetSceneObject()->name());
    const MapItemInfo* cell = nullptr;
    for (const MapItemInfo& main : m_MapItemInfos)
    {
        if (row.SubChapter() <= 0 && main.Chapter == row.Chapter() && main.Type == row.Type())
        {
            cell = &main;
            break;
        }
        // A row with Chapter 3 and SubChapter 2 stops at the first main cell numbered 3 that has
        // side cells and looks among them for number 2. The search ends there even if none fits,
        // leaving the direction None.
        if (row.SubChapter() > 0 && main.Chapter == row.Chapter() && !main.SubMapItemInfos.empty())
        {
            for (const MapItemInfo& sub : main.SubMapItemInfos)
            {
                if (sub.Chapter == row.SubChapter() && sub.Type == row.Type())
                {
                    cell = &sub;
                    break;
                }
            }
            break;
        }
    }
    const Direction dir = cell != nullptr ? cell->Dir : Direction::None;
    if (m_ChooseTrans != nullptr && item->CachedTransform() != nullptr)
    {
        ImgChoose->GetSceneObject()->SetActive(true);
        engine::Vector3 scale = m_ChooseTrans->localScale();
        // Mirrors the marker: positive x scale for Left, negative for the others, None included.
        // Taking the absolute value first keeps repeated selections from flipping it back and
        // forth.
        scale.x = dir == Direction::Left ? std::abs(scale.x) : -std::abs(scale.x);
        m_ChooseTrans->SetLocalScale(scale);
        const engine::Vector2 p = item->CachedTransform()->anchoredPosition();
        const engine::Vector2 size{item->CachedTransform()->rect().width,
                                   item->CachedTransform()->rect().height};
        engine::Vector2 at{p.x + 70.0f, p.y + 28.0f};
        if (row.Type() == ChapterType::Obstacle)
        {
            // Example for an obstacle node at (100, 200) that is 80 wide and 60 high: Up gives
            // (170, 150), Down (170, 260), Left (205, 228), Right (100, 228), and without a
            // direction the marker sits at (100, 200). Other node types keep the offset above.
            switch (dir)
            {
            case Direction::Up:
                at = {p.x + 70.0f, p.y - 50.0f};
                break;
            case Direction::Down:
                at = {p.x + 70.0f, p.y + size.y};
                break;
            case Direction::Left:
                at = {p.x + size.x + 25.0f, p.y + 28.0f};
                break;
            case Direction::Right:
                at = {p.x, p.y + 28.0f};
                break;
            default:
                at = p;
                break;
            }
        }
        m_ChooseTrans->SetAnchoredPosition(at);
    }
    auto show = [](engine::Component* panel, bool active)
    {
        if (panel != nullptr)
        {
            panel->GetSceneObject()->SetActive(active);
        }
    };
    switch (row.Type())
    {
    case ChapterType::Obstacle:
        show(PanelChapter, false);
        show(PanelReward, false);
        show(PanelObstacle, true);
        if (PanelObstacle != nullptr)
        {
            PanelObstacle->OnShow(*item);
        }
        break;
    case ChapterType::Reward:
        show(PanelChapter, false);
        show(PanelObstacle, false);
        show(PanelReward, true);
        // Comes after the panel is shown, because opening the chest hides that panel again.
        SelectRewardItem(*item);
        break;
    default:
        show(PanelObstacle, false);
        show(PanelReward, false);
        show(PanelChapter, true);
        if (PanelChapter != nullptr)
        {
            PanelChapter->OnShow(*item);
        }
        break;
    }
}

// Selecting a chest is what opens it. One that is out of reach, already passed or without a record
// just shows its panel; otherwise its item goes into the progress and its chapter is passed.
void AdventureMapForm::SelectRewardItem(AdventureMapItem& item)
{
    ChapterInfo* record = item.Record();
    if (record == nullptr || !item.AbleToPass() || record->Passed)
    {
        if (PanelReward != nullptr)
        {
            PanelReward->OnShow(item);
        }
        return;
    }
    if (PanelReward != nullptr)
    {
        PanelReward->GetSceneObject()->SetActive(false);
    }
    const auto* infos = LoadedTable<DRAdventureMapInfo>();
    const DRAdventureMapInfo* row =
        infos != nullptr ? infos->GetDataRow(item.Chapter()->ConditionValue()) : nullptr;
    // Checked before anything is changed, so a chest without a valid item row stays unopened and
    // is not marked as passed.
    if (row == nullptr)
    {
        framework::Log::Error("Chest chapter {0} names no item row {1}; nothing is collected.",
                              item.Chapter()->Id(), item.Chapter()->ConditionValue());
        return;
    }
    // Requested before the pass, because PassChapterCo waits for this form to be gone. If the pass
    // came first, that wait could find no form and end at once.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::AdventureMapRewardForm, row);
    m_AdventureInfo->AddItemInfo(AdventureItemInfo::Create(*row), false);
    m_AdventureInfo->PassChapter(record, item.ParentRecord(), true, true, true);
    framework::Log::Info("Adventure map {0}: chest {1} opened, item {2} collected.",
                         m_AdventureInfo->AdventureMapId, item.Chapter()->Id(), row->Id());
}

void AdventureMapForm::OnChapterPassed(const framework::GameEventArgs& e)
{
    const auto& pass = static_cast<const AdventureChapterPassEventArgs&>(e);
    if (m_AdventureInfo == nullptr || pass.ChapterInfo == nullptr)
    {
        return;
    }
    // Only the records of the map shown.
    const bool ours = pass.ParentChapterInfo != nullptr
                          ? m_AdventureInfo->IndexOfChapterInfo(pass.ParentChapterInfo) >= 0
                          : m_AdventureInfo->IndexOfChapterInfo(pass.ChapterInfo) >= 0;
    if (ours)
    {
        // The handle is kept so that a change of map can stop this sequence without stopping the
        // form's others, such as the info hint.
        m_MapSequences.push_back(StartSequence(PassChapterCo(pass.ChapterInfo, pass.ParentChapterInfo)));
    }
}

// Shows the effect of a passed chapter: pieces refreshed, then the selection moved on. The record
// pointers are used again after the wait, which holds because SwitchMap and OnClose stop this
// sequence before they let go of the progress.
engine::Sequence AdventureMapForm::PassChapterCo(const ChapterInfo* record, const ChapterInfo* parent)
{
    framework::UIComponent* ui = GameEntry::UI;
    const ChapterType type = record->Type;
    if (type == ChapterType::Reward)
    {
        co_await engine::WaitUntil(
            [ui]
            {
                // Both checks are needed: a form still loading is not open yet, and without the
                // first check the wait could end before the reward appears.
                return !UIExtension::IsLoadingUIForm(*ui, UIFormId::AdventureMapRewardForm) &&
                       !UIExtension::HasUIForm(*ui, UIFormId::AdventureMapRewardForm);
            });
    }
    RefreshCollected();
    for (AdventureMapItem* node : m_UsingMapItems)
    {
        node->Refresh();
    }
    for (AdventureMapArrow* arrow : m_UsingMapArrows)
    {
        arrow->Refresh();
    }
    // The records belong to the map shown, which this form may change.
    ChapterInfo* next = m_AdventureInfo->GetNextChapterInfo(const_cast<ChapterInfo*>(record),
                                                            const_cast<ChapterInfo*>(parent));
    AdventureMapItem* nextNode = nullptr;
    for (AdventureMapItem* node : m_UsingMapItems)
    {
        if (node->Record() == next)
        {
            nextNode = node;
            break;
        }
    }
    // Moving on goes through SelectMapItem, so a next node that is a chest ready to be opened is
    // opened without a tap.
    if (nextNode != nullptr && nextNode != m_SelectedMapItem)
    {
        SelectMapItem(nextNode);
    }
    else if (m_SelectedMapItem != nullptr)
    {
        // The selection stays: its panel shows the node as it is now.
        AdventureMapItem* selected = m_SelectedMapItem;
        // Cleared so that SelectMapItem does not return early for the node already selected.
        m_SelectedMapItem = nullptr;
        SelectMapItem(selected);
    }
}

// Changes to the map chosen in the list and makes it the current one. Choosing the map already
// shown leaves everything as it is. Sequences and pieces go first, while the old progress they
// refer to still exists.
void AdventureMapForm::SwitchMap(const DRAdventureMap& map)
{
    if (m_AdventureMap != nullptr && map.Id() == m_AdventureMap->Id())
    {
        return;
    }
    StopMapSequences();
    ClearUsingItems();
    HidePanels();
    std::unique_ptr<AdventureInfo> progress = SettingExtension::GetAdventureInfo(map.Id());
    if (progress == nullptr)
    {
        progress = std::make_unique<AdventureInfo>(AdventureInfo::Create(map));
        GameEntry::Event->Fire(this, AdventureMapUnlockEventArgs::Fill(&map));
    }
    // The chosen map becomes the club's current one, saved and in the controller alike.
    SettingExtension::SetCurrentAdventureMapId(map.Id());
    GameController::Instance().SetAdventureInfo(std::move(progress));
    // The old progress may be gone from here on, while m_AdventureInfo is set anew by
    // LoadAdventureMap below; nothing in between may read through it.
    m_OwnedInfo.reset();
    framework::Log::Info("Adventure map {0} chosen.", map.Id());
    LoadAdventureMap(map, *GameController::Instance().GetAdventureInfo());
}

// Stops the pass sequences of the current map. Handles are not removed when a pass finishes, so
// the list can also hold ones that have already ended.
void AdventureMapForm::StopMapSequences()
{
    for (const engine::SequenceHandle& handle : m_MapSequences)
    {
        StopSequence(handle);
    }
    m_MapSequences.clear();
}

// Placing the hand does not count the hint as seen; the tap on the info button does. Until then
// the hint comes back at each opening that meets OnOpen's conditions.
engine::Sequence AdventureMapForm::ShowMapInfoTip()
{
    co_await UIExtension::LoadGuideHand();
    // Tested after the load, since a hand may have been placed while this sequence was waiting.
    if (m_MapInfoTipHand == nullptr && BtnInfo != nullptr)
    {
        m_MapInfoTipHand = UIExtension::PlaceGuideHand(nullptr, *BtnInfo->GetTransform());
    }
}

void AdventureMapForm::DestroyMapInfoTip()
{
    // The hand may already have been destroyed elsewhere, so it is not destroyed twice. The
    // pointer is cleared in either case, which lets ShowMapInfoTip place a new one.
    if (m_MapInfoTipHand != nullptr && !m_MapInfoTipHand->IsDestroyed())
    {
        engine::World::Destroy(m_MapInfoTipHand);
    }
    m_MapInfoTipHand = nullptr;
}

engine::Vector3 AdventureMapForm::GetBtnMapInfoPosition() const
{
    return UIExtension::GuideHandPosition(BtnInfo, {0.0f, 0.0f}, {50.0f, -50.0f});
}

int AdventureMapForm::AdventureCount() const
{
    return PanelChapter != nullptr ? PanelChapter->AdventureCount() : 0;
}

engine::Vector3 AdventureMapForm::GetBtnPlusPosition() const
{
    const engine::Component* plus =
        PanelChapter != nullptr && PanelChapter->Item != nullptr ? PanelChapter->Item->BtnPlus : nullptr;
    return UIExtension::GuideHandPosition(plus, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 AdventureMapForm::GetBtnStartPosition() const
{
    return UIExtension::GuideHandPosition(PanelChapter != nullptr ? PanelChapter->BtnStart : nullptr,
                                          {0.4f, 0.4f}, {0.0f, 0.0f});
}

void AdventureMapForm::OnStartAdventure()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    AdventureMapItem* item = m_SelectedMapItem;
    if (PanelChapter == nullptr || item == nullptr || item->Chapter() == nullptr)
    {
        return;
    }
    // Up to and including the guide's StartAdventure step the adventure begins whatever the panel
    // says about being able to start, so the guide cannot get stuck. After that step AbleToStart
    // decides, and a refusal leads to the form for switching people.
    if (SettingExtension::GetStepId() <= Constant::Configs::GuideStep::StartAdventure ||
        PanelChapter->AbleToStart())
    {
        // Gathered while the selection still stands, because closing the form clears it and hands
        // the nodes back.
        const AdventureModeData data = AdventureModeData::Create(
            PanelChapter->WinRate(), PanelChapter->AdventureCount(), item->Chapter(), item->ParentRecord());
        framework::Log::Info("Adventure chapter {0} started with {1} adventurers at a win rate of {2}.",
                             item->Chapter()->Id(), data.AdventurerCount, data.WinRate);
        GameController::Instance().StartAdventureMode(data);
    }
    else
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::PersonSwitchForm);
    }
    // The form closes on both paths; the early return above, taken when no node is selected,
    // leaves it open.
    Close();
}

} // namespace Pavondel2
