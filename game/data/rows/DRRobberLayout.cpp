/*
 * Reads the robber visit of a club and draws its book reward. ParseDataRow sends the two
 * parameter-list columns, robbers and books, through ReadParameters, which adds the column number
 * to errors from ParseParameters. GetBookReward later filters the stored books by an unlock test
 * and picks one at random; the overload without arguments supplies the saved flags and the shared
 * random source.
 */
#include "game/data/rows/DRRobberLayout.h"

#include "engine/core/Random.h"
#include "engine/text/Parse.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"

#include <exception>

namespace Pavondel2
{

namespace
{

std::vector<DRRobberLayout::Parameter> ReadParameters(const DataRowCells& cells, int column)
{
    try
    {
        return DRRobberLayout::ParseParameters(cells.Cell(column));
    }
    catch (const std::exception& e)
    {
        throw DataRowException("Column " + std::to_string(column) + ": " + e.what());
    }
}

} // namespace

bool DRRobberLayout::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Scene = cells.Int(2);
    m_Robber = ReadParameters(cells, 3);
    m_Debuff = cells.Float(4);
    m_Heart = cells.Int(5);
    m_Reward = cells.Int(6);
    m_Kill = cells.IntList(7);
    m_SortOrder = cells.Int(8);
    m_Books = ReadParameters(cells, 9);
    return true;
}

std::vector<DRRobberLayout::Parameter> DRRobberLayout::ParseParameters(std::string_view stringValue)
{
    std::vector<Parameter> parameters;
    // An empty cell means no entries; it returns early because an empty entry would fail the
    // three-part check below.
    if (stringValue.empty())
    {
        return parameters;
    }
    for (std::string_view entry : DataRowCells::Split(stringValue, ';'))
    {
        const auto parts = DataRowCells::Split(entry, ',');
        Parameter parameter;
        // The size test comes first and short-circuits, so the parts are indexed only when there
        // are three. "3,1,2;5,1,1" yields {3, 1, 2} and {5, 1, 1}.
        if (parts.size() != 3 || !engine::TryParseInt32(parts[0], parameter.Id) ||
            !engine::TryParseInt32(parts[1], parameter.Min) ||
            !engine::TryParseInt32(parts[2], parameter.Max))
        {
            throw DataRowException("Parameter entry " + engine::QuoteText(entry) +
                                   " is not three whole numbers \"id,min,max\".");
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

std::optional<DRRobberLayout::Parameter>
DRRobberLayout::GetBookReward(const std::function<bool(int bookId)>& isBookUnlocked,
                              engine::Random& random) const
{
    std::vector<const Parameter*> unlocked;
    for (const Parameter& book : m_Books)
    {
        if (isBookUnlocked(book.Id))
        {
            unlocked.push_back(&book);
        }
    }
    // Must precede the draw, which would otherwise index an empty list.
    if (unlocked.empty())
    {
        return std::nullopt;
    }
    // Relies on an exclusive upper bound: three unlocked books need an index from 0 to 2. The
    // caller gets a copy with Min and Max, not a rolled count.
    return *unlocked[static_cast<std::size_t>(random.Range(0, static_cast<int>(unlocked.size())))];
}

std::optional<DRRobberLayout::Parameter> DRRobberLayout::GetBookReward() const
{
    return GetBookReward([](int bookId) { return SettingExtension::IsBookUnlocked(bookId); },
                         engine::Random::Shared());
}

} // namespace Pavondel2
