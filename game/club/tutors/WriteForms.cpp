/*
 * Drives the writing screens: the list of desks, the choice of a tutor and the offer that hands
 * out a finished book. An idle desk opens WriteRoleForm, which saves the start and then fires
 * RoleWriteArgs; WriteForm passes the tutor to that desk's item, and ticks from WriteAreaItem move
 * its progress. A finished desk opens DoubleBookForm, whose closing event makes the item read its
 * state again. The forms share no pointers to each other; events and saved settings tie them
 * together.
 */
#include "game/club/tutors/WriteForms.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/tutors/ExcerciseForm.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteAreaItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <cmath>

namespace Pavondel2
{

std::string DeskNumeral(int position)
{
    return PlaceNumeral(position);
}

namespace
{
// Callers switch the slider's parent instead of the slider itself, so whatever else sits under
// that parent appears and disappears with it. A null component gives null.
engine::Transform* ParentOf(engine::Component* component)
{
    return component != nullptr ? component->GetTransform()->Parent() : nullptr;
}

// The writer of a desk: the first Lv 0 row, in table order, whose saved desk it is.
const DRTutor* TutorAtDesk(int position)
{
    for (const DRTutor* tutor : TutorRules::GetTutors())
    {
        if (SettingExtension::GetTutorWritePosition(tutor->TutorID()) == position)
        {
            // The search goes by the tutor's id, but the caller gets the row GetCurrentTutorRow
            // picks for it. A tutor freed by the desk is saved at -1 and so matches no desk.
            return TutorRules::GetCurrentTutorRow(tutor->TutorID());
        }
    }
    return nullptr;
}

// Without a tutor, a role row or an image nothing is set, and the image keeps the sprite it had.
void SetTutorIcon(engine::Image* image, const DRTutor* tutor)
{
    const DRRole* role = tutor != nullptr ? TutorRules::GetTutorRole(tutor->TutorID()) : nullptr;
    if (image != nullptr && role != nullptr)
    {
        image->SetSprite("Role", role->TutorIcon());
    }
}
} // namespace

// ---- WriteRoleItem ----

void WriteRoleItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    engine::ReadMember(fields, "ItemIndex", ItemIndex);
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "TutorIcon", TutorIcon);
    refs.Bind(fields, "Slider", Slider);
    refs.Bind(fields, "CdText", CdText);
    refs.Bind(fields, "UnlockText", UnlockText);
    refs.Bind(fields, "LockPanel", LockPanel);
    refs.Bind(fields, "AddButton", AddButton);
    refs.Bind(fields, "SmallBook", SmallBook);
    refs.Bind(fields, "ClaimPanel", ClaimPanel);
    refs.Bind(fields, "BookOpen", BookOpen);
    refs.Bind(fields, "ClaimButton", ClaimButton);
    refs.Bind(fields, "TutorObject", TutorObject);
    refs.Bind(fields, "SpeedUpSparks", SpeedUpSparks);
}

// Meant to run once per item, from WriteForm::OnInit: a second run would add the listeners again,
// and one tap would then act twice.
void WriteRoleItem::OnInit()
{
    if (AddButton != nullptr)
    {
        AddButton->onClick().AddListener([this] { OnAddClicked(); });
    }
    if (ClaimButton != nullptr)
    {
        ClaimButton->onClick().AddListener([this] { OnClaimClicked(); });
    }
}

