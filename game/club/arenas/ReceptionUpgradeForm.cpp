/*
 * Runs the upgrade screen for reception desks: a recycling list with one row per desk, a further
 * offer row while another desk can be added, and totals for desks, rate and income. Opening the
 * form builds the row data first, then a sequence waits for the row prefab and sizes the list.
 * Cells get their content through events: a request carrying a list index is answered from the row
 * data. An upgrade event rebuilds that data and binds the list again. Closing stops the sequence
 * and empties the list, so the next opening starts afresh.
 */
#include "game/club/arenas/ReceptionUpgradeForm.h"

#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/areas/ReceptionAreaEvents.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/Utilities.h"

#include <cmath>
#include <string>

namespace Pavondel2
{
namespace
{

constexpr const char* ItemTemplate = "Item_UpgradeNew";
constexpr const char* ReduceIncomeColor = "#AD4444";
constexpr const char* DoubleIncomeColor = "#649047";
// The desk attribute whose level picks the Reception table row, and with it the desk's rate.
constexpr int SpeedAttribute = 1;

} // namespace

void ReceptionUpgradeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "TxtStuffCount", TxtStuffCount);
    refs.Bind(fields, "TxtEffiency", TxtEffiency);
    refs.Bind(fields, "TxtIncome", TxtIncome);
}

// Wires the list callbacks once. No cell can be built from the template until LoadCo has the
// prefab in the cache, so the list gets its item count there and not here.
void ReceptionUpgradeForm::OnInit(const std::any& userData)
{
    BaseUpgradeForm::OnInit(userData);
    m_ScrollView = ItemContainer != nullptr
                       ? ItemContainer->GetSceneObject()->GetComponent<engine::RecyclingListView>()
                       : nullptr;
    if (m_ScrollView == nullptr)
    {
        framework::Log::Warning("The reception upgrade form has no desk list.");
    }
    else
    {
        m_ScrollView->MakeCell = [this] { return MakeCell(); };
        m_ScrollView->Bind = [](engine::SceneObject& cell, int index)
        {
            // Named by list position, so scripts and tests can tap a row's button.
            cell.SetName(engine::Format("Row{0}", index));
            if (auto* item = cell.GetComponent<UpgradeItem>())
            {
                item->OnBind(index);
            }
        };
        m_ScrollView->Recycle = [](engine::SceneObject& cell)
        {
            if (auto* item = cell.GetComponent<UpgradeItem>())
            {
                item->OnRecycle();
            }
        };
    }
    if (TxtIncome != nullptr)
    {
        // The colour set in the layout is kept before ShowIncomeColor can replace it; it is the
        // colour for plain income, and OnClose puts it back.
        m_IncomeColor = TxtIncome->color();
    }
    m_ReduceIncomeColor = Utilities::ParseColor(ReduceIncomeColor);
    m_DoubleIncomeColor = Utilities::ParseColor(DoubleIncomeColor);
}

void ReceptionUpgradeForm::OnOpen(const std::any& userData)
{
    BaseUpgradeForm::OnOpen(userData);
    // The flag keeps a repeated opening from registering the handlers twice; OnClose clears it.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(ReceptionDataSourceEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnReceptionDataSource(sender, e); });
        GameEntry::Event->Subscribe(DoubleIncomeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { OnDoubleIncome(); });
        m_Subscribed = true;
    }
    m_UpdateUIInfo = nullptr;
    if (const auto* table = ArenaTables::Get<DRUpgradeUI>())
    {
        m_UpdateUIInfo = table->GetDataRow([](const DRUpgradeUI& row)
                                           { return row.Type() == DRUpgradeUI::UpgradeType::Reception; });
    }
    if (m_UpdateUIInfo == nullptr)
    {
        framework::Log::Warning("The UpgradeUI table has no reception row.");
    }
    m_HandleTask = true;
    m_HandItem = nullptr;
    m_HandIndex = -1;
    // Has to come before LoadCo, which takes the list's item count from m_Receptions.
    InitReceptions();
    StartSequence(LoadCo());
    AnimateOpen(
        [this]
        {
            // The opening scale may have left the list moving; it starts at its top.
            if (m_ScrollView != nullptr)
            {
                m_ScrollView->StopMovement();
                m_ScrollView->ScrollToCell(0, 0.0f);
            }
        });
}

