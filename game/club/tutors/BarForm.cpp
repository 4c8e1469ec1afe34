/*
 * Drives a hall of tutor buttons around one detail panel, and the popup that follows a purchase. A
 * tap on a tutor button fires an event with the button's position in Tutors; the hall's
 * subscription passes it to SelectTutor, and ChangeTutor then redraws the panel from saved
 * settings and table rows. The two click handlers check again at the tap, then have the button and
 * the panel reread the result. m_CurTutorIndex holds the selection, and the event handlers are
 * registered in OnOpen and dropped in OnClose.
 */
#include "game/club/tutors/BarForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

// Type 2 gives speed and 3 gives skill; every other number falls to the strength sprite, so the
// result is never null.
const char* AttributeSprite(int type)
{
    switch (type)
    {
    case 2:
        return "U_RoleSpeed";
    case 3:
        return "U_RoleSkill";
    default:
        return "U_RoleStrength";
    }
}

namespace
{
// A tutor not yet bought keeps its sprite but is tinted opaque black instead of white. With a null
// role the earlier sprite stays and only the tint changes.
void SetPortrait(engine::Image* image, const DRRole* role, bool unlocked)
{
    if (image == nullptr)
    {
        return;
    }
    if (role != nullptr)
    {
        image->SetSprite("Role", role->TutorIcon());
    }
    image->SetColor(unlocked ? engine::Color::White() : engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
}
} // namespace

// ---- TutorRoleItem ----

void TutorRoleItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    engine::ReadMember(fields, "TutorId", TutorId);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "LevelText", LevelText);
    refs.Bind(fields, "UnlockTip", UnlockTip);
    refs.Bind(fields, "UpTip", UpTip);
    refs.Bind(fields, "ImgNameBar", ImgNameBar);
    refs.Bind(fields, "Icon", Icon);
    engine::ReadMember(fields, "NormalSprite", NormalSprite);
    engine::ReadMember(fields, "SelectedSprite", SelectedSprite);
}

void TutorRoleItem::OnInit()
{
    // The button sits on the item's own scene object. It may be null, so BarForm::OnInit tests it
    // before adding a listener.
    m_Button = GetSceneObject()->GetComponent<engine::Button>();
}

// Everything is read afresh from the settings and tables, so this can be called again after any
// change. BarForm does so on opening, when the jade changes and after a purchase or a raise.
void TutorRoleItem::OnShow()
{
    // Hidden up front because the branch for a locked tutor returns before the last line, and a
    // marker from an earlier call would stay visible.
    engine::SetActiveIfPresent(UpTip, false);
    const int level = SettingExtension::GetTutorLevel(TutorId);
    m_TutorData = TutorRules::GetTutorRow(TutorId, level);
    m_RoleData = TutorRules::GetTutorRole(TutorId);
    if (m_RoleData != nullptr)
    {
        LocalizationExtension::SetTerm(NameText, m_RoleData->TutorName());
    }
    // Level 0 means not bought yet and empties the label; level 3 reads "Lv.3".
    LocalizationExtension::SetPlainText(LevelText,
                                        level > 0 ? engine::Format("Lv.{0}", level) : std::string());
    SetPortrait(Icon, m_RoleData, level > 0);
    if (level <= 0)
    {
        // The two markers exclude each other: a locked tutor can only show UnlockTip, an owned one
        // only UpTip.
        engine::SetActiveIfPresent(UnlockTip, TutorRules::CanUnlockTutor(TutorId));
        return;
    }
    engine::SetActiveIfPresent(UnlockTip, false);
    engine::SetActiveIfPresent(UpTip, TutorRules::CanUpgradeTutor(TutorId));
}

void TutorRoleItem::OnHide()
{
    // The flag is forced to true so that Selected(false) gets past its early return and really
    // puts the normal sprite back, even if the item was not selected.
    m_Selected = true;
    Selected(false);
    // The row pointers are valid between OnShow and OnHide; TutorData() and RoleData() return null
    // after this.
    m_TutorData = nullptr;
    m_RoleData = nullptr;
}

// A call that changes nothing returns at once, so ChangeTutor can run it over all buttons on each
// redraw. With an empty sprite name the flag still changes, but the picture stays.
void TutorRoleItem::Selected(bool selected)
{
    if (m_Selected == selected)
    {
        return;
    }
    m_Selected = selected;
    if (ImgNameBar != nullptr)
    {
        const std::string& sprite = selected ? SelectedSprite : NormalSprite;
        if (!sprite.empty())
        {
            ImgNameBar->SetSprite("UI", sprite);
        }
    }
}

