/*
 * Checks one upgrade row from showing a price to paying it, together with the form that hosts such
 * rows. Most tests run in a launched game: they set the coins, show the row for a target, press
 * its button and compare the coins, the saved level, the events and the analytics lines. A
 * purchase changes coins, save and row at once, while its event reaches listeners at the next
 * update, so tests that look at events run a frame first. The desk price test uses bare services
 * and a tiny parameter table instead of the whole game.
 */
#include "engine/assets/BuiltinComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/club/areas/ReceptionAreaEvents.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/BaseUpgradeForm.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/FormSetup.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using Type = DRUpgradeUI::UpgradeType;
// Attribute numbers as the save and the events carry them. Levels of the first two come from the
// arena table, while income levels are calculated.
constexpr int Places = 1;
constexpr int TeachingSpeed = 2;
constexpr int TeachingIncome = 3;

// Builds the row from the game's own layout file, so the component types must be registered
// beforehand. OnInit is called by hand because no form does it here. Gives null when the layout
// cannot be built or holds no UpgradeItem.
UpgradeItem* MakeItem(engine::World& world)
{
    const engine::Template source =
        engine::Template::Load(testsupport::SourceDir() / "Assets/Game/UIItem/Item_UpgradeNew.json");
    engine::SceneObject* root = engine::Instantiate(source, world);
    auto* item = root != nullptr ? root->GetComponent<UpgradeItem>() : nullptr;
    if (item != nullptr)
    {
        item->OnInit();
    }
    return item;
}

template <class T> const T* Row(int id)
{
    return GameEntry::DataTable->GetDataTable<T>()->GetDataRow(id);
}

// Asks about the whole chain of parents, so a part inside a hidden panel counts as inactive. The
// part itself must not be null.
bool Active(const engine::Component* part)
{
    return part->GetSceneObject()->ActiveInHierarchy();
}

// A returning player in club 1, past the tutorial, with a wooden arena on plot 0 and one desk.
class UpgradeItemTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override
    {
        clubtest::RegisterClubComponents();
        Seed(1, 20, {ArenaInfo::Create(0, ArenaType::Wooden)},
             [](engine::PreferenceStore& store) { store.SetInt("HasGuidedStory", 1); });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        // The arena on the plot appears later than the scene, and the purchase tests read its
        // applied level.
        ASSERT_TRUE(FramesUntil([] { return Plot(0)->Arena() != nullptr; }));
        // Starts capturing before the row is built, so that a warning from loading or initialising
        // it fails the setup.
        testsupport::LogCapture log;
        m_Item = MakeItem(m_App->GetWorld());
        ASSERT_NE(m_Item, nullptr);
        // The message after the check is evaluated only when the check fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();
        // The fixture's address is the key of this subscription, and TearDown must pass the same
        // one to remove it.
        GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        const auto& u = static_cast<const UpgradeEventArgs&>(e);
                                        m_Upgrades.push_back({u.UpgradeType, u.Index, u.Attribute, u.Add});
                                    });
    }

    void TearDown() override
    {
        // The service can be null if the setup stopped early. The handler captures the fixture, so
        // it is removed before the base class takes the game down.
        if (GameEntry::Event != nullptr)
        {
            GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
        }
        StartUpTest::TearDown();
    }

    static void SetCoins(double coins) { SettingExtension::SetCoinCount(1, coins); }
    static double Coins() { return SettingExtension::GetCoinCount(1); }
    static int SavedArenaLevel(int attribute)
    {
        return SettingExtension::GetClubInfo(1)->GetArena(0)->GetAttributeInfo(attribute)->Level;
    }
    // Coins short of a price open the rewarded remedy offer.
    static bool RemedyShown()
    {
        // The form loads over several frames. Right after a press it is only loading, so both
        // states count as shown.
        return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RemedyForm) ||
               UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::RemedyForm);
    }
    // The first step costs 10 and each further one 1.06 times as much: 10, 10.60, about 11.24.
    static std::shared_ptr<const IUpgradeInfo> Income(int level)
    {
        return std::make_shared<IncomeUpgradeInfo>(ArenaType::Wooden, TeachingIncome, 10.0, level, 1.06f);
    }
    static std::shared_ptr<const IUpgradeInfo> ArenaRow(int attribute, int level)
    {
        return BorrowUpgradeInfo(DRArena::Get(*GameEntry::DataTable->GetDataTable<DRArena>(),
                                              ArenaType::Wooden, attribute, level));
    }
    // The repeating part sits on the same object as the plain button, and the two have separate
    // interactable flags.
    LongPressButton* Hold() const
    {
        return m_Item->UpgradeButton->GetSceneObject()->GetComponent<LongPressButton>();
    }
    // Reads all lines sent so far, so tests compare the count before and after a press.
    std::vector<std::string> Analytics() const { return clubtest::AnalyticsLines(m_Save.Path()); }

    struct Upgrade
    {
        Type UpgradeType;
        int Index;
        int Attribute;
        bool Add;
        // Lets a whole record be compared in one check, field by field.
        bool operator==(const Upgrade&) const = default;
    };

    UpgradeItem* m_Item = nullptr;
    std::vector<Upgrade> m_Upgrades;
};

