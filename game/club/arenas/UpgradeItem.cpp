/*
 * Runs one line of an upgrade list, which either sells the next level of an attribute or opens a
 * locked reception desk. OnShow stores the record and draws the line through ShowDeskUnlock or
 * ShowLevel, both of which set m_Cost; UpdateUpgradeButtonState then derives the button from that
 * price, the arena condition and the coins. A tap checks the purchase again, takes the coins and
 * calls Upgrade, which saves the level, fires an event and feeds the following record back into
 * OnShow. An empty m_UpgradeInfo on a shown line stands for a desk not yet opened. Deserialize has
 * to run before OnInit, which looks up tweens by the ids read there.
 */
#include "game/club/arenas/UpgradeItem.h"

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
#include "game/club/areas/ReceptionAreaEvents.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRReception.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Pavondel2
{
namespace
{

constexpr const char* DeskUnlockColor = "#B86B5C";
constexpr int SoundUpgrade = 4;
constexpr int SoundDeskUnlock = 5;
// The tutorial sets the buttons itself up to this step.
constexpr int LastGuidedButtonStep = 3;

// Levels of these two attributes are reported by SendAnalytics on an exact match: teaching speed
// 10 is sent, 11 is not.
constexpr std::array<int, 7> TeachingSpeedMilestones = {3, 5, 10, 15, 20, 30, 40};
constexpr std::array<int, 10> TeachingIncomeMilestones = {25, 50, 100, 150, 200, 300, 400, 600, 800, 1000};

template <std::size_t N> bool IsMilestone(const std::array<int, N>& milestones, int level)
{
    return std::find(milestones.begin(), milestones.end(), level) != milestones.end();
}

// Switches the object above the part, so whatever shares that parent appears and disappears with
// it. A missing part or a part without a parent is ignored.
template <class Part> void SetParentActive(Part* part, bool active)
{
    if (part == nullptr)
    {
        return;
    }
    if (engine::Transform* parent = part->GetSceneObject()->GetTransform()->Parent())
    {
        parent->GetSceneObject()->SetActive(active);
    }
}

double CurrentCoins()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // With no club loaded, the balance is looked up under the current club id from the settings.
    return SettingExtension::GetCoinCount(club != nullptr ? club->Id : SettingExtension::GetCurrentClubId());
}

} // namespace

void UpgradeItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "LevelText", LevelText);
    refs.Bind(fields, "NextValueText", NextValueText);
    refs.Bind(fields, "CostText", CostText);
    refs.Bind(fields, "UpgradeButton", UpgradeButton);
    refs.Bind(fields, "CategoryText", CategoryText);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "ImgRole", ImgRole);
    refs.Bind(fields, "ImgRoleShade", ImgRoleShade);
    refs.Bind(fields, "ParticleRoleUnlock", ParticleRoleUnlock);
    refs.Bind(fields, "TxtUpgradeTitle", TxtUpgradeTitle);
    refs.Bind(fields, "PanelMaxLevel", PanelMaxLevel);
    refs.Bind(fields, "TxtCondition", TxtCondition);
    // The present value is passed as the default, so a template without the key keeps the id the
    // member already has.
    m_RoleOutTweenId = fields.value("roleOutTween", m_RoleOutTweenId);
    m_RoleInTweenId = fields.value("roleInTween", m_RoleInTweenId);
    m_UpgradeTweenId = fields.value("upgradeTween", m_UpgradeTweenId);
}

void UpgradeItem::OnInit()
{
    // The callback captures this, so the line has to outlive the binding. A failed binding is
    // logged and the rest of the set-up still runs.
    if (!m_UpgradeButton.Bind(UpgradeButton, [this] { OnUpgradeButtonClicked(); }))
    {
        framework::Log::Warning("The upgrade line '{0}' has no held button.", GetSceneObject()->name());
    }
    const auto find = [](auto* part, const std::string& id) -> engine::TweenAnimation*
    { return part != nullptr ? engine::TweenAnimation::Find(*part->GetSceneObject(), id) : nullptr; };
    // Each tween is searched on the object of the part it belongs to. A missing part yields null,
    // which the code that plays the tweens checks for.
    m_AnimationRoleOut = find(ImgRoleShade, m_RoleOutTweenId);
    m_AnimationRoleIn = find(ImgRole, m_RoleInTweenId);
    m_AnimationUpgrade = find(LevelText, m_UpgradeTweenId);
    if (CategoryText != nullptr)
    {
        // The designed colour has to be remembered before ShowDeskUnlock overwrites it; ShowRoleCo
        // puts it back once the line shows a level.
        m_ColorForContent = CategoryText->color();
    }
    LocalizationExtension::SetTerm(TxtCondition, "Require");
}

