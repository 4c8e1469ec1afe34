/*
 * Reads adventure map rows and turns their layout text into cells with side branches. ParseDataRow
 * runs the static ParseLayout once as a check and keeps only the text; the member overloads run
 * the same parser again whenever the cells are wanted. Each cell and sub-cell goes through
 * ParseCell, and an error there travels up as an exception, so a row with a malformed layout fails
 * while it loads and not in the middle of a run.
 */
#include "game/data/rows/DRAdventureMap.h"

#include "engine/text/Parse.h"
#include "game/data/DataRowCells.h"

#include <exception>

namespace Pavondel2
{

namespace
{

MapItemInfo ParseCell(std::string_view text)
{
    const auto parts = DataRowCells::Split(text, ',');
    int chapter = 0;
    int type = 0;
    // The size is tested first, so parts[0] and parts[1] are read only when they exist. The
    // direction is not tested, because GetDirection has an answer for every text.
    if (parts.size() != 3 || !engine::TryParseInt32(parts[0], chapter) ||
        !engine::TryParseInt32(parts[1], type))
    {
        throw DataRowException("Layout cell " + engine::QuoteText(text) +
                               " is not \"chapter,type,direction\" with a whole chapter and type.");
    }
    MapItemInfo cell;
    cell.Chapter = chapter;
    cell.Type = static_cast<ChapterType>(type);
    cell.Dir = DRAdventureMap::GetDirection(parts[2]);
    return cell;
}

} // namespace

bool DRAdventureMap::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_MapId = cells.Int(2);
    m_Layout = cells.String(3);
    try
    {
        // The cells are thrown away; the parse is run only for the exception it raises on a bad
        // layout.
        std::vector<MapItemInfo> check;
        ParseLayout(m_Layout, check);
    }
    catch (const std::exception& e)
    {
        throw DataRowException(std::string("Column 3: ") + e.what());
    }
    m_BackgroundAssetName = cells.String(4);
    m_SerialName = cells.String(5);
    m_Name = cells.String(6);
    m_NormalBackgroundImage = cells.String(7);
    m_LockBackgroundImage = cells.String(8);
    return true;
}

std::vector<MapItemInfo> DRAdventureMap::ParseLayout() const
{
    std::vector<MapItemInfo> result;
    ParseLayout(result);
    return result;
}

void DRAdventureMap::ParseLayout(std::vector<MapItemInfo>& result) const
{
    ParseLayout(m_Layout, result);
}

void DRAdventureMap::ParseLayout(std::string_view layout, std::vector<MapItemInfo>& result)
{
    // Parsed into a scratch list first, so a malformed layout leaves result as it was.
    std::vector<MapItemInfo> cells;
    for (std::string_view piece : DataRowCells::Split(layout, '|'))
    {
        const auto open = piece.find('[');
        // Without a bracket, open is npos and substr gives the whole piece, so plain cells and
        // cells with a branch share this line.
        MapItemInfo cell = ParseCell(piece.substr(0, open));
        if (open != std::string_view::npos)
        {
            // The branch runs from the first "[" to the last "]"; brackets inside it are dropped.
            const auto close = piece.rfind(']');
            // The second test catches a "]" that stands only before the "[", as in "1,1,R][",
            // where close is 5 and open is 6; the length computed below would otherwise wrap
            // around.
            if (close == std::string_view::npos || close < open)
            {
                throw DataRowException("Layout cell " + engine::QuoteText(piece) +
                                       " opens a branch with \"[\" but never closes it.");
            }
            // For "2,3,U[1,2,L;2,1,D]" open is 5 and close is 17, so 11 characters are copied and
            // split into the sub-cells "1,2,L" and "2,1,D".
            std::string branch;
            for (char c : piece.substr(open + 1, close - open - 1))
            {
                if (c != '[' && c != ']')
                {
                    branch.push_back(c);
                }
            }
            for (std::string_view sub : DataRowCells::Split(branch, ';'))
            {
                // Sub-cells are parsed by ParseCell and not by this function, so a branch is one
                // level deep.
                cell.SubMapItemInfos.push_back(ParseCell(sub));
            }
        }
        cells.push_back(std::move(cell));
    }
    result.insert(result.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
}

Direction DRAdventureMap::GetDirection(std::string_view sign)
{
    if (sign == "U")
    {
        return Direction::Up;
    }
    if (sign == "D")
    {
        return Direction::Down;
    }
    if (sign == "L")
    {
        return Direction::Left;
    }
    if (sign == "R")
    {
        return Direction::Right;
    }
    return Direction::None;
}

} // namespace Pavondel2
