/*
 * Checks whole table texts instead of single cells: the text goes through ParseTable into a typed
 * DataTable, whose rows are then fetched by id or in order and compared field by field. The
 * failure tests read the error text that ParseTable fills in and look for the line, the column or
 * the cause in it. Columns count from the empty cell before the leading tab, so the Id is column
 * 1.
 */
#include "DataTestSupport.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRScene.h"
#include "game/data/rows/DRSound.h"
#include "game/data/rows/DRUIForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

using ::testing::HasSubstr;
using Tests::LogCapture;
using Tests::ParseTable;

TEST(DataTableTextTest, ReadsRowsInLineOrderSkippingCommentsAndEmptyLines)
{
    // CR, LF and CRLF breaks, several breaks in a row, a last line without a break.
    const std::string text = "#\tId\tAssetName\tBackgroundMusicId\r\n"
                             "\t3\tMain\t1\r\n\r\n\n"
                             "#\t9\tcommented out\t1\r"
                             "\t1\t\"Battle\"\t3\textra\tcells\n"
                             "\t2\t Adventure \t2";
    framework::DataTable<DRScene> table;
    std::string error;
    ASSERT_TRUE(ParseTable(table, text, &error)) << error;

    const auto rows = table.GetAllDataRows();
    // Three rows remain of the four tab-separated records below the heading, because the one that
    // starts with '#' is dropped.
    ASSERT_EQ(rows.size(), 3u);
    // Rows keep the order of the text, so id 3 comes first although it is the highest.
    EXPECT_EQ(rows[0]->Id(), 3);
    EXPECT_EQ(rows[0]->AssetName(), "Main");
    EXPECT_EQ(rows[0]->BackgroundMusicId(), 1);
    // This row has two cells more than the row type reads; surplus cells are ignored and do not
    // fail the line.
    EXPECT_EQ(rows[1]->AssetName(), "Battle");
    EXPECT_EQ(rows[2]->AssetName(), " Adventure ");
    EXPECT_EQ(table.MaxIdDataRow()->Id(), 3);
    // Id 9 stands only in the commented line, so it must not be found.
    EXPECT_EQ(table.GetDataRow(9), nullptr);
}

TEST(DataTableTextTest, ReadsEveryColumnOfTheAssetRows)
{
    framework::DataTable<DRSound> sounds;
    ASSERT_TRUE(ParseTable(sounds, "\t4\tLevelUp\t30\ttrue\t0.8\t0.5\t100"));
    const DRSound* sound = sounds.GetDataRow(4);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->AssetName(), "LevelUp");
    EXPECT_EQ(sound->Priority(), 30);
    EXPECT_TRUE(sound->Loop());
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->SpatialBlend(), 0.5f);
    EXPECT_FLOAT_EQ(sound->MaxDistance(), 100.0f);

    framework::DataTable<DRUIForm> forms;
    ASSERT_TRUE(ParseTable(forms, "\t20\tMessageForm\tTop\tTrue\tFalse"));
    const DRUIForm* form = forms.GetDataRow(20);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->AssetName(), "MessageForm");
    EXPECT_EQ(form->UIGroupName(), "Top");
    EXPECT_TRUE(form->AllowMultiInstance());
    EXPECT_FALSE(form->PauseCoveredUIForm());
}

TEST(DataTableTextTest, ABadLineFailsTheTableNamingTheLine)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"one cell short", "\t1\tMain\t1\n\t2\tBattle", "Column 3"},
        {"not a number", "\t1\tMain\t1\n\t2\tBattle\tthree", "Column 3"},
        {"line of only a tab", "\t1\tMain\t1\n\t", "Column 1"},
        {"tab then hash is a data line", "\t1\tMain\t1\n\t#\tMain\t1", "Column 1"},
        {"same id twice", "\t1\tMain\t1\n\t1\tBattle\t3", "already used"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        framework::DataTable<DRScene> table;
        std::string error;
        EXPECT_FALSE(ParseTable(table, c.text, &error));
        EXPECT_THAT(error, HasSubstr("at line 2"));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }

    // A bool cell holding 1.
    LogCapture log;
    framework::DataTable<DRSound> sounds;
    std::string error;
    // The cells are Id 3, Kick, priority 1 and then the loop flag in column 4, where 1 is refused
    // because only true and false are bools.
    EXPECT_FALSE(ParseTable(sounds, "\t3\tKick\t1\t1\t1\t0\t100", &error));
    EXPECT_THAT(error, HasSubstr("Column 4"));
}

TEST(DataTableTextTest, QuotedAndBlankPaddedIdsReadAsNumbers)
{
    framework::DataTable<DREntity> table;
    // Trimming applies before the id is used as a key, so the rows are found under the plain
    // numbers 12 and 13.
    ASSERT_TRUE(ParseTable(table, "\t\"12\"\tCar\n\t 13 \tStatue"));
    ASSERT_NE(table.GetDataRow(12), nullptr);
    EXPECT_EQ(table.GetDataRow(12)->AssetName(), "Car");
    ASSERT_NE(table.GetDataRow(13), nullptr);
}

} // namespace
} // namespace Pavondel2
