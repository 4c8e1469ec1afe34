/*
 * Computes the draws, blows, powers and payouts of the two small games from plain values. Random
 * draws come from the generator the caller passes in, so the caller controls their sequence. Duel
 * powers and the pin are taken by value and returned changed, and the caller must keep the result;
 * Summon is the exception and adds to the wave it is given. Fractions that must become whole
 * counts go through RoundHalfEven.
 */
#include "game/club/robbers/SmallGameRules.h"

#include "engine/core/Random.h"
#include "framework/datatable/DataTable.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2::SmallGameRules
{

// A result of -1 does not prove that every spot is taken: with 4 spots and 3 used, all four draws
// may hit used ones. A spotCount of 0 skips the loop, so no draw is made from an empty range.
int FindFreeSpot(int spotCount, const std::vector<int>& used, engine::Random& random)
{
    for (int tries = 0; tries < spotCount; ++tries)
    {
        const int spot = random.RangeInclusive(0, spotCount - 1);
        if (std::find(used.begin(), used.end(), spot) == used.end())
        {
            return spot;
        }
    }
    return -1;
}

// Damage 2 with factor 3 and thresholds 5 and 10 gives 2 below 5 beaten, 6 from 5 and 18 from 10.
// Each threshold is tested by itself, so their order does not matter. Missing entries count as 1.
int BlowFor(const std::vector<int>& damage, const std::vector<int>& thresholds, int beaten)
{
    int blow = damage.empty() ? 1 : damage[0];
    const int factor = damage.size() > 1 ? damage[1] : 1;
    for (int threshold : thresholds)
    {
        if (beaten >= threshold)
        {
            blow *= factor;
        }
    }
    return blow;
}

int FontSizeFor(int blow, int baseBlow)
{
    // Whole-number division: a blow of 5 over a base of 2 counts as 2 and gives size 42. A base of
    // 0 or less is treated as ratio 1.
    const int ratio = baseBlow > 0 ? blow / baseBlow : 1;
    return ratio < 2 ? 36 : (ratio == 2 ? 42 : 48);
}

namespace
{
std::vector<int> SpotsOf(const RobberInfo& wave)
{
    std::vector<int> used;
    for (const RobberDetail& robber : wave.Robbers)
    {
        used.push_back(robber.Position);
    }
    return used;
}
} // namespace

RobberInfo CreateWave(const DRRobberLayout& layout, const framework::DataTable<DRRobber>& robbers,
                      int spotCount, engine::Random& random)
{
    RobberInfo wave = RobberInfo::Create();
    std::vector<int> used;
    for (const DRRobberLayout::Parameter& entry : layout.Robber())
    {
        // The count is drawn before the row is looked up, so an entry without a row still uses one
        // draw from the generator.
        const int count =
            random.RangeInclusive(std::min(entry.Min, entry.Max), std::max(entry.Min, entry.Max));
        const DRRobber* row = robbers.GetDataRow(entry.Id);
        if (row == nullptr)
        {
            continue;
        }
        for (int i = 0; i < count; ++i)
        {
            const int spot = FindFreeSpot(spotCount, used, random);
            if (spot >= 0)
            {
                used.push_back(spot);
                wave.AddRobber(spot, row->Id(), row->Hp(), false);
            }
        }
    }
    wave.Total = static_cast<int>(wave.Robbers.size());
    return wave;
}

// Each bandit's row is drawn independently, so the same one can come several times. When no spot
// is found that bandit is dropped and the loop goes on, so fewer than count may be placed.
std::vector<int> Summon(RobberInfo& wave, const framework::DataTable<DRRobber>& robbers, int least, int most,
                        int spotCount, engine::Random& random)
{
    std::vector<const DRRobber*> bandits;
    for (const DRRobber* row : robbers.GetAllDataRows())
    {
        if (row->Type() == DRRobber::RobberType::Bandit)
        {
            bandits.push_back(row);
        }
    }
    std::vector<int> placed;
    if (bandits.empty())
    {
        return placed;
    }
    const int count = random.RangeInclusive(std::min(least, most), std::max(least, most));
    // Every robber in the list holds its spot, whatever its health.
    std::vector<int> used = SpotsOf(wave);
    for (int i = 0; i < count; ++i)
    {
        const DRRobber* row = bandits[random.RangeInclusive(0, static_cast<int>(bandits.size()) - 1)];
        const int spot = FindFreeSpot(spotCount, used, random);
        if (spot >= 0)
        {
            used.push_back(spot);
            placed.push_back(spot);
            wave.AddRobber(spot, row->Id(), row->Hp(), false);
        }
    }
    return placed;
}

// nearbyint follows the current rounding mode; halves go to the even number in the default one,
// where 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

int RecoverAmount(float share, int hp)
{
    // In float, as the table's share is one: 0.3 x 15 is then exactly 4.5.
    return RoundHalfEven(static_cast<double>(share * static_cast<float>(hp)));
}

// The checks run from the outer ends inwards, and what no band claims is Neutral, such as 35.5 or
// 100. The edges at 36, 66 and 128 count as Bad; 35 is Good, while -35 is Neutral.
PinVerdict JudgePin(float x)
{
    if (x <= -128.0f || x >= 128.0f)
    {
        return PinVerdict::Bad;
    }
    if ((x >= -66.0f && x <= -36.0f) || (x >= 36.0f && x <= 66.0f))
    {
        return PinVerdict::Bad;
    }
    if (x > -35.0f && x <= 35.0f)
    {
        return PinVerdict::Good;
    }
    return PinVerdict::Neutral;
}

DuelPowers Exchange(DuelPowers powers, int exchangeIndex, int normalDamage)
{
    // The index starts at 0, so 2 is the third exchange. With powers 30 and 50 the blow is 30,
    // leaving 0 and 20; equal powers both end at 0.
    const int blow = exchangeIndex >= 2 ? std::min(powers.Our, powers.Enemy) : normalDamage;
    powers.Our = std::max(0, powers.Our - blow);
    powers.Enemy = std::max(0, powers.Enemy - blow);
    return powers;
}

DuelPowers ApplyPin(DuelPowers powers, PinVerdict verdict, int ourLoss, int enemyLoss)
{
    if (verdict == PinVerdict::Good)
    {
        powers.Enemy = std::max(0, powers.Enemy - enemyLoss);
    }
    else if (verdict == PinVerdict::Bad)
    {
        powers.Our = std::max(0, powers.Our - ourLoss);
    }
    return powers;
}

int DrawKind(const std::vector<int>& weights, engine::Random& random)
{
    int sum = 0;
    for (int weight : weights)
    {
        sum += std::max(0, weight);
    }
    if (sum <= 0)
    {
        return 0;
    }
    // Weights 2, 0 and 3 sum to 5: picks 1 and 2 give index 0, picks 3 to 5 give index 2. A kind
    // of weight 0 adds nothing to the running sum and cannot be picked.
    const int pick = random.RangeInclusive(1, sum);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        running += std::max(0, weights[i]);
        if (running >= pick)
        {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Attempts count from 1. A full power of 100 with factor 0.5 gives 100, then 50, then 25 at the
// third attempt.
int EnemyPowerAt(int fullPower, float losePowerFactor, int attempt)
{
    if (attempt <= 1)
    {
        return fullPower;
    }
    const double factor = std::pow(static_cast<double>(losePowerFactor), attempt - 1);
    return std::max(0, RoundHalfEven(static_cast<double>(fullPower) * factor));
}

// The overshoot is discarded: a pin at 158 moving 6 stops at 160 and turns, so it does not leave
// the bar even in a long frame.
PinState MovePin(PinState pin, float speed, float seconds)
{
    pin.X += pin.Direction * speed * seconds;
    if (pin.X >= PinHalfWidth)
    {
        pin.X = PinHalfWidth;
        pin.Direction = -1.0f;
    }
    else if (pin.X <= -PinHalfWidth)
    {
        pin.X = -PinHalfWidth;
        pin.Direction = 1.0f;
    }
    return pin;
}

DuelOutcome Outcome(float enemyFill, int enemyCount, int ownedTrainees, int usedTrainees)
{
    DuelOutcome outcome;
    const int crowd = std::max(0, enemyCount);
    // A fill of 0.5 over a crowd of 5 gives 2.5, so 2 are killed and 3 rest. Rest is taken by
    // subtraction, which keeps the two adding up to the crowd.
    outcome.Killed =
        std::clamp(RoundHalfEven(static_cast<double>(enemyFill * static_cast<float>(crowd))), 0, crowd);
    outcome.Rest = crowd - outcome.Killed;
    outcome.TraineesLeft = std::max(0, ownedTrainees - std::max(0, usedTrainees));
    return outcome;
}

double WinCoins(double coinsPerMinute, int debuffSeconds, int lowSeconds, int highSeconds)
{
    // A broken limit row (high below low) pays the low bound rather than asserting in std::clamp.
    const int seconds = std::max(lowSeconds, std::min(debuffSeconds, highSeconds));
    // At 60 coins a minute, 600 debuff seconds with a high bound of 300 pay 300 coins. Negative
    // revenue pays nothing.
    return std::max(0.0, coinsPerMinute) / 60.0 * static_cast<double>(seconds);
}

} // namespace Pavondel2::SmallGameRules
