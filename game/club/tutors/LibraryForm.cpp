/*
 * Shows the arenas' study levels and sells the next one for jade. OnOpen hands the entries the
 * club's arena records, and SelectedItem makes one entry current and fills the panel, either as
 * locked or through FillDetail. A press on the upgrade button saves the new level, takes the jade
 * and reports the change at once, while UpgradeCo waits for the animation popup to go before it
 * refreshes the entry and the panel. m_SelectedIndex is the shared state: the upgrade acts on the
 * entry it names.
 */
#include "game/club/tutors/LibraryForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/tutors/LibrayArenaItem.h"
#include "game/club/tutors/NewAnimationForm.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <memory>

namespace Pavondel2
{
namespace
{
constexpr const char* GreyButtonSprite = "U_ButtonGrey1";

const framework::DataTable<DRLibrary>* Libraries()
{
    return GameEntry::DataTable->GetDataTable<DRLibrary>();
}
} // namespace

void LibraryForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "Items", Items, refs);
    refs.Bind(fields, "TxtArenaName", TxtArenaName);
    refs.Bind(fields, "ImgArenaBg", ImgArenaBg);
    refs.Bind(fields, "ImgArenaIcon", ImgArenaIcon);
    refs.Bind(fields, "PanelLevel", PanelLevel);
    refs.Bind(fields, "TxtLevel", TxtLevel);
    refs.Bind(fields, "PanelLock", PanelLock);
    refs.Bind(fields, "TxtLock", TxtLock);
    refs.Bind(fields, "PanelTime", PanelTime);
    refs.Bind(fields, "TxtTime", TxtTime);
    refs.Bind(fields, "PanelDesc", PanelDesc);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "BtnUpgrade", BtnUpgrade);
    refs.Bind(fields, "TxtUpgradePrice", TxtUpgradePrice);
    refs.Bind(fields, "ImgMax", ImgMax);
}

void LibraryForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // A path that named nothing leaves a hole; the entries are indexed by their place.
    std::erase(Items, nullptr);
    if (BtnUpgrade != nullptr)
    {
        // Added here and not in OnOpen, which runs at each opening and would stack another
        // listener every time.
        BtnUpgrade->onClick().AddListener([this] { OnBtnUpgradeClicked(); });
        m_ImgUpgrade = BtnUpgrade->GetSceneObject()->GetComponent<engine::Image>();
        // The button's own look is kept because SetUpgradeButton swaps in the grey sprite and
        // needs a way back.
        if (m_ImgUpgrade != nullptr)
        {
            m_OrginalUpgradeAtlas = m_ImgUpgrade->atlasName();
            m_OrginalUpgradeSprite = m_ImgUpgrade->spriteName();
        }
    }
    for (size_t i = 0; i < Items.size(); ++i)
    {
        LibrayArenaItem* item = Items[i];
        item->OnInit();
        if (item->Button() != nullptr)
        {
            // Captured by value, and taken after the null entries are erased, so the number still
            // names the same entry at the click.
            const int index = static_cast<int>(i);
            item->Button()->onClick().AddListener([this, index] { OnItemClicked(index); });
        }
    }
    if (TxtLevel != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtLevel, "Stage");
        m_AnimationLevelUp = engine::TweenAnimation::Find(*TxtLevel->GetSceneObject(), LevelLightTween);
    }
}

void LibraryForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    ClubInfo* club = GameController::Instance().GetClubInfo();
    for (LibrayArenaItem* item : Items)
    {
        item->OnShow(club != nullptr ? club->GetArena(item->ArenaType()) : nullptr);
    }
    // m_SelectedIndex survives a close, so the form reopens on the last pick. With 3 entries,
    // index 2 is kept and index 4 falls back to 0.
    if (!Items.empty())
    {
        // A form whose layout lost entries since the last opening starts at the first.
        SelectedItem(m_SelectedIndex < static_cast<int>(Items.size()) ? m_SelectedIndex : 0);
    }
    AnimateOpen();
}

