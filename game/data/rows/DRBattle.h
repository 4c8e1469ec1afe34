#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"
#include "game/frame/Pair.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2
{

// One battle, fought in id order. Num, Enemy and Unknown stay text and are split when a battle needs
// them; their grammar is checked when the row is parsed, so a loaded row always splits cleanly.
//   Num     pieces per side in round 1, 2, ...: "1,2"
//   Enemy   the enemy pieces of all rounds in order, attribute number and value: "1,5;2,7"
//   Unknown one flag per enemy piece in the same order, 1 = hidden until revealed: "0,1"
class DRBattle final : public framework::DataRowBase
{
public:
    using EnemyPiece = Pair<AttributeType, int>;

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Chap() const { return m_Chap; }
    int Level() const { return m_Level; }
    int Round() const { return m_Round; }
    const std::string& Num() const { return m_Num; }
    const std::string& Enemy() const { return m_Enemy; }
    // Jade coins won, before the sculpture bonus.
    double Reward() const { return m_Reward; }
    int BookId() const { return m_BookId; }
    const std::string& Unknown() const { return m_Unknown; }

    // Pieces per side over all rounds.
    int AllTutorNumber() const;
    // Pieces per side in the round counted from 1; 0 for a round the battle does not have.
    int TutorNumber(int round) const;
    // The enemy pieces in cell order.
    std::vector<EnemyPiece> BattleDetail() const;
    // The enemy pieces in random order, each drawn from those left; a single piece comes back as is.
    std::vector<EnemyPiece> GenerateBattleList(engine::Random& random) const;
    std::vector<EnemyPiece> GenerateBattleList() const;
    // Whether the piece at pos of the round counted from 0 starts hidden. A round or slot beyond the
    // row's flags is logged as an error and reads as not hidden.
    bool MaskFlag(int round, int pos) const;
    // Whether any battle has a higher id than this one.
    bool HasNextBattle(const framework::DataTable<DRBattle>& table) const;
    bool HasNextBattle() const;

    // The grammars of the text columns; each throws DataRowException naming the bad part.
    static std::vector<int> ParseNum(std::string_view text);
    static std::vector<EnemyPiece> ParseEnemy(std::string_view text);

private:
    int m_Id = 0;
    int m_Chap = 0;
    int m_Level = 0;
    int m_Round = 0;
    std::string m_Num;
    std::string m_Enemy;
    double m_Reward = 0.0;
    int m_BookId = 0;
    std::string m_Unknown;
};

} // namespace Pavondel2
