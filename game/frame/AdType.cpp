/*
 * Translates between ad types and their names through one array, in which a name's position is the
 * enum's number.
 */
#include "game/frame/AdType.h"

#include <array>

namespace Pavondel2
{
namespace
{
// The order must follow the enum, since nothing checks it: "MoreRecruit" sits at index 2 because
// its value is 2.
constexpr std::array<std::string_view, 23> kNames = {
    "DoubleIncome",
    "DoubleStudy",
    "MoreRecruit",
    "FastRegister",
    "SwitchAllTrainee",
    "ClaimTreasureReward",
    "ClaimAdventureReward",
    "ClaimOfflineReward",
    "ReduceExerciseCd",
    "Windfall",
    "RemoveEnemyMask",
    "DoubleBattleReward",
    "ReduceBattleCD",
    "DoubleBook",
    "WriteSpeedUp",
    "HeartRobber",
    "ClaimHeartRobberReward",
    "ClaimKillRobberReward",
    "ChallengeLoseAd",
    "ChallengeWinAd",
    "Remedy",
    "StoryDoubleReward",
    "SkipAdventure",
};
} // namespace

std::string_view AdTypeName(AdType type)
{
    const auto index = static_cast<size_t>(type);
    // The cast turns a negative value into a very large index, so this one comparison rejects both
    // ends of the range.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<AdType> AdTypeFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
    {
        // The match is exact, including upper and lower case.
        if (kNames[i] == name)
        {
            return static_cast<AdType>(i);
        }
    }
    return std::nullopt;
}

} // namespace Pavondel2