// ---- BarForm ----

void BarForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "Tutors", Tutors, refs);
    refs.Bind(fields, "UnlockButton", UnlockButton);
    refs.Bind(fields, "UpgradeButton", UpgradeButton);
    refs.Bind(fields, "MaxPanel", MaxPanel);
    refs.Bind(fields, "UnlockRequirement", UnlockRequirement);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "DescText", DescText);
    refs.Bind(fields, "CurAttrText", CurAttrText);
    refs.Bind(fields, "NextAttrText", NextAttrText);
    refs.Bind(fields, "AttrValueText", AttrValueText);
    refs.Bind(fields, "LevelText", LevelText);
    refs.Bind(fields, "UnlockCostText", UnlockCostText);
    refs.Bind(fields, "Slider", Slider);
    refs.Bind(fields, "ExpText", ExpText);
    refs.Bind(fields, "PrevButton", PrevButton);
    refs.Bind(fields, "NextButton", NextButton);
    refs.Bind(fields, "Arrow", Arrow);
    refs.Bind(fields, "AttributeIcon", AttributeIcon);
    refs.Bind(fields, "PanelBottom", PanelBottom);
    refs.Bind(fields, "TxtUpgradeTitle", TxtUpgradeTitle);
    refs.Bind(fields, "TxtRequire", TxtRequire);
    refs.Bind(fields, "LinkButton", LinkButton);
    engine::ReadMember(fields, "GreenButton", GreenButton);
    engine::ReadMember(fields, "GreyButton", GreyButton);
}

void BarForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // Null entries go before any index is handed out, so later loops need no check. If the second
    // of three entries is null, the third becomes index 1.
    std::erase(Tutors, nullptr);
    for (std::size_t i = 0; i < Tutors.size(); ++i)
    {
        TutorRoleItem* item = Tutors[i];
        item->OnInit();
        if (item->Button() != nullptr)
        {
            // The listener keeps the position by value and does not touch the form. The choice
            // reaches SelectTutor through the event, which is heard while the hall is subscribed.
            const int index = static_cast<int>(i);
            item->Button()->onClick().AddListener(
                [index]
                {
                    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                    GameEntry::Event->Fire(nullptr, TutorRoleItemArgs::Fill(index));
                });
        }
    }
    if (Icon != nullptr)
    {
        // Looked up once and kept. It stays null without an Icon, which OnUpgradeClicked allows
        // for.
        m_AnimationLevelUp = engine::TweenAnimation::Find(*Icon->GetSceneObject(), "LevelUp");
    }
    UIExtension::OnTap(PrevButton,
                       [this]
                       {
                           // Steps back with wrap-around: among 5 tutors, index 0 goes to 4. An
                           // empty list yields -1, which SelectTutor refuses.
                           const int count = static_cast<int>(Tutors.size());
                           SelectTutor(m_CurTutorIndex <= 0 ? count - 1 : m_CurTutorIndex - 1);
                       });
    UIExtension::OnTap(NextButton,
                       [this]
                       {
                           // Steps forward with wrap-around: among 5 tutors, index 4 would become
                           // 5 and so goes to 0. On an empty list SelectTutor refuses that 0 as
                           // well.
                           const int count = static_cast<int>(Tutors.size());
                           SelectTutor(m_CurTutorIndex + 1 >= count ? 0 : m_CurTutorIndex + 1);
                       });
    UIExtension::OnClick(UnlockButton, [this] { OnUnlockClicked(); });
    UIExtension::OnClick(UpgradeButton, [this] { OnUpgradeClicked(); });
    UIExtension::OnTap(LinkButton, [] { UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ExcerciseForm); });
}

void BarForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    Subscribe();
    RefreshButtons();
    // Each opening starts at the first tutor, whatever was selected at the last close. The index
    // must be set before ChangeTutor, which reads it.
    m_CurTutorIndex = 0;
    ChangeTutor();
    // Step 12 still hides the bottom panel; 13 is the first that shows it.
    ActivePanelBottom(SettingExtension::GetStepId() > 12);
    AnimateOpen();
}

void BarForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Handlers go first, so no event can redraw the buttons while they are being reset.
    Unsubscribe();
    for (TutorRoleItem* item : Tutors)
    {
        item->OnHide();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// The flag keeps a repeated call from registering the handlers twice, which would run every redraw
// twice. The form itself is the key under which Unsubscribe finds them again.
void BarForm::Subscribe()
{
    if (m_Subscribed)
    {
        return;
    }
    m_Subscribed = true;
    // The downcast holds because this handler is registered under the id of TutorRoleItemArgs
    // alone.
    GameEntry::Event->Subscribe(TutorRoleItemArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { SelectTutor(static_cast<const TutorRoleItemArgs&>(e).Index); });
    GameEntry::Event->Subscribe(JadeCoinChangedEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { RefreshButtons(); });
    GameEntry::Event->Subscribe(TutorEndExerciseArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { ChangeTutor(); });
}

// Mirrors Subscribe entry by entry. An event added there needs its line here too, or a handler
// holding this form would outlive the close.
void BarForm::Unsubscribe()
{
    if (!m_Subscribed)
    {
        return;
    }
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(TutorRoleItemArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(JadeCoinChangedEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(TutorEndExerciseArgs::EventId(), this);
}

// Redraws level, portrait and markers of the buttons. The selection is left alone, since OnShow
// does not touch it.
void BarForm::RefreshButtons()
{
    for (TutorRoleItem* item : Tutors)
    {
        item->OnShow();
    }
}

// Gives null for an empty list or an index outside it, so callers test the result before use.
TutorRoleItem* BarForm::CurrentItem() const
{
    return m_CurTutorIndex >= 0 && m_CurTutorIndex < static_cast<int>(Tutors.size())
               ? Tutors[static_cast<std::size_t>(m_CurTutorIndex)]
               : nullptr;
}

// An index out of range is ignored and the old selection stays. Choosing the current tutor again
// is allowed and simply redraws the panel.
void BarForm::SelectTutor(int index)
{
    if (index < 0 || index >= static_cast<int>(Tutors.size()))
    {
        return;
    }
    m_CurTutorIndex = index;
    ChangeTutor();
}

void BarForm::ActivePanelBottom(bool active)
{
    engine::SetActiveIfPresent(PanelBottom, active);
}

// Redraws the panel by cases, tested in this order: rows missing, top level reached, tutor owned,
// tutor for sale, map still locked. The cases switch parts off as well as on, because the parts
// keep the state the previous tutor left them in.
void BarForm::ChangeTutor()
{
    for (std::size_t i = 0; i < Tutors.size(); ++i)
    {
        Tutors[i]->Selected(static_cast<int>(i) == m_CurTutorIndex);
    }
    TutorRoleItem* item = CurrentItem();
    if (item == nullptr)
    {
        return;
    }
    const int tutorId = item->TutorId;
    // A tutor not yet bought can have a row too, with Lv() 0. The tests on Lv() below tell owned
    // from locked.
    const DRTutor* row = TutorRules::GetCurrentTutorRow(tutorId);
    const DRRole* role = TutorRules::GetTutorRole(tutorId);
    if (row == nullptr || role == nullptr)
    {
        // A hall button whose tutor the tables lost: nothing to buy or raise.
        engine::SetActiveIfPresent(UnlockButton, false);
        engine::SetActiveIfPresent(UpgradeButton, false);
        return;
    }
    // Null at the top level, which is how the panel knows that nothing is left to raise.
    const DRTutor* next = row->NextLevel();
    LocalizationExtension::SetTerm(NameText, role->TutorName());
    LocalizationExtension::SetTerm(DescText, role->TutorDesc());
    LocalizationExtension::SetPlainText(CurAttrText, std::to_string(row->Attribute()));
    LocalizationExtension::SetPlainText(AttrValueText, std::to_string(row->Attribute()));
    if (LevelText != nullptr)
    {
        // The label's parent is switched, so whatever else sits under it disappears along with the
        // number at level 0.
        engine::SetActiveIfPresent(LevelText->GetTransform()->Parent(), row->Lv() > 0);
        LocalizationExtension::SetTerm(*LevelText, "Upgrade_Level");
        LocalizationExtension::SetParameterValueInt(*LevelText, row->Lv());
    }
    SetPortrait(Icon, role, row->Lv() > 0);

    const int exp = SettingExtension::GetTutorExp(tutorId);
    if (Slider != nullptr)
    {
        Slider->SetFillAmount(TutorRules::ExpFill(exp, row->Exp()));
    }
    // Both numbers are printed as they are, without a cap: 120 against 100 would read "120/100".
    LocalizationExtension::SetPlainText(ExpText, engine::Format("{0}/{1}", exp, row->Exp()));
    if (AttributeIcon != nullptr)
    {
        AttributeIcon->SetSprite("UI", AttributeSprite(static_cast<int>(row->Type())));
    }

    // Tested ahead of the owned case, because the code after it reads the next row's attribute.
    if (next == nullptr)
    {
        engine::SetActiveIfPresent(MaxPanel, true);
        engine::SetActiveIfPresent(UpgradeButton, false);
        engine::SetActiveIfPresent(UnlockButton, false);
        engine::SetActiveIfPresent(LinkButton, false);
        engine::SetActiveIfPresent(UnlockRequirement, false);
        engine::SetActiveIfPresent(Arrow, false);
        engine::SetActiveIfPresent(NextAttrText, false);
        return;
    }
    engine::SetActiveIfPresent(MaxPanel, false);
    engine::SetActiveIfPresent(UnlockRequirement, false);
    LocalizationExtension::SetPlainText(NextAttrText, std::to_string(next->Attribute()));
    // The comparison with the next level is shown for an owned tutor only; a locked one shows a
    // single value.
    engine::SetActiveIfPresent(Arrow, row->Lv() > 0);
    engine::SetActiveIfPresent(NextAttrText, row->Lv() > 0);
    engine::SetActiveIfPresent(LinkButton, false);
    if (row->Lv() > 0)
    {
        engine::SetActiveIfPresent(UnlockButton, false);
        // From club 2 on, the link to the exercise form is offered while experience is short: 40
        // of 100 shows it, 100 of 100 hides it.
        engine::SetActiveIfPresent(LinkButton, SettingExtension::GetCurrentClubId() >= 2 && exp < row->Exp());
        engine::SetActiveIfPresent(UpgradeButton, true);
        const bool gate = TutorRules::IsBattleGateOpen(*row);
        // Only the battle gate greys this button. Missing experience leaves it active, and
        // OnUpgradeClicked answers the tap with a message.
        UpdateUpgradeButton(gate);
        // The requirement takes the place of the title only if the gate is closed and the row
        // names one. A closed gate without a text keeps the title above a grey button.
        const bool showRequire = !gate && !row->Requirement().empty();
        engine::SetActiveIfPresent(TxtRequire, showRequire);
        engine::SetActiveIfPresent(TxtUpgradeTitle, !showRequire);
        if (showRequire)
        {
            LocalizationExtension::SetTerm(TxtRequire, row->Requirement());
        }
        return;
    }
    engine::SetActiveIfPresent(UpgradeButton, false);
    // A locked tutor is for sale once the map of its scene is unlocked; until then the requirement
    // is shown in place of the button.
    if (SettingExtension::IsMapUnlocked(role->Scene()))
    {
        engine::SetActiveIfPresent(UnlockButton, true);
        LocalizationExtension::SetPlainText(UnlockCostText, engine::Format("{0}", row->Cost()));
        // An exact balance is enough: 500 jade buys a tutor that costs 500.
        UpdateUnlockButton(SettingExtension::GetJadeCoin() >= static_cast<double>(row->Cost()));
        return;
    }
    engine::SetActiveIfPresent(UnlockButton, false);
    engine::SetActiveIfPresent(UnlockRequirement, true);
    if (UnlockRequirement != nullptr)
    {
        if (auto* text = UnlockRequirement->GetComponentInChildren<engine::Text>())
        {
            // The term is built from the scene number, so scene 3 looks up "Scene3_Unlock". The
            // tables need one such term for each scene that has a tutor.
            LocalizationExtension::SetTerm(*text, engine::Format("Scene{0}_Unlock", role->Scene()));
        }
    }
}

namespace
{
// Look and tap state change together. A missing image or an empty sprite name skips only the
// picture; the button is still switched on or off.
void SetButtonLook(engine::Button* button, const std::string& sprite, bool enable)
{
    if (button == nullptr)
    {
        return;
    }
    button->SetInteractable(enable);
    if (auto* image = button->GetSceneObject()->GetComponent<engine::Image>();
        image != nullptr && !sprite.empty())
    {
        image->SetSprite("UI", sprite);
    }
}
} // namespace

void BarForm::UpdateUnlockButton(bool enable)
{
    SetButtonLook(UnlockButton, enable ? GreenButton : GreyButton, enable);
}

void BarForm::UpdateUpgradeButton(bool enable)
{
    SetButtonLook(UpgradeButton, enable ? GreenButton : GreyButton, enable);
}

void BarForm::OnUnlockClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    TutorRoleItem* item = CurrentItem();
    // The balance is read at the tap: a press that was on its way after the jade fell buys nothing.
    if (item == nullptr || !TutorRules::CanUnlockTutor(item->TutorId))
    {
        return;
    }
    const int tutorId = item->TutorId;
    // The price is read and taken before SetTutorLevel changes the saved level.
    GameController::Instance().AddJadeCoin(-static_cast<double>(TutorRules::GetUnlockCost(tutorId)),
                                           JadeSource, false);
    // The level has to be saved before the calls below: OnShow, the popup and ChangeTutor all read
    // the tutor's state again instead of being told of the purchase.
    SettingExtension::SetTutorLevel(tutorId, 1);
    item->OnShow();
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TutorUnlockForm, tutorId);
    GameEntry::Event->Fire(this, UnlockTutorEventArgs::Fill(item->RoleData()));
    ChangeTutor();
    GameEntry::MobileSDK->SendEvent_HeroRecruit(tutorId);
}

void BarForm::OnUpgradeClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    TutorRoleItem* item = CurrentItem();
    if (item == nullptr)
    {
        return;
    }
    const int tutorId = item->TutorId;
    const DRTutor* row = TutorRules::GetCurrentTutorRow(tutorId);
    // Short experience gets a message instead of silence, because the button is not greyed for it.
    if (row != nullptr && SettingExtension::GetTutorExp(tutorId) < row->Exp())
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoExp");
        return;
    }
    // Returns the level reached, or 0 when nothing was raised. In that case no sound, event or
    // redraw follows.
    const int level = TutorRules::ApplyUpgrade(tutorId);
    if (level == 0)
    {
        return;
    }
    if (m_AnimationLevelUp != nullptr)
    {
        // A tween still running from the last raise is brought to its end first, so quick taps do
        // not restart it from a half-way state.
        if (m_AnimationLevelUp->IsPlaying())
        {
            m_AnimationLevelUp->DOComplete();
        }
        m_AnimationLevelUp->DORestart();
    }
    SoundExtension::PlaySound(Constant::Sound::TutorUpgrade);
    GameEntry::Event->Fire(this, TutorUpgradeArgs::Fill(tutorId, level));
    // Comes after ApplyUpgrade, since the button and the panel both read the new level and
    // experience back.
    item->OnShow();
    ChangeTutor();
    GameEntry::MobileSDK->SendEvent_HeroLevelup(tutorId, level);
}