void UpgradeItem::OnEnable()
{
    // The flag prevents a second subscription if the line is enabled twice. Without an event
    // component it stays false, so the next enable tries again.
    if (!m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnCoinChanged(e); });
        m_Subscribed = true;
    }
}

void UpgradeItem::OnDisable()
{
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
    }
    // Cleared even when the event component is already gone, so that a later enable can subscribe
    // afresh.
    m_Subscribed = false;
}

void UpgradeItem::OnCoinChanged(const framework::GameEventArgs& /*e*/)
{
    // A hidden line has dropped its record, so there is nothing to price. The event's contents are
    // not needed, as the balance is read anew.
    if (m_Shown)
    {
        UpdateUpgradeButtonState();
    }
}

void UpgradeItem::OnShow(int index, DRUpgradeUI::UpgradeType upgradeType,
                         std::shared_ptr<const IUpgradeInfo> upgradeInfo, const DRUpgradeUI* upgradeUI,
                         bool playRoleUnlockAnimation)
{
    m_Shown = true;
    m_Index = index;
    m_UpgradeInfo = std::move(upgradeInfo);
    m_UpgradeUIInfo = upgradeUI;
    m_UpgradeType = upgradeType;
    if (m_UpgradeUIInfo == nullptr)
    {
        framework::Log::Warning("Upgrade line {0} has no UpgradeUI row.", index);
    }

    // ShowLevel reads m_UpgradeInfo without a null check, so a line without a record has to take
    // the first branch.
    if (IsDeskUnlock())
    {
        ShowDeskUnlock();
    }
    else
    {
        ShowLevel(playRoleUnlockAnimation);
    }

    if (m_UpgradeUIInfo != nullptr)
    {
        LocalizationExtension::SetTerm(TitleText, m_UpgradeUIInfo->TitleName());
    }
    if (TitleText != nullptr && m_UpgradeType == DRUpgradeUI::UpgradeType::Reception)
    {
        // The parameter belongs to the term, so it follows SetTerm. Indexes start at 0 while the
        // title counts from 1: index 2 is shown as desk 3.
        LocalizationExtension::SetParameterValueString(*TitleText,
                                                       Constant::Configs::GetChineseNum(index + 1));
    }
    // This has to come last, because it relies on the m_Cost that the branch above has just set.
    UpdateUpgradeButtonState();
}

void UpgradeItem::ShowDeskUnlock()
{
    // A role animation still waiting in ShowRoleCo would otherwise switch the level text back on
    // after it is hidden here.
    StopAllSequences();
    if (CategoryText != nullptr)
    {
        CategoryText->SetColor(Utilities::ParseColor(DeskUnlockColor));
    }
    SetParentActive(LevelText, false);
    engine::SetActiveIfPresent(Icon, false);
    engine::SetActiveIfPresent(ImgRole, true);
    engine::SetActiveIfPresent(ImgRoleShade, true);
    engine::SetActiveIfPresent(ParticleRoleUnlock, true);
    engine::SetActiveIfPresent(PanelMaxLevel, false);
    engine::SetActiveIfPresent(UpgradeButton, true);
    engine::SetActiveIfPresent(NextValueText, false);
    engine::SetActiveIfPresent(TxtCondition, false);
    if (ImgRole != nullptr && m_UpgradeUIInfo != nullptr)
    {
        ImgRole->SetSprite("Role", m_UpgradeUIInfo->Icon1());
        ImgRole->SetNativeSize();
    }
    // An empty price differs from a price of 0: the first shows dashes and keeps the button
    // locked, the second is a free desk.
    m_Cost = GetReceptionUnlockCost(m_Index);
    if (m_Cost.has_value())
    {
        LocalizationExtension::SetPlainText(CostText, Utilities::FormatFloatValue(*m_Cost));
    }
    else
    {
        LocalizationExtension::SetPlainText(CostText, "--");
    }
    engine::SetActiveIfPresent(CategoryText, true);
    LocalizationExtension::SetTerm(CategoryText, "Reception_Unlock");
    LocalizationExtension::SetTerm(TxtUpgradeTitle, "Role_Recuit");
}