void WriteRoleItem::OnShow()
{
    // OnShow calls itself again through the closing event below, so the flag keeps it from
    // subscribing a second time.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(WriteItemTickArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        const auto& args = static_cast<const WriteItemTickArgs&>(e);
                                        // Ticks arrive for all running desks, so the others are
                                        // dropped here. Progress of about 0 is dropped as well,
                                        // because it would overwrite the small positive value by
                                        // which InWrite knows a running copy.
                                        if (args.Position == ItemIndex && args.PassTime > 0.000001)
                                        {
                                            OnTick(args.PassTime);
                                        }
                                    });
        GameEntry::Event->Subscribe(DoubleBookFormClosedArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        // Read again from the keys: a copy the offer did not
                                        // claim is still waiting here.
                                        if (static_cast<const DoubleBookFormClosedArgs&>(e).Position ==
                                            ItemIndex)
                                        {
                                            OnShow();
                                        }
                                    });
    }
    // Each showing starts from nothing running and then works its way to one of four views:
    // locked, idle, writing or ready to claim. Nothing may be left over from the last one, as the
    // same item is shown again after a claim.
    m_PassTime = -1.0;
    m_TutorData = nullptr;
    m_BookData = TutorRules::GetWriteBook(ItemIndex);
    // The closed and the open book take the same sprite; which of them is visible is settled
    // separately below.
    for (engine::SceneObject* book : {SmallBook, BookOpen})
    {
        auto* image = book != nullptr ? book->GetComponent<engine::Image>() : nullptr;
        if (image != nullptr && m_BookData != nullptr)
        {
            image->SetSprite("UI", m_BookData->Icon());
        }
    }
    engine::SetActiveIfPresent(SmallBook, true);
    if (TitleText != nullptr)
    {
        LocalizationExtension::SetTerm(*TitleText, "Write_Desk");
        LocalizationExtension::SetParameterValueString(*TitleText, DeskNumeral(ItemIndex));
    }
    m_CdTime = TutorRules::GetWriteCdTime(ItemIndex);
    m_WriteTimeAddition = TutorRules::GetWriteTimeAddition(ItemIndex);
    engine::SetActiveIfPresent(BookOpen, false);
    engine::SetActiveIfPresent(ClaimPanel, false);
    // OnClaimClicked switches the button off. It has to work again for the next copy, and for this
    // one if the offer was closed without a claim.
    if (ClaimButton != nullptr)
    {
        ClaimButton->SetInteractable(true);
    }
    // A locked desk leaves before its start is read, so m_PassTime stays at -1 and, with the claim
    // panel hidden above, InWrite answers false.
    if (!TutorRules::IsWriteDeskUnlocked(ItemIndex))
    {
        engine::SetActiveIfPresent(LockPanel, true);
        if (UnlockText != nullptr && m_BookData != nullptr)
        {
            const auto [chapter, level] = BookUnlockChapterLevel(*m_BookData);
            LocalizationExtension::SetTerm(*UnlockText, "Book_Condition");
            LocalizationExtension::SetParameterValueString(*UnlockText, BattleChapterName(chapter));
            LocalizationExtension::SetParameterValueInt(*UnlockText, level);
        }
        engine::SetActiveIfPresent(AddButton, false);
        engine::SetActiveIfPresent(TutorObject, false);
        return;
    }
    engine::SetActiveIfPresent(LockPanel, false);
    // For a 600 s copy: no saved start shows the add button, 200 s elapsed shows the progress, and
    // 600 s or more shows the claim panel.
    const engine::DateTime start = SettingExtension::GetWriteStartTime(ItemIndex);
    if (!TutorRules::IsSet(start))
    {
        engine::SetActiveIfPresent(TutorObject, false);
        engine::SetActiveIfPresent(AddButton, true);
        return;
    }
    engine::SetActiveIfPresent(AddButton, false);
    const double total = GetRealWriteTime();
    m_PassTime = TutorRules::ClampedElapsed(start, total);
    if (m_PassTime >= total)
    {
        ShowClaim();
        return;
    }
    engine::SetActiveIfPresent(BookOpen, true);
    engine::SetActiveIfPresent(TutorObject, true);
    engine::SetActiveIfPresent(ParentOf(Slider), true);
    m_TutorData = TutorAtDesk(ItemIndex);
    SetTutorIcon(TutorIcon, m_TutorData);
    // A copy that has just started has 0 s elapsed. The tiny minimum keeps m_PassTime above 0, so
    // InWrite reports it as running right away instead of after the first tick.
    OnTick(std::max(m_PassTime, 0.000001));
}

