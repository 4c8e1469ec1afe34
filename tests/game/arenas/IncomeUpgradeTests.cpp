#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Json.h"
#include "engine/ui/Text.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Pavondel2
{
namespace
{

using Upgrade = DRSculptureUpgrade::UpgradeType;

// The shipped economy in club 2 (income multiple 4) with the wooden bonus of sculpture 1 at level 2
// (prices -10%): income levels built by the arena rules match figures worked out by hand from the
// Income, Build and Param tables. Prices take the growth power in single precision, so the far levels
// sit well below what double precision would give (Stone at 300: 3316570200, not 3316623881.78).
class IncomeUpgradeTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override
    {
        clubtest::RegisterClubComponents();
        const std::vector<AttributeInfo> bonus = {
            AttributeInfo::Create(static_cast<int>(Upgrade::Wooden), 2)};
        Seed(2, 15, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::Stone)},
             [&](engine::PreferenceStore& store)
             { store.SetString("SculptureLevel_1", engine::ToJson(StatueInfo::Create(1, bonus))); });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        ASSERT_TRUE(FramesUntil([] { return Plot(0)->Arena() != nullptr && Plot(1)->Arena() != nullptr; }));
    }
};

TEST_F(IncomeUpgradeTest, LevelsPricesAndIncomesFollowTheShippedTables)
{
    const IncomeUpgradeInfo& wooden = *Plot(0)->Arena()->ArenaTeachIncome;
    const IncomeUpgradeInfo& stone = *Plot(1)->Arena()->ArenaTeachIncome;
    EXPECT_DOUBLE_EQ(wooden.BaseCost(), 10.0);
    EXPECT_DOUBLE_EQ(stone.BaseCost(), 90.0);
    EXPECT_FLOAT_EQ(wooden.BaseNum(), 1.06f);
    EXPECT_EQ(wooden.MaxLevel(), 300);
    EXPECT_EQ(wooden.Attribute(), 3);

    // What the upgrade line and the form show: the price and the income cut to one decimal with a
    // unit, so the single-precision bonus shows level 1 at 8.9, not 9.
    struct Case
    {
        const IncomeUpgradeInfo* arena;
        int level;
        float para;
        double cost;
        const char* paraShown;
        const char* costShown;
    };
    const Case cases[] = {
        // Wooden, price x (1 - 0.1f): level 1 is the base price whatever the growth.
        {&wooden, 1, 16.0f, 8.999999761581421, "16", "8.9"},
        {&wooden, 2, 20.0f, 9.539999232292189, "20", "9.5"},
        // The last level of a step and the first of the next: 9 still grows by 1 a level, 10 starts at 13.
        {&wooden, 9, 48.0f, 14.344626165903236, "48", "14.3"},
        {&wooden, 10, 52.0f, 15.205303027754269, "52", "15.2"},
        {&wooden, 49, 556.0f, 147.54446020273463, "556", "147.5"},
        {&wooden, 50, 572.0f, 156.39712300838028, "572", "156.3"},
        {&wooden, 299, 72860.0f, 312884019.71140385, "72.8k", "312.8m"},
        {&wooden, 300, 73372.0f, 331657011.2140894, "73.3k", "331.6m"},
        // Stone, no bonus.
        {&stone, 1, 64.0f, 90.0, "64", "90"},
        {&stone, 24, 656.0f, 343.7770342826843, "656", "343.7"},
        {&stone, 25, 688.0f, 364.4036293029785, "688", "364.4"},
        {&stone, 100, 11888.0f, 28808.514404296875, "11.8k", "28.8k"},
        {&stone, 300, 293488.0f, 3316570200.0, "293.4k", "3.3b"},
    };
    const engine::Template line =
        engine::Template::Load(testsupport::SourceDir() / "Assets/Game/UIItem/Item_UpgradeNew.json");
    auto* item = engine::Instantiate(line, m_App->GetWorld())->GetComponent<UpgradeItem>();
    ASSERT_NE(item, nullptr);
    item->OnInit();
    const DRUpgradeUI* incomeLine = GameEntry::DataTable->GetDataTable<DRUpgradeUI>()->GetDataRow(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << ToString(c.arena->Type()) << " level " << c.level);
        const IncomeUpgradeInfo made(c.arena->Type(), 3, c.arena->BaseCost(), c.level, c.arena->BaseNum());
        EXPECT_EQ(made.Para(), c.para);
        EXPECT_DOUBLE_EQ(made.Cost(), c.cost);
        EXPECT_EQ(Utilities::FormatFloatValue(made.GetRealIncome()), c.paraShown);
        item->OnShow(0, DRUpgradeUI::UpgradeType::Arena, std::make_shared<IncomeUpgradeInfo>(made),
                     incomeLine, false);
        EXPECT_EQ(item->CostText->text(), c.costShown);

        // Raised in place from level 1, the arena's own object comes to the same figures.
        IncomeUpgradeInfo raised(c.arena->Type(), 3, c.arena->BaseCost(), 1, c.arena->BaseNum());
        raised.Upgrade(c.level);
        EXPECT_EQ(raised.Level(), c.level);
        EXPECT_EQ(raised.Para(), c.para);
        EXPECT_DOUBLE_EQ(raised.Cost(), c.cost);
    }

    // The highest level is reachable and has no next.
    const IncomeUpgradeInfo last(ArenaType::Stone, 3, 90.0, 299, 1.06f);
    const auto next = last.GetNextUpgradeInfo();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Level(), 300);
    EXPECT_EQ(next->Para(), 293488.0f);
    EXPECT_EQ(next->GetNextUpgradeInfo(), nullptr);
}

// Outside the business mode there is no club map: the level logs an error and keeps to the last known
// figures instead of failing.
class IncomeOutsideTheClubTest : public clubtest::ServiceWorldTest
{
protected:
    void SetUp() override
    {
        ServiceWorldTest::SetUp();
        ASSERT_TRUE(StartServices());
        ASSERT_TRUE(clubtest::ParseTable<DRIncome>(clubtest::ShippedTableText("Income")));
        ASSERT_TRUE(clubtest::ParseTable<DRSculptureUpgrade>(clubtest::ShippedTableText("SculptureUpgrade")));
    }
};

TEST_F(IncomeOutsideTheClubTest, ALevelAskedOutsideTheClubUsesTheLastKnownFigures)
{
    testsupport::LogCapture log;
    // No club played yet: a new level knows no income, a raised one keeps its figure; prices need no map.
    IncomeUpgradeInfo level(ArenaType::Wooden, 3, 10.0, 1, 1.06f);
    EXPECT_EQ(level.Para(), 0.0f);
    EXPECT_DOUBLE_EQ(level.Cost(), 10.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Teaching income of level 1 asked outside the business mode; "
                        "the last known figures are used."),
              1);

    // After a club of multiple 4 was played, its multiple prices the income.
    GameController::Instance().LastIncomeMutiple = 4;
    level.Upgrade(10);
    EXPECT_EQ(level.Para(), 52.0f);
    EXPECT_DOUBLE_EQ(level.Cost(), IncomeUpgradeInfo::CalcCost(10.0, 10, 1.06f, 0.0f));
    const auto next = level.GetNextUpgradeInfo();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Para(), 60.0f) << "level 11: (13 + 1 x 1 x 2) x 4";

    GameController::Instance().LastIncomeMutiple.reset();
    level.Upgrade(11);
    EXPECT_EQ(level.Para(), 52.0f) << "nothing known: the level keeps its last figure";
    EXPECT_EQ(level.Level(), 11);
}

} // namespace
} // namespace Pavondel2