void UpgradeItem::ShowLevel(bool play)
{
    const bool arena = m_UpgradeType == DRUpgradeUI::UpgradeType::Arena;
    if (m_UpgradeUIInfo != nullptr)
    {
        // The sprite goes to the image that is going to be visible: the large role picture during
        // an unlock animation, otherwise the small icon. Arena lines use the icon in both cases.
        engine::Image* target = arena || !play ? Icon : ImgRole;
        if (target != nullptr)
        {
            target->SetSprite(arena ? "UI" : "Role", m_UpgradeUIInfo->Icon1());
            target->SetNativeSize();
        }
    }
    // Stopping first keeps a single ShowRoleCo alive; an earlier one could finish late and change
    // parts of the new display.
    StopAllSequences();
    StartSequence(ShowRoleCo(play));

    if (LevelText != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*LevelText, m_UpgradeInfo->Level());
    }
    // A null successor means the last level has been reached, and the lower branch swaps the
    // button for the maximum panel.
    const std::shared_ptr<const IUpgradeInfo> next = m_UpgradeInfo->GetNextUpgradeInfo();
    const bool reception = m_UpgradeType == DRUpgradeUI::UpgradeType::Reception;
    if (next != nullptr)
    {
        engine::SetActiveIfPresent(CategoryText, true);
        if (m_UpgradeUIInfo != nullptr)
        {
            LocalizationExtension::SetTerm(CategoryText, m_UpgradeUIInfo->ContentName());
        }
        engine::SetActiveIfPresent(UpgradeButton, true);
        engine::SetActiveIfPresent(PanelMaxLevel, false);
        engine::SetActiveIfPresent(NextValueText, true);
        if (NextValueText != nullptr && m_UpgradeUIInfo != nullptr)
        {
            LocalizationExtension::SetTerm(NextValueText, m_UpgradeUIInfo->Attribute());
            // The absolute value makes a falling figure read as a gain: going from 5 to 4.5 gives
            // 0.5, just as going from 4.5 to 5 does.
            const float gain = std::fabs(next->Para() - m_UpgradeInfo->Para());
            if (reception)
            {
                // Reception lines show the present duration, with the speed bonus applied, rather
                // than the difference to the next level.
                LocalizationExtension::SetParameterValue(
                    *NextValueText, "Float",
                    Utilities::FormatFloatValue(CalReceptionDuration(*m_UpgradeInfo)));
            }
            else if (!arena || m_UpgradeInfo->Attribute() != Constant::Configs::ArenaAttribute::Count)
            {
                LocalizationExtension::SetParameterValue(*NextValueText, "Float",
                                                         Utilities::FormatFloatValue(gain));
            }
        }
        const auto* row = dynamic_cast<const DRArena*>(m_UpgradeInfo.get());
        const bool condition = ShouldShowCondition();
        engine::SetActiveIfPresent(TxtCondition, condition);
        // The cast gives null for records that are not arena rows, and these have no condition to
        // print.
        if (condition && TxtCondition != nullptr && row != nullptr)
        {
            LocalizationExtension::SetParameterValueInt(*TxtCondition, row->Condition());
        }
    }
    else
    {
        engine::SetActiveIfPresent(TxtCondition, false);
        engine::SetActiveIfPresent(UpgradeButton, false);
        engine::SetActiveIfPresent(PanelMaxLevel, true);
        // Without a closing description the category text is hidden, rather than left with the
        // term of the level before.
        const bool hasMaxDesc = m_UpgradeUIInfo != nullptr && !m_UpgradeUIInfo->MaxDesc().empty();
        engine::SetActiveIfPresent(CategoryText, hasMaxDesc);
        if (hasMaxDesc)
        {
            LocalizationExtension::SetTerm(CategoryText, m_UpgradeUIInfo->MaxDesc());
        }
        // The duration stays of interest at the top level, so reception lines keep it while other
        // lines hide the value.
        engine::SetActiveIfPresent(NextValueText, reception);
        if (reception && NextValueText != nullptr && m_UpgradeUIInfo != nullptr)
        {
            LocalizationExtension::SetTerm(NextValueText, m_UpgradeUIInfo->Attribute());
            LocalizationExtension::SetParameterValue(
                *NextValueText, "Float", Utilities::FormatFloatValue(CalReceptionDuration(*m_UpgradeInfo)));
        }
    }
    // The price is held by the level being left, not by the one being bought: a line showing level
    // 4 charges the cost in the level 4 record. It is set at the last level too, where the click
    // handler refuses the purchase.
    m_Cost = m_UpgradeInfo->Cost();
    LocalizationExtension::SetPlainText(CostText, Utilities::FormatFloatValue(*m_Cost));
    LocalizationExtension::SetTerm(TxtUpgradeTitle, "Upgrade");
}