void WriteRoleItem::OnHide()
{
    engine::SetActiveIfPresent(SpeedUpSparks, false);
    // The handlers hold this item's pointer and would go on changing its widgets while the form is
    // closed, so both subscriptions end here. The flag lets the next OnShow subscribe again.
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(WriteItemTickArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(DoubleBookFormClosedArgs::EventId(), this);
    }
}

void WriteRoleItem::ShowClaim()
{
    // From here on the active claim panel, not the progress, marks the item as busy; InWrite
    // checks both for that reason.
    m_PassTime = -1.0;
    engine::SetActiveIfPresent(SmallBook, false);
    engine::SetActiveIfPresent(ParentOf(Slider), false);
    engine::SetActiveIfPresent(BookOpen, false);
    engine::SetActiveIfPresent(ClaimPanel, true);
    engine::SetActiveIfPresent(TutorObject, false);
}

void WriteRoleItem::OnTick(double passTime)
{
    m_PassTime = passTime;
    const double total = GetRealWriteTime();
    if (passTime >= total)
    {
        // Guards against building the claim view again if another tick arrives once the total is
        // reached.
        if (ClaimPanel == nullptr || !ClaimPanel->ActiveSelf())
        {
            ShowClaim();
        }
        engine::SetActiveIfPresent(SpeedUpSparks, false);
        return;
    }
    // The sparks follow the global factor at each tick, so they go out by themselves once the
    // speed-up has run down.
    engine::SetActiveIfPresent(SpeedUpSparks, Utilities::WriteSpeedFac > 1);
    // At 120.4 s of a 600 s copy, 479.6 s remain and are shown as 479 s, while the slider fills to
    // about 0.2.
    LocalizationExtension::SetPlainText(
        CdText, Utilities::FormatSeconds(static_cast<int>(std::floor(total - passTime))));
    if (Slider != nullptr)
    {
        Slider->SetFillAmount(total > 0.0 ? static_cast<float>(passTime / total) : 1.0f);
    }
}

// Brings an idle item into the writing view that OnShow builds for a running copy, except that the
// tutor comes with the event and need not be looked up. The desk's start must be saved by then,
// because the progress is computed from it.
void WriteRoleItem::AssignTutor(const DRTutor* tutor)
{
    engine::SetActiveIfPresent(TutorObject, true);
    engine::SetActiveIfPresent(BookOpen, true);
    engine::SetActiveIfPresent(ParentOf(Slider), true);
    engine::SetActiveIfPresent(AddButton, false);
    m_TutorData = tutor;
    m_PassTime =
        TutorRules::ClampedElapsed(SettingExtension::GetWriteStartTime(ItemIndex), GetRealWriteTime());
    SetTutorIcon(TutorIcon, tutor);
    OnTick(std::max(m_PassTime, 0.000001));
}

bool WriteRoleItem::AbleToClaim() const
{
    // The panel's own active flag is the state, so ShowClaim and OnShow are what change the
    // answer. An item without a ClaimPanel is never claimable.
    return ClaimPanel != nullptr && ClaimPanel->ActiveSelf();
}

bool WriteRoleItem::InWrite() const
{
    return m_PassTime > 0.0 || AbleToClaim();
}

// Acts on the desk in the scene, not on this item: the desk jumps to its full time, and its next
// tick brings the item to the claim view. With no scene or no such desk nothing happens.
void WriteRoleItem::FinishWrite()
{
    GameScene* scene = GameController::Instance().GetGameScene();
    if (WriteAreaItem* desk = scene != nullptr ? scene->FindWriteAreaItem(ItemIndex) : nullptr)
    {
        desk->FinishWrite();
    }
}

void WriteRoleItem::OnAddClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Checked before the picker opens, so the player gets a message instead of an empty list.
    if (!TutorRules::HasFreeTutor())
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoWrite");
        return;
    }
    // The picker takes the duration in minutes: a copy of 1800 s is passed as 30.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::WriteRoleForm,
                            WriteRoleListFormData{m_BookData, GetRealWriteTime() / 60, ItemIndex});
}

