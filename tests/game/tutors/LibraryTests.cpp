/*
 * Runs the real game on a seeded save and checks the library panel, where jade buys levels that
 * shorten an arena's training. The tests set the arena's level and the jade balance, open the
 * panel, select an entry and press the upgrade button, then compare the texts, the saved level,
 * the balance, the raise events and the training time. A raise is saved and paid at the press,
 * while the panel refreshes only after the popup is confirmed. The last test watches the arrow
 * that the librarian in the scene shows when a next level is affordable.
 */
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FindInTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/LibraryForm.h"
#include "game/club/tutors/LibrayArenaItem.h"
#include "game/club/tutors/NewAnimationForm.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/effects/TweenEffects.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// The same number seeds the save and selects the record that SavedLevel reads back, so the two
// must stay equal.
constexpr int Club = 2;

// A part counts as shown only when its parents are active too; a null part counts as not shown.
bool Shown(const engine::SceneObject* part)
{
    return part != nullptr && part->ActiveInHierarchy();
}
// Takes components and asks about their object. A SceneObject pointer still picks the plain
// overload, because a non-template function wins when both match equally.
template <class C> bool Shown(const C* part)
{
    return part != nullptr && Shown(part->GetSceneObject());
}

// A player in club 2, which has the library corner, with a wooden arena on plot 0 and a stone arena
// on plot 1, past the tutorial.
class LibraryTest : public clubtest::StartUpTest
{
protected:
    // The waits go from the outside in: main procedure, scene with its configs, then the corner
    // with its librarian. Every test can therefore use Scene(), Corner() and the arenas without
    // checks of its own.
    void SetUp() override
    {
        clubtest::RegisterClubComponents();
        Seed(Club, 20, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::Stone)});
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        // Must come before the wait for the corner, because Corner() dereferences the scene and
        // its configs unchecked.
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        ASSERT_TRUE(FramesUntil([] { return Corner() != nullptr && Corner()->Librarian() != nullptr; }));
        GameEntry::Event->Subscribe(UpgradeLibraryEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        // The cast relies on the subscription: this handler is
                                        // registered for that event id alone.
                                        const auto& u = static_cast<const UpgradeLibraryEventArgs&>(e);
                                        m_Raises.push_back({u.Type, u.PreviousLevel, u.Level});
                                    });
    }

    // The handler captures this fixture, so it is removed while the event service still exists,
    // before the base class stops the game. The null check matters because gtest calls TearDown
    // even after a fatal failure in SetUp.
    void TearDown() override
    {
        if (GameEntry::Event != nullptr)
        {
            GameEntry::Event->Unsubscribe(UpgradeLibraryEventArgs::EventId(), this);
        }
        StartUpTest::TearDown();
    }

    static ExclusiveArea* Corner() { return Scene()->Configs()->ExclusiveArea; }
    // The live record that the running game uses. Tests write its Level directly, which skips
    // payment, event and popup.
    static ArenaInfo* Wooden()
    {
        return GameController::Instance().GetClubInfo()->GetArena(ArenaType::Wooden);
    }
    // Reads through SettingExtension instead of the live record, so it shows whether a raise was
    // stored.
    static int SavedLevel(ArenaType type)
    {
        return SettingExtension::GetClubInfo(Club)->GetArena(type)->Level;
    }
    static double Jade() { return SettingExtension::GetJadeCoin(); }
    // As the game changes jade: the balance, the bar and JadeCoinChangedEventArgs.
    static void SetJade(double jade) { GameController::Instance().AddJadeCoin(jade - Jade(), 0, false); }

    // Returns null when the form never appeared, since the result of the wait is dropped; callers
    // assert on the pointer.
    LibraryForm* OpenLibrary()
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::LibraryForm);
        FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::LibraryForm); });
        auto* form =
            dynamic_cast<LibraryForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::LibraryForm));
        // Half a second of game time (15 frames of 1/30 s) passes before the caller reads the
        // panel.
        Frames(15);
        return form;
    }
    // Null while the popup is not open, so it also serves as the wait condition.
    static NewAnimationForm* Popup()
    {
        return dynamic_cast<NewAnimationForm*>(
            UIExtension::GetUIForm(*GameEntry::UI, UIFormId::NewAnimationForm));
    }
    // Some tests still read the form or its entries afterwards, so they rely on a closed form
    // staying alive.
    void Close(UGuiForm* form)
    {
        UIExtension::CloseUIForm(*GameEntry::UI, *form);
        Frames(2);
    }

    // A finger's tap on the part; a part that is not interactable takes it and does nothing.
    static void Tap(engine::Component* part)
    {
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(part, nullptr);
        engine::PointerEventData pointer;
        pointer.eligibleForClick = true;
        engine::ui::ExecuteHierarchy<engine::IPointerClickHandler>(
            part->GetSceneObject(), pointer, &engine::IPointerClickHandler::OnPointerClick);
    }

    // The marker keeps a missing text component apart from one that is present but empty.
    static std::string Text(const engine::Text* text) { return text != nullptr ? text->text() : "<none>"; }

    // The event's values are copied, so nothing refers to the event arguments once the handler
    // returns. The defaulted comparison lets whole vectors be compared.
    struct Raise
    {
        ArenaType Type;
        int PreviousLevel;
        int Level;
        bool operator==(const Raise&) const = default;
    };
    // Filled in order of delivery, so a comparison also checks the order and that no extra raise
    // was fired.
    std::vector<Raise> m_Raises;
};