TEST_F(UpgradeItemTest, AHeldButtonBuysOneLevelPerRepeatAtThePriceShownThenOffersTheRemedy)
{
    // Enough for levels 1 to 4 exactly: 10 + 10.60 + 11.24 (prices of 1, 2 and 3, saved to the cent).
    SetCoins(31.84);
    m_Item->OnShow(0, Type::Arena, Income(1), Row<DRUpgradeUI>(2), false);
    EXPECT_EQ(m_Item->Cost(), 10.0);
    EXPECT_EQ(m_Item->CostText->text(), "10");

    engine::PointerEventData pointer;
    // Only the press, the frames and the release drive the purchases; the test never calls the
    // click handler itself.
    Hold()->OnPointerDown(pointer);
    Frames(20);
    Hold()->OnPointerUp(pointer);

    // Three steps lead from level 1 to 4 and use up 10 + 10.60 + 11.24 = 31.84, so the fourth
    // repeat has nothing left to pay with.
    EXPECT_EQ(SavedArenaLevel(TeachingIncome), 4);
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_TRUE(RemedyShown()) << "the fourth repeat finds too few coins";
    // The row shows the level bought and the price of the next step.
    EXPECT_EQ(m_Item->UpgradeInfo()->Level(), 4);
    // The next price is 10 times 1.06 cubed, about 11.91.
    EXPECT_DOUBLE_EQ(*m_Item->Cost(), IncomeUpgradeInfo::CalcCost(10.0, 4, 1.06f, 0.0f));
    // Three purchases give three events; the attempt that could not be paid gives none.
    ASSERT_EQ(m_Upgrades.size(), 3u);
    EXPECT_EQ(m_Upgrades[0], (Upgrade{Type::Arena, 0, TeachingIncome, false}));
    // The arena applies each saved level.
    EXPECT_EQ(Plot(0)->Arena()->ArenaTeachIncome->Level(), 4);
}

TEST_F(UpgradeItemTest, TwoTapsInOneFrameBuyTwoLevelsEachAtItsOwnPrice)
{
    SetCoins(100.0);
    m_Item->OnShow(0, Type::Arena, Income(1), Row<DRUpgradeUI>(2), false);
    // No frame runs between the two presses, so the row has to move on to level 2 inside the first
    // one. Otherwise the second press would pay 10 again instead of 10.60.
    m_Item->OnUpgradeButtonClicked();
    m_Item->OnUpgradeButtonClicked();
    EXPECT_EQ(SavedArenaLevel(TeachingIncome), 3);
    EXPECT_NEAR(Coins(), 100.0 - 10.0 - 10.6, 1e-9);
}

