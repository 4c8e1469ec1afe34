/*
 * Runs the arena upgrade form inside a launched game and checks what it shows, saves and
 * announces. The fixture seeds a club save, starts the game on the shipped assets, waits for the
 * first seeded arena and records decoration events; the tests then open the form, press its
 * buttons and run frames. Start has to come first, because the tables, the event component and the
 * form manager are reached through the running game. Results are read from the form's widgets,
 * from the save and from the recorded events, which need a further frame to arrive. The check of
 * the places text alone needs no game.
 */
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/ExerciseUpgradeForm.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRImprove.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// Attribute numbers shared by the saved arena records, the upgrade events and the form's lines.
constexpr int Places = 1;
constexpr int TeachingIncome = 3;

// Builds a record for Start to seed, with the income level set and the other attributes as Create
// leaves them. Level and decorations are independent, so a test can seed a level whose decoration
// is still owed, or a decoration held before its level.
ArenaInfo MakeArena(int plot, ArenaType type, int income, std::vector<int> decorations = {})
{
    ArenaInfo arena = ArenaInfo::Create(plot, type);
    arena.Update(TeachingIncome, income);
    // Shipped decoration ids are kind x 100 + n, n = 1 to 8 in this order of parts.
    constexpr DRDecorate::DecorationType parts[] = {
        DRDecorate::DecorationType::Floor,     DRDecorate::DecorationType::Platform,
        DRDecorate::DecorationType::Facility,  DRDecorate::DecorationType::Flower,
        DRDecorate::DecorationType::Tree,      DRDecorate::DecorationType::Carpet,
        DRDecorate::DecorationType::Ornaments, DRDecorate::DecorationType::Exclusive};
    for (int id : decorations)
    {
        // The last two digits pick the part: 103 gives 103 % 100 - 1 = 2, the Facility. They must
        // lie in 1 to 8, or the index leaves the array.
        arena.Decorations.push_back(DecorationInfo::Create(id, parts[id % 100 - 1]));
    }
    return arena;
}

// A null part counts as inactive, so a check that something shows fails cleanly instead of
// dereferencing null, while a check that it is hidden also passes when it is absent.
bool Active(const engine::Component* part)
{
    return part != nullptr && part->GetSceneObject()->ActiveInHierarchy();
}

// The same null rule for parts held as scene objects instead of components.
bool Active(const engine::SceneObject* part)
{
    return part != nullptr && part->ActiveInHierarchy();
}