TEST_F(LibraryTest, ThePanelShowsTheStageAfterTheSavedLevelAndTheNextCut)
{
    // More than any Wooden price, so the button is never disabled for lack of jade.
    SetJade(1000);
    struct Case
    {
        int Level;
        const char* Stage;
        const char* Cut;
        bool Button;
        const char* Price;
    };
    // Wooden rows: level 1 cuts 15 % for 30 jade, level 2 (the highest) 30 % for 90.
    const Case cases[] = {
        {0, "第1阶", "-15%", true, "30"}, {1, "第2阶", "-30%", true, "90"}, {2, "第3阶", "-30%", false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Level);
        // Set before opening, because the panel fills from the record. Level 0 reads as stage 1
        // and shows the 15 % that level 1 would bring; level 2 has no successor, so it keeps its
        // own 30 %.
        Wooden()->Level = c.Level;
        LibraryForm* form = OpenLibrary();
        ASSERT_NE(form, nullptr);
        form->SelectItem(ArenaType::Wooden);
        EXPECT_EQ(Text(form->TxtLevel), c.Stage);
        EXPECT_EQ(Text(form->SelectedEntry()->TxtLevel), c.Stage);
        EXPECT_EQ(Text(form->TxtTime), c.Cut);
        EXPECT_EQ(Shown(form->BtnUpgrade), c.Button);
        EXPECT_EQ(Shown(form->ImgMax), !c.Button);
        // At the highest level there is no price to compare, so the row's empty price goes unread.
        if (c.Button)
        {
            EXPECT_EQ(Text(form->TxtUpgradePrice), c.Price);
            EXPECT_TRUE(form->BtnUpgrade->interactable());
        }
        Close(form);
    }
}