TEST_F(UpgradeItemTest, AnalyticsAreSentAtEveryPlacesLevelAndOnlyAtMilestonesOfSpeedAndIncome)
{
    // Far more than all the steps below cost together, so that coins never decide a case.
    SetCoins(1e12);
    // Places need teaching-income level 5 before they can be raised from 1.
    GameController::Instance().GetClubInfo()->SaveArenaAttribute(0, TeachingIncome, 5, true);
    struct Case
    {
        int attribute;
        int from;
        std::string expected; // empty: nothing sent
    };
    // Each milestone is tested with its neighbours: income reports on reaching 50 but not 49 or
    // 51, and speed on reaching 5 but not 6.
    const Case cases[] = {
        {Places, 1,
         R"({"event":"QZ_Arena_QZ_att1_level","properties":{"QZ_scene":"1","QZ_type":"Wooden","QZ_att1_level":"2"}})"},
        {TeachingSpeed, 4,
         R"({"event":"QZ_Arena_QZ_att2_level","properties":{"QZ_scene":"1","QZ_type":"Wooden","QZ_att2_level":"5"}})"},
        {TeachingSpeed, 5, ""},
        {TeachingIncome, 48, ""},
        {TeachingIncome, 49,
         R"({"event":"QZ_Arena_LevelUp","properties":{"QZ_scene":"1","QZ_level":"50","QZ_type":"Wooden"}})"},
        {TeachingIncome, 50, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " from " << c.from);
        // The save is set to the same level as the row about to be shown, since the check below
        // reads the new level from the save.
        GameController::Instance().GetClubInfo()->SaveArenaAttribute(0, c.attribute, c.from, true);
        const auto info = c.attribute == TeachingIncome ? Income(c.from) : ArenaRow(c.attribute, c.from);
        ASSERT_NE(info, nullptr);
        // Picks the display row that belongs to the attribute: 2 for income, 3 for speed and 4 for
        // places.
        const int ui = c.attribute == TeachingIncome ? 2 : c.attribute == TeachingSpeed ? 3 : 4;
        m_Item->OnShow(0, Type::Arena, info, Row<DRUpgradeUI>(ui), false);
        const size_t before = Analytics().size();
        m_Item->OnUpgradeButtonClicked();
        EXPECT_EQ(SavedArenaLevel(c.attribute), c.from + 1);
        const std::vector<std::string> lines = Analytics();
        if (c.expected.empty())
        {
            EXPECT_EQ(lines.size(), before);
        }
        else
        {
            // Stops the test if nothing was sent, so that back() is not called on an empty list or
            // compared with an older line.
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.expected);
        }
    }

    // Recruiting and desk levels report every level.
    const auto* recruits = GameEntry::DataTable->GetDataTable<DRRecuit>();
    // Recruiting belongs to the club and not to a single plot or desk, so the index is -1.
    m_Item->OnShow(-1, Type::Recruit, BorrowUpgradeInfo(DRRecuit::Get(*recruits, 1, 1)), Row<DRUpgradeUI>(1),
                   false);
    m_Item->OnUpgradeButtonClicked();
    EXPECT_EQ(Analytics().back(),
              R"({"event":"QZ_Recruit_LevelUp","properties":{"QZ_scene":"1","QZ_level":"2"}})");
    const auto* desks = GameEntry::DataTable->GetDataTable<DRReception>();
    m_Item->OnShow(0, Type::Reception, BorrowUpgradeInfo(DRReception::Get(*desks, 1, 1, 1)),
                   Row<DRUpgradeUI>(6), false);
    m_Item->OnUpgradeButtonClicked();
    // The row uses index 0 for the first desk, while the analytics line counts desks from 1.
    EXPECT_EQ(
        Analytics().back(),
        R"({"event":"QZ_Reception_LevelUp","properties":{"QZ_scene":"1","QZ_num":"1","QZ_level":"2"}})");
    EXPECT_EQ(SettingExtension::GetClubInfo(1)->GetReception(0)->GetAttributeInfo(1)->Level, 2);
}

