/*
 * Runs the upgrade window of the arena at plot m_Index: its upgrade lines, its headline figures
 * and a progress track towards the next income milestone. UpdateArenaInfo must come first for an
 * arena, since it finds the Build row and queues the milestone rewards still owed; UpdateUI then
 * fills the lines and ContinueTrack shows the queued rewards one after another. Browsing repeats
 * that path for another plot, while upgrade and double income events refresh what is on show.
 * Sequences carry the timed parts, and OnClose stops them before it clears the state they read.
 */
#include "game/club/arenas/ExerciseUpgradeForm.h"

#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRImprove.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{
namespace
{

using Attribute = Constant::Configs::ArenaAttribute;

// A missing part gives null silently, while a part without the tween is logged. The result may be
// null either way, so users of the stored tweens test them first.
engine::TweenAnimation* FindTween(engine::Component* part, const char* id)
{
    if (part == nullptr)
    {
        return nullptr;
    }
    engine::TweenAnimation* tween = engine::TweenAnimation::Find(*part->GetSceneObject(), id);
    if (tween == nullptr)
    {
        framework::Log::Warning("The arena upgrade form has no tween '{0}' on '{1}'.", id,
                                part->GetSceneObject()->name());
    }
    return tween;
}

// The first tween on the part itself, whatever its id.
engine::TweenAnimation* OwnTween(engine::Component* part)
{
    return part != nullptr ? part->GetSceneObject()->GetComponent<engine::TweenAnimation>() : nullptr;
}

// A tween still running is brought to its end before it starts over, so quick repeats do not cut
// it off halfway. Null is ignored.
void RestartCompleting(engine::TweenAnimation* tween)
{
    if (tween == nullptr)
    {
        return;
    }
    if (tween->IsPlaying())
    {
        tween->DOComplete();
    }
    tween->DORestart();
}

// Without the table the list is empty, so the loops over it simply do nothing.
const std::vector<const DRImprove*> Milestones()
{
    const auto* table = ArenaTables::Get<DRImprove>();
    return table != nullptr ? table->GetAllDataRows() : std::vector<const DRImprove*>{};
}

// Null means either that no milestone lies ahead or that the table is absent; UpdateImprove shows
// both as the maximum level.
const DRImprove* NextMilestone(int level)
{
    const auto* table = ArenaTables::Get<DRImprove>();
    return table != nullptr ? DRImprove::GetNextMilestone(*table, level) : nullptr;
}

// Null is a normal result: a milestone may have no decoration for this type of arena.
const DRDecorate* Reward(ArenaType type, int lv)
{
    const auto* table = ArenaTables::Get<DRDecorate>();
    return table != nullptr ? DRDecorate::Get(*table, type, lv) : nullptr;
}

// An attribute with no saved entry counts as level 1, so callers need no case of their own for it.
int LevelOf(const ArenaInfo& arena, int attribute)
{
    const AttributeInfo* info = arena.GetAttributeInfo(attribute);
    return info != nullptr ? info->Level : 1;
}

// Whether the arena still lacks the decoration of a milestone: not saved, and not replaced by the
// decoration of a later milestone for the same part.
bool DecorationMissing(const ArenaInfo& arena, const DRDecorate& decorate)
{
    const auto* table = ArenaTables::Get<DRDecorate>();
    for (const DecorationInfo& saved : arena.Decorations)
    {
        if (saved.Id == decorate.Id())
        {
            return false;
        }
        const DRDecorate* row = table != nullptr ? table->GetDataRow(saved.Id) : nullptr;
        // With a level 50 decoration saved, the level 25 one of the same type counts as present
        // and is not offered again. With only the level 25 one saved, the level 50 one is still
        // missing.
        if (row != nullptr && row->Type() == decorate.Type() && row->Lv() >= decorate.Lv())
        {
            return false;
        }
    }
    return true;
}

// The arena row of a saved level; a level the table lacks reads as the kind's last row of the
// attribute, so a damaged save or a shortened table still shows a line.
const DRArena* ArenaRow(ArenaType type, int attribute, int level)
{
    const auto* table = ArenaTables::Get<DRArena>();
    if (table == nullptr)
    {
        return nullptr;
    }
    if (const DRArena* row = DRArena::Get(*table, type, attribute, level))
    {
        return row;
    }
    // If the rows end at level 30 and the save says 45, the level 30 row is returned and the
    // warning names both levels. The scan compares levels, so the order of the rows does not
    // matter. Null is left for a type with no rows of the attribute at all.
    const DRArena* last = nullptr;
    for (const DRArena* row : table->GetDataRows([type, attribute](const DRArena& r)
                                                 { return r.Type() == type && r.Attribute() == attribute; }))
    {
        if (last == nullptr || row->Level() > last->Level())
        {
            last = row;
        }
    }
    if (last != nullptr)
    {
        framework::Log::Warning(
            "Arena type {0} has no row of attribute {1} at level {2}; level {3} is shown.",
            static_cast<int>(type), attribute, level, last->Level());
    }
    return last;
}

} // namespace

void ExerciseUpgradeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "ImgArenaIcon", ImgArenaIcon);
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "TxtArenaDesc", TxtArenaDesc);
    refs.Bind(fields, "ImgProgress", ImgProgress);
    refs.Bind(fields, "TxtLevel", TxtLevel);
    refs.Bind(fields, "PanelImprove", PanelImprove);
    refs.Bind(fields, "TxtTreasureTitle", TxtTreasureTitle);
    refs.Bind(fields, "BtnTreasure2", BtnTreasure2);
    refs.Bind(fields, "TxtCapacityTitle", TxtCapacityTitle);
    refs.Bind(fields, "ImgCapacity", ImgCapacity);
    refs.Bind(fields, "TxtFacilityCount", TxtFacilityCount);
    refs.Bind(fields, "TxtTime", TxtTime);
    refs.Bind(fields, "TxtIncome", TxtIncome);
    refs.Bind(fields, "BtnLeft", BtnLeft);
    refs.Bind(fields, "BtnRight", BtnRight);
    refs.Bind(fields, "ImgTab", ImgTab);
    refs.Bind(fields, "TxtTabTitle", TxtTabTitle);
    refs.Bind(fields, "PanelUnlock", PanelUnlock);
    refs.Bind(fields, "BtnComfirm", BtnComfirm);
    refs.Bind(fields, "TxtArena", TxtArena);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "TxtDesc2", TxtDesc2);
    refs.Bind(fields, "ImgLight", ImgLight);
    refs.Bind(fields, "PanelDebuff", PanelDebuff);
    refs.Bind(fields, "TxtDebuff", TxtDebuff);
    // These three plain values pass their present value as the fallback, so a template without the
    // key keeps the default.
    BuildIcon = fields.value("BuildIcon", BuildIcon);
    PersonIcon = fields.value("PersonIcon", PersonIcon);
    m_RowSpacing = fields.value("rowSpacing", m_RowSpacing);
}

void ExerciseUpgradeForm::OnInit(const std::any& userData)
{
    BaseUpgradeForm::OnInit(userData);
    if (BtnLeft != nullptr)
    {
        BtnLeft->onClick().AddListener([this] { OnBtnLeftClicked(); });
    }
    if (BtnRight != nullptr)
    {
        BtnRight->onClick().AddListener([this] { OnBtnRightClicked(); });
    }
    if (BtnTreasure2 != nullptr)
    {
        BtnTreasure2->onClick().AddListener([this] { OnBtnTreasureClicked(); });
        // The resting place is noted before the Move tween can shift the button; ResetRewardPanel
        // puts the button back there.
        m_Treasure2Position = BtnTreasure2->GetTransform()->localPosition();
    }
    if (BtnComfirm != nullptr)
    {
        BtnComfirm->onClick().AddListener([this] { OnBtnConfirmClicked(); });
    }
    m_AnimationIconScale = FindTween(ImgIcon, "Scale");
    m_AnimationIconShrink = FindTween(ImgIcon, "Shink");
    m_AnimationChangeTab = OwnTween(ImgTab);
    m_AnimationTreasure2Move = FindTween(BtnTreasure2, "Move");
    m_AnimationTreasure2Vanish = FindTween(BtnTreasure2, "Vanish");
    m_AnimationLight =
        ImgLight != nullptr ? ImgLight->GetSceneObject()->GetComponent<engine::TweenAnimation>() : nullptr;
    // The present value doubles as the fallback when the parameter is absent. UpdateUI hands the
    // result to IncomeUpgradeInfo.
    m_BaseNum = ArenaTables::ParamFloat("Cost_Multiple", m_BaseNum);
    if (TxtIncome != nullptr)
    {
        // The template's own colour is kept, because UpdateIncomeColor paints over it and both
        // that method and OnClose need it back.
        m_IncomeColor = TxtIncome->color();
    }
    m_DoubleIncomeColor = Utilities::ParseColor(DoubleIncomeColor);
    m_ReduceIncomeColor = Utilities::ParseColor(ReduceIncomeColor);
}

// The arena is looked up on each call instead of being stored, so it follows m_Index as soon as
// Browse changes it. It is null without a club or when the plot has no arena.
ArenaInfo* ExerciseUpgradeForm::Arena() const
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->GetArena(m_Index) : nullptr;
}

int ExerciseUpgradeForm::IncomeLevel() const
{
    const ArenaInfo* arena = Arena();
    return arena != nullptr ? LevelOf(*arena, Attribute::TeachingIncome) : 1;
}