// Arranges the parts for a level line, with or without the role's entrance. It runs as a sequence
// so that the level text can wait for the animation; StopAllSequences may end it at that wait, so
// whoever stops it has to set the parts again.
engine::Sequence UpgradeItem::ShowRoleCo(bool play)
{
    if (CategoryText != nullptr)
    {
        CategoryText->SetColor(m_ColorForContent);
    }
    if (play)
    {
        SetParentActive(LevelText, false);
        engine::SetActiveIfPresent(Icon, false);
        engine::SetActiveIfPresent(ImgRole, true);
        engine::SetActiveIfPresent(ImgRoleShade, true);
        engine::SetActiveIfPresent(ParticleRoleUnlock, true);
        if (m_AnimationRoleOut != nullptr)
        {
            // The shade's tween is started but not awaited, so it overlaps with the role tween
            // below. The latter alone decides how long the level text stays hidden.
            m_AnimationRoleOut->DORestart();
        }
        if (m_AnimationRoleIn != nullptr)
        {
            co_await m_AnimationRoleIn->WaitForCompletion();
        }
    }
    else
    {
        engine::SetActiveIfPresent(Icon, true);
        engine::SetActiveIfPresent(ImgRole, false);
        engine::SetActiveIfPresent(ImgRoleShade, false);
        engine::SetActiveIfPresent(ParticleRoleUnlock, false);
    }
    // Both paths end here. With no role-in tween there is no wait, and the text is switched on
    // straight away.
    SetParentActive(LevelText, true);
}

void UpgradeItem::OnHide()
{
    // Sequences are stopped before the record is released, so none of them resumes on an emptied
    // line. m_Cost keeps its old value, which is why coin events and taps test m_Shown first.
    StopAllSequences();
    m_Shown = false;
    m_Index = -1;
    m_UpgradeInfo.reset();
    m_UpgradeUIInfo = nullptr;
}

void UpgradeItem::OnRecycle()
{
    OnHide();
}

// Sends the index out as an event and changes nothing on the line itself; the content is set
// through OnShow.
void UpgradeItem::OnBind(int index)
{
    if (GameEntry::Event != nullptr)
    {
        GameEntry::Event->Fire(this, ReceptionDataSourceEventArgs::Fill(index));
    }
}

engine::Vector3 UpgradeItem::GetTouchPosition() const
{
    if (UpgradeButton == nullptr)
    {
        return {};
    }
    // UI space is the reference screen, 1080 wide, so no screen scale applies.
    const engine::Transform* transform = UpgradeButton->GetSceneObject()->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    const float halfWidth = rect != nullptr ? rect->rect().width / 2.0f : 0.0f;
    // The point lies half a button width to the right of the button's position: a width of 200
    // shifts it by 100. A transform without a rectangle gives no shift.
    return transform->position() + engine::Vector3(halfWidth, 0.0f, 0.0f);
}

// Tells whether an arena's Count upgrade is still held back by its TeachingIncome level. The
// display, the button state and the tap all ask here, so they agree on the rule. Missing club,
// arena or row data counts as no condition.
bool UpgradeItem::ShouldShowCondition() const
{
    if (m_UpgradeType != DRUpgradeUI::UpgradeType::Arena || !m_UpgradeInfo ||
        m_UpgradeInfo->Attribute() != Constant::Configs::ArenaAttribute::Count)
    {
        return false;
    }
    const auto* row = dynamic_cast<const DRArena*>(m_UpgradeInfo.get());
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* arena = club != nullptr ? club->GetArena(m_Index) : nullptr;
    if (row == nullptr || arena == nullptr)
    {
        return false;
    }
    const AttributeInfo* income = arena->GetAttributeInfo(Constant::Configs::ArenaAttribute::TeachingIncome);
    // An income attribute not yet saved counts as level 0. With a condition of 25, level 24 is
    // held back and level 25 is let through.
    return (income != nullptr ? income->Level : 0) < row->Condition();
}

void UpgradeItem::UpdateUpgradeButtonState()
{
    // A desk without a price stays locked, whatever the tutorial step.
    if (ShouldShowCondition() || !m_Cost.has_value())
    {
        m_UpgradeButton.ShowAffordable(false);
        EnableButton(false);
        return;
    }
    if (SettingExtension::GetStepId() <= LastGuidedButtonStep)
    {
        return;
    }
    // The button stays pressable when coins are short, so that a tap can reach the notice about
    // missing coins; the balance affects just the affordable look. A balance equal to the price is
    // enough.
    EnableButton(true);
    m_UpgradeButton.ShowAffordable(CurrentCoins() >= *m_Cost);
}

