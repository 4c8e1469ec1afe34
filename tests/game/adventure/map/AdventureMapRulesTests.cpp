/*
 * Checks the rules of the adventure map on plain values, with no form, scene or saved setting.
 * Layout strings are parsed into cells and placed as coordinates with arrows, and a small progress
 * record then decides how nodes look, which arrows are lit and when a chest glows. The later tests
 * cover the win rate, the count picker and the state of a map in the list. The rules are static
 * functions that return their result, so no state passes from one test to another.
 */
#include "game/adventure/map/AdventureMapRules.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRAdventureMap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using Rules = AdventureMapRules;

std::vector<MapItemInfo> Parse(const std::string& layout)
{
    std::vector<MapItemInfo> cells;
    DRAdventureMap::ParseLayout(layout, cells);
    return cells;
}

void ExpectAt(const Rules::Placed& placed, float x, float y)
{
    EXPECT_FLOAT_EQ(placed.Position.x, x) << Rules::PositionKey(*placed.Cell, placed.Parent);
    EXPECT_FLOAT_EQ(placed.Position.y, y) << Rules::PositionKey(*placed.Cell, placed.Parent);
}

TEST(AdventureMapLayoutTest, PlacesCellsArrowsAndSubCellsOfTheExampleLayout)
{
    // A cell reads number, type, direction, with its sub cells in square brackets. The direction
    // is the step that leads to the cell, 144 sideways or 140 up or down, so cell 2 with U sits at
    // 120 + 140 = 260. The vector has a name because Parent is compared with an address inside it.
    const auto cells = Parse("1,1,R|2,3,U[3,2,L;4,1,D]|5,0,X");
    const auto placed = Rules::Layout(cells, 1000.0f);
    ASSERT_EQ(placed.size(), 5u);
    ExpectAt(placed[0], 20.0f, 120.0f);
    EXPECT_FALSE(placed[0].Arrow.has_value());
    // Up from (20, 120).
    ExpectAt(placed[1], 20.0f, 260.0f);
    // The arrow is offset from the cell it leads to, and the offset depends on the direction.
    // Going up it is (+72, -25), so (20, 260) gives (92, 235).
    ASSERT_TRUE(placed[1].Arrow.has_value());
    EXPECT_FLOAT_EQ(placed[1].Arrow->x, 92.0f);
    EXPECT_FLOAT_EQ(placed[1].Arrow->y, 235.0f);
    // Sub cells step from their main cell, then from each other.
    EXPECT_EQ(placed[2].Parent, &cells[1]);
    ExpectAt(placed[2], -124.0f, 260.0f);
    // Going left the offset is (+132, +35): -124 + 132 = 8 and 260 + 35 = 295.
    EXPECT_FLOAT_EQ(placed[2].Arrow->x, 8.0f);
    EXPECT_FLOAT_EQ(placed[2].Arrow->y, 295.0f);
    ExpectAt(placed[3], -124.0f, 120.0f);
    EXPECT_FLOAT_EQ(placed[3].Arrow->x, -52.0f);
    EXPECT_FLOAT_EQ(placed[3].Arrow->y, 235.0f);
    // None lands on the previous main cell, arrow included; an empty cell has no node.
    ExpectAt(placed[4], 20.0f, 260.0f);
    EXPECT_FLOAT_EQ(placed[4].Arrow->x, 20.0f);
    EXPECT_FLOAT_EQ(placed[4].Arrow->y, 260.0f);
    EXPECT_FALSE(placed[4].HasNode);
    EXPECT_TRUE(placed[1].HasNode);
}

TEST(AdventureMapLayoutTest, FirstCellGoingUpStartsAtTheTop)
{
    // A first cell with U starts at y 740 instead of the 120 that R gives, and D then takes the
    // second one to 740 - 140 = 600. Its arrow lies 115 above that, at 715.
    const auto placed = Rules::Layout(Parse("1,1,U|2,1,D"), 1000.0f);
    ExpectAt(placed[0], 20.0f, 740.0f);
    ExpectAt(placed[1], 20.0f, 600.0f);
    EXPECT_FLOAT_EQ(placed[1].Arrow->y, 715.0f);
}

