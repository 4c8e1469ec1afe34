/*
 * Pins the texts that ids and names turn into: Chinese numerals, form id names in both directions,
 * adventure type names, and the paths built for tables, configs and forms. Each test sets up its
 * own values and shares none of them with the others.
 */
#include "game/data/Enums.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/UIFormId.h"

#include <gtest/gtest.h>
#include <string>

namespace Pavondel2
{
namespace
{

TEST(SharedNamesTest, ChineseNumeralsOfOneToEightElseZero)
{
    // Values on both sides of the range 1 to 8, here 0, 9 and -1, fall back to the zero numeral.
    const std::pair<int, std::string> cases[] = {
        {1, "一"}, {4, "四"}, {8, "八"}, {0, "零"}, {9, "零"}, {-1, "零"},
    };
    for (const auto& [num, text] : cases)
    {
        EXPECT_EQ(Constant::Configs::GetChineseNum(num), text) << num;
    }
}

TEST(SharedNamesTest, FormIdsRoundTripThroughTheirNames)
{
    int members = 0;
    // Runs one past the last named id. Of the 61 values tried, 7 and 60 have no name, which leaves
    // the 59 counted below.
    for (int value = 0; value <= 60; ++value)
    {
        const auto id = static_cast<UIFormId>(value);
        const std::string name = ToString(id);
        if (name.empty())
        {
            EXPECT_TRUE(value == 7 || value == 60) << value;
            continue;
        }
        ++members;
        EXPECT_EQ(UIFormIdFromName(name), id) << name;
    }
    EXPECT_EQ(members, 59);
    EXPECT_EQ(UIFormIdFromName("PersonSwitchForm"), UIFormId::PersonSwitchForm);
    // Names are exact: the class name of 13, other letter cases and unknown names are not ids.
    for (const char* name : {"PersonSwichForm", "gameform", "GameForm ", "", "Form7"})
    {
        EXPECT_FALSE(UIFormIdFromName(name).has_value()) << name;
    }
}

TEST(SharedNamesTest, AdventureTypeNamesForKeys)
{
    EXPECT_EQ(ToString(AdventureType::None), "None");
    EXPECT_EQ(ToString(AdventureType::Force), "Force");
    EXPECT_EQ(ToString(AdventureType::Agility), "Agility");
    EXPECT_EQ(ToString(AdventureType::Skill), "Skill");
    EXPECT_EQ(ToString(AdventureType::Destination), "Destination");
    // A value outside those named above prints as its decimal number, unlike a form id, which
    // prints as an empty string.
    EXPECT_EQ(ToString(static_cast<AdventureType>(7)), "7");
}

TEST(SharedNamesTest, TableAndConfigAssetPaths)
{
    EXPECT_EQ(AssetUtility::GetDataTableAsset("Map"), "Assets/Game/DataTables/Map.txt");
    EXPECT_EQ(AssetUtility::GetDataTableAsset("Map", true), "Assets/Game/DataTables/Map.bytes");
    EXPECT_EQ(AssetUtility::GetConfigAsset("DefaultConfig"), "Assets/Game/Configs/DefaultConfig.txt");
    EXPECT_EQ(AssetUtility::GetConfigAsset("DefaultConfig", true), "Assets/Game/Configs/DefaultConfig.bytes");
}

// The kept-string form overwrites whatever the string held before: a longer old path leaves no tail.
TEST(SharedNamesTest, FormAssetPathIntoKeptStringKeepsNothingOld)
{
    std::string path = "Assets/Game/UI/SomeMuchLongerFormNameThanTheNext.json";
    AssetUtility::GetUIFormAsset("Form", path);
    EXPECT_EQ(path, AssetUtility::GetUIFormAsset("Form"));
    // An empty name must also replace the path left by the call before.
    AssetUtility::GetUIFormAsset("", path);
    EXPECT_EQ(path, AssetUtility::GetUIFormAsset(""));
}

} // namespace
} // namespace Pavondel2
