/*
 * Runs the screen where two copies of one book and some jade become one copy of the next book.
 * SelectItem draws the panel for the chosen item and decides whether the book is raw, locked,
 * ready to combine or short of copies. A tap on the combine button goes to OnCombineClicked, which
 * checks again, saves the new counts and starts CombineCo, the sequence that only plays the
 * flight. m_Combining holds that sequence: it blocks a second combination meanwhile and lets
 * OnClose stop it.
 */
#include "game/club/tutors/CombineForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBook.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <string_view>

namespace Pavondel2
{

namespace
{
// Parsed once when the program's statics are set up, unlike the tints further down, which are
// parsed at each redraw.
const engine::Color Dark = Utilities::ParseColor("#100F0F");
const engine::Color Red = Utilities::ParseColor("#AF4847");

// A null book leaves both picture and tint as they were, so callers clear or hide the image
// themselves if they need to.
void SetBookSprite(engine::Image* image, const DRBook* book, const engine::Color& color)
{
    if (image == nullptr || book == nullptr)
    {
        return;
    }
    image->SetSprite("UI", book->Icon());
    image->SetColor(color);
}

void SetCounter(engine::Text* text, const std::string& value, const engine::Color& color)
{
    if (text != nullptr)
    {
        text->SetText(value);
        text->SetColor(color);
    }
}
} // namespace

// ---- CombineBookItem ----

void CombineBookItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    engine::ReadMember(fields, "Index", Index);
    refs.Bind(fields, "NumText", NumText);
    refs.Bind(fields, "ExpText", ExpText);
    refs.Bind(fields, "SelfButton", SelfButton);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "SparkImg", SparkImg);
}

void CombineBookItem::OnShow()
{
    const auto* books = ArenaTables::Get<DRBook>();
    // Items count from 0 and table rows from 1, so Index 0 reads row 1. A missing table or row
    // leaves m_BookData null, and SelectItem tests for that.
    m_BookData = books != nullptr ? books->GetDataRow(Index + 1) : nullptr;
    if (m_BookData == nullptr)
    {
        return;
    }
    const bool unlocked = SettingExtension::IsBookUnlocked(m_BookData->Id());
    if (NumText != nullptr)
    {
        // The parent is switched, so a locked book loses the whole counter and not just its
        // digits.
        engine::SetActiveIfPresent(NumText->GetTransform()->Parent(), unlocked);
    }
    if (ExpText != nullptr)
    {
        engine::SetActiveIfPresent(ExpText->GetTransform()->Parent(), unlocked);
        ExpText->SetText(engine::Format("+{0}", m_BookData->EffectValue()));
    }
    SetBookSprite(Icon, m_BookData, unlocked ? engine::Color::White() : Utilities::ParseColor("#545454"));
    UpdateCount();
}

// Kept apart from OnShow so that CombineCo can change the number alone once the flight has ended.
void CombineBookItem::UpdateCount()
{
    if (NumText != nullptr && m_BookData != nullptr)
    {
        NumText->SetText(engine::Format("x{0}", SettingExtension::GetBookCount(m_BookData->Id())));
    }
}

void CombineBookItem::SetSelected(bool selected)
{
    engine::SetActiveIfPresent(SparkImg, selected);
}

// ---- CombineForm ----

void CombineForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    BindPathList(fields, "Items", Items, refs);
    refs.Bind(fields, "PrevButton", PrevButton);
    refs.Bind(fields, "NextButton", NextButton);
    refs.Bind(fields, "UpgradeButton", UpgradeButton);
    refs.Bind(fields, "NotEnoughObject", NotEnoughObject);
    refs.Bind(fields, "CostText", CostText);
    refs.Bind(fields, "BoardObject", BoardObject);
    refs.Bind(fields, "TextLock", TextLock);
    refs.Bind(fields, "TextRaw", TextRaw);
    refs.Bind(fields, "PanelCombine", PanelCombine);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "HighBook", HighBook);
    refs.Bind(fields, "LowBook1", LowBook1);
    refs.Bind(fields, "LowBook2", LowBook2);
    refs.Bind(fields, "LowText1", LowText1);
    refs.Bind(fields, "LowText2", LowText2);
    refs.Bind(fields, "BoardBook", BoardBook);
    refs.Bind(fields, "NotGainText", NotGainText);
    refs.Bind(fields, "BookL", BookL);
    refs.Bind(fields, "BookR", BookR);
    refs.Bind(fields, "NewBook", NewBook);
    engine::ReadMember(fields, "GreyButtonSprite", GreyButtonSprite);
    engine::ReadMember(fields, "GreenButtonSprite", GreenButtonSprite);
}

void CombineForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // Must come before the loop: the listeners keep positions in Items, and later code
    // dereferences the entries without a check.
    std::erase(Items, nullptr);
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        if (Items[i]->SelfButton != nullptr)
        {
            const int index = static_cast<int>(i);
            Items[i]->SelfButton->onClick().AddListener(
                [this, index]
                {
                    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                    SelectItem(index);
                });
        }
    }
    // A function rather than a number, so the size is read at each tap. Both arrow listeners hold
    // their own copy of it.
    const auto count = [this] { return static_cast<int>(Items.size()); };
    if (PrevButton != nullptr)
    {
        PrevButton->onClick().AddListener(
            [this, count]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Wraps backwards: among 4 books, index 0 goes to 3. An empty list yields -1,
                // which SelectItem refuses.
                SelectItem(m_SelectedIndex <= 0 ? count() - 1 : m_SelectedIndex - 1);
            });
    }
    if (NextButton != nullptr)
    {
        NextButton->onClick().AddListener(
            [this, count]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Wraps forwards: among 4 books, index 3 goes to 0.
                SelectItem(m_SelectedIndex + 1 >= count() ? 0 : m_SelectedIndex + 1);
            });
    }
    if (UpgradeButton != nullptr)
    {
        // No tap sound here, because OnCombineClicked plays it itself.
        UpgradeButton->onClick().AddListener([this] { OnCombineClicked(); });
    }
}

void CombineForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The items come first: SelectItem below takes its book from the row that OnShow loads.
    for (CombineBookItem* item : Items)
    {
        item->OnShow();
    }
    if (UpgradeButton != nullptr)
    {
        // A close in mid-flight leaves the button off, because the stopped sequence never reaches
        // its final SelectItem. SelectItem(0) may still switch it off again when jade is short.
        UpgradeButton->SetInteractable(true);
    }
    RewindAnimations();
    SelectItem(0);
    AnimateOpen();
}