TEST_F(UpgradeItemTest, UnlockingADeskAddsItOnceFiresAnAddAndSendsNoAnalytics)
{
    SetCoins(500.0);
    // No upgrade info stands for a desk that is still locked; the row then shows the price of
    // opening it and has no next value to show.
    m_Item->OnShow(1, Type::Reception, nullptr, Row<DRUpgradeUI>(6), false);
    EXPECT_EQ(m_Item->Cost(), 500.0);
    EXPECT_FALSE(Active(m_Item->NextValueText));
    const size_t before = Analytics().size();

    // A double tap: the desk is opened once, and the second tap finds the new desk's first level
    // too dear instead of driving the coins below zero.
    m_Item->OnUpgradeButtonClicked();
    m_Item->OnUpgradeButtonClicked();
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_TRUE(RemedyShown());
    const auto saved = SettingExtension::GetClubInfo(1);
    // The club starts with one desk, so two means that the double tap added exactly one.
    EXPECT_EQ(saved->Receptions.size(), 2u);
    EXPECT_NE(saved->GetReception(1), nullptr);
    EXPECT_EQ(Analytics().size(), before);
    ASSERT_NE(m_Item->UpgradeInfo(), nullptr);
    // After the purchase the row no longer stands for a locked desk but for the new one at its
    // first level, which is what the second tap tried to raise.
    EXPECT_EQ(m_Item->UpgradeInfo()->Level(), 1);

    Frames(1);
    ASSERT_EQ(m_Upgrades.size(), 1u);
    // An unlock concerns no attribute, hence -1, and the last field tells listeners that something
    // was added and not raised.
    EXPECT_EQ(m_Upgrades[0], (Upgrade{Type::Reception, 1, -1, true}));
}

TEST_F(UpgradeItemTest, TheButtonGreysByCoinsPastTheTutorialAndByAnUnmetConditionAlways)
{
    const auto* greyName = "U_ButtonGrey1";
    auto* image = m_Item->UpgradeButton->GetSceneObject()->GetComponent<engine::Image>();
    // Read before the row is first shown, while the button still has the sprite from its layout.
    const std::string authored = image->spriteName();

    // Places of level 1 need teaching income 5: "Require" with that number, grey and disabled even
    // with coins enough.
    SetCoins(1e6);
    m_Item->OnShow(0, Type::Arena, ArenaRow(Places, 1), Row<DRUpgradeUI>(4), false);
    EXPECT_TRUE(Active(m_Item->TxtCondition));
    EXPECT_EQ(image->spriteName(), greyName);
    EXPECT_FALSE(m_Item->UpgradeButton->interactable());
    // The repeating part is switched off as well, or holding the button could still try to buy.
    EXPECT_FALSE(Hold()->Interactable);
    m_Item->OnUpgradeButtonClicked();
    EXPECT_EQ(Coins(), 1e6) << "a press that gets through anyway pays nothing";

    // Too few coins: grey but pressable.
    SetCoins(0.0);
    m_Item->OnShow(0, Type::Arena, Income(1), Row<DRUpgradeUI>(2), false);
    EXPECT_FALSE(Active(m_Item->TxtCondition));
    EXPECT_EQ(image->spriteName(), greyName);
    // The button stays pressable because a press without enough coins is what opens the remedy
    // offer.
    EXPECT_TRUE(m_Item->UpgradeButton->interactable());
    // Coins arriving turn it back to its own sprite.
    GameController::Instance().AddCoin(10.0, false);
    // The 10 coins added equal the price of level 1 exactly, so having just enough is enough. The
    // row changes its sprite without being shown again.
    Frames(1);
    EXPECT_EQ(image->spriteName(), authored);

    // Up to step 3 the tutorial sets the button: coins change nothing.
    SettingExtension::SetStepId(3);
    // The button is switched off as the tutorial would do it. The update with no coins must then
    // neither grey the sprite nor switch the button back on.
    m_Item->EnableButton(false);
    SetCoins(0.0);
    m_Item->UpdateUpgradeButtonState();
    EXPECT_EQ(image->spriteName(), authored);
    EXPECT_FALSE(m_Item->UpgradeButton->interactable());
}