// Rebuilds m_Receptions and the three totals from the club's current state. The entries point at
// table rows, and a null entry at the end stands for the offer of a new desk. With no club or no
// table the desk count and rate are zero.
void ReceptionUpgradeForm::InitReceptions()
{
    m_Receptions.clear();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const auto* table = ArenaTables::Get<DRReception>();
    float sum = 0.0f;
    if (club != nullptr && table != nullptr)
    {
        for (const ReceptionInfo& desk : club->Receptions)
        {
            const AttributeInfo* speed = desk.GetAttributeInfo(SpeedAttribute);
            // Desk indices start at 0 while the table counts desks from 1, so desk 0 looks up row
            // 1.
            const DRReception* row =
                speed != nullptr ? DRReception::Get(*table, desk.Index + 1, speed->Attribute, speed->Level)
                                 : nullptr;
            if (row == nullptr)
            {
                // Left out rather than shown as the offer of a new desk.
                framework::Log::Error("Desk {0} of club '{1}' has no Reception row for its level.",
                                      desk.Index, club->Id);
                continue;
            }
            m_Receptions.push_back(row);
            // Para is the divisor, so a row with zero or less counts as a desk but adds nothing to
            // the rate. A Para of 6 adds 10 per minute, and one of 8 adds 7.5.
            if (row->Para() > 0.0f)
            {
                sum += 60.0f / row->Para();
            }
        }
    }
    // Counted before the offer entry is added, so the shown number covers real desks only.
    const int desks = static_cast<int>(m_Receptions.size());
    LocalizationExtension::SetPlainText(TxtStuffCount, std::to_string(desks));
    if (TxtEffiency != nullptr)
    {
        const float a = SettingExtension::GetReceptionSpeedAddition();
        // The addition is a fraction of the sum: 17.5 per minute with an addition of 0.5 gives
        // 26.25, shown as 26 after the floor below.
        const float perMinute = a > 0.0f ? sum * (1.0f + a) : sum;
        LocalizationExtension::SetTerm(*TxtEffiency, "Effiency");
        LocalizationExtension::SetParameterValueInt(*TxtEffiency, static_cast<int>(std::floor(perMinute)));
    }
    if (TxtIncome != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtIncome, "Arena_Upgrade_Num");
        LocalizationExtension::SetParameterValue(
            *TxtIncome, "Float", std::to_string(GameController::Instance().GetReceptionIncome()));
    }
    if (desks < m_MaxReceptionCount)
    {
        m_Receptions.push_back(nullptr);
    }
    ShowIncomeColor();
}

// A debuff on business income wins over double income, so while both hold the text has the reduced
// colour.
void ReceptionUpgradeForm::ShowIncomeColor()
{
    if (TxtIncome == nullptr)
    {
        return;
    }
    const GameController& controller = GameController::Instance();
    if (controller.DebuffReduceBusinessIncome().has_value())
    {
        TxtIncome->SetColor(m_ReduceIncomeColor);
    }
    else if (controller.InDoubleIncome)
    {
        TxtIncome->SetColor(m_DoubleIncomeColor);
    }
    else
    {
        TxtIncome->SetColor(m_IncomeColor);
    }
}