void CombineForm::OnClose(bool isShutdown, const std::any& userData)
{
    // The sequence is stopped before the tweens are rewound; otherwise its waits would see them
    // idle and carry on with the next step. Nothing is lost, as the new counts were saved before
    // the flight began.
    StopSequence(m_Combining);
    RewindAnimations();
    m_CompoundCost = 0.0f;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

namespace
{

// A missing part gives null, and Restart, Rewind and Playing all accept null, so a template
// without some tween just skips that movement.
engine::TweenAnimation* TweenOf(engine::Component* part, std::string_view id)
{
    return part != nullptr ? engine::TweenAnimation::Find(*part->GetSceneObject(), id) : nullptr;
}

void Restart(engine::TweenAnimation* tween)
{
    if (tween != nullptr)
    {
        tween->DORestart();
    }
}

void Rewind(engine::TweenAnimation* tween)
{
    if (tween != nullptr)
    {
        tween->DORewind();
    }
}

// False for a missing tween, which ends the waits in CombineCo at once instead of hanging them.
bool Playing(const engine::TweenAnimation* tween)
{
    return tween != nullptr && tween->IsPlaying();
}

} // namespace

// Puts the flight back to its start: tweens rewound, flying books hidden, warnings off. It runs on
// opening, on closing and after each flight, so the next one starts from the same state.
void CombineForm::RewindAnimations()
{
    for (engine::Image* flying : {BookL, BookR})
    {
        Rewind(TweenOf(flying, "Move"));
        engine::SetActiveIfPresent(flying, false);
    }
    Rewind(TweenOf(NewBook, "MoveUp"));
    Rewind(TweenOf(NewBook, "Vanish"));
    engine::SetActiveIfPresent(NewBook, false);
    SetWarning(LowText1, false);
    SetWarning(LowText2, false);
}

// The tween is rewound in both cases, which stops a running warning and resets the counter;
// switching on then starts it from the beginning.
void CombineForm::SetWarning(engine::Text* counter, bool on)
{
    engine::TweenAnimation* warning = TweenOf(counter, "Warning");
    Rewind(warning);
    if (on)
    {
        Restart(warning);
    }
}

// Redraws the panel for one item. An index out of range changes nothing, and the current index may
// be passed again to refresh, as CombineCo does at its end.
void CombineForm::SelectItem(int index)
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
    {
        return;
    }
    // Cleared before the early returns below, as only the last case, too few copies, switches them
    // on again.
    SetWarning(LowText1, false);
    SetWarning(LowText2, false);
    m_SelectedIndex = index;
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        Items[i]->SetSelected(static_cast<int>(i) == index);
    }
    const CombineBookItem& slot = *Items[static_cast<std::size_t>(index)];
    const DRBook* book = slot.GetBookData();
    if (book == nullptr)
    {
        return;
    }
    LocalizationExtension::SetTerm(NameText, book->Name());
    // Kept for the label and the affordability test below. The payment itself uses a cost read
    // again at the tap.
    m_CompoundCost = TutorRules::GetCombineCost(*book);
    LocalizationExtension::SetPlainText(CostText, Utilities::FormatFloatValue(m_CompoundCost));
    const DRBook* source = TutorRules::GetCombineSource(*book);
    // A book without a source is a raw one: it cannot be combined, so the board shows it alone and
    // the combine button is hidden.
    if (source == nullptr)
    {
        engine::SetActiveIfPresent(BoardObject, true);
        engine::SetActiveIfPresent(TextRaw, true);
        engine::SetActiveIfPresent(TextLock, false);
        engine::SetActiveIfPresent(NotEnoughObject, false);
        engine::SetActiveIfPresent(UpgradeButton, false);
        engine::SetActiveIfPresent(PanelCombine, false);
        SetBookSprite(BoardBook, book, engine::Color::White());
        return;
    }
    engine::SetActiveIfPresent(TextRaw, false);
    // Tested after the raw case, so a raw book is drawn in full colour even while it is locked.
    if (!SettingExtension::IsBookUnlocked(book->Id()))
    {
        engine::SetActiveIfPresent(PanelCombine, false);
        engine::SetActiveIfPresent(BoardObject, true);
        SetBookSprite(BoardBook, book, Utilities::ParseColor("#6A6A6A96"));
        engine::SetActiveIfPresent(UpgradeButton, false);
        engine::SetActiveIfPresent(NotEnoughObject, false);
        engine::SetActiveIfPresent(TextLock, true);
        if (NotGainText != nullptr)
        {
            // The condition text takes two parameters: the name of the chapter as a string and the
            // level as a number.
            const auto [chapter, level] = BookUnlockChapterLevel(*book);
            LocalizationExtension::SetTerm(*NotGainText, "Book_Condition");
            LocalizationExtension::SetParameterValueString(*NotGainText, BattleChapterName(chapter));
            LocalizationExtension::SetParameterValueInt(*NotGainText, level);
        }
        return;
    }
    engine::SetActiveIfPresent(PanelCombine, true);
    engine::SetActiveIfPresent(BoardObject, false);
    engine::SetActiveIfPresent(TextLock, false);
    SetBookSprite(HighBook, book, engine::Color::White());
    SetBookSprite(LowBook1, source, engine::Color::White());
    SetBookSprite(LowBook2, source, engine::Color::White());
    // The three flying pictures are prepared here as well, because CombineCo only shows and moves
    // them.
    SetBookSprite(BookL, source, engine::Color::White());
    SetBookSprite(BookR, source, engine::Color::White());
    SetBookSprite(NewBook, book, engine::Color::White());
    // Copies of the source book are counted, not of the book to be made; one combination uses two.
    const int copies = SettingExtension::GetBookCount(source->Id());
    if (copies >= 2)
    {
        // Each slot asks for one copy and shows the whole stock, so with 5 copies both read "1/5".
        const std::string shown = engine::Format("1/{0}", copies);
        SetCounter(LowText1, shown, Dark);
        SetCounter(LowText2, shown, Dark);
        engine::SetActiveIfPresent(NotEnoughObject, false);
        engine::SetActiveIfPresent(UpgradeButton, true);
        const bool affordable = SettingExtension::GetJadeCoin() >= static_cast<double>(m_CompoundCost);
        if (UpgradeButton != nullptr)
        {
            // The button stays off while a combination flies, so one tap pays once.
            UpgradeButton->SetInteractable(affordable && !IsCombining());
            if (auto* image = UpgradeButton->GetSceneObject()->GetComponent<engine::Image>())
            {
                // The sprite follows the price alone, so during a flight an affordable button
                // stays green although it takes no taps.
                image->SetSprite("UI", affordable ? GreenButtonSprite : GreyButtonSprite);
            }
        }
        return;
    }
    SetCounter(LowText1, copies == 1 ? "1/1" : "0/0", copies == 1 ? Dark : Red);
    SetCounter(LowText2, copies == 1 ? "1/0" : "0/0", Red);
    // One copy fills the first slot, so only the second counter warns; with no copies both do.
    SetWarning(LowText1, copies == 0);
    SetWarning(LowText2, true);
    engine::SetActiveIfPresent(NotEnoughObject, true);
    engine::SetActiveIfPresent(UpgradeButton, false);
}