// A returning player in club 1 past the tutorial, with the arenas a test seeds.
class ExerciseUpgradeFormTest : public clubtest::StartUpTest
{
protected:
    // Launches the game on a save seeded beforehand. The list must not be empty, since its first
    // arena is the one waited for. The assertions here return only from this helper, so a test
    // goes on to its own checks after a failed start.
    void Start(const std::vector<ArenaInfo>& arenas, double coins = 1e9)
    {
        clubtest::RegisterClubComponents();
        Seed(1, 20, arenas,
             [coins](engine::PreferenceStore& store)
             {
                 store.SetInt("HasGuidedStory", 1);
                 // Coins go into the save as text with at most two decimals. The large default
                 // keeps purchases from failing for lack of money.
                 store.SetString("CoinCount_1", engine::ToText(coins, "0.##"));
             });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        // The main scene can exist before its arenas do, so this waits until the plot of the first
        // listed arena holds one. The other arenas are not waited for.
        ASSERT_TRUE(FramesUntil([arenas] { return Plot(arenas.front().Index)->Arena() != nullptr; }));
        // Subscribed last, so m_Applied holds only what is fired once the game is up. An event
        // without a decoration row is recorded with id 0.
        GameEntry::Event->Subscribe(
            ApplyDecorationEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& d = static_cast<const ApplyDecorationEventArgs&>(e);
                m_Applied.push_back({d.Index, d.Decorate != nullptr ? d.Decorate->Id() : 0});
            });
    }

    void TearDown() override
    {
        // The component is null when the launch never got that far. Otherwise the handler, which
        // captures this fixture, is removed before the base class tears down.
        if (GameEntry::Event != nullptr)
        {
            GameEntry::Event->Unsubscribe(ApplyDecorationEventArgs::EventId(), this);
        }
        StartUpTest::TearDown();
    }

    // The milestones replaced by the given levels (ids in order).
    static void UseMilestones(const std::vector<int>& levels)
    {
        // The shipped table is dropped first so that the parsed rows replace it instead of adding
        // to it. Levels {20, 50} become row 1 with level 20 and row 2 with level 50. Call it after
        // Start and before Open, so that the form finds the new rows when it shows.
        GameEntry::DataTable->DestroyDataTable<DRImprove>();
        std::string text;
        for (size_t i = 0; i < levels.size(); ++i)
        {
            text += "\t" + std::to_string(i + 1) + "\t2\t" + std::to_string(levels[i]) + "\n";
        }
        ASSERT_TRUE(clubtest::ParseTable<DRImprove>(text));
    }

    // Opens the form for the arena on the plot, optionally with a quest, and runs frames until it
    // has finished showing. Gives null when it never does, so callers assert on the result before
    // using it.
    ExerciseUpgradeForm* Open(int plot, const DRTask* task = nullptr)
    {
        // The data is handed over as a pointer to its base type, TaskSourceData, hence the
        // explicit conversion around make_shared.
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm,
                                std::shared_ptr<TaskSourceData>(std::make_shared<UpgradeFormData>(
                                    plot, DRUpgradeUI::UpgradeType::Arena, task)));
        ExerciseUpgradeForm* form = nullptr;
        FramesUntil(
            [&form]
            {
                form = dynamic_cast<ExerciseUpgradeForm*>(
                    UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm));
                return form != nullptr && form->ShowCompleted();
            });
        // The result of the wait is not used, so the condition is tested again: a form that was
        // found but never finished showing must also give null.
        return form != nullptr && form->ShowCompleted() ? form : nullptr;
    }

    // The extra frames let the closing finish before the test reads the form again or opens it
    // anew.
    void Close(ExerciseUpgradeForm* form)
    {
        UIExtension::CloseUIForm(*GameEntry::UI, *form);
        Frames(2);
    }

    // One purchase of the teaching-income line, and the frame that delivers its event.
    void BuyIncome(ExerciseUpgradeForm* form)
    {
        form->GetTeachingIncomeItem()->OnUpgradeButtonClicked();
        Frames(1);
    }

    // Until the chest has come out and can be taken.
    bool ChestReady(ExerciseUpgradeForm* form)
    {
        // The button becomes interactable only after the chest's entrance, so a test must wait
        // here before it presses it.
        return FramesUntil([form] { return form->BtnTreasure2->interactable(); }, 60);
    }

    // Reads the level from the save, not from the form. The temporary club record lives until the
    // end of the expression, long enough to copy the number out.
    static int SavedIncome(int plot)
    {
        return SettingExtension::GetClubInfo(1)->GetArena(plot)->GetAttributeInfo(TeachingIncome)->Level;
    }
    static std::vector<int> SavedDecorations(int plot)
    {
        std::vector<int> ids;
        // Held in a local because the loop walks a list inside the record; a temporary in the loop
        // header could be destroyed before the first pass.
        const std::unique_ptr<ClubInfo> club = SettingExtension::GetClubInfo(1);
        for (const DecorationInfo& d : club->GetArena(plot)->Decorations)
        {
            ids.push_back(d.Id);
        }
        return ids;
    }
    static std::string Translated(const std::string& term) { return LocalizationExtension::Translate(term); }

    // One decoration event as heard: plot and decoration id. The defaulted comparison lets whole
    // lists be compared, which checks order and count together.
    struct Applied
    {
        int Index;
        int Id;
        bool operator==(const Applied&) const = default;
    };
    std::vector<Applied> m_Applied;
};