TEST_F(UpgradeItemTest, AtTheLastLevelTheMaximumPanelReplacesTheButtonADeskStillShowsItsTime)
{
    const auto* desks = GameEntry::DataTable->GetDataTable<DRReception>();
    const DRReception* last = DRReception::Get(*desks, 1, 1, 15);
    ASSERT_NE(last, nullptr);
    // Confirms that the table really ends at this level, as the rest of the test depends on it.
    ASSERT_EQ(last->GetNextUpgradeInfo(*desks), nullptr);
    m_Item->OnShow(0, Type::Reception, BorrowUpgradeInfo(last), Row<DRUpgradeUI>(6), false);
    EXPECT_TRUE(Active(m_Item->PanelMaxLevel->GetTransform()));
    EXPECT_FALSE(Active(m_Item->UpgradeButton));
    EXPECT_TRUE(Active(m_Item->NextValueText));

    // Speed ends at level 10. Unlike a desk, an arena attribute at its end hides the next value
    // too.
    m_Item->OnShow(0, Type::Arena, ArenaRow(TeachingSpeed, 10), Row<DRUpgradeUI>(3), false);
    EXPECT_TRUE(Active(m_Item->PanelMaxLevel->GetTransform()));
    EXPECT_FALSE(Active(m_Item->NextValueText));
    SetCoins(1e9);
    // The hidden button cannot be pressed on screen, so the handler is called directly to show
    // that it refuses by itself.
    m_Item->OnUpgradeButtonClicked();
    EXPECT_EQ(Coins(), 1e9) << "nothing to buy past the last level";
}

TEST_F(UpgradeItemTest, AListCellAsksForItsDeskAndTheHandPointsAtTheButtonsRightEdge)
{
    const void* asker = nullptr;
    int asked = -1;
    // The address of a local serves as the key, which keeps this subscription apart from the
    // fixture's own.
    GameEntry::Event->Subscribe(ReceptionDataSourceEventArgs::EventId(), &asked,
                                [&](const void* sender, const framework::GameEventArgs& e)
                                {
                                    asker = sender;
                                    asked = static_cast<const ReceptionDataSourceEventArgs&>(e).Index;
                                });
    // Binding only raises a request that carries the index; the sender tells whoever answers which
    // row to fill.
    m_Item->OnBind(3);
    Frames(1);
    // The handler refers to local variables, so it is removed before the later ASSERT could leave
    // the test.
    GameEntry::Event->Unsubscribe(ReceptionDataSourceEventArgs::EventId(), &asked);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(asker, m_Item);

    const auto* button = dynamic_cast<const engine::RectTransform*>(m_Item->UpgradeButton->GetTransform());
    ASSERT_NE(button, nullptr);
    const engine::Vector3 hand = m_Item->GetTouchPosition();
    // Half the width is added to the button's position to reach its right edge, while the height
    // stays that of the button.
    EXPECT_FLOAT_EQ(hand.x, button->position().x + button->rect().width / 2.0f);
    EXPECT_FLOAT_EQ(hand.y, button->position().y);
}

// A form of the upgrade kind that counts the upgrades it hears.
class CountingUpgradeForm : public BaseUpgradeForm
{
public:
    // Replaces the usual reaction to an upgrade with a counter, so the test sees only whether the
    // event arrived.
    void OnItemUpgraded(const void* /*sender*/, const framework::GameEventArgs& /*e*/) override { ++Heard; }
    int Heard = 0;
};

