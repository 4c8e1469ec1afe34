/*
 * Turns weights, ranges and rates into game results: weighted picks, whole-number draws, a jade
 * check and the coins for time away. The functions keep no state, and chance enters only through
 * the engine::Random passed in. DrawWeighted sums the usable weights, draws below that sum and
 * hands the draw to PickWeighted, so both steps must skip the same entries.
 */
#include "game/club/business/OfferRules.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2::OfferRules
{
namespace
{

int AllowedSum(const std::vector<int>& weights, const std::vector<bool>& allowed)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        // An entry beyond the end of allowed counts as not allowed, just as in PickWeighted.
        if (i < allowed.size() && allowed[i] && weights[i] > 0)
        {
            sum += weights[i];
        }
    }
    return sum;
}

} // namespace

std::optional<int> PickWeighted(const std::vector<int>& weights, const std::vector<bool>& allowed, int r)
{
    if (r < 0)
    {
        return std::nullopt;
    }
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        if (i >= allowed.size() || !allowed[i] || weights[i] <= 0)
        {
            continue;
        }
        running += weights[i];
        // With weights 3, 0, 5 all allowed, r = 2 picks index 0 (3 > 2), while r = 3 passes it and
        // picks index 2 (8 > 3).
        if (running > r)
        {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> DrawWeighted(const std::vector<int>& weights, const std::vector<bool>& allowed,
                                engine::Random& random)
{
    const int sum = AllowedSum(weights, allowed);
    if (sum <= 0)
    {
        return std::nullopt;
    }
    return PickWeighted(weights, allowed, random.Range(0, sum));
}

int DrawInterval(int least, int greatest, engine::Random& random)
{
    return greatest > least ? random.Range(least, greatest) : least;
}

bool WindfallPaysJade(int stepId, float jadeRate, int draw)
{
    // Past the treasure step (8) the windfall may pay jade.
    return stepId > 8 && jadeRate * 10000.0f >= static_cast<float>(draw);
}

int DrawRecruitCount(int least, int greatest, engine::Random& random)
{
    return greatest > least ? random.Range(least, greatest) : least;
}

int OfflineMaxMinutes(int maxMinutes, float sculptureAddition)
{
    // A maximum of 120 with an addition of 0.25 gives 150.
    return engine::Mathf::RoundToInt((sculptureAddition + 1.0f) * static_cast<float>(maxMinutes));
}

double OfflineIncome(double secondsAway, int maxMinutes, double revenuePerMinute, float divisor)
{
    // The negated comparison also turns away a revenue that is not a number.
    if (!std::isfinite(secondsAway) || secondsAway <= 0.0 || divisor <= 0.0f || maxMinutes <= 0 ||
        !(revenuePerMinute > 0.0))
    {
        return 0.0;
    }
    const double minutes = std::min(secondsAway / 60.0, static_cast<double>(maxMinutes));
    return minutes * revenuePerMinute / static_cast<double>(divisor);
}

} // namespace Pavondel2::OfferRules