TEST_F(ExerciseUpgradeFormTest, AnArenaBetweenTwoMilestonesShowsItsTrackFiguresAndRows)
{
    Start({MakeArena(0, ArenaType::Wooden, 30)});
    // With milestones at 20 and 50, level 30 lies between the two rows.
    UseMilestones({20, 50});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);

    EXPECT_EQ(form->TxtLevel->text(), "30/50");
    // The bar measures progress from the previous milestone, not from zero: (30 - 20) / (50 - 20)
    // = 1/3.
    EXPECT_FLOAT_EQ(form->ImgProgress->fillAmount(), 1.0f / 3.0f);
    EXPECT_EQ(form->PreviousLv(), 20);
    ASSERT_NE(form->Improve(), nullptr);
    EXPECT_EQ(form->Improve()->Lv(), 50);
    // The wooden decoration of level 50 waits in the chest, which cannot be taken yet.
    ASSERT_NE(form->Decorate(), nullptr);
    EXPECT_EQ(form->Decorate()->Id(), 103);
    EXPECT_TRUE(Active(form->BtnTreasure2));
    EXPECT_FALSE(form->BtnTreasure2->interactable());
    EXPECT_FALSE(Active(form->PanelUnlock));
    // Income steps double their growth at 50.
    EXPECT_NE(form->TxtDesc2->text().find('2'), std::string::npos) << form->TxtDesc2->text();

    // One arena: nothing to browse to.
    EXPECT_FALSE(Active(form->BtnLeft));
    EXPECT_FALSE(Active(form->BtnRight));
    EXPECT_EQ(form->TxtTabTitle->text(), "甲");
    EXPECT_EQ(form->TxtTitle->text(), Translated("Arena_Name_Wooden"));
    EXPECT_EQ(form->TxtCapacityTitle->text(), Translated("Upgrade1"));
    EXPECT_EQ(form->ImgCapacity->spriteName(), "Icon_Upgrade_Facility");
    EXPECT_FALSE(Active(form->PanelDebuff));

    // Income, time and places lines, the tutorial's line being the income one.
    ASSERT_EQ(form->Items().size(), 3u);
    ASSERT_NE(form->GetTeachingIncomeItem(), nullptr);
    EXPECT_EQ(form->GetTeachingIncomeItem()->UpgradeInfo()->Level(), 30);
    const IncomeUpgradeInfo income(ArenaType::Wooden, 3, 10.0, 30, 1.06f);
    // The expected text goes through the same translation and number format as the game's, so the
    // check pins the figure and not the wording.
    EXPECT_EQ(form->TxtIncome->text(),
              LocalizationExtension::Translate("Upgrade_Income_Attribute",
                                               {{"Float", Utilities::FormatFloatValue(income.Para())}}));
    EXPECT_EQ(form->TxtFacilityCount->text(), "1/6");
}

TEST_F(ExerciseUpgradeFormTest, AQuestPointsTheHandAtTheLineThatFulfilsIt)
{
    Start({MakeArena(0, ArenaType::Wooden, 5)});
    const auto* tasks = GameEntry::DataTable->GetDataTable<DRTask>();
    struct Case
    {
        DRTask::TaskType type;
        int attribute;
    };
    for (const Case c : {Case{DRTask::TaskType::UpgradeArena, TeachingIncome},
                         Case{DRTask::TaskType::UpgradeArenaCapacity, Places}})
    {
        SCOPED_TRACE(testing::Message() << "quest type " << static_cast<int>(c.type));
        // Takes the first shipped quest of the wanted type; the form gets the row itself, not its
        // id.
        const DRTask* task = tasks->GetDataRow([&c](const DRTask& row) { return row.Type() == c.type; });
        ASSERT_NE(task, nullptr);
        ExerciseUpgradeForm* form = Open(0, task);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(
            FramesUntil([form] { return form->GuideHand() != nullptr && form->GuideHand()->ActiveSelf(); }));
        const UpgradeItem* line = nullptr;
        for (const UpgradeItem* item : form->Items())
        {
            // Keeps the line found so far unless this one has the quest's attribute, so line stays
            // null when none matches.
            line = item->UpgradeInfo()->Attribute() == c.attribute ? item : line;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(form->GuideHand()->GetTransform()->Parent(), line->UpgradeButton->GetTransform());
        // Closed so that the next case opens the form with its own quest.
        Close(form);
    }
}

// The fraction is cut off, not rounded: 3.9 places show as 3.
TEST(ExercisePlacesFigure, PlacesShowWholePlacesOutOfTheMost)
{
    EXPECT_EQ(ExerciseUpgradeForm::PlacesText(3.9f, 6), "3/6");
    EXPECT_EQ(ExerciseUpgradeForm::PlacesText(6.0f, 6), "6/6");
    EXPECT_EQ(ExerciseUpgradeForm::PlacesText(1.0f, 5), "1/5");
}

TEST_F(ExerciseUpgradeFormTest, TheIncomeTakesTheDebuffColourAndTheBoostColour)
{
    Start({MakeArena(0, ArenaType::Wooden, 30)});
    // Set before opening, so the form shows the reduced figure at once: a debuff of 0.2 reads as
    // 20% and leaves 80% of the income.
    Mode()->SetDebuffReduceBusinessIncome(0.2f);
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    // The colour the text has with neither debuff nor boost; the form must return to it.
    const engine::Color authored = Utilities::ParseColor("#5A3A1E");
    EXPECT_TRUE(Active(form->PanelDebuff));
    EXPECT_EQ(form->TxtDebuff->text(), "20%");
    EXPECT_EQ(form->TxtIncome->color(), Utilities::ParseColor(ExerciseUpgradeForm::ReduceIncomeColor));
    const IncomeUpgradeInfo income(ArenaType::Wooden, 3, 10.0, 30, 1.06f);
    EXPECT_EQ(form->TxtIncome->text(),
              LocalizationExtension::Translate(
                  "Upgrade_Income_Attribute",
                  {{"Float", Utilities::FormatFloatValue(income.Para() - income.Para() * 0.2f)}}));
    Close(form);

    // The boost starting while the form is open.
    Mode()->SetDebuffReduceBusinessIncome(std::nullopt);
    form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Active(form->PanelDebuff));
    EXPECT_EQ(form->TxtIncome->color(), authored);
    // The flag is set before the event is fired, so it already holds when the event is delivered
    // in the next frame.
    GameController::Instance().InDoubleIncome = true;
    GameEntry::Event->Fire(this, DoubleIncomeEventArgs::Fill(true));
    Frames(1);
    EXPECT_EQ(form->TxtIncome->color(), Utilities::ParseColor(ExerciseUpgradeForm::DoubleIncomeColor));
    EXPECT_EQ(form->TxtIncome->text(), LocalizationExtension::Translate(
                                           "Upgrade_Income_Attribute",
                                           {{"Float", Utilities::FormatFloatValue(income.Para() * 2.0f)}}));
    Close(form);
    EXPECT_EQ(form->TxtIncome->color(), authored) << "closing puts the authored colour back";
    // The controller is a shared instance, so the flag is cleared again for whatever runs after
    // this test.
    GameController::Instance().InDoubleIncome = false;
}

