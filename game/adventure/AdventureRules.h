#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2
{

// The share of the required adventurers lost on a lost draw, for groups sent at least `Ratio` times
// the required number.
struct DeadPercentageEntry
{
    float Ratio = 0.0f;
    float Min = 0.0f;
    float Max = 0.0f;
};

// The draws of an adventure run, kept apart from the scene so a seeded source gives a known result.
class AdventureRules
{
public:
    AdventureRules() = delete;

    // "ratio,min,max;ratio,min,max..."; a broken entry is skipped.
    static std::vector<DeadPercentageEntry> ParseDeadPercentage(const std::string& text);

    // How many of `adventurerCount` die when `need` must survive. A won draw keeps at least `need`
    // (losing 1..extra of the extra ones); a lost draw loses every extra one and at least one of the
    // required. A need of 0 is met by any group.
    static int CalDeadCount(float winRate, int adventurerCount, int need,
                            const std::vector<DeadPercentageEntry>& entries, engine::Random& random,
                            bool* won = nullptr);

    // Entity ids of the doomed: min(deadCount, group size) different ones, none for a count <= 0.
    static std::vector<int> FillDeadAdventurersId(const std::vector<int>& adventurerIds, int deadCount,
                                                  engine::Random& random);

    // Whether a failed run offers the skip video: the first range [low, high) holding winRate decides.
    struct SkipRange
    {
        float Low = 0.0f;
        float High = 0.0f;
        float Rate = 0.0f;
    };
    static bool ShouldShowSkip(float winRate, const std::vector<SkipRange>& ranges, engine::Random& random);
    // "Pass_Section" (low,high pairs; ',' and ';' both separate) and "Pass_Rate" (one chance per
    // range, ';'-separated). A broken text gives no ranges (no offer) and says why in `error`.
    static std::vector<SkipRange> ParseSkipRanges(const std::string& sections, const std::string& rates,
                                                  std::string* error = nullptr);

    // Coins of a pass before the claim's multiple: a collected double-reward item adds its value's
    // share; the statue bonus scales the lot.
    static double RewardCoin(double coin, float sculptureBonus, std::optional<float> doubleReward);
    static double RewardJadeCoin(double jadeCoin, float sculptureBonus);

    // Inner-pool capacity of a kind newly unlocked by a pass: element `type` of "SwithLimit_Begin";
    // 0 when the list has no such element.
    static int BeginCapacity(const std::string& switchLimitBegin, int type);
};

} // namespace Pavondel2