void ExerciseUpgradeForm::OnOpen(const std::any& userData)
{
    BaseUpgradeForm::OnOpen(userData);
    // The flag keeps one subscription per opening. OnClose and OnDestroy clear it when they
    // unsubscribe.
    if (!m_DoubleIncomeSubscribed)
    {
        GameEntry::Event->Subscribe(DoubleIncomeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { OnDoubleIncome(); });
        m_DoubleIncomeSubscribed = true;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // With a single arena the arrows would lead back to the same one, so they are hidden.
    const bool several = club != nullptr && club->Arenas.size() > 1;
    engine::SetActiveIfPresent(BtnLeft, several);
    engine::SetActiveIfPresent(BtnRight, several);
    UpdateIncomeColor();
    if (const ArenaInfo* arena = Arena())
    {
        // This sets m_Build, which UpdateCapacityIcon below and UpdateUI in the loading sequence
        // depend on. It only queues the owed rewards; ContinueTrack starts them once the lines are
        // there.
        UpdateArenaInfo(*arena);
    }
    else
    {
        framework::Log::Warning("The arena upgrade form was opened for plot {0}, which has no arena.",
                                m_Index);
    }
    const auto& titles = Constant::Configs::AreaTitle;
    // A plot outside the title list leaves the tab text as it was.
    if (m_Index >= 0 && static_cast<size_t>(m_Index) < titles.size())
    {
        LocalizationExtension::SetPlainText(TxtTabTitle, titles[static_cast<size_t>(m_Index)]);
    }
    UpdateCapacityIcon();
    StartSequence(LoadingCo());
    AnimateOpen();
}

// Fills the window once the line prefab is in the cache. Lines kept from an earlier opening, or a
// prefab cached already, skip the wait, and then the texts are set without a pause for loading.
engine::Sequence ExerciseUpgradeForm::LoadingCo()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIItemAssets(ItemAsset);
    if (m_Items.empty() && !cache->HasCachedPrefab(path))
    {
        // The callback has nothing to do, since the wait below watches the cache itself.
        cache->LoadPrefab(
            path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
        co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
    }
    if (Arena() != nullptr)
    {
        // This is the one call that passes handleTask as true, so the guide hand is offered on
        // opening and not again on browsing or after an upgrade.
        UpdateUI(true, true);
        ContinueTrack();
    }
    co_await WaitForAnimationOpenCompleted();
    m_ShowCompleted = true;
}

// Switches the track to the given arena: drops what belonged to the former one, finds the Build
// row, queues the owed rewards and shows the next milestone. It starts no sequence, so callers
// follow it with ContinueTrack.
void ExerciseUpgradeForm::UpdateArenaInfo(const ArenaInfo& arenaInfo)
{
    // A reward on show belongs to the arena shown before.
    m_MilestoneCor.Stop();
    ResetRewardPanel();
    // The stopped sequence can no longer clear this mark itself. Left set, it would make
    // ContinueTrack return at once and hold back the new arena's rewards.
    m_Offering = nullptr;
    m_Offers.clear();

    const auto* builds = ArenaTables::Get<DRBuild>();
    m_Build = builds != nullptr ? DRBuild::GetByType(*builds, arenaInfo.Type) : nullptr;
    if (m_Build == nullptr)
    {
        framework::Log::Warning("Arena type {0} has no Build row.", static_cast<int>(arenaInfo.Type));
    }
    // Tracking starts at the level already reached, so OnItemUpgraded queues just the milestones
    // crossed from here on; earlier ones are covered by the loop below.
    m_TrackLevel = LevelOf(arenaInfo, Attribute::TeachingIncome);
    // Rewards of milestones passed that the arena still lacks wait to be taken.
    for (const DRImprove* milestone : Milestones())
    {
        // Stopping here relies on the rows being sorted by level. With milestones at 10, 25 and 50
        // and an income level of 30, the first two are checked and the loop ends at 50.
        if (milestone->Lv() > m_TrackLevel)
        {
            break;
        }
        const DRDecorate* decorate = Reward(arenaInfo.Type, milestone->Lv());
        if (decorate != nullptr && DecorationMissing(arenaInfo, *decorate))
        {
            m_Offers.push_back(milestone);
        }
    }
    UpdateImprove(NextMilestone(m_TrackLevel));
}

// Points the track at one milestone: bar, level text, income factor and chest. Null stands for no
// milestone left and shows a full bar with the maximum text. The chest is left locked and the
// reward panel closed, so MilestoneReachedCo has to open them after this call.
void ExerciseUpgradeForm::UpdateImprove(const DRImprove* improve)
{
    m_Improve = improve;
    engine::SetActiveIfPresent(PanelUnlock, false);
    if (BtnTreasure2 != nullptr)
    {
        BtnTreasure2->SetInteractable(false);
    }
    if (improve == nullptr)
    {
        if (TxtLevel != nullptr)
        {
            LocalizationExtension::EnableLocalize(*TxtLevel, false);
            TxtLevel->SetText(LocalizationExtension::Translate("Lv_Max"));
        }
        engine::SetActiveIfPresent(PanelImprove, false);
        engine::SetActiveIfPresent(TxtTreasureTitle, false);
        engine::SetActiveIfPresent(BtnTreasure2, false);
        SetBarFill(1.0f);
        m_Decorate = nullptr;
        return;
    }

    engine::SetActiveIfPresent(TxtTreasureTitle, true);
    engine::SetActiveIfPresent(PanelImprove, true);
    // The milestone before: the one with the largest id below this one's.
    const DRImprove* previous = nullptr;
    for (const DRImprove* milestone : Milestones())
    {
        // Ids are compared here, not levels, so the result does not depend on the order of the
        // rows.
        if (milestone->Id() < improve->Id() && (previous == nullptr || milestone->Id() > previous->Id()))
        {
            previous = milestone;
        }
    }
    // Before the first milestone the stretch starts at 0.
    m_PreviousLv = previous != nullptr ? previous->Lv() : 0;
    const int level = IncomeLevel();
    const float span = static_cast<float>(improve->Lv() - m_PreviousLv);
    // The bar covers the stretch between two milestones, not the whole way from the start. With
    // the previous one at 10, the next at 25 and the level at 16, the fill is 6 / 15 = 0.4. A
    // stretch of zero or less shows full, which also avoids dividing by zero.
    SetBarFill(span > 0.0f ? static_cast<float>(level - m_PreviousLv) / span : 1.0f);
    LocalizationExtension::SetPlainText(TxtLevel, engine::Format("{0}/{1}", level, improve->Lv()));

    // How much faster the income grows from this milestone on.
    if (const auto* incomes = ArenaTables::Get<DRIncome>(); incomes != nullptr && TxtDesc2 != nullptr)
    {
        const int lv = improve->Lv();
        const DRIncome* a = incomes->GetDataRow([lv](const DRIncome& row) { return row.Lv() == lv; });
        const DRIncome* b = nullptr;
        for (const DRIncome* row : incomes->GetAllDataRows())
        {
            if (row->Lv() < lv)
            {
                // Each lower row replaces the one before it, so the last in table order wins. For
                // rows at 1, 10 and 25 and a milestone at 25 this ends on 10; the result is the
                // nearest lower level as long as the table is sorted.
                b = row;
            }
        }
        if (a != nullptr && b != nullptr)
        {
            // The figure is the ratio of the two multiples: 4 after 2 shows 2. A lower multiple of
            // 0 shows 0 instead of being divided by, and if either row is missing the text keeps
            // its former value.
            LocalizationExtension::SetParameterValueInt(
                *TxtDesc2, b->Multiple() != 0 ? a->Multiple() / b->Multiple() : 0);
        }
    }

    const ArenaInfo* arena = Arena();
    // The chest button stands for this row and is hidden when there is none. OnBtnTreasureClicked
    // later grants exactly this row, so it must match the milestone on show.
    m_Decorate = arena != nullptr ? Reward(arena->Type, improve->Lv()) : nullptr;
    engine::SetActiveIfPresent(BtnTreasure2, m_Decorate != nullptr);
    UpdatePanelUnlock(m_Decorate);
}

void ExerciseUpgradeForm::UpdatePanelUnlock(const DRDecorate* decorate)
{
    if (m_Build != nullptr)
    {
        LocalizationExtension::SetTerm(TxtArena, m_Build->Name());
    }
    engine::SetActiveIfPresent(ImgIcon, decorate != nullptr);
    if (decorate == nullptr)
    {
        // A milestone without a decoration still raises the income; the panel says only that.
        LocalizationExtension::SetTerm(TxtDesc, "Improve_NoDecoration");
        return;
    }
    LocalizationExtension::SetTerm(TxtDesc, decorate->Des());
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite(decorate->AtlasName(), decorate->Icon());
        ImgIcon->SetNativeSize();
    }
    if (m_AnimationIconScale != nullptr)
    {
        // The icon grows to twice its normal size and the shrink tween brings it back: a row scale
        // of 0.5 gives targets of 1 and 0.5. Both are set here because the scale differs from one
        // decoration to the next.
        m_AnimationIconScale->SetTo(decorate->Scale() * 2.0f);
    }
    if (m_AnimationIconShrink != nullptr)
    {
        m_AnimationIconShrink->SetTo(decorate->Scale());
    }
}

