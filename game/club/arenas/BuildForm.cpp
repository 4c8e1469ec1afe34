/*
 * Offers the arena kinds of the current map for one empty plot and carries out the purchase.
 * OnOpen collects the valid build rows into m_BuildInfo, then starts LoadItems, which waits for
 * the item template, fills one BuildItem per row and lays them out. Position i in m_BuildInfo and
 * in m_Items means the same offer, and the buy listeners rely on that. Items outlive a closing and
 * are reused by the next opening, while the rows are collected afresh each time. OnBuyBuild checks
 * plot, kind and coins before it pays, adds the arena, fires the event and closes.
 */
#include "game/club/arenas/BuildForm.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/BuildItem.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <string>

namespace Pavondel2
{
namespace
{

// Gives null both for a missing part and for one whose transform is not a RectTransform, so
// callers need a single check.
engine::RectTransform* RectOf(engine::Component* part)
{
    return part != nullptr ? dynamic_cast<engine::RectTransform*>(part->GetTransform()) : nullptr;
}

// A row the plot could not show would leave it waiting for an arena that never comes.
bool IsOffered(const DRBuild& build)
{
    return build.Type() != ArenaType::None &&
           TrainingArea::ArenaKindFor(build) != TrainingArea::ArenaKind::None;
}

} // namespace

void BuildForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtLocation", TxtLocation);
    refs.Bind(fields, "TxtArenaCount", TxtArenaCount);
    refs.Bind(fields, "ScrollView", ScrollView);
    refs.Bind(fields, "frame", m_Frame);
    // At least one column, since LayoutItems divides by the column count; a template value of 0
    // becomes 1.
    m_Columns = std::max(1, fields.value("columns", m_Columns));
    engine::ReadVector2Field(fields, "spacing", m_Spacing);
}

// ---- Opening for a plot ----

bool BuildForm::IsEmptyPlot(int index)
{
    // A plot counts as empty only if the scene has a training area for the index and the club has
    // no arena on it. Without a scene or a club the answer is false, so nothing can be opened or
    // bought then.
    const GameScene* scene = GameController::Instance().GetGameScene();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return scene != nullptr && club != nullptr && scene->GetTrainingArea(index) != nullptr &&
           club->GetArena(index) == nullptr;
}

std::optional<int> BuildForm::FirstEmptyPlot()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    if (scene == nullptr || scene->Configs() == nullptr)
    {
        return std::nullopt;
    }
    std::optional<int> first;
    for (const TrainingArea* area : scene->Configs()->TrainingAreas)
    {
        // The areas need not be sorted by index, so the whole list is scanned and the smallest
        // match kept. With indices 2, 0, 1 and an arena on 0, first becomes 2 and then 1.
        if (area != nullptr && IsEmptyPlot(area->Index()) && (!first || area->Index() < *first))
        {
            first = area->Index();
        }
    }
    return first;
}

std::optional<int> BuildForm::Open(int index, const DRTask* task)
{
    if (!IsEmptyPlot(index))
    {
        framework::Log::Info("No build form: plot {0} is not an empty plot of the club shown.", index);
        return std::nullopt;
    }
    // The data is wrapped as a pointer to the base type because OnOpen casts the any to exactly
    // that type before narrowing it to BuildFormData.
    return UIExtension::OpenUIForm(
        *GameEntry::UI, UIFormId::BuildForm,
        std::shared_ptr<TaskSourceData>(std::make_shared<BuildFormData>(index, task)));
}

std::optional<int> BuildForm::PlotIndex() const
{
    return m_Data != nullptr ? std::optional<int>(m_Data->Index()) : std::nullopt;
}

// ---- Life of the form ----

void BuildForm::OnInit(const std::any& userData)
{
    HasTaskAnimateForm::OnInit(userData);
    const engine::RectTransform* frame = m_Frame;
    const engine::RectTransform* viewport = ScrollView != nullptr ? ScrollView->viewport() : nullptr;
    if (frame != nullptr && viewport != nullptr)
    {
        // Measured here, before LayoutItems resizes both parts; taken after a short list, the
        // shrunken viewport would become the new maximum. A frame of 1500 around a viewport of
        // 1100 gives 400 extra and a list limit of 1100.
        m_FrameExtraHeight = frame->rect().height - viewport->rect().height;
        m_MaxListHeight = viewport->rect().height;
    }
}