void CombineForm::OnCombineClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Refuses taps during a flight, in addition to the button being switched off.
    if (IsCombining() || m_SelectedIndex < 0 || m_SelectedIndex >= static_cast<int>(Items.size()))
    {
        return;
    }
    const DRBook* book = Items[static_cast<std::size_t>(m_SelectedIndex)]->GetBookData();
    // Counts and balance are read again at the tap, so jade never falls below zero.
    if (book == nullptr || !TutorRules::CanCombine(*book))
    {
        return;
    }
    // Used below without a null test, so CanCombine has to refuse a book that has no source.
    const DRBook* source = TutorRules::GetCombineSource(*book);
    const float cost = TutorRules::GetCombineCost(*book);
    GameController::Instance().AddJadeCoin(-static_cast<double>(cost), JadeSource, false);
    // One copy is added and two are taken: 0 and 5 become 1 and 3. Both counts are saved before
    // the flight starts, so closing the form cannot leave the exchange half done.
    SettingExtension::SetBookCount(book->Id(), SettingExtension::GetBookCount(book->Id()) + 1);
    SettingExtension::SetBookCount(source->Id(), SettingExtension::GetBookCount(source->Id()) - 2);
    GameEntry::MobileSDK->SendEvent_BookCombine(book->Id());
    // Combinations are counted only while the current club is 3.
    if (SettingExtension::GetCurrentClubId() == 3)
    {
        SettingExtension::SetBookCombineTimes(SettingExtension::GetBookCombineTimes() + 1);
    }
    if (UpgradeButton != nullptr)
    {
        // Off for the length of the flight; the SelectItem call at the end of CombineCo decides
        // its state anew.
        UpgradeButton->SetInteractable(false);
    }
    SoundExtension::PlaySound(Constant::Sound::BookCombine);
    m_Combining = StartSequence(CombineCo(book));
}

// Plays three steps, each waiting for its tween: the two source books fly in, the new book rises
// while the message form opens, then it vanishes. After that the parts are reset and the numbers
// brought up to date.
engine::Sequence CombineForm::CombineCo(const DRBook* book)
{
    // The counts are already saved; the flight only shows them changing.
    const int selected = m_SelectedIndex;
    engine::TweenAnimation* moveL = TweenOf(BookL, "Move");
    engine::TweenAnimation* moveR = TweenOf(BookR, "Move");
    engine::TweenAnimation* moveUp = TweenOf(NewBook, "MoveUp");
    engine::TweenAnimation* vanish = TweenOf(NewBook, "Vanish");
    engine::SetActiveIfPresent(BookL, true);
    engine::SetActiveIfPresent(BookR, true);
    Restart(moveL);
    Restart(moveR);
    // The left flight alone times this step. Both books are hidden when it ends, so a longer right
    // flight would be cut short.
    co_await engine::WaitWhile([moveL] { return Playing(moveL); });
    engine::SetActiveIfPresent(BookL, false);
    engine::SetActiveIfPresent(BookR, false);
    engine::SetActiveIfPresent(NewBook, true);
    Restart(moveUp);
    UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, 0.0, book->Id(), 1);
    co_await engine::WaitWhile([moveUp] { return Playing(moveUp); });
    Restart(vanish);
    co_await engine::WaitWhile([vanish] { return Playing(vanish); });
    RewindAnimations();
    // Uses the index copied at the start, because the player may have selected another book during
    // the flight.
    Items[static_cast<std::size_t>(selected)]->UpdateCount();
    // The source book's counter is taken to be the item just before, so Items has to list each
    // book directly after its source. Index 0 has no such neighbour.
    if (selected > 0)
    {
        Items[static_cast<std::size_t>(selected - 1)]->UpdateCount();
    }
    // Cleared before the reselect, because SelectItem leaves the combine button off as long as
    // IsCombining() holds.
    m_Combining = {};
    // Redraws the book selected now, which need not be the one just made, with the new stock and
    // balance.
    SelectItem(m_SelectedIndex);
}

engine::Vector3 CombineForm::GetSecondBookPosition() const
{
    return UIExtension::GuideHandPosition(SecondBookItem(), {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 CombineForm::GetBtnCombinePosition() const
{
    return UIExtension::GuideHandPosition(UpgradeButton, {0.4f, 0.4f}, {0.0f, 0.0f});
}

} // namespace Pavondel2
