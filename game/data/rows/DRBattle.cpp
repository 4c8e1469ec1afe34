/*
 * Loads battle rows and answers questions about their rounds, enemy pieces and hidden flags.
 * Parsing checks each list column with the parser that is used on it later, then stores the plain
 * text; the query methods split that text afresh on each call and hold no cached lists. Piece
 * counts from Num also locate a piece's flag in Unknown, so the order of entries in these columns
 * matters.
 */
#include "game/data/rows/DRBattle.h"

#include "engine/core/Random.h"
#include "engine/text/Parse.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataRowCells.h"
#include "game/frame/GameEntry.h"

#include <exception>
#include <numeric>

namespace Pavondel2
{

namespace
{

const framework::DataTable<DRBattle>* LoadedTable()
{
    // GameEntry::DataTable is dereferenced directly, so it must be set before this is called.
    return GameEntry::DataTable->GetDataTable<DRBattle>();
}

// Checks a text column at load time with the parser its readers use later.
template <class Parse> void CheckColumn(const DataRowCells& cells, int column, Parse parse)
{
    // Whatever standard exception the parser throws leaves here as a DataRowException that also
    // names the column.
    try
    {
        parse(cells.Cell(column));
    }
    catch (const std::exception& e)
    {
        throw DataRowException("Column " + std::to_string(column) + ": " + e.what());
    }
}

} // namespace

bool DRBattle::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Chap = cells.Int(2);
    m_Level = cells.Int(3);
    m_Round = cells.Int(4);
    // The check comes before the text is stored, and its parsed result is dropped.
    CheckColumn(cells, 5, ParseNum);
    m_Num = cells.String(5);
    CheckColumn(cells, 6, ParseEnemy);
    m_Enemy = cells.String(6);
    m_Reward = cells.Double(7);
    m_BookId = cells.Int(8);
    CheckColumn(cells, 9, DataRowCells::ParseIntList);
    m_Unknown = cells.String(9);
    return true;
}

std::vector<int> DRBattle::ParseNum(std::string_view text)
{
    try
    {
        return DataRowCells::ParseIntList(text);
    }
    catch (const std::exception& e)
    {
        throw DataRowException("Num " + engine::QuoteText(text) +
                               " is not a list of piece counts: " + e.what());
    }
}

std::vector<DRBattle::EnemyPiece> DRBattle::ParseEnemy(std::string_view text)
{
    std::vector<EnemyPiece> pieces;
    for (std::string_view entry : DataRowCells::Split(text, ';'))
    {
        const auto parts = DataRowCells::Split(entry, ',');
        int type = 0;
        int value = 0;
        if (parts.size() != 2 || !engine::TryParseInt32(parts[0], type) ||
            !engine::TryParseInt32(parts[1], value))
        {
            throw DataRowException("Enemy entry " + engine::QuoteText(entry) +
                                   " is not two whole numbers \"attribute,value\".");
        }
        pieces.emplace_back(static_cast<AttributeType>(type), value);
    }
    return pieces;
}

int DRBattle::AllTutorNumber() const
{
    const auto counts = ParseNum(m_Num);
    // Num "1,2" gives 3.
    return std::accumulate(counts.begin(), counts.end(), 0);
}

int DRBattle::TutorNumber(int round) const
{
    // A round outside 1 to m_Round is an ordinary question and quietly gives 0. A round that the
    // row claims to have but Num does not cover is a data error, so that case is logged below.
    if (round < 1 || round > m_Round)
    {
        return 0;
    }
    const auto counts = ParseNum(m_Num);
    if (round > static_cast<int>(counts.size()))
    {
        framework::Log::Error("Battle {0} has no piece count for round {1} in Num '{2}'.", m_Id, round,
                              m_Num);
        return 0;
    }
    // Rounds count from 1 and the list from 0, so round 1 reads the first entry.
    return counts[static_cast<std::size_t>(round - 1)];
}

std::vector<DRBattle::EnemyPiece> DRBattle::BattleDetail() const
{
    return ParseEnemy(m_Enemy);
}

std::vector<DRBattle::EnemyPiece> DRBattle::GenerateBattleList(engine::Random& random) const
{
    std::vector<EnemyPiece> left = BattleDetail();
    // One piece has only one order, so it is returned without drawing a random number.
    if (left.size() == 1)
    {
        return left;
    }
    std::vector<EnemyPiece> result;
    result.reserve(left.size());
    while (!left.empty())
    {
        // The index is valid only while Range leaves out its upper bound: with three pieces left
        // it must give 0, 1 or 2.
        const int index = random.Range(0, static_cast<int>(left.size()));
        result.push_back(left[static_cast<std::size_t>(index)]);
        // Removing the drawn piece means each entry is used exactly once, and the loop ends after
        // as many draws as there were pieces.
        left.erase(left.begin() + index);
    }
    return result;
}

std::vector<DRBattle::EnemyPiece> DRBattle::GenerateBattleList() const
{
    return GenerateBattleList(engine::Random::Shared());
}

bool DRBattle::MaskFlag(int round, int pos) const
{
    const auto counts = ParseNum(m_Num);
    const auto flags = DataRowCells::ParseIntList(m_Unknown);
    // This must come before the sum below, which steps round entries into counts and needs that
    // position to lie within the list or at its end.
    if (round < 0 || pos < 0 || round > static_cast<int>(counts.size()))
    {
        framework::Log::Error("Battle {0} has no slot {1} in round {2}.", m_Id, pos, round);
        return false;
    }
    // The flags of all rounds form one list, so the pieces of earlier rounds are skipped first.
    // With Num "1,2", round 1 and pos 1 give 1 + 1 = 2, the third flag.
    const int index = std::accumulate(counts.begin(), counts.begin() + round, 0) + pos;
    if (index >= static_cast<int>(flags.size()))
    {
        framework::Log::Error("Battle {0} has no mask flag {1} in Unknown '{2}'.", m_Id, index, m_Unknown);
        return false;
    }
    return flags[static_cast<std::size_t>(index)] == 1;
}

bool DRBattle::HasNextBattle(const framework::DataTable<DRBattle>& table) const
{
    // Ids are compared, not positions, so the order of rows in the table does not matter.
    return table.GetDataRow([this](const DRBattle& row) { return row.Id() > m_Id; }) != nullptr;
}

bool DRBattle::HasNextBattle() const
{
    const auto* table = LoadedTable();
    // Without a loaded table the answer is false.
    return table != nullptr && HasNextBattle(*table);
}

} // namespace Pavondel2