TEST_F(LibraryTest, ARaiseSavesPaysFiresAndShowsTheOldAndNewStage)
{
    SetJade(100);
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    form->SelectItem(ArenaType::Wooden);
    // Measured at level 0, where nothing is cut yet, so it is the base for the check at the end.
    const float before = Scene()->Configs()->TrainingAreas.at(0)->Arena()->CalTrainDuration();

    Tap(form->BtnUpgrade);
    // No frame has run since the tap: saving and paying happen inside the click, not when the
    // popup is confirmed.
    EXPECT_EQ(SavedLevel(ArenaType::Wooden), 1);
    EXPECT_DOUBLE_EQ(Jade(), 70.0);
    EXPECT_TRUE(form->IsUpgrading());
    ASSERT_TRUE(FramesUntil([] { return Popup() != nullptr; }));
    // Gives events that are delivered on a later frame time to arrive before m_Raises is read.
    Frames(2);
    EXPECT_EQ(m_Raises, (std::vector<Raise>{{ArenaType::Wooden, 0, 1}}));
    NewAnimationForm* popup = Popup();
    EXPECT_EQ(Text(popup->TxtLevel), "第1阶");
    EXPECT_EQ(Text(popup->TxtNextLevel), "第2阶");
    EXPECT_EQ(popup->ImgNextIcon->spriteName(), "Library_Wooden_1");
    EXPECT_NE(Text(popup->TxtDesc).find("研习木人桩心得"), std::string::npos) << Text(popup->TxtDesc);
    // The panel waits for the popup.
    EXPECT_EQ(Text(form->TxtLevel), "第1阶");

    // Confirming ends the upgrade. Only then does the panel move on to stage 2 and the price of
    // 90.
    Tap(popup->BtnConfirm);
    ASSERT_TRUE(FramesUntil([&] { return !form->IsUpgrading(); }));
    EXPECT_EQ(Text(form->TxtLevel), "第2阶");
    EXPECT_EQ(Text(form->TxtTime), "-30%");
    EXPECT_EQ(Text(form->TxtUpgradePrice), "90");
    EXPECT_FALSE(form->BtnUpgrade->interactable()) << "70 jade do not reach 90";
    EXPECT_EQ(form->SelectedEntry()->Library()->Lv(), 1);

    // The arena picks up the new level without a restart: a run of 100 s would now take 85 s.
    const float after = Scene()->Configs()->TrainingAreas.at(0)->Arena()->CalTrainDuration();
    EXPECT_FLOAT_EQ(after, before * (1.0f - 0.15f));
    const auto lines = clubtest::AnalyticsLines(m_Save.Path());
    // Exactly one line must match, so a raise reported twice fails as well as one not reported.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find(
                                           R"("QZ_Library","properties":{"QZ_type":"1","QZ_level":"11"})") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(LibraryTest, JadeThatArrivesWhileOpenEnablesTheButtonOnlyAtTheNextFill)
{
    // Below the first price of 30, so the panel fills with a disabled, grey button.
    SetJade(10);
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    form->SelectItem(ArenaType::Wooden);
    auto* image = form->BtnUpgrade->GetSceneObject()->GetComponent<engine::Image>();
    const std::string authored = "U_ButtonJade";
    EXPECT_FALSE(form->BtnUpgrade->interactable());
    EXPECT_EQ(image->spriteName(), "U_ButtonGrey1");

    // Now three times the price, yet the open panel does not react to the balance alone.
    SetJade(100);
    Frames(3);
    EXPECT_FALSE(form->BtnUpgrade->interactable());
    EXPECT_EQ(image->spriteName(), "U_ButtonGrey1");

    // Going to Stone and back fills the panel again, and that is when price and balance are
    // compared.
    form->SelectItem(ArenaType::Stone);
    form->SelectItem(ArenaType::Wooden);
    EXPECT_TRUE(form->BtnUpgrade->interactable());
    EXPECT_EQ(image->spriteName(), authored);
}