TEST_F(UpgradeItemTest, AnUpgradeFormHearsUpgradesWhileOpenAndReleasesItsRowsWhenClosed)
{
    engine::SceneObject* container = m_App->GetWorld().CreateObject("ItemContainer");
    // The row is placed in the container and the container handed to the form before the form is
    // initialised and opened, so the form can reach its rows from then on.
    m_Item->GetSceneObject()->GetTransform()->SetParent(container->GetTransform());
    auto* form = m_App->GetWorld().CreateObject("TestUpgradeForm")->AddComponent<CountingUpgradeForm>();
    form->ItemContainer = container->GetTransform();
    form->OnInit({});
    form->OnOpen(
        std::any(std::shared_ptr<TaskSourceData>(std::make_shared<UpgradeFormData>(0, Type::Arena))));
    EXPECT_EQ(form->Index(), 0);
    EXPECT_EQ(form->UpgradeType(), Type::Arena);

    SetCoins(1e6);
    m_Item->OnShow(0, Type::Arena, Income(1), Row<DRUpgradeUI>(2), false);
    m_Item->OnUpgradeButtonClicked();
    // The purchase has already been made here, yet its event is still waiting in the queue.
    EXPECT_EQ(form->Heard, 0) << "events arrive at the next update, not inside the purchase";
    Frames(1);
    EXPECT_EQ(form->Heard, 1);

    // The tutorial leaves one row pressable; closing gives every row its button back.
    form->EnableButtonsExcept(nullptr, false);
    EXPECT_FALSE(m_Item->UpgradeButton->interactable());
    form->OnClose(false, {});
    EXPECT_TRUE(m_Item->UpgradeButton->interactable());
    // The row still works after closing, so the count staying at 1 is due to the form and not to a
    // failed purchase.
    m_Item->OnUpgradeButtonClicked();
    Frames(1);
    EXPECT_EQ(form->Heard, 1) << "a closed form no longer listens";
}

// The desks' prices come from the parameter table: a missing or broken price never opens a desk for free.
class DeskPriceTest : public clubtest::ServiceWorldTest
{
protected:
    void SetUp() override
    {
        // The base class sets up its world first. The component types are then registered before
        // any test builds a row from the layout.
        ServiceWorldTest::SetUp();
        engine::RegisterBuiltinComponents();
        RegisterFormComponents();
        RegisterArenaComponents();
        ASSERT_TRUE(StartServices());
        GameEntry::Localization =
            framework::FrameworkEntry::Register(std::make_unique<framework::LocalizationComponent>());
        // The names count desks from 1: Unlock_Reception2 prices the desk at index 1. The next
        // price is not a number, and the fourth desk has no row at all.
        ASSERT_TRUE(clubtest::ParseTable<DRParam>("\t27\tUnlock_Reception2\t500\tx\n"
                                                  "\t28\tUnlock_Reception3\tmany\tx\n"));
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
        // Past step 3, so the row sets its button by price and condition and not by the tutorial.
        SettingExtension::SetStepId(20);
    }
};

TEST_F(DeskPriceTest, AMissingOrBrokenDeskPriceKeepsTheDeskLocked)
{
    testsupport::LogCapture log;
    EXPECT_EQ(UpgradeItem::GetReceptionUnlockCost(1), 500.0);
    // An unreadable price and an absent one both give an empty result, which differs from 0: zero
    // means nothing to pay, empty means the desk cannot be bought.
    EXPECT_EQ(UpgradeItem::GetReceptionUnlockCost(2), std::nullopt);
    EXPECT_EQ(UpgradeItem::GetReceptionUnlockCost(3), std::nullopt);
    // Outside the 2nd to the 8th desk there is nothing to pay.
    EXPECT_EQ(UpgradeItem::GetReceptionUnlockCost(0), 0.0);
    EXPECT_EQ(UpgradeItem::GetReceptionUnlockCost(8), 0.0);
    // One error for the unreadable price and one for the absent one; the indexes outside the range
    // log nothing.
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 2u);

    UpgradeItem* item = MakeItem(m_World);
    ASSERT_NE(item, nullptr);
    SettingExtension::SetCoinCount(1, 1e9);
    // Index 3 is the desk without a price. The coins are plentiful, so only the missing price can
    // keep the button disabled.
    item->OnShow(3, DRUpgradeUI::UpgradeType::Reception, nullptr, nullptr, false);
    EXPECT_FALSE(item->UpgradeButton->interactable());
    EXPECT_EQ(item->CostText->text(), "--");
    // Called directly although the button is disabled, to show that the purchase itself also stops
    // without a price and leaves coins and desks unchanged.
    item->OnUpgradeButtonClicked();
    EXPECT_EQ(SettingExtension::GetCoinCount(1), 1e9);
    EXPECT_EQ(GameController::Instance().GetClubInfo()->Receptions.size(), 1u);
}

} // namespace
} // namespace Pavondel2