// Refreshes the lines and headline figures from the saved levels. changeBuild also rewrites title,
// description and icon, which is needed only when another arena comes on show; handleTask lets the
// guide hand appear. Nothing happens without an arena or its Build row.
void ExerciseUpgradeForm::UpdateUI(bool changeBuild, bool handleTask)
{
    const ArenaInfo* arena = Arena();
    if (arena == nullptr || m_Build == nullptr)
    {
        return;
    }
    if (changeBuild)
    {
        LocalizationExtension::SetTerm(TxtTitle, m_Build->Name());
        LocalizationExtension::SetTerm(TxtArenaDesc, m_Build->Desc());
        if (ImgArenaIcon != nullptr)
        {
            ImgArenaIcon->SetSprite("UI", m_Build->Icon());
            ImgArenaIcon->SetNativeSize();
        }
    }
    const auto* uiRows = ArenaTables::Get<DRUpgradeUI>();
    if (uiRows == nullptr)
    {
        return;
    }
    const DRBuild::ArenaShowType showType = m_Build->ShowType();
    // A row whose show type is None applies to arenas of every show type; other rows must match
    // this one.
    const std::vector<const DRUpgradeUI*> rows = uiRows->GetDataRows(
        [showType](const DRUpgradeUI& row)
        {
            return row.Type() == DRUpgradeUI::UpgradeType::Arena &&
                   (row.ArenaShowType() == DRBuild::ArenaShowType::None || row.ArenaShowType() == showType);
        });
    size_t shown = 0;
    for (const DRUpgradeUI* row : rows)
    {
        // The last two digits of the sub type are the attribute: 203 gives 3.
        const int attribute = row->SubType() % 100;
        const int level = LevelOf(*arena, attribute);
        std::shared_ptr<const IUpgradeInfo> info;
        if (attribute == Attribute::TeachingIncome)
        {
            // Income is worked out from the base cost, the level and the multiplier read in
            // OnInit, whereas the other attributes are read from an arena row.
            info = std::make_shared<IncomeUpgradeInfo>(arena->Type, attribute, m_Build->BaseCost(), level,
                                                       m_BaseNum);
        }
        else
        {
            info = BorrowUpgradeInfo(ArenaRow(arena->Type, attribute, level));
        }
        if (info == nullptr)
        {
            framework::Log::Warning("Arena type {0} has no rows of attribute {1}.",
                                    static_cast<int>(arena->Type), attribute);
            continue;
        }
        // Lines are reused by place, and shown counts just the rows that got one, so a skipped row
        // leaves no gap. With two lines made, the third row shown asks MakeItem for another.
        UpgradeItem* item = shown < m_Items.size() ? m_Items[shown] : MakeItem();
        if (item == nullptr)
        {
            // Later rows would need the same prefab and container, so there is no point in trying
            // them. The lines filled so far stay.
            break;
        }
        // Named by what it upgrades, so scripts and the tutorial find the line whatever its place.
        item->GetSceneObject()->SetName(engine::Format("Item_Attribute{0}", attribute));
        item->GetSceneObject()->SetActive(true);
        item->OnShow(m_Index, DRUpgradeUI::UpgradeType::Arena, info, row, false);
        ++shown;
        if (handleTask)
        {
            // This comes after OnShow, because the hand is placed by the attribute of the line's
            // current info.
            TryShowGuideHande(*item);
        }
        UpdateFigure(attribute, *row, *info);
    }
    // An arena of another kind may have fewer lines.
    for (size_t i = shown; i < m_Items.size(); ++i)
    {
        m_Items[i]->OnHide();
        m_Items[i]->GetSceneObject()->SetActive(false);
    }
}