TEST_F(ExerciseUpgradeFormTest, BrowsingGoesRoundTheArenasInPlotOrder)
{
    // Seeded out of order on purpose: browsing must follow plots 0, 2, 5 and not the order of the
    // save.
    Start({MakeArena(2, ArenaType::PlumPile, 3), MakeArena(0, ArenaType::Wooden, 3),
           MakeArena(5, ArenaType::Stone, 3)});
    ExerciseUpgradeForm* form = Open(5);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Active(form->BtnLeft));
    EXPECT_TRUE(Active(form->BtnRight));

    struct Step
    {
        bool right;
        int plot;
        const char* name;
        const char* tab;
    };
    // From plot 5, right wraps to 0 and then goes to 2; left goes back to 0, wraps to 5 and then
    // reaches 2. The tabs are the heavenly stems counted from plot 0: plot 2 has the third and
    // plot 5 the sixth.
    const Step steps[] = {
        {true, 0, "Arena_Name_Wooden", "甲"},    {true, 2, "Arena_Name_PlumPile", "丙"},
        {false, 0, "Arena_Name_Wooden", "甲"},   {false, 5, "Arena_Name_Stone", "己"},
        {false, 2, "Arena_Name_PlumPile", "丙"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << (s.right ? "right to " : "left to ") << s.plot);
        (s.right ? form->BtnRight : form->BtnLeft)->onClick().Invoke();
        EXPECT_EQ(form->Index(), s.plot);
        EXPECT_EQ(form->TxtTitle->text(), Translated(s.name));
        // The index and the title change with the press itself; the tab's text and the lines are
        // checked after some frames.
        Frames(10);
        EXPECT_EQ(form->TxtTabTitle->text(), s.tab);
        EXPECT_EQ(form->GetTeachingIncomeItem()->Index(), s.plot);
    }
    // The route arena counts its places as trainees led.
    EXPECT_EQ(form->TxtCapacityTitle->text(), Translated("Upgrade5"));
    EXPECT_EQ(form->ImgCapacity->spriteName(), "Icon_Upgrade_Staff");
}