// ---- TutorUnlockForm ----

void TutorUnlockForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "SkillIcon", SkillIcon);
    refs.Bind(fields, "DescText1", DescText1);
    refs.Bind(fields, "DescText2", DescText2);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "ConfirmButton", ConfirmButton);
}

void TutorUnlockForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (ConfirmButton != nullptr)
    {
        ConfirmButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                Close();
            });
    }
}

void TutorUnlockForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type. The opener must pass exactly an int, as OnUnlockClicked does.
    const int* tutorId = std::any_cast<int>(&userData);
    const DRRole* role = tutorId != nullptr ? TutorRules::GetTutorRole(*tutorId) : nullptr;
    const DRTutor* row = tutorId != nullptr ? TutorRules::GetCurrentTutorRow(*tutorId) : nullptr;
    // Without both rows the popup still opens, but it plays no sound and its parts stay as they
    // were.
    if (role == nullptr || row == nullptr)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::TutorUnlock);
    // Always in full colour: the popup follows a purchase, so the saved level is not asked for.
    SetPortrait(Icon, role, true);
    if (SkillIcon != nullptr)
    {
        SkillIcon->SetSprite("UI", AttributeSprite(static_cast<int>(row->Type())));
    }
    LocalizationExtension::SetTerm(NameText, role->TutorName());
    LocalizationExtension::SetTerm(DescText1, role->TutorDesc());
    LocalizationExtension::SetTerm(DescText2, role->TutorDesc2());
}

// m_Button is filled in OnInit, so that has to run before the hand can be placed on this button.
engine::Vector3 TutorRoleItem::GetTouchPosition() const
{
    return UIExtension::GuideHandPosition(m_Button, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 BarForm::GetBtnUnlockPosition() const
{
    return UIExtension::GuideHandPosition(UnlockButton, {0.4f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 BarForm::GetBtnUpgradePosition() const
{
    return UIExtension::GuideHandPosition(UpgradeButton, {0.4f, 0.0f}, {50.0f, -50.0f});
}

} // namespace Pavondel2