void LibraryForm::OnClose(bool isShutdown, const std::any& userData)
{
    // The level is saved already; only the popup's refresh of the entry is skipped.
    m_UpgradeSequence.Stop();
    m_UpgradeSequence = {};
    for (LibrayArenaItem* item : Items)
    {
        item->Reset();
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// Does what a tap on the entry does, without the sound. A type that no entry has leaves the
// selection as it is, and of two entries with the same type the first wins.
void LibraryForm::SelectItem(ArenaType type)
{
    for (size_t i = 0; i < Items.size(); ++i)
    {
        if (Items[i]->ArenaType() == type)
        {
            SelectedItem(static_cast<int>(i));
            return;
        }
    }
}

LibrayArenaItem* LibraryForm::SelectedEntry() const
{
    return m_SelectedIndex >= 0 && m_SelectedIndex < static_cast<int>(Items.size())
               ? Items[static_cast<size_t>(m_SelectedIndex)]
               : nullptr;
}

void LibraryForm::OnItemClicked(int index)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    SelectedItem(index);
}

void LibraryForm::SelectedItem(int index)
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
    {
        return;
    }
    // Deselected before the new one is marked, so picking the current entry again leaves it
    // selected.
    if (LibrayArenaItem* previous = SelectedEntry())
    {
        previous->Selected(false);
    }
    m_SelectedIndex = index;
    LibrayArenaItem& item = *Items[static_cast<size_t>(index)];
    // A copy, not the term: the entry's name may be the lock text.
    LocalizationExtension::SetPlainText(TxtArenaName, item.ArenaName());
    item.Selected(true);

    // An entry with an arena record shows its details, one without shows the lock text. Both
    // branches switch the panels on and off, since the previous entry may have left them in the
    // other state.
    if (item.Info() != nullptr)
    {
        engine::SetActiveIfPresent(PanelLevel, true);
        engine::SetActiveIfPresent(PanelTime, true);
        engine::SetActiveIfPresent(PanelDesc, true);
        engine::SetActiveIfPresent(PanelLock, false);
        engine::SetActiveIfPresent(TxtLock, false);
        FillDetail(item);
        if (ImgArenaIcon != nullptr)
        {
            // Takes off the dark tint that a locked entry puts on the icon.
            ImgArenaIcon->SetColor(engine::Color::White());
        }
        return;
    }
    engine::SetActiveIfPresent(PanelLock, true);
    engine::SetActiveIfPresent(TxtLock, true);
    engine::SetActiveIfPresent(PanelLevel, false);
    engine::SetActiveIfPresent(PanelTime, false);
    engine::SetActiveIfPresent(PanelDesc, false);
    if (TxtLock != nullptr)
    {
        // Type None gets a text of its own; a real type without a record gets the one for an arena
        // that is not built.
        LocalizationExtension::SetTerm(*TxtLock, item.ArenaType() == ArenaType::None ? "String_UnopenedTip"
                                                                                     : "No_Build");
    }
    engine::SetActiveIfPresent(BtnUpgrade, false);
    engine::SetActiveIfPresent(ImgMax, false);
    if (ImgArenaIcon != nullptr)
    {
        ImgArenaIcon->SetSprite("UI", item.LockIcon);
        ImgArenaIcon->SetColor({0.0f, 0.0f, 0.0f, LibrayArenaItem::LockedAlpha});
    }
}

// Takes a fraction: 0.25 gives "-25%". The minus is part of the text, so a positive time stands
// for a cut.
std::string LibraryForm::FormatTimeCut(float time)
{
    // Float arithmetic and the float's general text: 0.15 shows as 15, not 15.0000006.
    return engine::Format("-{0}%", time * 100.0f);
}

// Mixes two rows: the icon and level number come from the entry's current row, the time,
// description and price from the next one, so the player sees what the jade would buy. Without a
// next row, the time and description are those of the top row, and the button gives way to the max
// mark.
void LibraryForm::FillDetail(LibrayArenaItem& item)
{
    const auto* libraries = Libraries();
    const DRLibrary* current = item.Library();
    if (libraries == nullptr || current == nullptr)
    {
        framework::Log::Warning("The library has no rows for arena type {0}.",
                                static_cast<int>(item.ArenaType()));
        engine::SetActiveIfPresent(BtnUpgrade, false);
        engine::SetActiveIfPresent(ImgMax, false);
        return;
    }
    // The entry's row, not the saved number: a level without a row shows as the kind's last row.
    const int level = current->Lv();
    const int max = DRLibrary::GetMaxLevel(*libraries, item.ArenaType());
    if (ImgArenaIcon != nullptr)
    {
        ImgArenaIcon->SetSprite("UI", current->Icon());
    }
    if (TxtLevel != nullptr)
    {
        // The number shown is one higher than the row's: level 0 reads as 1, level 3 as 4.
        LocalizationExtension::SetParameterValueInt(*TxtLevel, level + 1);
    }
    // With a max of 5, level 4 gets row 5 and level 5 gets null. A gap in the rows also gives
    // null, and the panel then shows the top state.
    const DRLibrary* next = level >= max ? nullptr : DRLibrary::Get(*libraries, item.ArenaType(), level + 1);
    if (next == nullptr)
    {
        engine::SetActiveIfPresent(ImgMax, true);
        engine::SetActiveIfPresent(BtnUpgrade, false);
        const DRLibrary* top = DRLibrary::Get(*libraries, item.ArenaType(), max);
        // Without a row at max, the entry's own row stands in, which was checked above.
        if (top == nullptr)
        {
            top = current;
        }
        if (TxtTime != nullptr)
        {
            TxtTime->SetText(FormatTimeCut(top->Time()));
        }
        if (TxtDesc != nullptr)
        {
            LocalizationExtension::SetTerm(*TxtDesc, top->Des());
        }
        return;
    }
    engine::SetActiveIfPresent(ImgMax, false);
    engine::SetActiveIfPresent(BtnUpgrade, true);
    if (TxtTime != nullptr)
    {
        TxtTime->SetText(FormatTimeCut(next->Time()));
    }
    if (TxtDesc != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtDesc, next->Des());
    }
    if (TxtUpgradePrice != nullptr)
    {
        TxtUpgradePrice->SetText(Utilities::FormatFloatValue(next->Cost()));
    }
    // Only here: jade that arrives while the form stays open changes the button at the next fill.
    SetUpgradeButton(SettingExtension::GetJadeCoin() >= next->Cost());
}