void WriteRoleItem::OnClaimClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (ClaimButton != nullptr)
    {
        // Keeps a second tap from opening a second offer for the same copy. The next OnShow
        // switches the button on again.
        ClaimButton->SetInteractable(false);
    }
    // The writer may be null here, since the desk resets a tutor's saved place to -1 when it ends
    // the copy. DoubleBookForm copes with that.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::DoubleBookForm,
                            DoubleBookData{TutorAtDesk(ItemIndex), m_BookData, ItemIndex});
}

// ---- WriteForm ----

void WriteForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "Items", Items, refs);
    refs.Bind(fields, "SpeedUpButton", SpeedUpButton);
    refs.Bind(fields, "SpeedFacText", SpeedFacText);
    refs.Bind(fields, "PanelCountdown", PanelCountdown);
    refs.Bind(fields, "ImgCountdown", ImgCountdown);
    refs.Bind(fields, "TxtCountdown", TxtCountdown);
}

void WriteForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // With the null entries gone, the loops over Items further down can use each pointer
    // unchecked.
    std::erase(Items, nullptr);
    for (WriteRoleItem* item : Items)
    {
        item->OnInit();
    }
    if (SpeedUpButton != nullptr)
    {
        SpeedUpButton->onClick().AddListener([this] { OnSpeedUpClicked(); });
    }
}

void WriteForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(
            RoleWriteArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& args = static_cast<const RoleWriteArgs&>(e);
                // The desk number is used directly as an index into Items, so the list has to be
                // in desk order. A number outside the list is ignored.
                if (args.Position >= 0 && args.Position < static_cast<int>(Items.size()))
                {
                    Items[static_cast<std::size_t>(args.Position)]->AssignTutor(args.TutorData);
                }
            });
    }
    for (WriteRoleItem* item : Items)
    {
        item->OnShow();
    }
    // Sets the speed-up button and countdown at once; otherwise they would keep their old look
    // until the first check in OnUpdate, half a second later.
    CheckNeedAd();
    if (SpeedFacText != nullptr)
    {
        LocalizationExtension::SetTerm(
            *SpeedFacText, SettingExtension::GetStepId() == 17 ? "WriteFinish" : "DoubleWrite_Offer");
        // The table holds seconds and the text shows whole minutes: 1800 becomes 30, and 90
        // becomes 1.
        LocalizationExtension::SetParameterValueInt(*SpeedFacText, DRParam::WriteSpeedUpDuration() / 60);
    }
    m_CheckInterval = 0.0f;
    AnimateOpen();
}

void WriteForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(RoleWriteArgs::EventId(), this);
    }
    // Each item holds its own event subscriptions, apart from the form's, and gives them up in
    // OnHide.
    for (WriteRoleItem* item : Items)
    {
        item->OnHide();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

void WriteForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    m_CheckInterval += elapseSeconds;
    if (m_CheckInterval > 0.5f)
    {
        m_CheckInterval = 0.0f;
        CheckNeedAd();
    }
}

void WriteForm::CheckNeedAd()
{
    const float left = SettingExtension::GetWriteSpeedUpStartTime();
    // The global factor decides whether the speed-up counts as on. WriteArea lowers the remaining
    // time and resets the factor, so this method just displays what it finds.
    if (Utilities::WriteSpeedFac > 1)
    {
        engine::SetActiveIfPresent(SpeedUpButton, false);
        engine::SetActiveIfPresent(PanelCountdown, left > 0.0f);
        if (left > 0.0f)
        {
            // With a duration of 1800 s and 450 s left the image is filled to 0.25. The minimum of
            // 1 prevents a division by zero, and the cap at 1.0 covers a saved time longer than
            // the duration in the table.
            const int duration = std::max(1, DRParam::WriteSpeedUpDuration());
            if (ImgCountdown != nullptr)
            {
                ImgCountdown->SetFillAmount(std::min(1.0f, left / static_cast<float>(duration)));
            }
            LocalizationExtension::SetPlainText(TxtCountdown,
                                                Utilities::FormatSeconds(static_cast<int>(std::floor(left))));
        }
        return;
    }
    // With no tutor writing there is nothing to speed up, so the button stays hidden.
    engine::SetActiveIfPresent(SpeedUpButton, TutorRules::HasWritingTutor());
    engine::SetActiveIfPresent(PanelCountdown, false);
}