TEST_F(LibraryTest, EachPressReadsTheBalanceSoASecondPressCannotOverspend)
{
    SetJade(100);
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    form->SelectItem(ArenaType::Wooden);
    testsupport::LogCapture log;
    // Both presses land before the panel refills: the button still shows the first price.
    form->OnBtnUpgradeClicked();
    // Calling the handler directly bypasses the button's interactable state, so the handler's own
    // check is what refuses here: 100 - 30 leaves 70, short of 90.
    form->OnBtnUpgradeClicked();
    EXPECT_DOUBLE_EQ(Jade(), 70.0) << "the second level costs 90";
    EXPECT_EQ(SavedLevel(ArenaType::Wooden), 1);
    const auto debug = log.At(engine::LogLevel::Debug);
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Not enough jade coin."), debug.end());

    // Enough for both: two levels, then the top level takes no more presses.
    SetJade(120);
    // Back to level 0 in the live record, so 120 jade pay for exactly 30 + 90.
    Wooden()->Level = 0;
    form->OnBtnUpgradeClicked();
    form->OnBtnUpgradeClicked();
    // Level 2 is the top, so this press changes nothing and fires no event.
    form->OnBtnUpgradeClicked();
    EXPECT_DOUBLE_EQ(Jade(), 0.0);
    EXPECT_EQ(SavedLevel(ArenaType::Wooden), 2);
    Frames(2);
    // The first entry belongs to the single paid press at 100 jade, the other two to the presses
    // at 120. The refused press and the one at the top level leave no trace.
    EXPECT_EQ(m_Raises,
              (std::vector<Raise>{
                  {ArenaType::Wooden, 0, 1}, {ArenaType::Wooden, 0, 1}, {ArenaType::Wooden, 1, 2}}));
}

TEST_F(LibraryTest, LockedEntriesThePlaceholderAndTheSelectionKeptBetweenOpenings)
{
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Items.size(), 10u);
    EXPECT_EQ(form->SelectedIndex(), 0);

    // Club 2 was seeded without a sword arena, so this entry has no record behind it and shows as
    // locked.
    form->SelectItem(ArenaType::Sword);
    const int sword = form->SelectedIndex();
    LibrayArenaItem* entry = form->SelectedEntry();
    EXPECT_EQ(entry->Info(), nullptr);
    EXPECT_TRUE(Shown(entry->PanelLock));
    EXPECT_FALSE(Shown(entry->PanelLevelBg));
    EXPECT_FLOAT_EQ(entry->ImgIcon->color().a, LibrayArenaItem::LockedAlpha);
    EXPECT_TRUE(Shown(form->PanelLock));
    EXPECT_FALSE(Shown(form->PanelTime));
    EXPECT_FALSE(Shown(form->BtnUpgrade));
    EXPECT_FALSE(Shown(form->ImgMax));
    EXPECT_EQ(Text(form->TxtLock), "尚未建造");
    EXPECT_EQ(Text(form->TxtArenaName), entry->ArenaName());

    // The placeholder has no arena kind at all, and its texts differ from those of an arena that
    // is merely not built.
    form->SelectItem(ArenaType::None);
    EXPECT_EQ(Text(form->TxtLock), "敬请期待");
    EXPECT_EQ(Text(form->TxtArenaName), "未开放");

    // Selects by index, where SelectItem goes by arena type.
    form->SelectedItem(sword);
    Close(form);
    // Closing clears the entry's record and its highlight; only the form's index survives, and the
    // next opening restores the highlight from it.
    EXPECT_EQ(entry->Info(), nullptr);
    EXPECT_FALSE(entry->IsSelected());
    form = OpenLibrary();
    EXPECT_EQ(form->SelectedIndex(), sword);
    EXPECT_TRUE(form->SelectedEntry()->IsSelected());
    // Exactly one highlight: restoring the old entry must not leave the default one selected too.
    EXPECT_EQ(std::count_if(form->Items.begin(), form->Items.end(),
                            [](const LibrayArenaItem* i) { return i->IsSelected(); }),
              1);
}

TEST_F(LibraryTest, ClosingDuringThePopupKeepsTheRaiseAndStopsTheRefresh)
{
    SetJade(100);
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    form->SelectItem(ArenaType::Wooden);
    form->OnBtnUpgradeClicked();
    ASSERT_TRUE(FramesUntil([] { return Popup() != nullptr; }));
    // The panel goes first while its popup is still up. Closing it ends the upgrade state, but the
    // level was stored at the press and stays.
    Close(form);
    EXPECT_FALSE(form->IsUpgrading());
    EXPECT_EQ(SavedLevel(ArenaType::Wooden), 1);
    // The popup now closes with no open panel behind it. The reopened panel must read the raised
    // level from the record.
    Close(Popup());
    Frames(2);
    form = OpenLibrary();
    form->SelectItem(ArenaType::Wooden);
    EXPECT_EQ(Text(form->TxtLevel), "第2阶");
}