void UpgradeItem::EnableButton(bool value)
{
    m_UpgradeButton.SetInteractable(value);
}

void UpgradeItem::OnUpgradeButtonClicked()
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    // A tap may arrive after the line has been hidden, when its index is already -1.
    if (club == nullptr || !m_Shown)
    {
        return;
    }
    if (IsDeskUnlock())
    {
        // Re-checked at the tap: a missing price never opens a desk for free, and a desk opened by the
        // tap before is not paid again.
        if (!m_Cost.has_value() || club->GetReception(m_Index) != nullptr)
        {
            return;
        }
    }
    else if (!m_UpgradeInfo || m_UpgradeInfo->GetNextUpgradeInfo() == nullptr || ShouldShowCondition())
    {
        // Nothing to buy past the last level, nor before the arena meets the places' condition.
        return;
    }

    // Both branches above guarantee a price: the desk branch has tested it, and ShowLevel sets one
    // for every record. The copy is needed because Upgrade redraws the line and replaces m_Cost.
    const double cost = *m_Cost;
    if (CurrentCoins() < cost)
    {
        if (GameEntry::UI != nullptr)
        {
            UIExtension::ShowNotEnoughCoins(*GameEntry::UI);
        }
        return;
    }

    // Payment comes before Upgrade, since Upgrade moves the line on to the next record and its
    // price.
    GameController::Instance().AddCoin(-cost, false);
    if (m_UpgradeInfo)
    {
        SoundExtension::PlaySound(SoundUpgrade);
        if (m_AnimationUpgrade != nullptr)
        {
            // A held button can buy again while the tween is running; completing it first lets the
            // restart begin from a settled state.
            if (m_AnimationUpgrade->IsPlaying())
            {
                m_AnimationUpgrade->DOComplete();
            }
            m_AnimationUpgrade->DORestart();
        }
    }
    else
    {
        SoundExtension::PlaySound(SoundDeskUnlock);
    }
    // A line at level 4 asks for level 5, while a desk without a record starts at level 1.
    Upgrade(m_UpgradeInfo ? m_UpgradeInfo->Level() + 1 : 1);
}

// Stores a level that has already been paid for, announces it and moves the line on. It checks
// neither price nor condition, so callers have to do that first.
void UpgradeItem::Upgrade(int level)
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr)
    {
        framework::Log::Error("Upgrade asked with no club record.");
        return;
    }
    // This copy keeps the old record alive while OnShow replaces m_UpgradeInfo, and its being null
    // marks a desk opening through the rest of the method.
    const std::shared_ptr<const IUpgradeInfo> shown = m_UpgradeInfo;
    const int attribute = shown ? shown->Attribute() : -1;
    switch (m_UpgradeType)
    {
    case DRUpgradeUI::UpgradeType::Recruit:
        club->SaveRecruitAttribute(attribute, level, true);
        if (GameEntry::MobileSDK != nullptr)
        {
            GameEntry::MobileSDK->SendEvent_RecruitLevelup(SettingExtension::GetCurrentClubId(), level);
        }
        break;
    case DRUpgradeUI::UpgradeType::Reception:
        if (shown)
        {
            if (GameEntry::MobileSDK != nullptr)
            {
                const auto saved = SettingExtension::GetClubInfo(SettingExtension::GetCurrentClubId());
                // The saved club record is preferred for the id and the desk count, with the
                // loaded one as fallback. The event goes out before the new level is stored.
                GameEntry::MobileSDK->SendEvent_ReceptionLevelup(
                    saved != nullptr ? saved->Id : club->Id,
                    static_cast<int>(saved != nullptr ? saved->Receptions.size() : club->Receptions.size()),
                    level);
            }
            club->SaveReceptionAttribute(m_Index, attribute, level, true);
        }
        else
        {
            club->AddReception(ReceptionInfo::Create(m_Index), true);
        }
        break;
    case DRUpgradeUI::UpgradeType::Arena:
        club->SaveArenaAttribute(m_Index, attribute, level, true);
        // SendAnalytics reads the level back from the arena, so the save has to come first.
        SendAnalytics(attribute, level);
        break;
    }
    // The last argument is true when a desk was opened and false for a level bought. The event is
    // fired before the line is redrawn.
    GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(m_Index, m_UpgradeType, attribute, !shown));

    // The bought level is shown at once, so the next repeat of a held button pays its price.
    if (shown)
    {
        std::shared_ptr<const IUpgradeInfo> next = shown->GetNextUpgradeInfo();
        // Skips records below the bought level. Going from 4 to 5, the first successor is already
        // level 5 and the loop does not run.
        while (next != nullptr && next->Level() < level)
        {
            next = next->GetNextUpgradeInfo();
        }
        // If the chain ends before the bought level, the line keeps its present display.
        if (next != nullptr)
        {
            OnShow(m_Index, m_UpgradeType, std::move(next), m_UpgradeUIInfo, false);
        }
        return;
    }
    const auto* desks = ArenaTables::Get<DRReception>();
    // The table counts desks from 1 and the line from 0, so index 2 looks up desk 3. From here on
    // the line sells levels instead of the desk.
    const DRReception* first = desks != nullptr ? DRReception::Get(*desks, m_Index + 1, 1, 1) : nullptr;
    if (first != nullptr)
    {
        OnShow(m_Index, m_UpgradeType, BorrowUpgradeInfo(first), m_UpgradeUIInfo, false);
    }
    else
    {
        framework::Log::Error("Desk {0} has no Reception row of level 1.", m_Index);
        // The desk has been added by now but has no level to show, so the line is locked against
        // further taps.
        EnableButton(false);
    }
}