// Started by each opening. When the prefab is already cached it goes straight to filling the list;
// otherwise it is suspended until the load puts the prefab in the cache.
engine::Sequence ReceptionUpgradeForm::LoadCo()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIItemAssets(ItemTemplate);
    if (!cache->HasCachedPrefab(path))
    {
        cache->LoadPrefab(
            path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
        // The condition borrows the path by reference, which holds because the local lives in the
        // coroutine's frame for as long as the wait does.
        co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
    }
    if (m_ScrollView != nullptr)
    {
        m_ScrollView->SetItemCount(static_cast<int>(m_Receptions.size()));
        m_ScrollView->ScrollToCell(0, 0.0f);
    }
    m_ShowCompleted = true;
}

// Called by the list when it needs another cell. The result is null when the prefab is not cached,
// and a cell without an UpgradeItem is still returned, which is why Bind and Recycle check for the
// component.
engine::SceneObject* ReceptionUpgradeForm::MakeCell()
{
    const std::shared_ptr<const engine::Template> prefab =
        GameEntry::ResourceCache->GetCachedPrefab(AssetUtility::GetUIItemAssets(ItemTemplate));
    engine::SceneObject* cell = prefab != nullptr ? engine::Instantiate(*prefab, ItemContainer) : nullptr;
    auto* item = cell != nullptr ? cell->GetComponent<UpgradeItem>() : nullptr;
    if (item == nullptr)
    {
        framework::Log::Error("The row template '{0}' can not be made into a desk row.", ItemTemplate);
        return cell;
    }
    item->OnInit();
    return cell;
}

UpgradeItem* ReceptionUpgradeForm::ItemAt(int index) const
{
    engine::SceneObject* cell = m_ScrollView != nullptr ? m_ScrollView->CellAt(index) : nullptr;
    return cell != nullptr ? cell->GetComponent<UpgradeItem>() : nullptr;
}

void ReceptionUpgradeForm::OnReceptionDataSource(const void* sender, const framework::GameEventArgs& e)
{
    const int index = static_cast<const ReceptionDataSourceEventArgs&>(e).Index;
    // Only a cell of this list that still shows that position: a cell rebound or recycled since it
    // asked has asked again or has nothing to show.
    UpgradeItem* item = ItemAt(index);
    if (item == nullptr || item != sender || index < 0 || index >= static_cast<int>(m_Receptions.size()))
    {
        return;
    }
    // A null entry is the offer row and is passed on as it is.
    const DRReception* desk = m_Receptions[static_cast<size_t>(index)];
    item->OnShow(index, DRUpgradeUI::UpgradeType::Reception, BorrowUpgradeInfo(desk), m_UpdateUIInfo,
                 index == m_NewReceptionIndex);
    // For example, the hand sits on a cell at row 2 and that cell now asks for row 7: the hand is
    // taken off first, so the check below can place it again if row 7 matches the task.
    if (item == m_HandItem && index != m_HandIndex)
    {
        // The cell the hand was on scrolled to another row.
        HideGuideHand();
        m_HandItem = nullptr;
        m_HandIndex = -1;
    }
    if (m_HandleTask)
    {
        TryShowGuideHand(*item, index);
    }
}

// Puts the hand on the row's upgrade button when the row is the one the current task asks for. The
// index must already be within m_Receptions, as the caller has checked.
void ReceptionUpgradeForm::TryShowGuideHand(UpgradeItem& item, int index)
{
    const DRTask* task = Task();
    if (!IsTaskValid() || task == nullptr || item.UpgradeButton == nullptr)
    {
        return;
    }
    const bool unlockRow = m_Receptions[static_cast<size_t>(index)] == nullptr;
    bool match = false;
    switch (task->Type())
    {
    case DRTask::TaskType::UnlockReceptionist:
        match = unlockRow;
        break;
    case DRTask::TaskType::UpgradeReceptionSpeed:
        // The task numbers desks from 1, so a SubType of 3 matches list index 2. The offer row is
        // excluded, since it has no speed to upgrade.
        match = !unlockRow && index + 1 == task->SubType();
        break;
    default:
        break;
    }
    // A cell bound again to the same row keeps the hand it shows.
    const engine::SceneObject* hand = GuideHand();
    const bool shown = hand != nullptr && hand->ActiveSelf() &&
                       hand->GetTransform()->Parent() == item.UpgradeButton->GetTransform();
    if (match && !shown)
    {
        ShowGuideHand(*item.UpgradeButton->GetTransform());
        m_HandItem = &item;
        m_HandIndex = index;
    }
}