// Makes one line and adds it to m_Items. It reads the prefab from the cache without loading it, so
// LoadingCo must have brought it in; a missing prefab, container or component ends in a warning
// and null.
UpgradeItem* ExerciseUpgradeForm::MakeItem()
{
    std::shared_ptr<const engine::Template> prefab =
        GameEntry::ResourceCache->GetCachedPrefab(AssetUtility::GetUIItemAssets(ItemAsset));
    engine::SceneObject* object =
        prefab != nullptr && ItemContainer != nullptr ? engine::Instantiate(*prefab, ItemContainer) : nullptr;
    auto* item = object != nullptr ? object->GetComponent<UpgradeItem>() : nullptr;
    if (item == nullptr)
    {
        framework::Log::Warning("The upgrade line '{0}' could not be made.", ItemAsset);
        return nullptr;
    }
    // Lines stack down from the container's top.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(object->GetTransform()))
    {
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        // The count is read before the new line is added, so the first sits at 0 and, with a
        // spacing of 120, the third at -240. The place is fixed here once, which is why lines are
        // hidden from the end and not taken out of the middle.
        rect->SetAnchoredPosition({0.0f, -m_RowSpacing * static_cast<float>(m_Items.size())});
    }
    item->OnInit();
    m_Items.push_back(item);
    return item;
}

// Copies an attribute's value to its headline figure, so line and figure come from the same info.
// Attributes without a figure are passed over.
void ExerciseUpgradeForm::UpdateFigure(int attribute, const DRUpgradeUI& row, const IUpgradeInfo& info)
{
    switch (attribute)
    {
    case Attribute::TeachingIncome:
        if (TxtIncome != nullptr)
        {
            LocalizationExtension::SetTerm(TxtIncome, row.Attribute());
            // The real income is asked of the concrete type. UpdateUI passes that type for this
            // attribute; anything else would show 0.
            const auto* income = dynamic_cast<const IncomeUpgradeInfo*>(&info);
            LocalizationExtension::SetParameterValue(
                *TxtIncome, "Float",
                Utilities::FormatFloatValue(income != nullptr ? income->GetRealIncome() : 0.0f));
        }
        break;
    case Attribute::TeachingSpeed:
        if (TxtTime != nullptr)
        {
            LocalizationExtension::SetTerm(TxtTime, row.Attribute());
            LocalizationExtension::SetParameterValueFloat(*TxtTime, info.Para());
        }
        break;
    case Attribute::Count:
        LocalizationExtension::SetPlainText(
            TxtFacilityCount, PlacesText(info.Para(), m_Build != nullptr ? m_Build->Facility() : 0));
        break;
    default:
        break;
    }
}

// Called for one line at a time: the task type is turned into an attribute, and the hand goes to
// the line that upgrades it. A task of another kind, or none, shows no hand.
void ExerciseUpgradeForm::TryShowGuideHande(UpgradeItem& item)
{
    if (!IsTaskValid() || item.UpgradeInfo() == nullptr || item.BtnUpgrade() == nullptr)
    {
        return;
    }
    int attribute = 0;
    switch (Task()->Type())
    {
    case DRTask::TaskType::UpgradeArena:
        attribute = Attribute::TeachingIncome;
        break;
    case DRTask::TaskType::UpgradeArenaCapacity:
        attribute = Attribute::Count;
        break;
    case DRTask::TaskType::UpgradeArenaTeachingTime:
        attribute = Attribute::TeachingSpeed;
        break;
    default:
        return;
    }
    if (item.UpgradeInfo()->Attribute() == attribute)
    {
        ShowGuideHand(*item.BtnUpgrade()->GetTransform());
    }
}

// The value is cut to a whole number, so 3.0 of 8 reads "3/8".
std::string ExerciseUpgradeForm::PlacesText(float para, int facility)
{
    return engine::Format("{0}/{1}", static_cast<int>(para), facility);
}

// The search goes by the info a line holds, not by its place, since the rows decide the order.
// Null is returned until such a line has been filled.
UpgradeItem* ExerciseUpgradeForm::GetTeachingIncomeItem() const
{
    for (UpgradeItem* item : m_Items)
    {
        if (item->UpgradeInfo() != nullptr && item->UpgradeInfo()->Attribute() == Attribute::TeachingIncome)
        {
            return item;
        }
    }
    return nullptr;
}