TEST_F(ExerciseUpgradeFormTest, UpgradesOfAnotherArenaOrOfTheReceptionLeaveTheFormAlone)
{
    // At level 30 the milestones 10 and 25 are passed, so their decorations are seeded; otherwise
    // the form would open on an owed reward instead of 30/50.
    Start(
        {MakeArena(0, ArenaType::Wooden, 30, {101, 102}), MakeArena(1, ArenaType::PlumPile, 30, {201, 202})});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->TxtLevel->text(), "30/50");
    // Saved behind the form's back, then announced for others.
    GameController::Instance().GetClubInfo()->SaveArenaAttribute(0, TeachingIncome, 40, true);
    // The first event has the wrong plot, the second the right plot but the wrong upgrade type.
    // Both must match before the form reads the save again.
    GameEntry::Event->Fire(this,
                           UpgradeEventArgs::Fill(1, DRUpgradeUI::UpgradeType::Arena, TeachingIncome, false));
    GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Reception, 1, false));
    Frames(2);
    EXPECT_EQ(form->TxtLevel->text(), "30/50");
    EXPECT_EQ(form->GetTeachingIncomeItem()->UpgradeInfo()->Level(), 30);
    // Its own arena's event.
    GameEntry::Event->Fire(this,
                           UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Arena, TeachingIncome, false));
    Frames(1);
    EXPECT_EQ(form->TxtLevel->text(), "40/50");
    // The level is now 40 between milestones 25 and 50, so (40 - 25) / (50 - 25) = 0.6.
    EXPECT_FLOAT_EQ(form->ImgProgress->fillAmount(), 15.0f / 25.0f);
    EXPECT_EQ(form->GetTeachingIncomeItem()->UpgradeInfo()->Level(), 40);
}

TEST_F(ExerciseUpgradeFormTest, AMilestoneReachedHandsOutItsDecorationOnceTheChestIsTaken)
{
    // One level short of milestone 50, with the decorations of 10 and 25 already held, so a single
    // purchase brings up exactly one reward.
    Start({MakeArena(0, ArenaType::Wooden, 49, {101, 102})});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->RewardShown()) << "the earlier decorations are there";

    BuyIncome(form);
    EXPECT_EQ(SavedIncome(0), 50);
    EXPECT_TRUE(form->RewardShown());
    EXPECT_TRUE(Active(form->PanelUnlock));
    // While the reward is on show the track stays full at the reached milestone; it moves on to 75
    // only when the reward is confirmed.
    EXPECT_EQ(form->TxtLevel->text(), "50/50");
    EXPECT_EQ(form->ImgProgress->fillAmount(), 1.0f);
    EXPECT_FALSE(Active(form->TxtTreasureTitle));
    EXPECT_EQ(form->TxtDesc->text(), Translated("Decorate_Desc_Wooden_50"));
    EXPECT_EQ(form->TxtArena->text(), Translated("Arena_Name_Wooden"));
    EXPECT_EQ(form->ImgIcon->spriteName(), "Deco_Wooden_Facility");
    EXPECT_EQ(form->ImgIcon->atlasName(), "Scene");
    ASSERT_TRUE(ChestReady(form));

    form->BtnTreasure2->onClick().Invoke();
    // The save changes within the press itself, while the event is heard one frame later. The
    // chest is locked at once, so a second tap cannot take it again.
    EXPECT_EQ(SavedDecorations(0), (std::vector<int>{101, 102, 103}));
    EXPECT_FALSE(form->BtnTreasure2->interactable());
    Frames(1);
    EXPECT_EQ(m_Applied, (std::vector<Applied>{{0, 103}}));
    // The decoration grows out of the vanished chest.
    Frames(30);
    EXPECT_EQ(form->BtnTreasure2->GetTransform()->localScale().x, 0.0f);
    EXPECT_GT(form->ImgIcon->GetTransform()->localScale().x, 0.0f);

    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_FALSE(form->RewardShown());
    EXPECT_FALSE(Active(form->PanelUnlock));
    ASSERT_NE(form->Improve(), nullptr);
    EXPECT_EQ(form->Improve()->Lv(), 75);
    EXPECT_EQ(form->TxtLevel->text(), "50/75");
    // Level 50 is now the lower end of the track, so the progress is (50 - 50) / (75 - 50) = 0.
    EXPECT_EQ(form->ImgProgress->fillAmount(), 0.0f);
    EXPECT_TRUE(Active(form->TxtTreasureTitle));
    // The chest is back in the track for the next milestone.
    EXPECT_EQ(form->BtnTreasure2->GetTransform()->localScale().x, 1.0f);
    EXPECT_EQ(form->ImgIcon->GetTransform()->localScale().x, 0.0f);
    EXPECT_EQ(m_Applied.size(), 1u);
}

