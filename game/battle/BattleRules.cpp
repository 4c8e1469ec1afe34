/*
 * Holds the arithmetic of a battle and the state of the pieces on both sides. The BattleRules
 * functions work from their arguments alone, while BattleLineup keeps the pieces in one store and
 * moves their indices between waiting and prepared lists. In a round, UpdateRound opens the slots,
 * UpdateEnemies fills the enemy side, Tap or AutoConfig fills the own side, and ScorePieces yields
 * the input for ScoreRound. NextRound then retires what was played and sets up the next round. A
 * shade flag that is on marks a slot still open.
 */
#include "game/battle/BattleRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Pavondel2
{

namespace
{

struct WaitingTable
{
    const int* Lookup;
    int Size;
};

// Marker numbers from one end of a row to the other: the lowest stand in the middle and they grow
// outwards. A centred stretch of the same parity as its table therefore uses exactly the lowest
// numbers.
constexpr std::array<int, 9> kOwnOdd = {7, 5, 3, 1, 0, 2, 4, 6, 8};
constexpr std::array<int, 8> kOwnEven = {6, 4, 2, 0, 1, 3, 5, 7};
constexpr std::array<int, 5> kEnemyOdd = {3, 1, 0, 2, 4};
constexpr std::array<int, 6> kEnemyEven = {4, 2, 0, 1, 3, 5};

// The sizes repeat the array lengths above and must change with them.
WaitingTable TableOf(bool enemy, int count)
{
    const bool odd = count % 2 != 0;
    if (enemy)
    {
        return odd ? WaitingTable{kEnemyOdd.data(), 5} : WaitingTable{kEnemyEven.data(), 6};
    }
    return odd ? WaitingTable{kOwnOdd.data(), 9} : WaitingTable{kOwnEven.data(), 8};
}

// An empty side counts as all the same, since all_of is true on an empty range and front() is then
// not touched. ScoreRound calls this only with pieces on both sides.
bool AllSame(const std::vector<BattleRules::ScorePiece>& side, bool byType)
{
    return std::all_of(side.begin(), side.end(),
                       [&](const BattleRules::ScorePiece& p)
                       { return byType ? p.Type == side.front().Type : p.Value == side.front().Value; });
}

std::vector<int> ValuesOf(const std::vector<BattleRules::ScorePiece>& side)
{
    std::vector<int> values;
    for (const auto& p : side)
    {
        values.push_back(p.Value);
    }
    return values;
}

} // namespace

// Spreads a round's pieces over the three slots: a single one takes the middle slot 1, two take
// the outer slots 0 and 2, and three keep their index.
int BattleRules::AdjustPosIndex(int num, int index)
{
    if (num == 1)
    {
        return 1;
    }
    if (num == 2)
    {
        return index == 0 ? 0 : 2;
    }
    return index;
}

// The limit depends on the parity of the count as well as the side: 9 or 8 for own pieces, 5 or 6
// for enemies. Six enemies fit, but five is the limit for an odd count, so WaitingMarker answers
// -1 for seven.
int BattleRules::WaitingCapacity(bool enemy, int count)
{
    return TableOf(enemy, count).Size;
}

int BattleRules::WaitingMarker(bool enemy, int count, int i)
{
    const WaitingTable table = TableOf(enemy, count);
    if (count <= 0 || count > table.Size || i < 0 || i >= count)
    {
        return -1;
    }
    // Skips half of the unused places, which centres the row: three own pieces start at (9 - 3) /
    // 2 = 3 and get markers 1, 0 and 2. Count and size share their parity, so the halving leaves
    // no remainder.
    return table.Lookup[i + (table.Size - count) / 2];
}

// Takes its own copy, so sorting leaves the caller's order alone. 5, 3, 4 becomes 3, 4, 5 and
// passes, while 4, 4, 5 fails.
bool BattleRules::IsStraight(std::vector<int> values)
{
    if (values.size() != 3)
    {
        return false;
    }
    std::sort(values.begin(), values.end());
    return values[1] == values[0] + 1 && values[2] == values[0] + 2;
}

// Adds the bonuses in a fixed order: restraint, same type, same value, straight. Each stage
// records the totals reached so far, so another order would change what the stages show, though
// not the result. Values 2, 3 and 4 start at 9 and, with a straight bonus of 2 per piece and
// nothing else, end at 15.
BattleRules::RoundScore BattleRules::ScoreRound(std::vector<ScorePiece> own, std::vector<ScorePiece> enemy,
                                                const RestraintLookup& logic, const BonusRules& rules)
{
    RoundScore score;
    // With both sides sorted by slot, equal indices are facing pieces as long as both sides fill
    // the same slots; the restraint loop relies on this.
    const auto bySlot = [](const ScorePiece& a, const ScorePiece& b) { return a.Slot < b.Slot; };
    std::stable_sort(own.begin(), own.end(), bySlot);
    std::stable_sort(enemy.begin(), enemy.end(), bySlot);
    for (const auto& p : own)
    {
        score.OwnBase += p.Value;
    }
    for (const auto& p : enemy)
    {
        score.EnemyBase += p.Value;
    }
    score.Own = score.OwnBase;
    score.Enemy = score.EnemyBase;
    const bool ownStraight = IsStraight(ValuesOf(own));
    const bool enemyStraight = IsStraight(ValuesOf(enemy));

    ScoreStage restraint;
    restraint.Tip = BattleArgsType::BattleTip1Show;
    for (std::size_t i = 0; i < own.size() && i < enemy.size(); ++i)
    {
        const int para = logic ? logic(own[i].Type, enemy[i].Type) : 0;
        if (para > 0)
        {
            restraint.OwnGain += para;
            restraint.OwnFlights.push_back(own[i].Slot);
        }
        else if (para < 0)
        {
            // The lookup is seen from the own side, so a negative answer is a gain for the enemy:
            // answers of 2, -1 and 0 add 2 to the own score and 1 to the enemy's.
            restraint.EnemyGain -= para;
            restraint.EnemyFlights.push_back(enemy[i].Slot);
        }
    }
    const auto apply = [&score](ScoreStage stage)
    {
        // A stage in which neither side gains is left out, so Stages holds only steps that change
        // a score.
        if (stage.OwnGain <= 0 && stage.EnemyGain <= 0)
        {
            return;
        }
        score.Own += stage.OwnGain;
        score.Enemy += stage.EnemyGain;
        stage.OwnScore = score.Own;
        stage.EnemyScore = score.Enemy;
        score.Stages.push_back(stage);
    };
    apply(restraint);

    // A lone piece would match itself, so the line bonuses need at least two own pieces. The own
    // count scales the bonus of both sides.
    const int n = static_cast<int>(own.size());
    if (n > 1 && !enemy.empty())
    {
        // A side that gains a bonus for its whole line sends particles from every piece.
        const auto side = [](int gain, const std::vector<ScorePiece>& pieces)
        {
            std::vector<int> slots;
            for (const auto& p : pieces)
            {
                slots.push_back(p.Slot);
            }
            return gain > 0 ? slots : std::vector<int>{};
        };
        const int typeBonus = n * rules.SameAttribute;
        const int ownType = AllSame(own, true) ? typeBonus : 0;
        const int enemyType = AllSame(enemy, true) ? typeBonus : 0;
        apply({BattleArgsType::BattleTip2Show, ownType, enemyType, 0, 0, side(ownType, own),
               side(enemyType, enemy)});
        const int valueBonus = n * rules.SameValue;
        const int ownValue = AllSame(own, false) ? valueBonus : 0;
        const int enemyValue = AllSame(enemy, false) ? valueBonus : 0;
        apply({BattleArgsType::BattleTip3Show, ownValue, enemyValue, 0, 0, side(ownValue, own),
               side(enemyValue, enemy)});
        // IsStraight accepts three pieces only, hence the fixed factor.
        const int straightBonus = 3 * rules.Straight;
        apply({BattleArgsType::BattleTip4Show,
               ownStraight ? straightBonus : 0,
               enemyStraight ? straightBonus : 0,
               0,
               0,
               {},
               {}});
    }
    score.Result = score.Own > score.Enemy    ? BattleArgsType::Win
                   : score.Own == score.Enemy ? BattleArgsType::Draw
                                              : BattleArgsType::Lose;
    return score;
}

// Two rounds are won by two wins or by a win and a draw. Outside the cases of one and two rounds
// it takes two wins, so one win and two draws are not enough.
bool BattleRules::MatchWon(int rounds, int winNum, int drawNum)
{
    switch (rounds)
    {
    case 1:
        return winNum == 1;
    case 2:
        return winNum == 2 || (winNum == 1 && drawNum == 1);
    default:
        return winNum >= 2;
    }
}

int BattleRules::RemainingWait(const engine::DateTime& lastBattle, const engine::DateTime& now, int cdSeconds)
{
    // Rounding the passed time down keeps the wait from reaching 0 early: of 1800 seconds, 100.7
    // passed count as 100 and 1700 remain. The passed seconds must fit an int, so lastBattle has
    // to be a real battle time.
    const int passed = static_cast<int>(std::floor((now - lastBattle).TotalSeconds()));
    return std::max(0, cdSeconds - passed);
}

bool BattleRules::IsStartBlocked(int usedTimes, int freeTimes, const engine::DateTime& lastBattle,
                                 const engine::DateTime& now, int cdSeconds)
{
    // MinValue stands for no recorded battle and does not block. With 3 of 3 battles used and a
    // wait of 1800 seconds, 1799.5 passed still block and 1800 do not.
    if (usedTimes < freeTimes || lastBattle == engine::DateTime::MinValue())
    {
        return false;
    }
    return (now - lastBattle).TotalSeconds() < cdSeconds;
}

engine::Vector3 BattleRules::LargeButtonHand(const engine::Vector3& position, float width, float xScale)
{
    // Shifts the hand sideways by 0.4 of the scaled width, so a button 200 wide at scale 1 adds
    // 80, and lowers y by 50.
    return {position.x + 0.4f * width * xScale, position.y - 50.0f, position.z};
}

engine::Vector3 BattleRules::SmallButtonHand(const engine::Vector3& position)
{
    return {position.x + 50.0f, position.y - 50.0f, position.z};
}

// ---- the line-up ----

void BattleLineup::Reset(std::vector<int> rounds, std::vector<std::pair<AttributeType, int>> order,
                         std::vector<bool> masks, RestraintLookup logic)
{
    *this = BattleLineup();
    // The inputs are taken after the assignment of a fresh line-up, which clears the last match
    // and would wipe them too.
    m_Rounds = std::move(rounds);
    m_Order = std::move(order);
    m_Masks = std::move(masks);
    m_Logic = std::move(logic);
}

int BattleLineup::AddPiece(bool enemy, AttributeType type, int value)
{
    Piece piece;
    piece.Enemy = enemy;
    piece.Type = type;
    piece.Value = value;
    m_Pieces.push_back(piece);
    // The lists hold this index as the piece's handle. Played pieces are only marked gone, so it
    // stays good until Reset.
    const int index = static_cast<int>(m_Pieces.size()) - 1;
    (enemy ? m_EnemyList : m_TutorList).push_back(index);
    return index;
}

// Rounds count from 1. Outside the valid range the answer is 0, and UpdateRound then opens no
// slot.
int BattleLineup::RoundPieces() const
{
    return m_RoundNum >= 1 && m_RoundNum <= RoundCount() ? m_Rounds[static_cast<std::size_t>(m_RoundNum - 1)]
                                                         : 0;
}

void BattleLineup::Remove(std::vector<int>& list, int piece)
{
    list.erase(std::remove(list.begin(), list.end(), piece), list.end());
}

// Slots the round does not use have their shade off from the start, so a round of two waits only
// for slots 0 and 2.
bool BattleLineup::PrepareDone() const
{
    return !m_OwnShades[0] && !m_OwnShades[1] && !m_OwnShades[2];
}

bool BattleLineup::HasMaskedEnemy() const
{
    return std::any_of(m_EnemyPrepareList.begin(), m_EnemyPrepareList.end(),
                       [this](int p) { return At(p).Masked; });
}

// One masked enemy is enough to hold back the enemy's straight, so the answer does not give away a
// hidden value.
std::pair<bool, bool> BattleLineup::CheckStraight() const
{
    std::vector<int> own;
    for (int p : m_PrepareList)
    {
        own.push_back(At(p).Value);
    }
    std::vector<int> enemy;
    bool masked = false;
    for (int p : m_EnemyPrepareList)
    {
        enemy.push_back(At(p).Value);
        masked = masked || At(p).Masked;
    }
    return {BattleRules::IsStraight(own), !masked && BattleRules::IsStraight(enemy)};
}

// Opens on both sides the slots AdjustPosIndex gives for this round: with two pieces 0 and 2 open,
// and 1 stays shut.
void BattleLineup::UpdateRound()
{
    m_OrgTotalValue = 0;
    const int n = RoundPieces();
    for (int slot = 0; slot < 3; ++slot)
    {
        bool used = false;
        for (int k = 0; k < n; ++k)
        {
            used = used || BattleRules::AdjustPosIndex(n, k) == slot;
        }
        m_OwnShades[slot] = used;
        m_EnemyShades[slot] = used;
    }
}

void BattleLineup::UpdateEnemies()
{
    m_OrgEnemyTotalValue = 0;
    const int n = RoundPieces();
    // Masks are numbered through the whole match, so the pieces of earlier rounds are counted
    // first: after rounds of 2 and 3, the second enemy of the third round reads mask 5 + 1 = 6,
    // counted from 0.
    int earlier = 0;
    for (int r = 0; r + 1 < m_RoundNum; ++r)
    {
        earlier += m_Rounds[static_cast<std::size_t>(r)];
    }
    for (int k = 0; k < n && m_UsedEnemies < static_cast<int>(m_Order.size()); ++k)
    {
        const auto& wanted = m_Order[static_cast<std::size_t>(m_UsedEnemies)];
        // Moves on even if no piece matches below, so a missing enemy leaves its slot open and
        // does not hold up the rest of the order.
        ++m_UsedEnemies;
        const auto it =
            std::find_if(m_EnemyList.begin(), m_EnemyList.end(),
                         [&](int p)
                         {
                             // Chosen pieces leave m_EnemyList only after the loop, so the chosen
                             // list is checked to keep one piece from being drawn twice when the
                             // order asks for twins.
                             return At(p).Type == wanted.first && At(p).Value == wanted.second &&
                                    std::find(m_EnemyPrepareList.begin(), m_EnemyPrepareList.end(), p) ==
                                        m_EnemyPrepareList.end();
                         });
        if (it == m_EnemyList.end())
        {
            continue;
        }
        const int piece = *it;
        m_EnemyPrepareList.push_back(piece);
        m_OrgEnemyTotalValue += At(piece).Value;
        const int slot = BattleRules::AdjustPosIndex(n, k);
        const std::size_t flag = static_cast<std::size_t>(earlier + k);
        Piece& p = Mut(piece);
        if (flag < m_Masks.size() && m_Masks[flag])
        {
            // A masked piece gets no slot yet. Its shade stays on, and RemoveMasks later fills the
            // slots left open.
            p.Masked = true;
        }
        else
        {
            p.Pos = TutorPosFlag::InEnemyReadyPos;
            p.Slot = slot;
            m_EnemyShades[slot] = false;
        }
    }
    for (int p : m_EnemyPrepareList)
    {
        Remove(m_EnemyList, p);
    }
    UpdatePrepareStatus(false);
}

// Passes over masked pieces, so no arrow betrays them; -1 means that no visible enemy stands in
// the slot.
int BattleLineup::SlotEnemy(int slot) const
{
    for (int p : m_EnemyPrepareList)
    {
        if (!At(p).Masked && At(p).Slot == slot)
        {
            return p;
        }
    }
    return -1;
}

// Expects an open slot and a waiting own piece; both callers check the shade first. Shade, lists
// and total change together, and Tap takes back the same set on withdrawal.
void BattleLineup::PlaceOwn(int piece, int slot)
{
    m_OwnShades[slot] = false;
    Piece& p = Mut(piece);
    p.Pos = TutorPosFlag::InReadyPos;
    p.Slot = slot;
    Remove(m_TutorList, piece);
    m_PrepareList.push_back(piece);
    m_OrgTotalValue += p.Value;
}

BattleLineup::TapOutcome BattleLineup::Tap(int piece)
{
    Piece& p = Mut(piece);
    if (p.Enemy || p.Gone)
    {
        return TapOutcome::Nothing;
    }
    if (p.Pos == TutorPosFlag::InReadyPos)
    {
        m_OwnShades[p.Slot] = true;
        p.Pos = TutorPosFlag::InOrgPos;
        p.LogicUp = p.LogicDown = p.SameValue = p.Spark = false;
        // The enemy facing it in the same slot loses its arrows.
        if (const int enemy = SlotEnemy(p.Slot); enemy >= 0)
        {
            Mut(enemy).LogicUp = Mut(enemy).LogicDown = false;
        }
        // Cleared only now, because the shade and the facing enemy above are found through it.
        p.Slot = -1;
        Remove(m_PrepareList, piece);
        // The line has a gap again, so the remaining pieces lose their bonus marks until
        // UpdatePrepareStatus finds it complete.
        for (int other : m_PrepareList)
        {
            Mut(other).SameValue = Mut(other).Spark = false;
        }
        m_OrgTotalValue -= p.Value;
        m_TutorList.push_back(piece);
        return TapOutcome::Withdrawn;
    }
    if (p.Pos != TutorPosFlag::InOrgPos)
    {
        return TapOutcome::Nothing;
    }
    // The lowest open slot is filled first, so a piece withdrawn from slot 0 is replaced there by
    // the next one tapped.
    for (int slot = 0; slot < 3; ++slot)
    {
        if (m_OwnShades[slot])
        {
            PlaceOwn(piece, slot);
            UpdateRestrainStatus();
            UpdatePrepareStatus(true);
            return TapOutcome::Placed;
        }
    }
    return TapOutcome::Nothing;
}

void BattleLineup::AutoConfig()
{
    // Strongest first, with ties in waiting order. Pieces already placed stay: with slots 0 and 2
    // open and 2, 5 and 3 waiting, 5 goes to slot 0 and 3 to slot 2. PlaceOwn takes each piece off
    // the list, so front() is then the next strongest.
    std::stable_sort(m_TutorList.begin(), m_TutorList.end(),
                     [this](int a, int b) { return At(a).Value > At(b).Value; });
    for (int slot = 0; slot < 3; ++slot)
    {
        if (m_OwnShades[slot] && !m_TutorList.empty())
        {
            PlaceOwn(m_TutorList.front(), slot);
        }
    }
    UpdateRestrainStatus();
    UpdatePrepareStatus(true);
}

void BattleLineup::RemoveMasks()
{
    for (int piece : m_EnemyPrepareList)
    {
        Piece& p = Mut(piece);
        if (!p.Masked)
        {
            continue;
        }
        // Hidden pieces take the lowest open enemy slots in the order they were drawn.
        for (int slot = 0; slot < 3; ++slot)
        {
            if (m_EnemyShades[slot])
            {
                p.Masked = false;
                p.Pos = TutorPosFlag::InEnemyReadyPos;
                p.Slot = slot;
                m_EnemyShades[slot] = false;
                break;
            }
        }
    }
    // Arrows left masked pieces out until now, so they are worked out again. The own bonus marks
    // need no update, as masked pieces already counted towards the enemy's number.
    UpdateRestrainStatus();
    UpdatePrepareStatus(false);
}

// Sends the own pieces back to waiting, while the enemies stay drawn. The facing enemy has to be
// looked up before the slot is reset, and the list is emptied only after the loop that walks it.
void BattleLineup::BackToBattleForm()
{
    for (int piece : m_PrepareList)
    {
        Piece& p = Mut(piece);
        if (const int enemy = SlotEnemy(p.Slot); enemy >= 0)
        {
            Piece& e = Mut(enemy);
            e.LogicUp = e.LogicDown = e.SameValue = e.Spark = false;
        }
        m_OwnShades[p.Slot] = true;
        p.Pos = TutorPosFlag::InOrgPos;
        p.Slot = -1;
        p.LogicUp = p.LogicDown = p.SameValue = p.Spark = false;
        m_TutorList.push_back(piece);
    }
    m_OrgTotalValue = 0;
    m_PrepareList.clear();
}

// Tap acts only on pieces in their ready or original position, so from here on the placed ones can
// no longer be withdrawn.
void BattleLineup::SetInBattlePositions()
{
    for (int piece : m_PrepareList)
    {
        Mut(piece).Pos = TutorPosFlag::InBattlePos;
    }
    for (int piece : m_EnemyPrepareList)
    {
        Mut(piece).Pos = TutorPosFlag::InBattlePos;
    }
}

// ScoreRound pairs pieces by the slot copied here, so masks have to be lifted first; a masked
// piece has not been given its slot.
std::vector<BattleRules::ScorePiece> BattleLineup::ScorePieces(bool enemy) const
{
    std::vector<BattleRules::ScorePiece> pieces;
    for (int p : enemy ? m_EnemyPrepareList : m_PrepareList)
    {
        pieces.push_back({At(p).Type, At(p).Value, At(p).Slot});
    }
    return pieces;
}

// After the last round this returns false with both prepared lists empty and the round number
// unchanged.
bool BattleLineup::NextRound()
{
    for (int piece : m_PrepareList)
    {
        Mut(piece).Gone = true;
    }
    for (int piece : m_EnemyPrepareList)
    {
        Mut(piece).Gone = true;
    }
    m_PrepareList.clear();
    m_EnemyPrepareList.clear();
    if (m_RoundNum >= RoundCount())
    {
        return false;
    }
    ++m_RoundNum;
    // Has to run before UpdateEnemies: it opens the round's slots on both sides, and UpdateEnemies
    // then closes those it fills.
    UpdateRound();
    UpdateEnemies();
    return true;
}

// Only sets arrows and does not clear old ones; Tap and BackToBattleForm do that when a piece
// leaves. Both ends of a pair are marked, so a lookup of 1 gives the own piece an up arrow and the
// enemy a down arrow.
void BattleLineup::UpdateRestrainStatus()
{
    for (int piece : m_PrepareList)
    {
        const int enemy = SlotEnemy(At(piece).Slot);
        if (enemy < 0 || !m_Logic)
        {
            continue;
        }
        const int para = m_Logic(At(piece).Type, At(enemy).Type);
        if (para > 0)
        {
            Mut(piece).LogicUp = true;
            Mut(enemy).LogicDown = true;
        }
        else if (para < 0)
        {
            Mut(piece).LogicDown = true;
            Mut(enemy).LogicUp = true;
        }
    }
}

void BattleLineup::UpdatePrepareStatus(bool forOur)
{
    const std::vector<int>& side = forOur ? m_PrepareList : m_EnemyPrepareList;
    if (side.size() < 2)
    {
        return;
    }
    // Marks on a side with a hidden piece would tell something about it, so they wait for
    // RemoveMasks.
    if (!forOur && HasMaskedEnemy())
    {
        return;
    }
    // Own marks need as many pieces as the enemy has, masked ones included: two equal pieces
    // against three enemies show nothing yet.
    if (forOur && side.size() != m_EnemyPrepareList.size())
    {
        for (int p : side)
        {
            Mut(p).Spark = Mut(p).SameValue = false;
        }
        return;
    }
    // Type and value are judged apart, so a side can earn both marks at once.
    const bool oneType =
        std::all_of(side.begin(), side.end(), [&](int p) { return At(p).Type == At(side[0]).Type; });
    const bool oneValue =
        std::all_of(side.begin(), side.end(), [&](int p) { return At(p).Value == At(side[0]).Value; });
    for (int p : side)
    {
        Mut(p).Spark = oneType;
        Mut(p).SameValue = oneValue;
    }
}

} // namespace Pavondel2