void ExerciseUpgradeForm::UpdateCapacityIcon()
{
    // Without a Build row the building icon and title are used.
    const bool staff = m_Build != nullptr && m_Build->ShowType() == DRBuild::ArenaShowType::ExpansionStaff;
    LocalizationExtension::SetTerm(TxtCapacityTitle, staff ? "Upgrade5" : "Upgrade1");
    if (ImgCapacity != nullptr)
    {
        ImgCapacity->SetSprite("UI", staff ? PersonIcon : BuildIcon);
    }
}

// A debuff takes precedence over double income: its colour is set and the method returns before
// the double income check. With neither, the template's colour comes back.
void ExerciseUpgradeForm::UpdateIncomeColor()
{
    const std::optional<float> debuff = GameController::Instance().DebuffReduceBusinessIncome();
    engine::SetActiveIfPresent(PanelDebuff, debuff.has_value());
    if (TxtIncome == nullptr)
    {
        return;
    }
    if (debuff.has_value())
    {
        TxtIncome->SetColor(m_ReduceIncomeColor);
        // Rounding to the nearest whole number instead of cutting: a share of 0.126 shows 13%, not
        // 12%.
        LocalizationExtension::SetPlainText(
            TxtDebuff, engine::Format("{0}%", static_cast<int>(std::nearbyint(*debuff * 100.0f))));
        return;
    }
    TxtIncome->SetColor(GameController::Instance().InDoubleIncome ? m_DoubleIncomeColor : m_IncomeColor);
}

// Double income changes the colour and the amounts but no level, so the track and any reward on
// show are left alone.
void ExerciseUpgradeForm::OnDoubleIncome()
{
    UpdateIncomeColor();
    UpdateUI(false, false);
}

void ExerciseUpgradeForm::SetBarFill(float fill)
{
    if (ImgProgress == nullptr)
    {
        return;
    }
    ImgProgress->SetFillAmount(fill);
    // The glow sits on the end of the fill (the light lies in the bar's own space).
    const auto* bar = dynamic_cast<const engine::RectTransform*>(ImgProgress->GetTransform());
    if (ImgLight != nullptr && bar != nullptr)
    {
        engine::Vector3 position = ImgLight->localPosition();
        // The left edge plus the filled part of the width: for a bar from -200 with a width of 400
        // and a fill of 0.25 the light stands at -100. The fill is read back from the image, so
        // the light matches what the bar holds.
        position.x = bar->rect().x + bar->rect().width * ImgProgress->fillAmount();
        ImgLight->SetLocalPosition(position);
    }
}

void ExerciseUpgradeForm::RestartLight()
{
    RestartCompleting(m_AnimationLight);
}

void ExerciseUpgradeForm::OnBtnLeftClicked()
{
    Browse(-1);
}

void ExerciseUpgradeForm::OnBtnRightClicked()
{
    Browse(1);
}

// Moves to the neighbouring plot that has an arena, wrapping at both ends. Only the sign of step
// counts. m_Index must change before Arena() is asked, and UpdateArenaInfo must run before the tab
// and the lines, which read the Build row it finds.
void ExerciseUpgradeForm::Browse(int step)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr || club->Arenas.empty())
    {
        return;
    }
    std::vector<int> indices;
    for (const ArenaInfo& arena : club->Arenas)
    {
        indices.push_back(arena.Index);
    }
    // The binary searches below need sorted plots, and this keeps the result independent of the
    // order in the club's list.
    std::sort(indices.begin(), indices.end());
    int target = 0;
    if (step < 0)
    {
        const auto smaller = std::lower_bound(indices.begin(), indices.end(), m_Index);
        // With arenas on plots 0, 2 and 5, left from 2 leads to 0 and left from 0 wraps to 5.
        target = smaller != indices.begin() ? *std::prev(smaller) : indices.back();
    }
    else
    {
        const auto larger = std::upper_bound(indices.begin(), indices.end(), m_Index);
        // With the same plots, right from 2 leads to 5 and right from 5 wraps to 0. A current plot
        // that is not in the list works too: from 3 the next is 5.
        target = larger != indices.end() ? *larger : indices.front();
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    m_Index = target;
    if (const ArenaInfo* arena = Arena())
    {
        UpdateArenaInfo(*arena);
    }
    ChagneTab(m_Index);
    UpdateUI(true, false);
    // Comes last, so that rewards owed to the new arena open over lines already filled.
    ContinueTrack();
}

void ExerciseUpgradeForm::ChagneTab(int index)
{
    // A flip still under way would otherwise write the former plot's title after the new one.
    m_ChangeTabCor.Stop();
    UpdateCapacityIcon();
    m_ChangeTabCor = StartSequence(ChangeTabCo(index));
}

// A tween of 0.2 seconds with 2 loops lasts 0.4, so the title changes after 0.2. A loop count of
// zero or less is taken as one, and without a tween the wait is zero.
engine::Sequence ExerciseUpgradeForm::ChangeTabCo(int index)
{
    // Half of the whole flip, loops included: the title changes while the tab is edge-on.
    const float half = m_AnimationChangeTab != nullptr
                           ? m_AnimationChangeTab->duration() *
                                 static_cast<float>(std::max(1, m_AnimationChangeTab->loops())) / 2.0f
                           : 0.0f;
    if (m_AnimationChangeTab != nullptr)
    {
        m_AnimationChangeTab->DORestart();
    }
    co_await engine::WaitForSeconds(half);
    const auto& titles = Constant::Configs::AreaTitle;
    if (index >= 0 && static_cast<size_t>(index) < titles.size())
    {
        LocalizationExtension::SetPlainText(TxtTabTitle, titles[static_cast<size_t>(index)]);
    }
}