// Answers every reception upgrade, both a raised level and an added desk, by rebuilding the rows
// and totals before the list is bound again.
void ReceptionUpgradeForm::OnItemUpgraded(const void* /*sender*/, const framework::GameEventArgs& e)
{
    const auto& upgrade = static_cast<const UpgradeEventArgs&>(e);
    if (upgrade.UpgradeType != DRUpgradeUI::UpgradeType::Reception)
    {
        return;
    }
    // Reset first, so that raising the level of an existing desk marks no row as new.
    m_NewReceptionIndex = -1;
    InitReceptions();
    const int count = static_cast<int>(m_Receptions.size());
    if (upgrade.Add)
    {
        // The new desk's row: before the offer of the next desk while there is one, else the last.
        const bool endsWithOffer = count > 0 && m_Receptions.back() == nullptr;
        // With three desks and an offer the count is 4 and the new desk is at index 2. With five
        // desks and no offer left, the count is 5 and the index is 4.
        m_NewReceptionIndex = endsWithOffer ? count - 2 : count - 1;
    }
    // Cleared ahead of the rebind, so cells asking for their data no longer get a hand placed on
    // them; the next opening turns it on again.
    m_HandleTask = false;
    if (m_ScrollView == nullptr)
    {
        return;
    }
    // Binds every cell in view again, so each shows its row anew.
    m_ScrollView->SetItemCount(count);
    if (upgrade.Add)
    {
        m_ScrollView->ScrollToLastCell(NewDeskScrollSpeed);
    }
}

// Only the number and colour change here, as InitReceptions has already set the text's term.
void ReceptionUpgradeForm::OnDoubleIncome()
{
    if (TxtIncome != nullptr)
    {
        LocalizationExtension::SetParameterValue(
            *TxtIncome, "Float", std::to_string(GameController::Instance().GetReceptionIncome()));
    }
    ShowIncomeColor();
}

void ReceptionUpgradeForm::EnableScroll(bool enable)
{
    if (m_ScrollView != nullptr)
    {
        m_ScrollView->EnableVerticalScroll(enable);
    }
}

// Undoes what OnOpen set up. The event component may already be gone at shutdown, hence the null
// check before unsubscribing.
void ReceptionUpgradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseUpgradeForm::OnClose(isShutdown, userData);
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(ReceptionDataSourceEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(DoubleIncomeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    // Comes before the rows are cleared, so a LoadCo still waiting for the prefab can't resume and
    // fill the list of a closed form.
    StopAllSequences();
    if (!isShutdown && m_ScrollView != nullptr)
    {
        // Emptied while m_Receptions still has its rows; at shutdown the list is left alone.
        m_ScrollView->SetItemCount(0);
    }
    m_Receptions.clear();
    m_UpdateUIInfo = nullptr;
    m_NewReceptionIndex = -1;
    m_ShowCompleted = false;
    m_HandItem = nullptr;
    m_HandIndex = -1;
    // Scrolling may have been switched off through EnableScroll, and the next opening needs it on.
    EnableScroll(true);
    if (TxtIncome != nullptr)
    {
        TxtIncome->SetColor(m_IncomeColor);
    }
}

// Asks for the ad first and then closes in any case, since no result of the request is looked at.
void ReceptionUpgradeForm::OnBtnCloseClicked()
{
    GameEntry::MobileSDK->ShowIntAd();
    BaseUpgradeForm::OnBtnCloseClicked();
}

} // namespace Pavondel2