TEST_F(LibraryTest, ASavedLevelWithoutARowCountsAsTheLastRow)
{
    SetJade(1000);
    // Wooden has rows up to level 2, so 7 is read as 2: stage 3, a 30 % cut and no further raise.
    Wooden()->Level = 7;
    // Created before the panel opens, so warnings logged while it opens and fills are captured
    // too.
    testsupport::LogCapture log;
    LibraryForm* form = OpenLibrary();
    ASSERT_NE(form, nullptr);
    form->SelectItem(ArenaType::Wooden);
    EXPECT_EQ(Text(form->TxtLevel), "第3阶");
    EXPECT_EQ(Text(form->TxtTime), "-30%");
    EXPECT_FALSE(Shown(form->BtnUpgrade));
    EXPECT_TRUE(Shown(form->ImgMax));
    form->OnBtnUpgradeClicked();
    // The odd level is only interpreted, never written back as 2.
    EXPECT_EQ(Wooden()->Level, 7);
    EXPECT_DOUBLE_EQ(Jade(), 1000.0);
    const auto warnings = log.At(engine::LogLevel::Warning);
    // Matches the start of the message only, so whatever follows the type is free to change.
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& w)
                            { return w.find("No library row for arena type 1") == 0; }));
    // The arena cuts its runs by that row too.
    const BaseArena* arena = Scene()->Configs()->TrainingAreas.at(0)->Arena();
    // Built from the arena's base time, since no run at level 0 was measured here: 100 s would
    // become 70 s.
    EXPECT_FLOAT_EQ(arena->CalTrainDuration(), arena->ArenaTeachTime->Para() * (1.0f - 0.3f));
}

TEST_F(LibraryTest, TheLibrariansArrowFollowsTheJade)
{
    Librarian* librarian = Corner()->Librarian();
    const auto arrowShown = [librarian] { return librarian->EffectArrow() != nullptr; };
    // Asks for id 0 as well as a null effect, so an id that is still held does not count as gone.
    const auto arrowGone = [librarian]
    { return librarian->EffectArrow() == nullptr && librarian->EffectArrowId() == 0; };
    // Wooden's next level costs 30, Stone's 60.
    SetJade(30);
    // Must be seen once, or the later checks for its absence would prove nothing. A balance equal
    // to the price is enough; 29 is below both prices.
    ASSERT_TRUE(FramesUntil(arrowShown));
    SetJade(29);
    EXPECT_TRUE(FramesUntil(arrowGone));
    SetJade(60);
    EXPECT_TRUE(FramesUntil(arrowShown));

    // At the top level an arena never asks for the arrow, however much jade there is.
    SetJade(0);
    // Starts the second half without an arrow, so one that appears later can only come from the
    // new balance.
    ASSERT_TRUE(FramesUntil(arrowGone));
    // Both arenas reach their top level before the jade arrives; in the other order the arrow
    // would rightly appear.
    for (ArenaInfo& arena : GameController::Instance().GetClubInfo()->Arenas)
    {
        arena.Level = DRLibrary::GetMaxLevel(*GameEntry::DataTable->GetDataTable<DRLibrary>(), arena.Type);
    }
    SetJade(100000);
    // An absence cannot be waited for, so a fixed number of frames gives the arrow its chance to
    // show.
    Frames(10);
    EXPECT_EQ(librarian->EffectArrowId(), 0);
    EXPECT_EQ(librarian->EffectArrow(), nullptr);
}

} // namespace
} // namespace Pavondel2