// Reacts to upgrades of the arena on show and ignores those of other plots or other upgrade types.
// An income upgrade may also move the track or queue rewards; any attribute refreshes the lines at
// the end.
void ExerciseUpgradeForm::OnItemUpgraded(const void* /*sender*/, const framework::GameEventArgs& e)
{
    const auto& upgrade = static_cast<const UpgradeEventArgs&>(e);
    if (upgrade.Index != m_Index || upgrade.UpgradeType != DRUpgradeUI::UpgradeType::Arena ||
        Arena() == nullptr)
    {
        return;
    }
    if (upgrade.Attribute == Attribute::TeachingIncome)
    {
        const int level = IncomeLevel();
        for (const DRImprove* milestone : Milestones())
        {
            // One upgrade may cross several milestones. Going from 8 to 26 with milestones at 10
            // and 25 queues both, in table order; the lower bound is exclusive, so one already
            // counted is not queued twice.
            if (milestone->Lv() > m_TrackLevel && milestone->Lv() <= level)
            {
                m_Offers.push_back(milestone);
            }
        }
        // Moving the mark up keeps the next event from queuing the same milestones again, and the
        // maximum keeps it from falling back.
        m_TrackLevel = std::max(m_TrackLevel, level);
        if (m_Offering != nullptr)
        {
            // The reward on show stays; the milestones crossed meanwhile follow it.
        }
        else if (!m_Offers.empty())
        {
            ContinueTrack();
        }
        else if (m_Improve != nullptr && NextMilestone(level) == m_Improve)
        {
            // The same milestone is still ahead, so bar and text move without rebuilding the
            // track. Between 10 and 25, reaching level 19 gives 9 / 15 = 0.6.
            const float span = static_cast<float>(m_Improve->Lv() - m_PreviousLv);
            const float fill = span > 0.0f ? static_cast<float>(level - m_PreviousLv) / span : 1.0f;
            SetBarFill(fill);
            RestartLight();
            LocalizationExtension::SetPlainText(TxtLevel, engine::Format("{0}/{1}", level, m_Improve->Lv()));
        }
    }
    UpdateUI(false, false);
}

// Decides what the track shows next: a running reward keeps its place, then the queue is served
// from the front, and an empty queue returns to the next milestone ahead.
void ExerciseUpgradeForm::ContinueTrack()
{
    if (m_Offering != nullptr)
    {
        return;
    }
    if (!m_Offers.empty())
    {
        const DRImprove* reached = m_Offers.front();
        m_Offers.pop_front();
        m_MilestoneCor = StartSequence(MilestoneReachedCo(reached));
        return;
    }
    UpdateImprove(NextMilestone(IncomeLevel()));
}

// Shows one reward from the full bar to the closed panel, then hands back to ContinueTrack for the
// next. The wait for the player lies inside the sequence, so rewards cannot overlap.
engine::Sequence ExerciseUpgradeForm::MilestoneReachedCo(const DRImprove* reached)
{
    // Set before the first wait, so an upgrade that arrives meanwhile adds to the queue instead of
    // starting a second reward.
    m_Offering = reached;
    UpdateImprove(reached);
    // These lines must follow UpdateImprove, which draws the track for the present level and
    // closes the panel. At level 26 with the milestone at 10 it would write 26/10; here it becomes
    // a full bar and 10/10.
    SetBarFill(1.0f);
    RestartLight();
    LocalizationExtension::SetPlainText(TxtLevel, engine::Format("{0}/{1}", reached->Lv(), reached->Lv()));
    engine::SetActiveIfPresent(TxtTreasureTitle, false);
    engine::SetActiveIfPresent(PanelUnlock, true);
    if (m_Decorate != nullptr && m_AnimationTreasure2Move != nullptr)
    {
        m_AnimationTreasure2Move->DORestart();
        co_await m_AnimationTreasure2Move->WaitForCompletion();
    }
    if (BtnTreasure2 != nullptr)
    {
        // The chest can be taken only once its move has ended, and just when there is a decoration
        // to give.
        BtnTreasure2->SetInteractable(m_Decorate != nullptr);
    }
    // The confirm button ends this wait by hiding the panel. Taking the chest does not, so the
    // player can look at the decoration first.
    co_await engine::WaitUntil([this] { return PanelUnlock == nullptr || !PanelUnlock->ActiveSelf(); });
    ResetRewardPanel();
    // Must be cleared before ContinueTrack, which returns at once while a reward is marked as on
    // show.
    m_Offering = nullptr;
    ContinueTrack();
}

void ExerciseUpgradeForm::OnBtnTreasureClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (BtnTreasure2 != nullptr)
    {
        // Locked before anything else, so a second tap cannot grant the decoration or play the
        // sequence again.
        BtnTreasure2->SetInteractable(false);
    }
    ClubInfo* club = GameController::Instance().GetClubInfo();
    ArenaInfo* arena = Arena();
    // The event and the save follow only when AddDecoration reports success. The vanishing plays
    // in either case, so the chest does not stay on the panel.
    if (club != nullptr && arena != nullptr && m_Decorate != nullptr && arena->AddDecoration(*m_Decorate))
    {
        GameEntry::Event->Fire(this, ApplyDecorationEventArgs::Fill(m_Index, m_Decorate));
        club->Save();
    }
    m_VanishCor.Stop();
    m_VanishCor = StartSequence(VanishCo());
}