TEST(AdventureMapLayoutTest, RepeatedKeyKeepsTheFirstPosition)
{
    // The second "2-1" is placed from its own predecessor, but the cell after it steps from the first.
    const auto placed = Rules::Layout(Parse("1,1,R|2,1,R|2,1,U|3,1,R"), 1000.0f);
    // Positions are looked up by key and the first entry wins. Cell 3 comes after the second "2-1"
    // at (164, 260), yet it lands at y 120 because the key still gives (164, 120).
    ExpectAt(placed[1], 164.0f, 120.0f);
    ExpectAt(placed[2], 164.0f, 260.0f);
    ExpectAt(placed[3], 308.0f, 120.0f);
}

TEST(AdventureMapLayoutTest, EmptyMainCellHoldsAPlaceButLaysOutNoSubCells)
{
    // Type 0 makes an empty cell. Its place at x 164 still counts in the path, so cell 3 steps
    // left from there to 164 - 144 = 20, while the bracketed sub cell yields no entry.
    const auto placed = Rules::Layout(Parse("1,1,R|2,0,R[1,1,U]|3,1,L"), 1000.0f);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FALSE(placed[1].HasNode);
    ASSERT_TRUE(placed[1].Arrow.has_value());
    ExpectAt(placed[2], 20.0f, 120.0f);
}

// A map of: 1 normal, 2 normal with sub nodes (1 reward, 2 normal), 3 obstacle, 4 normal.
AdventureInfo Progress()
{
    AdventureInfo info;
    info.AdventureMapId = 1;
    info.ChapterInfos.push_back(ChapterInfo::Create(1, ChapterType::Normal, false));
    // The sub nodes go in first: push_back copies chapter 2 into the record, so later changes to
    // this local would not reach it. In the list it has index 1, one below its number.
    ChapterInfo two = ChapterInfo::Create(2, ChapterType::Normal, false);
    two.SubChapterInfos.push_back(ChapterInfo::Create(1, ChapterType::Reward, false));
    two.SubChapterInfos.push_back(ChapterInfo::Create(2, ChapterType::Normal, false));
    info.ChapterInfos.push_back(two);
    info.ChapterInfos.push_back(ChapterInfo::Create(3, ChapterType::Obstacle, false));
    info.ChapterInfos.push_back(ChapterInfo::Create(4, ChapterType::Normal, false));
    return info;
}

TEST(AdventureMapNodeStateTest, LooksFollowTheRecordAndItsPredecessor)
{
    ChapterInfo open = ChapterInfo::Create(2, ChapterType::Normal, false);
    const ChapterInfo passed = ChapterInfo::Create(1, ChapterType::Normal, true);
    const ChapterInfo unpassed = ChapterInfo::Create(1, ChapterType::Normal, false);
    // Previous is null for a first node, and for an unpassed node Current matters only then. With
    // a predecessor, its pass alone decides between Normal and Lock, even where Current says
    // otherwise.
    struct Case
    {
        const char* Name;
        ChapterInfo Own;
        const ChapterInfo* Previous;
        bool Current;
        Rules::NodeLook Look;
        bool AbleToPass;
        bool Visible;
    };
    const std::vector<Case> cases{
        {"first node of the current map", open, nullptr, true, Rules::NodeLook::Normal, true, true},
        {"first node of another map", open, nullptr, false, Rules::NodeLook::Lock, false, true},
        {"predecessor passed", open, &passed, false, Rules::NodeLook::Normal, true, true},
        {"predecessor open", open, &unpassed, true, Rules::NodeLook::Lock, false, true},
        {"passed", ChapterInfo::Create(2, ChapterType::Normal, true), &passed, true, Rules::NodeLook::Pass,
         false, true},
        {"passed obstacle", ChapterInfo::Create(3, ChapterType::Obstacle, true), &passed, true,
         Rules::NodeLook::Pass, false, false},
    };
    for (const Case& c : cases)
    {
        const auto state = Rules::StateOf(c.Own, c.Previous, c.Current);
        EXPECT_EQ(state.Look, c.Look) << c.Name;
        EXPECT_EQ(state.AbleToPass, c.AbleToPass) << c.Name;
        EXPECT_EQ(state.Visible, c.Visible) << c.Name;
    }
}