void WriteForm::OnSpeedUpClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // At step 17 no video is requested. The item that FirstWriteItem returns has its copy finished
    // instead, and with no such item the tap does nothing more.
    if (SettingExtension::GetStepId() == 17)
    {
        if (WriteRoleItem* first = FirstWriteItem())
        {
            first->FinishWrite();
        }
        return;
    }
    GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::WriteSpeedUp);
}

void WriteForm::AdEvent(bool played, AdType type)
{
    // A video that was not played, or one requested for another purpose, changes nothing here.
    if (!played || type != AdType::WriteSpeedUp)
    {
        return;
    }
    const int duration = DRParam::WriteSpeedUpDuration();
    // The full duration replaces the time left instead of being added to it, so speed-ups do not
    // pile up.
    SettingExtension::SetWriteSpeedUpStartTime(static_cast<float>(duration));
    GameEntry::Event->Fire(this, DoubleWriteEventArgs::Fill());
    engine::SetActiveIfPresent(SpeedUpButton, false);
    engine::SetActiveIfPresent(PanelCountdown, true);
    if (ImgCountdown != nullptr)
    {
        ImgCountdown->SetFillAmount(1.0f);
    }
    LocalizationExtension::SetPlainText(TxtCountdown, Utilities::FormatSeconds(duration));
    // Set at once instead of waiting for WriteArea's next check. Until then CheckNeedAd would see
    // a factor of 1 and bring the button back. The minimum of 1 keeps a table value of 0 from
    // stopping the desks.
    Utilities::WriteSpeedFac = std::max(1, DRParam::WriteSpeedUpFac());
}

// ---- WriteRoleListItem ----

void WriteRoleListItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "LevelText", LevelText);
    refs.Bind(fields, "DescText", DescText);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "AssignButton", AssignButton);
}

void WriteRoleListItem::SetData(const DRTutor& tutor)
{
    // Only the address is kept, so the row has to outlive the list item's use of it.
    m_TutorData = &tutor;
    if (const DRRole* role = TutorRules::GetTutorRole(tutor.TutorID()))
    {
        LocalizationExtension::SetTerm(NameText, role->TutorName());
        LocalizationExtension::SetTerm(DescText, role->TutorDesc());
    }
    SetTutorIcon(Icon, &tutor);
    if (LevelText != nullptr)
    {
        LocalizationExtension::SetTerm(*LevelText, "Upgrade_Level");
        LocalizationExtension::SetParameterValueInt(*LevelText, tutor.Lv());
    }
}

// ---- WriteRoleForm ----

void WriteRoleForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "DurationText", DurationText);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "EffectText", EffectText);
    refs.Bind(fields, "ItemContainer", ItemContainer);
}

void WriteRoleForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // The first callback fills a cell for an index, the second wires up its button. Both look up
    // the WriteRoleListItem on the cell and skip a cell without one.
    m_List.Init(
        ItemContainer, "Item_WriteRole",
        [this](engine::SceneObject& cell, int index)
        {
            auto* item = cell.GetComponent<WriteRoleListItem>();
            if (item != nullptr && index >= 0 && index < static_cast<int>(m_Tutors.size()))
            {
                item->Index = index;
                // The index is checked against m_Tutors because OnClose empties that list; the
                // rows themselves are used unchecked and must not be null.
                item->SetData(*m_Tutors[static_cast<std::size_t>(index)]);
            }
        },
        [this](engine::SceneObject& cell)
        {
            auto* item = cell.GetComponent<WriteRoleListItem>();
            if (item != nullptr && item->AssignButton != nullptr)
            {
                // The listener captures the item, not an index, and reads Index at the moment of
                // the tap. A cell that has been filled again for another row therefore reports the
                // row it shows now.
                item->AssignButton->onClick().AddListener(
                    [this, item]
                    {
                        SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                        OnTutorChosen(item->Index);
                    });
            }
        });
}

void WriteRoleForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The pointer form of any_cast gives null for missing or different data instead of throwing,
    // and the form then opens with default values.
    const auto* data = std::any_cast<WriteRoleListFormData>(&userData);
    m_Data = data != nullptr ? *data : WriteRoleListFormData{};
    // The free tutors are read once per opening. One may take another job before the tap, which is
    // why OnTutorChosen checks again.
    m_Tutors = FreeTutorRows();
    m_Chosen = false;
    m_ShowCompleted = false;
    if (TitleText != nullptr)
    {
        LocalizationExtension::SetTerm(*TitleText, "Write_Desk");
        LocalizationExtension::SetParameterValueString(*TitleText, DeskNumeral(m_Data.Position));
    }
    if (DurationText != nullptr)
    {
        LocalizationExtension::SetTerm(*DurationText, "Write_Minutes");
        LocalizationExtension::SetParameterValueInt(*DurationText, m_Data.Duration);
    }
    if (m_Data.BookData != nullptr)
    {
        LocalizationExtension::SetTerm(NameText, m_Data.BookData->Name());
        if (Icon != nullptr)
        {
            Icon->SetSprite("UI", m_Data.BookData->Icon());
        }
        if (EffectText != nullptr)
        {
            // The book's type picks the wording: ExtraExp books show their value as experience,
            // and the rest show it as time saved.
            const bool exp = m_Data.BookData->Type() == Book_Type::ExtraExp;
            LocalizationExtension::SetTerm(*EffectText, exp ? "Exp" : "Duration_Minus");
            LocalizationExtension::SetParameterValueInt(*EffectText, m_Data.BookData->EffectValue());
        }
    }
    // The fill runs as a sequence and is given the address of m_ShowCompleted, so the flag is a
    // member that outlives this call.
    AnimateOpen([this] { StartSequence(m_List.Fill(static_cast<int>(m_Tutors.size()), &m_ShowCompleted)); });
}

void WriteRoleForm::OnClose(bool isShutdown, const std::any& userData)
{
    // The fill sequence may still be running, so it is stopped before the cells and rows it works
    // on are cleared.
    StopAllSequences();
    if (!isShutdown)
    {
        m_List.Clear();
    }
    m_List.EnableScroll(true);
    m_Tutors.clear();
    m_ShowCompleted = false;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

WriteRoleListItem* WriteRoleForm::GetFirstRoleListItem() const
{
    // Null while the list has no first cell, for example when no tutor is free, so callers have to
    // check the result.
    engine::SceneObject* cell = m_List.CellAt(0);
    return cell != nullptr ? cell->GetComponent<WriteRoleListItem>() : nullptr;
}

void WriteRoleForm::OnTutorChosen(int index)
{
    // One choice: a second tap while the picker closes would send a second tutor to the desk.
    if (m_Chosen || index < 0 || index >= static_cast<int>(m_Tutors.size()))
    {
        return;
    }
    // Set before the checks below, so a refused choice also blocks further taps while the form
    // closes. The next OnOpen resets it.
    m_Chosen = true;
    const DRTutor* tutor = m_Tutors[static_cast<std::size_t>(index)];
    // A copy waiting to be claimed is never overwritten, nor a tutor taken from another job.
    if (!TutorRules::IsTutorFree(tutor->TutorID()) ||
        TutorRules::IsSet(SettingExtension::GetWriteStartTime(m_Data.Position)))
    {
        framework::Log::Warning("Writing desk {0} or tutor {1} is no longer free.", m_Data.Position,
                                tutor->TutorID());
        AnimateClose();
        return;
    }
    // Saving comes before the event: the desk and the form's item both read the start from the
    // settings when they handle it, and without one the desk would ignore the event.
    TutorRules::StartWrite(m_Data.Position, tutor->TutorID());
    GameEntry::Event->Fire(this, RoleWriteArgs::Fill(m_Data.Position, tutor));
    AnimateClose();
}

// ---- DoubleBookForm ----

void DoubleBookForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "NormalButton", NormalButton);
    refs.Bind(fields, "AdButton", AdButton);
    refs.Bind(fields, "Icon", Icon);
}

void DoubleBookForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (NormalButton != nullptr)
    {
        NormalButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                Claim(false);
            });
    }
    if (AdButton != nullptr)
    {
        AdButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // At step 17 the double claim is granted without a video; otherwise AdEvent grants
                // it once the video has been played.
                if (SettingExtension::GetStepId() == 17)
                {
                    Claim(true);
                    return;
                }
                GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::DoubleBook);
            });
    }
}

void DoubleBookForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    const auto* data = std::any_cast<DoubleBookData>(&userData);
    m_Data = data != nullptr ? *data : DoubleBookData{};
    // The form object is used again for later offers, so the once-only flag has to be reset at
    // each opening.
    m_Claimed = false;
    if (Icon != nullptr && m_Data.BookData != nullptr)
    {
        Icon->SetSprite("UI", m_Data.BookData->Icon());
    }
    AnimateOpen();
}

void DoubleBookForm::Claim(bool byAd)
{
    // Once per offer, and only for a copy still waiting: its start is cleared by the claim.
    if (m_Claimed || m_Data.BookData == nullptr ||
        !TutorRules::IsSet(SettingExtension::GetWriteStartTime(m_Data.Position)))
    {
        return;
    }
    // Set before the calls below, so a second tap or a late video result finds the offer used up
    // and cannot hand out the book again.
    m_Claimed = true;
    const int copies = byAd ? 2 : 1;
    const int bookId = m_Data.BookData->Id();
    UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, 0.0, bookId, copies);
    SoundExtension::PlaySound(Constant::Sound::ClaimBook);
    // The id 0 is passed when the offer came without a writer row; the copies are claimed in that
    // case too.
    TutorRules::ClaimCopies(m_Data.Position, m_Data.TutorData != nullptr ? m_Data.TutorData->TutorID() : 0,
                            bookId, copies);
    if (SettingExtension::GetCurrentClubId() == 3)
    {
        // Counts copies, not claims: a doubled claim in club 3 raises the number by 2.
        SettingExtension::SetBookCopyCount(SettingExtension::GetBookCopyCount() + copies);
    }
    GameEntry::MobileSDK->SendEvent_BookGet(bookId);
    AnimateClose();
}

void DoubleBookForm::AdEvent(bool played, AdType type)
{
    // If the video was not played, the offer stays open and unclaimed, so the normal button can
    // still be used.
    if (played && type == AdType::DoubleBook)
    {
        Claim(true);
    }
}

void DoubleBookForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // Fired on every close, claimed or not. The desk and its item in WriteForm then read the saved
    // start again and show either an idle desk or a copy that still waits.
    GameEntry::Event->Fire(this, DoubleBookFormClosedArgs::Fill(m_Data.Position));
}

// This getter and the four below pass a button and fixed pairs of numbers to GuideHandPosition and
// change no state.
engine::Vector3 WriteRoleItem::GetTouchPosition() const
{
    return UIExtension::GuideHandPosition(AddButton, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 WriteRoleItem::GetBtnClaimPosition() const
{
    return UIExtension::GuideHandPosition(ClaimButton, {0.4f, 0.4f}, {0.0f, 0.0f}, true);
}

engine::Vector3 WriteForm::GetBtnSpeedUpPosition() const
{
    return UIExtension::GuideHandPosition(SpeedUpButton, {0.4f, 0.4f}, {0.0f, 0.0f});
}

// Uses the same two pairs as WriteRoleItem::GetTouchPosition; the claim, speed-up and ad buttons
// share a different set.
engine::Vector3 WriteRoleListItem::GetBtnAssignPosition() const
{
    return UIExtension::GuideHandPosition(AssignButton, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 DoubleBookForm::GetBtnAdPosition() const
{
    return UIExtension::GuideHandPosition(AdButton, {0.4f, 0.4f}, {0.0f, 0.0f});
}

} // namespace Pavondel2
