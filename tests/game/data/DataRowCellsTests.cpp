/*
 * Pins down how one tab-separated line is cut into numbered cells and how each typed reader turns
 * a cell into a value. The tests build a DataRowCells from a literal line and read it by column
 * number; the lines start with a tab, so column 0 is the empty text before it and the values start
 * at column 1. A cell that is missing or cannot be read has to raise DataRowException, and the
 * message has to name the column. The last test also calls DataTableExtension::ParseVector3
 * directly, below the cell layer.
 */
#include "game/data/DataRowCells.h"
#include "game/data/DataTableExtension.h"
#include "game/data/Enums.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(DataRowCellsTest, SplitsOnTabsOnlyAndTrimsQuotesButNotBlanks)
{
    // Six tabs give seven cells, and the two adjacent tabs produce the empty cell 5. In cell 6
    // both quotes at each end go, while the quote between x and y stays.
    const DataRowCells cells("\t\"12\"\t  text  \t 12 \ta,b c\t\t\"\"x\"y\"\"");
    ASSERT_EQ(cells.Count(), 7);
    EXPECT_EQ(cells.Cell(0), "");
    EXPECT_EQ(cells.Int(1), 12);
    EXPECT_EQ(cells.String(2), "  text  ");
    EXPECT_EQ(cells.Int(3), 12);
    EXPECT_EQ(cells.String(4), "a,b c");
    EXPECT_EQ(cells.String(5), "");
    EXPECT_EQ(cells.String(6), "x\"y");
}

TEST(DataRowCellsTest, ReadsScalarCells)
{
    const DataRowCells cells("\t-7\t2.5\t1e3\ttrue\tFALSE\t\t0.25\t3");
    EXPECT_EQ(cells.Int(1), -7);
    EXPECT_FLOAT_EQ(cells.Float(2), 2.5f);
    EXPECT_DOUBLE_EQ(cells.Double(3), 1000.0);
    EXPECT_TRUE(cells.Bool(4));
    EXPECT_FALSE(cells.Bool(5));
    // Only the optional reader takes an empty cell as 0; Int throws on one, as the next test
    // shows.
    EXPECT_DOUBLE_EQ(cells.OptionalDouble(6), 0.0);
    EXPECT_DOUBLE_EQ(cells.OptionalDouble(7), 0.25);
    EXPECT_EQ(cells.Enum<ArenaType>(8), ArenaType::Stone);
}

TEST(DataRowCellsTest, BadOrMissingCellsThrowNamingTheColumn)
{
    struct Case
    {
        const char* line;
        int column;
        const char* kind;
    };
    const Case cases[] = {
        {"\t1\t1", 2, "bool"},                                                  // 1 is not a bool
        {"\t1\tyes", 2, "bool"}, {"\t1\t12a", 2, "int"},   {"\t1\t", 2, "int"}, // an empty number cell
        {"\t1\t1.5", 2, "int"},  {"\t1\tabc", 2, "float"}, {"\t1\tx", 2, "optional double"},
        {"\t1", 2, "string"}, // one cell short
        {"\t", 1, "int"},     // a line of only a tab has an empty Id
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const DataRowCells cells(c.line);
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string kind = c.kind;
        try
        {
            if (kind == "bool")
            {
                cells.Bool(c.column);
            }
            else if (kind == "int")
            {
                cells.Int(c.column);
            }
            else if (kind == "float")
            {
                cells.Float(c.column);
            }
            else if (kind == "optional double")
            {
                cells.OptionalDouble(c.column);
            }
            else
            {
                cells.String(c.column);
            }
            // Reached only when the reader returned normally. ADD_FAILURE does not leave the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const DataRowException& e)
        {
            EXPECT_THAT(e.what(), HasSubstr("Column " + std::to_string(c.column)));
        }
    }
}

TEST(DataRowCellsTest, NumberListsNeedAnElementInEveryPlace)
{
    // Cells 5 to 7 hold the failing inputs: an empty list, a gap between two commas and an element
    // that is not a number.
    const DataRowCells cells("\t1\t1,-2,3\t0.5,2\t1e2\t\t1,,2\t1,x");
    EXPECT_THAT(cells.IntList(2), ElementsAre(1, -2, 3));
    EXPECT_THAT(cells.FloatList(3), ElementsAre(0.5f, 2.0f));
    EXPECT_THAT(cells.DoubleList(4), ElementsAre(100.0));
    EXPECT_THROW(cells.IntList(5), DataRowException);
    EXPECT_THROW(cells.FloatList(5), DataRowException);
    EXPECT_THROW(cells.DoubleList(5), DataRowException);
    EXPECT_THROW(cells.IntList(6), DataRowException);
    EXPECT_THROW(cells.IntList(7), DataRowException);
}

TEST(DataRowCellsTest, StringListsOnEmptyAndFilledCells)
{
    const DataRowCells cells("\t1\t\ta,b\t\"a, b\"");
    // An empty cell is a list of one empty string here, while the optional reader reports no list
    // at all. Callers that must tell the two apart need the optional form.
    EXPECT_THAT(cells.StringList(2), ElementsAre(""));
    EXPECT_FALSE(cells.OptionalStringList(2).has_value());
    EXPECT_THAT(cells.StringList(3), ElementsAre("a", "b"));
    ASSERT_TRUE(cells.OptionalStringList(4).has_value());
    // The outer quotes go before the split at the comma, but the blank after the comma stays part
    // of the second element.
    EXPECT_THAT(*cells.OptionalStringList(4), ElementsAre("a", " b"));
}

TEST(DataRowCellsTest, VectorsAndPlaneScales)
{
    struct Case
    {
        const char* text;
        engine::Vector3 vector;
        engine::Vector3 scale;
    };
    // The third number becomes z only when there are exactly three; with four numbers z stays 0.
    // PlaneScale takes the same x and y but gives z as 1 in every case, even for "1,2,3".
    const Case cases[] = {
        {"1.5,2", {1.5f, 2.0f, 0.0f}, {1.5f, 2.0f, 1.0f}},
        {"1,2,3", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 1.0f}},
        {"1,2,3,4", {1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}},
        {"-1, 2.5", {-1.0f, 2.5f, 0.0f}, {-1.0f, 2.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataTableExtension::ParseVector3(c.text), c.vector);
        const std::string line = std::string("\t1\t") + c.text;
        const DataRowCells cells(line);
        EXPECT_EQ(cells.Vector(2), c.vector);
        EXPECT_EQ(cells.PlaneScale(2), c.scale);
    }

    for (const char* bad : {"", "1", "1,", "a,2", "1,2,b"})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DataTableExtension::ParseVector3(bad), std::exception);
    }
    // Read through a cell, the same kind of bad vector has to surface as DataRowException, where
    // the direct parser is only held to std::exception.
    EXPECT_THROW(DataRowCells("\t1\t2").PlaneScale(2), DataRowException);
}

} // namespace
} // namespace Pavondel2