void BuildForm::OnOpen(const std::any& userData)
{
    HasTaskAnimateForm::OnOpen(userData);
    const auto* data = std::any_cast<std::shared_ptr<TaskSourceData>>(&userData);
    m_Data = data != nullptr ? std::dynamic_pointer_cast<BuildFormData>(*data) : nullptr;
    if (m_Data == nullptr)
    {
        framework::Log::Warning("The build form was opened without a plot; it builds nothing.");
    }

    // The rows must be complete before LoadItems starts, as it reads m_BuildInfo to decide how
    // many items to fill. Without a map the list stays empty; without the build table each id is
    // logged and left out.
    m_BuildInfo.clear();
    const DRMap* map = GameController::Instance().Map();
    const auto* builds = ArenaTables::Get<DRBuild>();
    if (map != nullptr)
    {
        if (TxtLocation != nullptr)
        {
            LocalizationExtension::SetTerm(*TxtLocation, map->Name());
        }
        for (const int id : map->ArenaIds())
        {
            const DRBuild* build = builds != nullptr ? builds->GetDataRow(id) : nullptr;
            if (build == nullptr || !IsOffered(*build))
            {
                framework::Log::Error("Club {0} offers build row {1}, which {2}; it is left out.", map->Id(),
                                      id, build == nullptr ? "does not exist" : "shows no arena");
                continue;
            }
            m_BuildInfo.push_back(build);
        }
    }
    UpdateArenaCount();
    StartSequence(LoadItems());
    // The callback stops any movement left in the scroll view and puts the list back at its top,
    // keeping the horizontal position.
    AnimateOpen(
        [this]
        {
            if (ScrollView == nullptr || ScrollView->content() == nullptr)
            {
                return;
            }
            ScrollView->StopMovement();
            engine::RectTransform* content = ScrollView->content();
            content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
        });
}

void BuildForm::UpdateArenaCount()
{
    if (TxtArenaCount == nullptr)
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // Counts offered kinds the club owns, not its arenas: six offers of which two kinds are built
    // read "2/6". Without a club the first number is 0.
    const auto built = std::count_if(m_BuildInfo.begin(), m_BuildInfo.end(),
                                     [club](const DRBuild* build)
                                     { return club != nullptr && club->HasArena(build->Type()); });
    LocalizationExtension::SetPlainText(TxtArenaCount, engine::Format("{0}/{1}", static_cast<int>(built),
                                                                      static_cast<int>(m_BuildInfo.size())));
}