// The sprite and the press lock are set separately, so a button without an image is still locked
// when the jade falls short.
void LibraryForm::SetUpgradeButton(bool affordable)
{
    if (m_ImgUpgrade != nullptr)
    {
        if (affordable)
        {
            m_ImgUpgrade->SetSprite(m_OrginalUpgradeAtlas, m_OrginalUpgradeSprite);
        }
        else
        {
            m_ImgUpgrade->SetSprite("UI", GreyButtonSprite);
        }
    }
    if (BtnUpgrade != nullptr)
    {
        BtnUpgrade->SetInteractable(affordable);
    }
}

// Checks the entry, the arena, the next row and the price again before it charges. If one of them
// fails, it returns with neither level nor jade changed.
void LibraryForm::OnBtnUpgradeClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    LibrayArenaItem* item = SelectedEntry();
    const auto* libraries = Libraries();
    ClubInfo* club = GameController::Instance().GetClubInfo();
    // Looked up again rather than trusting the entry's pointer, which an arena added to the club's
    // list since the opening would leave behind.
    ArenaInfo* info = item != nullptr && item->Info() != nullptr && club != nullptr
                          ? club->GetArena(item->ArenaType())
                          : nullptr;
    if (info == nullptr || libraries == nullptr)
    {
        return;
    }
    // Read at every press, so a second press before the panel refills pays only what is left.
    const double jade = SettingExtension::GetJadeCoin();
    const DRLibrary* next = DRLibrary::Get(*libraries, info->Type, info->Level + 1);
    if (next == nullptr)
    {
        // The button hides at the top level; a press that was already on its way lands here.
        return;
    }
    // An exact balance is enough: 500 jade buys a level that costs 500.
    if (jade < next->Cost())
    {
        framework::Log::Debug("Not enough jade coin.");
        return;
    }
    // Copied before the record changes, since the popup and the event both need the old level: a
    // raise from 3 to 4 reports 3 and 4.
    const int previousLevel = info->Level;
    // A raise during the popup of the one before replaces that one's refresh.
    m_UpgradeSequence.Stop();
    m_UpgradeSequence = StartSequence(UpgradeCo(item, next, previousLevel));

    // The level is in the record and saved before the jade is taken and the event fires, so a
    // listener that looks the arena up finds the new level. None of this waits for the popup.
    info->Level = next->Lv();
    club->Save();
    GameController::Instance().AddJadeCoin(-next->Cost(), JadeSource, false);
    GameEntry::Event->Fire(this, UpgradeLibraryEventArgs::Fill(next->Type(), previousLevel, next->Lv()));
    GameEntry::MobileSDK->SendEvent_Library(static_cast<int>(info->Type), next->Id());
}

// Runs the visible part of a raise; the purchase does not depend on it reaching its end. It holds
// a plain pointer to the entry across the wait, and OnClose stops it.
engine::Sequence LibraryForm::UpgradeCo(LibrayArenaItem* item, const DRLibrary* next, int previousLevel)
{
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::NewAnimationForm,
                            NewAnimationFormData{item->ArenaType(), previousLevel, next->Lv()});
    // Both tests are needed: a popup that is still loading may not count as open yet, and the wait
    // would end too early.
    co_await engine::WaitUntil(
        []
        {
            return !UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::NewAnimationForm) &&
                   !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::NewAnimationForm);
        });
    if (m_AnimationLevelUp != nullptr)
    {
        // A light still running from an earlier raise is brought to its end first, so the restart
        // begins from a finished state.
        if (m_AnimationLevelUp->IsPlaying())
        {
            m_AnimationLevelUp->DOComplete();
        }
        m_AnimationLevelUp->DORestart();
    }
    // Must come before FillDetail, which reads the level from the entry's row and would otherwise
    // fill in the old one.
    item->UpdateLevel(next);
    // The player may have picked another entry while the popup was up; the panel shows that one.
    if (SelectedEntry() == item)
    {
        FillDetail(*item);
    }
}

} // namespace Pavondel2
