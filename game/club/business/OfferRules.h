#pragma once

#include <optional>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2::OfferRules
{

// The candidate the draw r (0 ≤ r < the sum of the allowed weights) lands on: the allowed entries are
// walked in order adding up their weights, and the first whose running sum exceeds r is chosen.
// Nothing when the allowed weights add up to 0 or r lies outside them.
std::optional<int> PickWeighted(const std::vector<int>& weights, const std::vector<bool>& allowed, int r);
// The same with r drawn from [0, sum).
std::optional<int> DrawWeighted(const std::vector<int>& weights, const std::vector<bool>& allowed,
                                engine::Random& random);
// Seconds to the next draw: a whole number from [least, greatest), greatest never drawn; least
// when the range is empty or reversed.
int DrawInterval(int least, int greatest, engine::Random& random);
// A windfall pays jade past the treasure step when the draw (0 ≤ draw < 10000) is within the rate.
bool WindfallPaysJade(int stepId, float jadeRate, int draw);
// Visitors the car brings: from [least, greatest), greatest never drawn; least for an empty range.
int DrawRecruitCount(int least, int greatest, engine::Random& random);

// The most minutes of time away that pay: the table's maximum raised by the offline sculpture's
// addition, rounded in single precision with halves to even.
int OfflineMaxMinutes(int maxMinutes, float sculptureAddition);
// Coins for seconds away: min(minutes away, most minutes) × revenue per minute ÷ divisor. Time
// that is not positive (a clock set back) or not a number pays 0, as does a divisor of 0 or less.
double OfflineIncome(double secondsAway, int maxMinutes, double revenuePerMinute, float divisor);

} // namespace Pavondel2::OfferRules