// A coroutine that may suspend while the template loads. It fills the items in three steps: show
// one per offer, hide the surplus from an earlier opening, then lay out the grid and place the
// guide hand.
engine::Sequence BuildForm::LoadItems()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIItemAssets(ItemAsset);
    // A flag the load's answer may set after the form is gone, so the answer holds it too; the wait
    // reads it through a plain pointer (GCC 12 destroys captured owners in a co_await twice).
    const bool* failed = m_ItemLoadFailed.get();
    if (!cache->HasCachedPrefab(path))
    {
        *m_ItemLoadFailed = false;
        // The flag is reset before the request, so a failure from an earlier opening cannot end
        // this wait at once. A null asset sets it, and the wait then ends without a cached
        // template, which the check below reports.
        cache->LoadPrefab(path, [flag = m_ItemLoadFailed](const std::string&,
                                                          std::shared_ptr<const engine::Template> asset,
                                                          const std::string&) { *flag = asset == nullptr; });
        co_await engine::WaitUntil([cache, &path, failed]
                                   { return *failed || cache->HasCachedPrefab(path); });
    }
    std::shared_ptr<const engine::Template> prefab = cache->GetCachedPrefab(path);
    if (prefab == nullptr)
    {
        framework::Log::Error("The build form's item template '{0}' could not be loaded.", path);
        co_return;
    }
    // Remembers that this form obtained the template, so that OnDestroy removes the cache entry
    // only in that case.
    m_ItemTemplateHeld = true;
    engine::Transform* content =
        ScrollView != nullptr && ScrollView->content() != nullptr ? ScrollView->content() : GetTransform();
    for (std::size_t i = 0; i < m_BuildInfo.size(); ++i)
    {
        // Items are made only when the list is too short. After an opening with three offers, one
        // with five reuses items 0 to 2 and makes 3 and 4.
        if (i == m_Items.size())
        {
            engine::SceneObject* object = engine::Instantiate(*prefab, content);
            BuildItem* made = object != nullptr ? object->GetComponent<BuildItem>() : nullptr;
            if (made == nullptr)
            {
                framework::Log::Error("The build form's item template '{0}' has no BuildItem.", path);
                co_return;
            }
            object->SetName(engine::Format("Item_Build_{0}", static_cast<int>(i)));
            // Must come before OnShow, because OnInit records the button's normal sprite and
            // OnShow may already swap it for the grey one.
            made->OnInit();
            if (made->BtnBuy != nullptr)
            {
                // Added once, when the item is made, so reuse does not stack listeners. It
                // captures the position rather than the row, and OnBuyBuild looks up whatever row
                // stands there at the press.
                made->OnBuy().AddListener([this, i] { OnBuyBuild(static_cast<int>(i)); });
            }
            m_Items.push_back(made);
        }
        m_Items[i]->GetSceneObject()->SetActive(true);
        m_Items[i]->OnShow(*m_BuildInfo[i]);
    }
    // With two offers and three items from before, item 2 is hidden here. OnHide also ends its
    // coin subscription, which switching the object off does not do by itself.
    for (std::size_t i = m_BuildInfo.size(); i < m_Items.size(); ++i)
    {
        m_Items[i]->OnHide();
        m_Items[i]->GetSceneObject()->SetActive(false);
    }
    LayoutItems();

    // The search stops at the number of offers: a hidden item has no row, so IsBuilt returns false
    // for it and it would otherwise be taken for an unbuilt offer.
    const auto unbuilt =
        std::find_if(m_Items.begin(), m_Items.begin() + static_cast<long>(m_BuildInfo.size()),
                     [](const BuildItem* item) { return !item->IsBuilt(); });
    if (unbuilt != m_Items.begin() + static_cast<long>(m_BuildInfo.size()) && (*unbuilt)->BtnBuy != nullptr)
    {
        // Runs after LayoutItems, so the hand is placed on a button that already has its final
        // position.
        ShowGuideHand(*(*unbuilt)->BtnBuy->GetTransform());
    }
    // Set last, so ShowCompleted stays false while the template loads and also when loading fails.
    m_ShowCompleted = true;
}

void BuildForm::LayoutItems()
{
    const int count = static_cast<int>(m_BuildInfo.size());
    if (count == 0 || ScrollView == nullptr || ScrollView->content() == nullptr)
    {
        return;
    }
    // The first item's size serves as the cell size for the whole grid, so items are expected to
    // be equally large.
    const engine::RectTransform* first = RectOf(m_Items.front());
    const float width = first != nullptr ? first->rect().width : 0.0f;
    const float height = first != nullptr ? first->rect().height : 0.0f;
    // Fewer offers than columns narrow the grid, which keeps a short row centred: two offers give
    // column offsets -0.5 and 0.5.
    const int columns = std::min(m_Columns, count);
    for (int k = 0; k < count; ++k)
    {
        if (engine::RectTransform* rect = RectOf(m_Items[static_cast<std::size_t>(k)]))
        {
            // Columns are counted from the middle, rows downwards from the top. With 5 items in 3
            // columns, 200 wide and 24 apart, the first row sits at x -224, 0 and 224; item 3
            // starts the second row at -224, so an incomplete last row is not centred.
            const float column = static_cast<float>(k % columns) - static_cast<float>(columns - 1) / 2.0f;
            const float row = static_cast<float>(k / columns);
            rect->SetAnchoredPosition({column * (width + m_Spacing.x), -row * (height + m_Spacing.y)});
        }
    }
    // Rounds up: 5 items in 3 columns give (5 + 2) / 3 = 2 rows. Spacing counts only between rows,
    // so two rows of 300 with 24 between make 624.
    const int rows = (count + columns - 1) / columns;
    const float listHeight = static_cast<float>(rows) * height + static_cast<float>(rows - 1) * m_Spacing.y;
    ScrollView->content()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, listHeight);
    // The frame fits the rows, up to the list height the template gives it; a longer list scrolls.
    engine::RectTransform* viewport = ScrollView->viewport();
    // If the viewport is the content itself, shortening it to the shown height would undo the list
    // height just set.
    if (m_Frame == nullptr || viewport == nullptr || viewport == ScrollView->content())
    {
        return;
    }
    // With a limit of 1100 and 400 extra, a list of 624 gives a frame of 1024, while one of 1272
    // is cut to 1100 in a frame of 1500.
    const float shown = std::min(listHeight, m_MaxListHeight);
    viewport->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, shown);
    m_Frame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, m_FrameExtraHeight + shown);
}

