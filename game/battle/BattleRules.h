#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Vector.h"
#include "game/data/Enums.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Pavondel2
{

class DRBattle;

// What happens on the battle field, as the field and the battle screen tell each other.
enum class BattleArgsType : int
{
    PrepareReady = 1,
    PrepareRevert = 2,
    AutoConfig = 3,
    ShowMaskButton = 4,
    HideMaskButton = 5,
    ShowMaskedEnemies = 6,
    PreStartBattle = 7,
    StartBattle = 8,
    Win = 9,
    Draw = 10,
    Lose = 11,
    BackToBattleForm = 12,
    BattleTip1Show = 13,
    BattleTipClose = 14,
    BattleTip2Show = 15,
    BattleTip3Show = 16,
    BattleTip4Show = 17,
};

// Where a piece stands.
enum class TutorPosFlag : int
{
    InOrgPos = 1,
    InReadyPos = 2,
    InBattlePos = 3,
    InEnemyReadyPos = 4,
};

// The restraint points of an own attribute facing an enemy one; positive favours the own piece.
using RestraintLookup = std::function<int(AttributeType own, AttributeType enemy)>;

// The rules of a battle that need no scene: slots, waiting places, round scoring, the match result and
// the free-battle wait.
namespace BattleRules
{

// Slots used by a round of num pieces: 1 for one, 0 and 2 for two, 0 to 2 for three.
int AdjustPosIndex(int num, int index);

// The waiting-place marker of piece i of a side of count pieces, or -1 when the side is too big for
// the markers (9 own when odd, 8 when even; 5 enemies when odd, 6 when even).
int WaitingMarker(bool enemy, int count, int i);
int WaitingCapacity(bool enemy, int count);

// Exactly three values that, sorted, follow each other.
bool IsStraight(std::vector<int> values);

struct ScorePiece
{
    AttributeType Type = AttributeType::Power;
    int Value = 0;
    int Slot = 0;
};

struct BonusRules
{
    int SameAttribute = 0;
    int SameValue = 0;
    int Straight = 0;
};

// One stage of a round's scoring, as the round sequence shows it: the tip it raises, what each side
// gains and the scores after it.
struct ScoreStage
{
    BattleArgsType Tip = BattleArgsType::BattleTip1Show;
    int OwnGain = 0;
    int EnemyGain = 0;
    int OwnScore = 0;
    int EnemyScore = 0;
    // Slots of the pieces whose point particles fly to their side's board in this stage (none in the
    // straight stage: its particles start from the lightning line).
    std::vector<int> OwnFlights;
    std::vector<int> EnemyFlights;
};

struct RoundScore
{
    int OwnBase = 0;
    int EnemyBase = 0;
    // Only the stages where a side gains, in order: restraint, one type, one value, straight.
    std::vector<ScoreStage> Stages;
    int Own = 0;
    int Enemy = 0;
    // Win, Draw or Lose.
    BattleArgsType Result = BattleArgsType::Draw;
};

// Scores a round; both sides hold the same count of pieces, paired by slot.
RoundScore ScoreRound(std::vector<ScorePiece> own, std::vector<ScorePiece> enemy,
                      const RestraintLookup& logic, const BonusRules& rules);

// Whether the rounds won and drawn win a match of that many rounds.
bool MatchWon(int rounds, int winNum, int drawNum);

// The free-battle wait: blocked while every free battle is used, a last battle is saved and fewer than
// cdSeconds have passed since it.
bool IsStartBlocked(int usedTimes, int freeTimes, const engine::DateTime& lastBattle,
                    const engine::DateTime& now, int cdSeconds);
// Whole seconds left of the wait (0 when over).
int RemainingWait(const engine::DateTime& lastBattle, const engine::DateTime& now, int cdSeconds);

// The tutorial's hand over a large button: 2/5 of its width to the right (by the sign of its x scale)
// and 50 down, or over a small one: (50, -50). UI space is the reference screen (scale factor 1).
engine::Vector3 LargeButtonHand(const engine::Vector3& position, float width, float xScale);
engine::Vector3 SmallButtonHand(const engine::Vector3& position);

} // namespace BattleRules

// The pieces of one match and where they stand, without the scene: the field keeps one and shows what
// it says. Pieces are numbered in the order they joined.
class BattleLineup
{
public:
    struct Piece
    {
        bool Enemy = false;
        AttributeType Type = AttributeType::Power;
        int Value = 0;
        TutorPosFlag Pos = TutorPosFlag::InOrgPos;
        int Slot = -1;
        bool Masked = false;
        // Used in an earlier round: gone for the rest of the match.
        bool Gone = false;
        // Badge effects.
        bool LogicUp = false;
        bool LogicDown = false;
        bool Spark = false;
        bool SameValue = false;
    };

    // rounds: pieces per side of each round; order: the enemy pairs in the drawn order; masks: one flag
    // per enemy piece in match order.
    void Reset(std::vector<int> rounds, std::vector<std::pair<AttributeType, int>> order,
               std::vector<bool> masks, RestraintLookup logic);

    int AddPiece(bool enemy, AttributeType type, int value);

    const std::vector<Piece>& Pieces() const { return m_Pieces; }
    const Piece& At(int piece) const { return m_Pieces.at(static_cast<std::size_t>(piece)); }
    const std::vector<int>& TutorList() const { return m_TutorList; }
    const std::vector<int>& EnemyList() const { return m_EnemyList; }
    const std::vector<int>& PrepareList() const { return m_PrepareList; }
    const std::vector<int>& EnemyPrepareList() const { return m_EnemyPrepareList; }

    int RoundNum() const { return m_RoundNum; }
    int RoundCount() const { return static_cast<int>(m_Rounds.size()); }
    // Pieces per side of the current round.
    int RoundPieces() const;
    int OrgTotalValue() const { return m_OrgTotalValue; }
    int OrgEnemyTotalValue() const { return m_OrgEnemyTotalValue; }
    bool OwnShade(int slot) const { return m_OwnShades[static_cast<std::size_t>(slot)]; }
    bool EnemyShade(int slot) const { return m_EnemyShades[static_cast<std::size_t>(slot)]; }

    // Every slot of the round holds an own piece.
    bool PrepareDone() const;
    bool HasMaskedEnemy() const;
    // (own side is a straight, enemy side is a straight, masked enemies not counted).
    std::pair<bool, bool> CheckStraight() const;

    // Shows the shades of the round's slots.
    void UpdateRound();
    // Draws the round's enemies from the order; masked ones keep waiting.
    void UpdateEnemies();
    // A tap on an own piece: withdraws it from its slot or places it in the lowest free slot.
    enum class TapOutcome
    {
        Withdrawn,
        Placed,
        Nothing,
    };
    TapOutcome Tap(int piece);
    // Fills the free slots with the highest values still waiting.
    void AutoConfig();
    void RemoveMasks();
    // Back to the chooser before the start: every placed own piece returns to its waiting place.
    void BackToBattleForm();
    void SetInBattlePositions();
    // The round's pieces for scoring.
    std::vector<BattleRules::ScorePiece> ScorePieces(bool enemy) const;
    // After a round: its pieces are gone; draws the next round when there is one. False after the last.
    bool NextRound();

    void UpdateRestrainStatus();
    void UpdatePrepareStatus(bool forOur);

private:
    Piece& Mut(int piece) { return m_Pieces.at(static_cast<std::size_t>(piece)); }
    int SlotEnemy(int slot) const;
    void PlaceOwn(int piece, int slot);
    static void Remove(std::vector<int>& list, int piece);

    std::vector<int> m_Rounds;
    std::vector<std::pair<AttributeType, int>> m_Order;
    std::vector<bool> m_Masks;
    RestraintLookup m_Logic;
    std::vector<Piece> m_Pieces;
    std::vector<int> m_TutorList;
    std::vector<int> m_EnemyList;
    std::vector<int> m_PrepareList;
    std::vector<int> m_EnemyPrepareList;
    bool m_OwnShades[3] = {false, false, false};
    bool m_EnemyShades[3] = {false, false, false};
    int m_RoundNum = 1;
    int m_UsedEnemies = 0;
    int m_OrgTotalValue = 0;
    int m_OrgEnemyTotalValue = 0;
};

} // namespace Pavondel2