TEST_F(ExerciseUpgradeFormTest, ARewardConfirmedWithoutTheChestIsOfferedAgainNextTime)
{
    Start({MakeArena(0, ArenaType::Wooden, 49, {101, 102})});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    BuyIncome(form);
    ASSERT_TRUE(ChestReady(form));
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_FALSE(form->RewardShown());
    EXPECT_EQ(form->Improve()->Lv(), 75);
    // Confirming moves the track on but saves nothing, so decoration 103 is still owed.
    EXPECT_EQ(SavedDecorations(0), (std::vector<int>{101, 102}));
    Close(form);

    // Shown again: the reward of 50 comes first.
    form = Open(0);
    ASSERT_NE(form, nullptr);
    // The level has passed 50 while the save lacks 103, and that gap is what brings the reward
    // back when the form opens.
    EXPECT_TRUE(form->RewardShown());
    ASSERT_NE(form->Improve(), nullptr);
    EXPECT_EQ(form->Improve()->Lv(), 50);
    ASSERT_TRUE(ChestReady(form));
    form->BtnTreasure2->onClick().Invoke();
    Frames(1);
    EXPECT_EQ(SavedDecorations(0), (std::vector<int>{101, 102, 103}));
    // One event in all: the earlier confirmation without the chest fired none.
    EXPECT_EQ(m_Applied, (std::vector<Applied>{{0, 103}}));
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_EQ(form->TxtLevel->text(), "50/75");
    Close(form);

    // Taken once, never offered again.
    form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->RewardShown());
}

TEST_F(ExerciseUpgradeFormTest, HoldingTheIncomeButtonAcrossTwoMilestonesOffersEachInTurn)
{
    Start({MakeArena(0, ArenaType::Wooden, 9)});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->TxtLevel->text(), "9/10");

    auto* hold =
        form->GetTeachingIncomeItem()->UpgradeButton->GetSceneObject()->GetComponent<LongPressButton>();
    ASSERT_NE(hold, nullptr);
    engine::PointerEventData pointer;
    hold->OnPointerDown(pointer);
    // Waits for 26 so that both 10 and 25 are passed during one hold. Each repeat can buy further,
    // so the exact level is not known in advance.
    ASSERT_TRUE(FramesUntil([] { return SavedIncome(0) >= 26; }, 200));
    hold->OnPointerUp(pointer);
    Frames(1);
    // Read after the release, when no more purchases come, and used below in place of a fixed
    // number. It must stay under 50 for the last checks to hold.
    const int level = SavedIncome(0);

    // The first milestone's reward is on show; the second waits for it.
    ASSERT_TRUE(form->RewardShown());
    EXPECT_EQ(form->Improve()->Lv(), 10);
    EXPECT_EQ(form->GetTeachingIncomeItem()->UpgradeInfo()->Level(), level) << "the lines follow every level";
    ASSERT_TRUE(ChestReady(form));
    // Taking and confirming in the same frame must still save the decoration, without waiting for
    // the chest's animation.
    form->BtnTreasure2->onClick().Invoke();
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    ASSERT_TRUE(form->RewardShown());
    EXPECT_EQ(form->Improve()->Lv(), 25);
    EXPECT_EQ(form->TxtLevel->text(), "25/25");
    ASSERT_TRUE(ChestReady(form));
    form->BtnTreasure2->onClick().Invoke();
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_FALSE(form->RewardShown());
    EXPECT_EQ(form->Improve()->Lv(), 50);
    EXPECT_EQ(form->TxtLevel->text(), std::to_string(level) + "/50");
    EXPECT_EQ(SavedDecorations(0), (std::vector<int>{101, 102}));
    // The events come in milestone order, one for each chest taken.
    EXPECT_EQ(m_Applied, (std::vector<Applied>{{0, 101}, {0, 102}}));
}