void BuildForm::OnClose(bool isShutdown, const std::any& userData)
{
    HasTaskAnimateForm::OnClose(isShutdown, userData);
    // Ends a LoadItems still waiting for its template; otherwise it could go on to fill items on a
    // closed form.
    StopAllSequences();
    m_BuildInfo.clear();
    for (BuildItem* item : m_Items)
    {
        // The items stop following the coins but stay in m_Items for the next opening.
        item->OnHide();
    }
    m_ShowCompleted = false;
    // Undoes a scroll lock set through EnableScroll, so it does not carry over to the next
    // opening.
    EnableScroll(true);
}

void BuildForm::OnDestroy()
{
    // The cache may already be gone when the whole game shuts down.
    if (m_ItemTemplateHeld && GameEntry::ResourceCache != nullptr)
    {
        GameEntry::ResourceCache->RemoveCachedPrefab(AssetUtility::GetUIItemAssets(ItemAsset), true);
    }
    m_Items.clear();
    HasTaskAnimateForm::OnDestroy();
}

void BuildForm::OnBtnCloseClicked()
{
    // Only the close button leads here; a purchase calls AnimateClose directly.
    GameEntry::MobileSDK->ShowIntAd();
    HasTaskAnimateForm::OnBtnCloseClicked();
}

BuildItem* BuildForm::GetFirstItem() const
{
    // The items survive a closing, so the empty row list is what makes this return null on a
    // closed form.
    return m_Items.empty() || m_BuildInfo.empty() ? nullptr : m_Items.front();
}

void BuildForm::EnableScroll(bool enable)
{
    if (ScrollView != nullptr)
    {
        ScrollView->SetVertical(enable);
    }
}

// ---- The purchase ----

void BuildForm::OnBuyBuild(int i)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The listeners live as long as the items, while OnClose empties the rows, so a late press can
    // carry an index that no longer has an offer.
    if (i < 0 || static_cast<std::size_t>(i) >= m_BuildInfo.size() ||
        static_cast<std::size_t>(i) >= m_Items.size())
    {
        return;
    }
    const DRBuild* build = m_BuildInfo[static_cast<std::size_t>(i)];
    ClubInfo* club = GameController::Instance().GetClubInfo();
    const std::optional<int> plot = PlotIndex();
    // Checked at the tap: a second press while the form closes, or a form opened without a plot,
    // buys nothing.
    if (club == nullptr || !plot.has_value() || !IsEmptyPlot(*plot))
    {
        framework::Log::Info("Nothing is built: {0}.", plot.has_value()
                                                           ? engine::Format("plot {0} is not empty", *plot)
                                                           : std::string("the build form has no plot"));
        return;
    }
    if (club->HasArena(build->Type()))
    {
        return;
    }
    // Exactly the price is enough: 500 coins buy an arena costing 500.
    if (SettingExtension::GetCoinCount(club->Id) < build->Cost())
    {
        UIExtension::ShowNotEnoughCoins(*GameEntry::UI);
        return;
    }
    m_Items[static_cast<std::size_t>(i)]->UpdateUI();
    // The club's second arena during the challenger's tutorial step makes the challenger its next
    // small game.
    if (SettingExtension::GetStepId() == Constant::Configs::GuideStep::Kick && club->Id > 1 &&
        club->Arenas.size() == 1)
    {
        SettingExtension::SetCurrentSmallGame(club->Id, Constant::Configs::SmallGameKick);
    }
    GameController::Instance().AddCoin(-build->Cost(), false);
    const ArenaInfo info = ArenaInfo::Create(*plot, build->Type());
    GameEntry::MobileSDK->SendEvent_ArenaBuild(club->Id, static_cast<int>(build->Type()));
    GameController::Instance().AddArena(&info);
    framework::Log::Info("Arena {0} is bought for plot {1} of club '{2}' for {3} coins.",
                         ToString(build->Type()), *plot, club->Id,
                         Utilities::FormatFloatValue(build->Cost()));
    // Fired after the coins are taken and AddArena has been called, so listeners react to a
    // finished purchase.
    GameEntry::Event->Fire(this, BuildArenaEventArgs::Fill(*plot, build));
    AnimateClose();
}

} // namespace Pavondel2