// The chest vanishes, and once the icon's Scale tween has completed the sound plays and the icon
// shrinks to its normal size. Missing tweens are skipped without holding up the rest.
engine::Sequence ExerciseUpgradeForm::VanishCo()
{
    if (m_AnimationTreasure2Vanish != nullptr)
    {
        m_AnimationTreasure2Vanish->DORestart();
    }
    if (m_AnimationIconScale != nullptr)
    {
        co_await m_AnimationIconScale->WaitForCompletion();
    }
    PlayTreasureSound();
    if (m_AnimationIconShrink != nullptr && ImgIcon != nullptr)
    {
        // Starting from the scale the icon has at this moment avoids a jump. ResetRewardPanel sets
        // the start back to zero.
        m_AnimationIconShrink->SetFrom(ImgIcon->GetTransform()->localScale());
        m_AnimationIconShrink->DORestart();
    }
}

// An untaken decoration is not in the save, so UpdateArenaInfo finds it missing and queues its
// milestone again.
void ExerciseUpgradeForm::OnBtnConfirmClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The reward sequence sees the panel gone and moves on; a chest not taken waits for the next
    // showing of this arena.
    engine::SetActiveIfPresent(PanelUnlock, false);
}

// Returns chest and panel to their state before a reward. It runs when a reward ends, when another
// arena comes on show and on closing, so it has to cope with tweens stopped at any point.
void ExerciseUpgradeForm::ResetRewardPanel()
{
    // The sequence goes first; resumed later, it could start the shrink tween again after the
    // rewind.
    m_VanishCor.Stop();
    if (m_AnimationIconShrink != nullptr)
    {
        m_AnimationIconShrink->SetFrom(engine::Vector3::Zero());
    }
    std::vector<engine::TweenAnimation*> tweens;
    if (BtnTreasure2 != nullptr)
    {
        tweens = BtnTreasure2->GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true);
    }
    if (PanelUnlock != nullptr)
    {
        for (engine::TweenAnimation* tween :
             PanelUnlock->GetComponentsInChildren<engine::TweenAnimation>(true))
        {
            tweens.push_back(tween);
        }
    }
    for (engine::TweenAnimation* tween : tweens)
    {
        tween->DOPause();
        tween->DORewind();
    }
    if (BtnTreasure2 != nullptr)
    {
        // Set after the rewinds, so the saved resting place has the last word over whatever
        // position they leave.
        BtnTreasure2->GetTransform()->SetLocalPosition(m_Treasure2Position);
    }
}

void ExerciseUpgradeForm::PlayTreasureSound()
{
    SoundExtension::PlaySound(Constant::Sound::ArenaUpgradeTreasure);
}

void ExerciseUpgradeForm::Vibrate()
{
    if (GameEntry::MobileSDK != nullptr)
    {
        GameEntry::MobileSDK->Vibrate(0.0f);
    }
}

void ExerciseUpgradeForm::OnBtnCloseClicked()
{
    // The request goes out before the base class closes the form. Without the component the form
    // just closes.
    if (GameEntry::MobileSDK != nullptr)
    {
        GameEntry::MobileSDK->ShowIntAd();
    }
    BaseUpgradeForm::OnBtnCloseClicked();
}

// Ends the showing but keeps the lines, so the next opening can reuse them without waiting for the
// prefab. OnRecycle is what destroys them.
void ExerciseUpgradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseUpgradeForm::OnClose(isShutdown, userData);
    // The event component may be gone already, so it is tested before use.
    if (m_DoubleIncomeSubscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(DoubleIncomeEventArgs::EventId(), this);
    }
    m_DoubleIncomeSubscribed = false;
    // The sequences read m_Offering, m_Decorate and the panel, so they must stop before these are
    // reset below.
    StopAllSequences();
    ResetRewardPanel();
    for (UpgradeItem* item : m_Items)
    {
        item->OnHide();
    }
    m_ShowCompleted = false;
    m_Build = nullptr;
    m_Decorate = nullptr;
    m_Improve = nullptr;
    // The stopped reward sequence cannot clear this any more, and the next opening would find the
    // track still marked as busy.
    m_Offering = nullptr;
    m_Offers.clear();
    if (TxtIncome != nullptr)
    {
        TxtIncome->SetColor(m_IncomeColor);
    }
}

void ExerciseUpgradeForm::OnRecycle()
{
    for (UpgradeItem* item : m_Items)
    {
        // A line may have been destroyed already, so it is checked before being destroyed here.
        if (!item->GetSceneObject()->IsDestroyed())
        {
            engine::World::Destroy(item->GetSceneObject());
        }
    }
    // Dropping the pointers also makes the next LoadingCo check the cache again, since it skips
    // that while lines exist.
    m_Items.clear();
    BaseUpgradeForm::OnRecycle();
}

void ExerciseUpgradeForm::OnDestroy()
{
    // Covers a form destroyed while still subscribed, whose callback would otherwise keep a
    // dangling this. After a normal OnClose the flag is false and nothing happens.
    if (m_DoubleIncomeSubscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(DoubleIncomeEventArgs::EventId(), this);
    }
    m_DoubleIncomeSubscribed = false;
    BaseUpgradeForm::OnDestroy();
}

} // namespace Pavondel2