void UpgradeItem::SendAnalytics(int attribute, int level) const
{
    MobileSDKComponent* sdk = GameEntry::MobileSDK;
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* arena = club != nullptr ? club->GetArena(m_Index) : nullptr;
    if (sdk == nullptr || arena == nullptr)
    {
        return;
    }
    const AttributeInfo* saved = arena->GetAttributeInfo(attribute);
    // If the attribute cannot be read back, the level just bought is reported instead.
    const int savedLevel = saved != nullptr ? saved->Level : level;
    switch (attribute)
    {
    case Constant::Configs::ArenaAttribute::Count:
        // Each level of this attribute is reported, without the milestone filter that the other
        // two go through.
        sdk->SendEvent_ArenaAtt1Levelup(club->Id, arena->Type, savedLevel);
        break;
    case Constant::Configs::ArenaAttribute::TeachingSpeed:
        if (IsMilestone(TeachingSpeedMilestones, savedLevel))
        {
            sdk->SendEvent_ArenaAtt2Levelup(club->Id, arena->Type, savedLevel);
        }
        break;
    case Constant::Configs::ArenaAttribute::TeachingIncome:
        if (IsMilestone(TeachingIncomeMilestones, savedLevel))
        {
            sdk->SendEvent_ArenaLevelup(club->Id, arena->Type, savedLevel);
        }
        break;
    default:
        break;
    }
}

// Gives the price of opening a desk, or nothing if its parameter is missing or unreadable. Callers
// have to keep that apart from 0, which is a valid price.
std::optional<double> UpgradeItem::GetReceptionUnlockCost(int index)
{
    // Indexes outside 1 to 7, including the first desk at 0, have no parameter and cost nothing.
    if (index < 1 || index > 7)
    {
        return 0.0;
    }
    // Parameter names count from 1, so index 1 reads Unlock_Reception2 and index 7 reads
    // Unlock_Reception8.
    const std::string name = engine::Format("Unlock_Reception{0}", index + 1);
    const auto* table = ArenaTables::Get<DRParam>();
    const DRParam* row = table != nullptr ? DRParam::Find(*table, name) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Error("Parameter '{0}' is missing; desk {1} stays locked.", name, index);
        return std::nullopt;
    }
    try
    {
        return row->DoubleValue();
    }
    catch (const DataRowException& e)
    {
        // A value that cannot be read is turned into an empty price, so one bad row locks a single
        // desk instead of breaking the whole display.
        framework::Log::Error("{0}; desk {1} stays locked.", e.what(), index);
        return std::nullopt;
    }
}

float UpgradeItem::CalReceptionDuration(const IUpgradeInfo& info)
{
    const float a = SettingExtension::GetReceptionSpeedAddition();
    // The addition is a fraction taken off the duration: 10 with an addition of 0.2 becomes 8.
    // Zero or a negative addition leaves the duration unchanged.
    return a > 0.0f ? info.Para() - info.Para() * a : info.Para();
}

} // namespace Pavondel2