TEST(AdventureMapNodeStateTest, ChestGlowsOnlyWhileItCanBeCollected)
{
    const ChapterInfo passed = ChapterInfo::Create(1, ChapterType::Normal, true);
    const ChapterInfo unpassed = ChapterInfo::Create(1, ChapterType::Normal, false);
    const auto closed = ChapterInfo::Create(2, ChapterType::Reward, false);
    EXPECT_TRUE(Rules::StateOf(closed, &passed, true).ChestGlow);
    EXPECT_FALSE(Rules::StateOf(closed, &passed, true).ChestOpen);
    EXPECT_FALSE(Rules::StateOf(closed, &unpassed, true).ChestGlow);
    const auto taken = Rules::StateOf(ChapterInfo::Create(2, ChapterType::Reward, true), &passed, true);
    EXPECT_TRUE(taken.ChestOpen);
    EXPECT_FALSE(taken.ChestGlow);
}

TEST(AdventureMapNodeStateTest, SubNodeOneFollowsItsMainNodeLaterOnesTheSubNodeBefore)
{
    // Sub node 1 waits for chapter 2 itself and sub node 2 waits for sub node 1, so passing the
    // main node lights the first sub arrow and leaves the second dark.
    AdventureInfo info = Progress();
    MapItemInfo main{ChapterType::Normal, Direction::Right, 2, {}};
    MapItemInfo sub1{ChapterType::Reward, Direction::Up, 1, {}};
    MapItemInfo sub2{ChapterType::Normal, Direction::Right, 2, {}};
    EXPECT_FALSE(Rules::ArrowLit(info, sub1, &main));
    info.ChapterInfos[1].Passed = true;
    EXPECT_TRUE(Rules::ArrowLit(info, sub1, &main));
    EXPECT_FALSE(Rules::ArrowLit(info, sub2, &main));
    info.ChapterInfos[1].SubChapterInfos[0].Passed = true;
    EXPECT_TRUE(Rules::ArrowLit(info, sub2, &main));
}

TEST(AdventureMapNodeStateTest, MainArrowsLightWithThePredecessorAndEmptyBendsFindTheirNumber)
{
    AdventureInfo info = Progress();
    const MapItemInfo first{ChapterType::Normal, Direction::Right, 1, {}};
    const MapItemInfo three{ChapterType::Obstacle, Direction::Right, 3, {}};
    const MapItemInfo bend{ChapterType::Empty, Direction::Up, 4, {}};
    // The record has no chapter 9, and the arrow of such a cell stays dark even after the others
    // light up.
    const MapItemInfo lost{ChapterType::Empty, Direction::Up, 9, {}};
    EXPECT_FALSE(Rules::ArrowLit(info, first, nullptr));
    EXPECT_FALSE(Rules::ArrowLit(info, three, nullptr));
    // Only the direct predecessor counts: chapter 1 is still unpassed here, and passing chapter 2
    // is enough to light the arrow to 3.
    info.ChapterInfos[1].Passed = true;
    EXPECT_TRUE(Rules::ArrowLit(info, three, nullptr));
    EXPECT_FALSE(Rules::ArrowLit(info, bend, nullptr));
    info.ChapterInfos[2].Passed = true;
    EXPECT_TRUE(Rules::ArrowLit(info, bend, nullptr));
    EXPECT_FALSE(Rules::ArrowLit(info, lost, nullptr));
}

TEST(AdventureMapWinRateTest, TableOfCounts)
{
    // The entries are the rates at one, two and three times the need, with straight lines between
    // them and the last one as the ceiling. For 5 of 4 the ratio is 1.25, which gives 0.5 + 0.25 *
    // (0.7 - 0.5) = 0.55.
    const std::vector<float> rates{0.5f, 0.7f, 0.9f};
    struct Case
    {
        int Count;
        int Need;
        float Bonus;
        float Rate;
        const char* Text;
    };
    // Below the need the rate is 0 and the bonus is not added, as 3 of 4 with a bonus of 0.1
    // shows. Once the need is met the bonus goes on top. With a need of 0 the first entry applies
    // whatever the count.
    const std::vector<Case> cases{
        {3, 4, 0.0f, 0.0f, "0%"},
        {4, 4, 0.0f, 0.5f, "50%"},
        {6, 4, 0.0f, 0.6f, "60%"},
        {8, 4, 0.0f, 0.7f, "70%"},
        {12, 4, 0.0f, 0.9f, "90%"},
        {20, 4, 0.0f, 0.9f, "90%"},
        {5, 4, 0.0f, 0.55f, "55%"},
        {4, 4, 0.1f, 0.6f, "60%"},
        {3, 4, 0.1f, 0.0f, "0%"},
        // A need of 0 counts as met.
        {0, 0, 0.0f, 0.5f, "50%"},
        {7, 0, 0.05f, 0.55f, "55%"},
    };
    for (const Case& c : cases)
    {
        const float rate = Rules::CalWinRate(rates, c.Count, c.Need, c.Bonus);
        EXPECT_NEAR(rate, c.Rate, 1e-6f) << c.Count << " of " << c.Need;
        EXPECT_EQ(Rules::WinRateText(rate, true), c.Text) << c.Count << " of " << c.Need;
    }
    EXPECT_EQ(Rules::WinRateText(0.6f, false), "??%");
    // Halves go to the even neighbour.
    EXPECT_EQ(Rules::WinRateText(0.125f, true), "12%");
    EXPECT_EQ(Rules::WinRateText(1.2f, true), "120%");
}

