#pragma once

#include "game/data/records/RobberInfo.h"

#include <vector>

namespace engine
{
class Random;
}

namespace framework
{
template <typename T> class DataTable;
}

namespace Pavondel2
{

class DRRobber;
class DRRobberLayout;

// The rules of the club's two small games, free of scenes and forms so they can be checked alone.
namespace SmallGameRules
{

// A free robber spot among spotCount, or -1: random draws, at most one per spot, skipping used ones.
int FindFreeSpot(int spotCount, const std::vector<int>& used, engine::Random& random);

// The tap blow of a wave: base x factor once per kill threshold reached by the beaten count.
int BlowFor(const std::vector<int>& damage, const std::vector<int>& thresholds, int beaten);

// Font size of a floating loss: larger as the blow grows past the base blow.
int FontSizeFor(int blow, int baseBlow);

// A new wave for the layout: each entry's count drawn in its range, each robber on a free spot; a
// robber that finds none is left out. Total is the count placed.
RobberInfo CreateWave(const DRRobberLayout& layout, const framework::DataTable<DRRobber>& robbers,
                      int spotCount, engine::Random& random);

// Summoned bandits joining the wave (full health, free spots only); the spots they took.
std::vector<int> Summon(RobberInfo& wave, const framework::DataTable<DRRobber>& robbers, int least, int most,
                        int spotCount, engine::Random& random);

// Health a Recover skill heals: share x Hp, to the nearest, halves to the even neighbour.
int RecoverAmount(float share, int hp);

// Where the challenger's timing pin stopped.
enum class PinVerdict
{
    Bad,
    Neutral,
    Good,
};
PinVerdict JudgePin(float x);

// One exchange of the duel: both powers lose the blow (none goes below 0). The third exchange's blow
// empties the weaker side.
struct DuelPowers
{
    int Our = 0;
    int Enemy = 0;
    bool Ended() const { return Our <= 0 || Enemy <= 0; }
};
DuelPowers Exchange(DuelPowers powers, int exchangeIndex, int normalDamage);
// The pin's extra blow after an exchange: good hurts the challenger, bad hurts us.
DuelPowers ApplyPin(DuelPowers powers, PinVerdict verdict, int ourLoss, int enemyLoss);

// The challenger's trainee kind: a weighted draw over the kinds (index = kind value); 0 when every
// weight is 0 or below.
int DrawKind(const std::vector<int>& weights, engine::Random& random);

// The challenger's power at an attempt: full power, weakened by the factor once per lost attempt.
int EnemyPowerAt(int fullPower, float losePowerFactor, int attempt);

// One frame of the sweeping pin: it moves by speed x seconds and turns at either end of the bar.
struct PinState
{
    float X = -160.0f;
    float Direction = 1.0f;
};
PinState MovePin(PinState pin, float speed, float seconds);
constexpr float PinHalfWidth = 160.0f;

// What a finished duel leaves: the challenger's crowd split by his bar's final fill, and the trainees
// left after the dispatched ones are used up; no count goes below zero.
struct DuelOutcome
{
    int Killed = 0;
    int Rest = 0;
    int TraineesLeft = 0;
};
DuelOutcome Outcome(float enemyFill, int enemyCount, int ownedTrainees, int usedTrainees);

// The win's coins: a minute's revenue paid for the debuff seconds, held between low and high.
double WinCoins(double coinsPerMinute, int debuffSeconds, int lowSeconds, int highSeconds);

// To the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

} // namespace SmallGameRules

} // namespace Pavondel2