TEST_F(ExerciseUpgradeFormTest, ADecorationAlreadySavedIsNotSavedOrFiredAgainButTheChestStillVanishes)
{
    // A save that already holds the level-50 decoration below that level.
    Start({MakeArena(0, ArenaType::Wooden, 49, {101, 102, 103})});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    // Holding the decoration early is no reward in itself: level 49 has not reached the milestone.
    EXPECT_FALSE(form->RewardShown());
    BuyIncome(form);
    ASSERT_TRUE(form->RewardShown());
    ASSERT_TRUE(ChestReady(form));
    // Taken after the purchase, which changes the save too, so any later difference could only
    // come from the chest.
    const std::string saved =
        SettingExtension::GetClubInfo(1) != nullptr ? engine::ToJson(*SettingExtension::GetClubInfo(1)) : "";

    form->BtnTreasure2->onClick().Invoke();
    Frames(30);
    EXPECT_TRUE(m_Applied.empty());
    EXPECT_EQ(engine::ToJson(*SettingExtension::GetClubInfo(1)), saved);
    EXPECT_EQ(form->BtnTreasure2->GetTransform()->localScale().x, 0.0f);
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_EQ(form->Improve()->Lv(), 75);
}

TEST_F(ExerciseUpgradeFormTest, AMilestoneWithoutADecorationShowsNoChestAndMovesOn)
{
    Start({MakeArena(0, ArenaType::Wooden, 19)});
    // No wooden decoration belongs to level 20, while level 50 has one, so the test passes from a
    // milestone without a chest to one with it.
    UseMilestones({20, 50});
    // Starts before the form opens, so the checks at the end cover the opening, the purchase and
    // the confirmation.
    testsupport::LogCapture log;
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Decorate(), nullptr);
    EXPECT_FALSE(Active(form->BtnTreasure2));

    BuyIncome(form);
    ASSERT_TRUE(form->RewardShown());
    EXPECT_EQ(form->TxtLevel->text(), "20/20");
    EXPECT_FALSE(Active(form->BtnTreasure2));
    EXPECT_FALSE(Active(form->ImgIcon));
    EXPECT_EQ(form->TxtDesc->text(), Translated("Improve_NoDecoration"));
    Frames(20);
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    EXPECT_FALSE(form->RewardShown());
    EXPECT_EQ(form->TxtLevel->text(), "20/50");
    EXPECT_TRUE(Active(form->BtnTreasure2)) << "50 has the wooden facility";
    EXPECT_TRUE(m_Applied.empty());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

TEST_F(ExerciseUpgradeFormTest, PastTheLastMilestoneTheTrackSaysMaxAndStaysSo)
{
    // All eight decorations are held, so no earlier reward stands before the last milestone, and
    // one purchase reaches 300.
    Start({MakeArena(0, ArenaType::Wooden, 299, {101, 102, 103, 104, 105, 106, 107, 108})});
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Improve()->Lv(), 300);
    BuyIncome(form);
    ASSERT_TRUE(form->RewardShown());
    Frames(20);
    form->BtnComfirm->onClick().Invoke();
    Frames(2);
    // No row follows 300, so the form has no milestone, and the track and chest must be hidden
    // instead of showing a next level.
    EXPECT_EQ(form->Improve(), nullptr);
    EXPECT_EQ(form->TxtLevel->text(), Translated("Lv_Max"));
    EXPECT_FALSE(Active(form->PanelImprove));
    EXPECT_FALSE(Active(form->BtnTreasure2));
}

TEST_F(ExerciseUpgradeFormTest, ASavedLevelTheArenaTableLacksShowsTheLastRowWithAWarning)
{
    ArenaInfo arena = MakeArena(0, ArenaType::Wooden, 30);
    // Puts the places attribute far beyond the table, whose last row for this arena is level 6.
    arena.Update(Places, 99);
    Start({arena});
    // Captured only from here, so the single warning counted below comes from opening the form and
    // not from the launch.
    testsupport::LogCapture log;
    ExerciseUpgradeForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Arena type 1 has no row of attribute 1 at level 99; level 6 is shown."),
              1);
    // The figure comes from the last row, level 6, not from the saved 99, and the form still shows
    // its three lines.
    EXPECT_EQ(form->TxtFacilityCount->text(), "6/6");
    ASSERT_EQ(form->Items().size(), 3u);
}

} // namespace
} // namespace Pavondel2
