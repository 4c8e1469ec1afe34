/*
 * Checks how parameter rows, made of an id, a name and a text value, are parsed, found by name and
 * read as typed values. Parsing a Write_AD row also puts a factor and a duration into static state
 * of DRParam, which the fixture clears around each test. The other values' grammars apply only
 * when a reader such as IntPair is called, so a table can parse and a reader still throw.
 */
#include "DataTestSupport.h"
#include "game/data/DataRowCells.h"
#include "game/data/rows/DRParam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Tests::LogCapture;
using Tests::ParseTable;

class DRParamTest : public ::testing::Test
{
protected:
    // The boost outlives the table that set it, so it is cleared before a test as well as after.
    void SetUp() override { DRParam::ResetWriteSpeedUp(); }
    void TearDown() override { DRParam::ResetWriteSpeedUp(); }
};

TEST_F(DRParamTest, WriteAdSetsTheWritingBoost)
{
    framework::DataTable<DRParam> table;
    // The second number is stored times 60: 30 becomes 1800.
    ASSERT_TRUE(ParseTable(table, "\t1\tExp_CD\t30\n\t2\tWrite_AD\t2,30"));
    EXPECT_EQ(DRParam::WriteSpeedUpFac(), 2);
    EXPECT_EQ(DRParam::WriteSpeedUpDuration(), 1800);
}

TEST_F(DRParamTest, WithoutWriteAdTheBoostStaysZero)
{
    framework::DataTable<DRParam> table;
    // Write_CD also holds two numbers, so the boost must depend on the row's name and not on the
    // shape of its value.
    ASSERT_TRUE(ParseTable(table, "\t1\tExp_CD\t30\n\t2\tWrite_CD\t60,120"));
    EXPECT_EQ(DRParam::WriteSpeedUpFac(), 0);
    EXPECT_EQ(DRParam::WriteSpeedUpDuration(), 0);
}

TEST_F(DRParamTest, ABadWriteAdFailsTheTable)
{
    // One number, nothing, a non-number and a fractional factor: the value is checked while the
    // row is parsed, so each of them fails the whole table.
    for (const char* value : {"2", "", "2,x", "1.5,30"})
    {
        SCOPED_TRACE(value);
        LogCapture log;
        framework::DataTable<DRParam> table;
        std::string error;
        EXPECT_FALSE(ParseTable(table, std::string("\t1\tWrite_AD\t") + value, &error));
        EXPECT_THAT(error, HasSubstr("Write_AD"));
    }
}

TEST_F(DRParamTest, TheFirstRowOfANameWinsButTheLastWriteAdSetsTheBoost)
{
    framework::DataTable<DRParam> table;
    ASSERT_TRUE(ParseTable(table, "\t1\tMax_Queue\t6\n"
                                  "\t2\tWrite_AD\t2,30\n"
                                  "\t3\tMax_Queue\t9\n"
                                  "\t4\tWrite_AD\t3,10\n"
                                  "\t5\tmax_queue\t1"));
    const DRParam* row = DRParam::Find(table, "Max_Queue");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id(), 1);
    EXPECT_EQ(DRParam::Find(table, "Write_AD")->Id(), 2);
    // Find stops at row 2, but parsing row 4 overwrote the boost: factor 3 and 10 * 60 = 600.
    EXPECT_EQ(DRParam::WriteSpeedUpFac(), 3);
    EXPECT_EQ(DRParam::WriteSpeedUpDuration(), 600);

    EXPECT_EQ(DRParam::Find(table, "Nope"), nullptr);
    try
    {
        DRParam::Get(table, "Nope");
        ADD_FAILURE() << "no exception";
    }
    catch (const DataRowException& e)
    {
        EXPECT_STREQ(e.what(), "Can not find parameter 'Nope'.");
    }
}

TEST_F(DRParamTest, ValueReadersFollowTheirGrammars)
{
    framework::DataTable<DRParam> table;
    ASSERT_TRUE(ParseTable(table, "\t1\tI\t 12 \n"
                                  "\t2\tF\t0.25\n"
                                  "\t3\tD\t1e15\n"
                                  "\t4\tL\t5,120\n"
                                  "\t5\tP\t1.5,2.5\n"
                                  "\t6\tT\t1,2,3\n"
                                  "\t7\tE\t"));
    EXPECT_EQ(DRParam::Get(table, "I").IntValue(), 12);
    EXPECT_FLOAT_EQ(DRParam::Get(table, "F").FloatValue(), 0.25f);
    EXPECT_DOUBLE_EQ(DRParam::Get(table, "D").DoubleValue(), 1e15);
    EXPECT_THAT(DRParam::Get(table, "L").IntList(), ElementsAre(5, 120));
    EXPECT_THAT(DRParam::Get(table, "L").FloatList(), ElementsAre(5.0f, 120.0f));
    EXPECT_THAT(DRParam::Get(table, "T").DoubleList(), ElementsAre(1.0, 2.0, 3.0));
    EXPECT_EQ(DRParam::Get(table, "L").IntPair(), std::make_pair(5, 120));
    EXPECT_EQ(DRParam::Get(table, "P").FloatPair(), std::make_pair(1.5f, 2.5f));

    // Each failure names the parameter and its text.
    const DRParam& pair = DRParam::Get(table, "P");
    const DRParam& triple = DRParam::Get(table, "T");
    const DRParam& empty = DRParam::Get(table, "E");
    // 1.5,2.5 is neither one number nor two integers, 1,2,3 has one number too many for a pair,
    // and an empty value throws instead of giving an empty list.
    EXPECT_THROW(pair.IntValue(), DataRowException);
    EXPECT_THROW(pair.IntPair(), DataRowException);
    EXPECT_THROW(triple.IntPair(), DataRowException);
    EXPECT_THROW(empty.IntList(), DataRowException);
    EXPECT_THROW(empty.DoubleValue(), DataRowException);
    try
    {
        triple.FloatPair();
        ADD_FAILURE() << "no exception";
    }
    catch (const DataRowException& e)
    {
        EXPECT_THAT(e.what(), HasSubstr("Parameter 'T' value '1,2,3'"));
    }
}

} // namespace
} // namespace Pavondel2
