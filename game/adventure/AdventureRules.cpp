/*
 * Works out the chances and rewards of a run as plain functions of their arguments: who dies,
 * whether a failed run offers a skip, and what a pass pays. Delimited text is first parsed into
 * entries, and the draws then take those entries along with a random source passed in. For a run's
 * losses, CalDeadCount gives a number and FillDeadAdventurersId turns it into ids, trimming a
 * number larger than the group. Results depend on the order and count of the draws, so adding or
 * moving one changes what a given seed yields.
 */
#include "game/adventure/AdventureRules.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace Pavondel2
{

namespace
{

// Empty pieces in the middle are kept but a trailing one is dropped: "1,,2" gives three parts,
// "1,2," gives two and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
    {
        parts.push_back(part);
    }
    return parts;
}

// Leading spaces are skipped, then the number has to run to the very end, so " 0.5" passes while
// "0.5 " and "0.5x" fail. A failed call may already have overwritten value, so test the result
// before using it.
bool ParseFloat(const std::string& text, float& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ')
    {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

} // namespace

std::vector<DeadPercentageEntry> AdventureRules::ParseDeadPercentage(const std::string& text)
{
    std::vector<DeadPercentageEntry> entries;
    for (const std::string& part : Split(text, ';'))
    {
        const auto fields = Split(part, ',');
        DeadPercentageEntry entry;
        if (fields.size() == 3 && ParseFloat(fields[0], entry.Ratio) && ParseFloat(fields[1], entry.Min) &&
            ParseFloat(fields[2], entry.Max))
        {
            entries.push_back(entry);
        }
    }
    return entries;
}

int AdventureRules::CalDeadCount(float winRate, int adventurerCount, int need,
                                 const std::vector<DeadPercentageEntry>& entries, engine::Random& random,
                                 bool* won)
{
    // Negative when the group is smaller than need; both outcomes below then count no extras.
    const int extra = adventurerCount - need;
    const int r = random.Range(0, 10000);
    const bool winDraw = static_cast<double>(winRate) * 10000.0 >= static_cast<double>(r);
    if (won != nullptr)
    {
        *won = winDraw;
    }
    if (winDraw)
    {
        if (extra <= 0)
        {
            return 0;
        }
        const float u = random.Value();
        for (int k = 1; k <= extra; ++k)
        {
            // Cuts 0 to 1 into equal slices, one per extra, and returns the slice u falls in: with
            // 4 extras and u = 0.6, 1/4 and 2/4 are too small and 3/4 gives 3 deaths.
            if (u < static_cast<float>(k) / static_cast<float>(extra))
            {
                return k;
            }
        }
        return 0;
    }
    float p = 0.0f;
    // Nothing to share out when nobody is required; the ratio would divide by zero.
    if (need > 0)
    {
        const float ratio = static_cast<float>(adventurerCount) / static_cast<float>(need);
        // The walk starts at the back and stops at the first entry the ratio reaches, so entries
        // must be in ascending Ratio for the highest one reached to count. If none is reached, p
        // stays 0.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            if (ratio >= it->Ratio)
            {
                p = random.Range(it->Min, it->Max);
                break;
            }
        }
    }
    // Sending 12 for a need of 10 with p = 0.25 loses the 2 extras plus ceil(2.5) = 3, so 5 die.
    // The minimum of 1 keeps a lost draw below need even when p is 0. The sum can exceed the
    // group: 3 sent for 10 with p = 0.5 gives 5.
    return std::max(extra, 0) + std::max(1, static_cast<int>(std::ceil(p * static_cast<float>(need))));
}

std::vector<int> AdventureRules::FillDeadAdventurersId(const std::vector<int>& adventurerIds, int deadCount,
                                                       engine::Random& random)
{
    // Each pick is uniform among the ones not yet chosen, so a count up to the group size is always
    // met: a lost draw that dooms enough of the group cannot end as a pass for want of a lucky draw.
    std::vector<int> left = adventurerIds;
    std::vector<int> dead;
    for (int i = 0; i < deadCount && !left.empty(); ++i)
    {
        // The pick indexes left directly, so this relies on the integer Range leaving out its
        // upper end.
        const int pick = random.Range(0, static_cast<int>(left.size()));
        dead.push_back(left[static_cast<size_t>(pick)]);
        left.erase(left.begin() + pick);
    }
    return dead;
}

bool AdventureRules::ShouldShowSkip(float winRate, const std::vector<SkipRange>& ranges,
                                    engine::Random& random)
{
    for (const SkipRange& range : ranges)
    {
        if (range.Low <= winRate && winRate < range.High)
        {
            const int r = random.Range(0, 10000);
            return static_cast<double>(r) <= static_cast<double>(range.Rate) * 10000.0;
        }
    }
    return false;
}

std::vector<AdventureRules::SkipRange>
AdventureRules::ParseSkipRanges(const std::string& sections, const std::string& rates, std::string* error)
{
    auto fail = [error](std::string why)
    {
        if (error != nullptr)
        {
            *error = std::move(why);
        }
        return std::vector<SkipRange>{};
    };
    // Both separators feed one flat list and pairing goes by position, so "0,0.5;0.5,1" and
    // "0;0.5;0.5;1" give the same two ranges.
    std::vector<float> bounds;
    for (const std::string& group : Split(sections, ';'))
    {
        for (const std::string& cell : Split(group, ','))
        {
            float value = 0.0f;
            if (!ParseFloat(cell, value))
            {
                return fail("'" + cell + "' of the win-rate ranges is not a number");
            }
            bounds.push_back(value);
        }
    }
    if (bounds.empty() || bounds.size() % 2 != 0)
    {
        return fail("the win-rate ranges need low,high pairs; there are " + std::to_string(bounds.size()) +
                    " values");
    }
    std::vector<float> chances;
    for (const std::string& cell : Split(rates, ';'))
    {
        float value = 0.0f;
        if (!ParseFloat(cell, value) || value < 0.0f || value > 1.0f)
        {
            return fail("'" + cell + "' of the skip chances is not a chance from 0 to 1");
        }
        chances.push_back(value);
    }
    const size_t count = bounds.size() / 2;
    // Surplus chances are ignored, while a missing one rejects the whole text.
    if (chances.size() < count)
    {
        return fail(std::to_string(count) + " win-rate ranges but " + std::to_string(chances.size()) +
                    " skip chances");
    }
    std::vector<SkipRange> ranges;
    for (size_t i = 0; i < count; ++i)
    {
        if (bounds[2 * i] > bounds[2 * i + 1])
        {
            return fail("the win-rate range " + std::to_string(i + 1) + " ends below its start");
        }
        ranges.push_back({bounds[2 * i], bounds[2 * i + 1], chances[i]});
    }
    // Clears a message left by an earlier call, so an empty error means success.
    if (error != nullptr)
    {
        error->clear();
    }
    return ranges;
}

// 100 coins with a double-reward value of 1 and a bonus of 0.5 give (100 + 100) * 1.5 = 300.
double AdventureRules::RewardCoin(double coin, float sculptureBonus, std::optional<float> doubleReward)
{
    const double factor = 1.0 + static_cast<double>(sculptureBonus);
    if (doubleReward)
    {
        return (coin + coin * static_cast<double>(*doubleReward)) * factor;
    }
    return coin * factor;
}

double AdventureRules::RewardJadeCoin(double jadeCoin, float sculptureBonus)
{
    return jadeCoin * (1.0 + static_cast<double>(sculptureBonus));
}

int AdventureRules::BeginCapacity(const std::string& switchLimitBegin, int type)
{
    const auto parts = Split(switchLimitBegin, ',');
    if (type < 0 || type >= static_cast<int>(parts.size()))
    {
        return 0;
    }
    int value = 0;
    const std::string& part = parts[static_cast<size_t>(type)];
    // Parsing stops at the first character that is not part of the number, so "3,5x,2" with type 1
    // gives 5. A leading space or a number too large for an int gives 0.
    const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

} // namespace Pavondel2