TEST(AdventureMapWinRateTest, AdditionalRateAndReducedNeed)
{
    EXPECT_FALSE(Rules::AdditionalWinRateText(0.0f).has_value());
    EXPECT_EQ(Rules::AdditionalWinRateText(0.1f).value_or(""), "+10%");
    EXPECT_EQ(Rules::NeedFor(4, std::nullopt), 4);
    EXPECT_EQ(Rules::NeedFor(4, 1), 3);
    EXPECT_EQ(Rules::NeedFor(2, 5), 0);
}

TEST(AdventureMapPickerTest, StaysWithinThePoolAndEnablesItsButtons)
{
    // The values are the count, the pool, the minimum and the maximum. PickerAdd returns the
    // changed picker, so each step below goes on from the result of the one before.
    Rules::Picker picker{0, 5, 3, 8};
    picker = Rules::PickerAdd(picker, 3, true);
    EXPECT_EQ(picker.Count, 3);
    EXPECT_FALSE(picker.MinusEnabled) << "at the minimum";
    EXPECT_TRUE(picker.PlusEnabled);
    picker = Rules::PickerAdd(picker, 1, true);
    EXPECT_TRUE(picker.MinusEnabled);
    EXPECT_FLOAT_EQ(picker.Fill, 0.8f);
    picker = Rules::PickerAdd(picker, 10, true);
    EXPECT_EQ(picker.Count, 5) << "clamped to the pool, not the maximum";
    // The minimum of 3 governs the minus button, not the count: a large negative step goes past it
    // and stops at 0.
    picker = Rules::PickerAdd(picker, -10, true);
    EXPECT_EQ(picker.Count, 0);
    // During the tutorial minus is never enabled.
    picker = Rules::PickerAdd(Rules::Picker{0, 5, 0, 8}, 4, false);
    EXPECT_FALSE(picker.MinusEnabled);
    // A kind without a maximum: plus disabled.
    EXPECT_FALSE(Rules::PickerAdd(Rules::Picker{0, 5, 0, 0}, 0, true).PlusEnabled);
    // An empty pool fills nothing.
    const auto empty = Rules::PickerAdd(Rules::Picker{0, 0, 3, 8}, 3, true);
    EXPECT_EQ(empty.Count, 0);
    EXPECT_FLOAT_EQ(empty.Fill, 0.0f);
    // Preset larger than a small pool clamps to the pool.
    EXPECT_EQ(Rules::PickerAdd(Rules::Picker{0, 2, 3, 8}, 3, true).Count, 2);
}

TEST(AdventureMapListTest, OpenRule)
{
    using S = Rules::MapState;
    // An earlier map goes by its saved pass, and the current one by CurrentPassed. Of the later
    // ones just the next can open, and it needs both the current map passed and the club unlocked:
    // with both set, 3 is Open and 4 stays Locked.
    struct Case
    {
        int Map;
        bool CurrentPassed;
        bool ClubUnlocked;
        bool SavedPassed;
        S State;
    };
    // Current map 2.
    const std::vector<Case> cases{
        {1, false, false, true, S::Finished}, {1, false, false, false, S::Open},
        {2, false, true, false, S::Playing},  {2, true, true, false, S::Finished},
        {3, false, true, false, S::Locked},   {3, true, false, false, S::Locked},
        {3, true, true, false, S::Open},      {4, true, true, false, S::Locked},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Rules::ListState(c.Map, 2, c.CurrentPassed, c.ClubUnlocked, c.SavedPassed), c.State)
            << "map " << c.Map;
    }
}

} // namespace
} // namespace Pavondel2
