#pragma once

#include <optional>
#include <string_view>

namespace Pavondel2
{

// What a rewarded video pays for; the host gets it by name.
enum class AdType
{
    DoubleIncome = 0,
    DoubleStudy = 1,
    MoreRecruit = 2,
    FastRegister = 3,
    SwitchAllTrainee = 4,
    ClaimTreasureReward = 5,
    ClaimAdventureReward = 6,
    ClaimOfflineReward = 7,
    ReduceExerciseCd = 8,
    Windfall = 9,
    RemoveEnemyMask = 10,
    DoubleBattleReward = 11,
    ReduceBattleCD = 12,
    DoubleBook = 13,
    WriteSpeedUp = 14,
    HeartRobber = 15,
    ClaimHeartRobberReward = 16,
    ClaimKillRobberReward = 17,
    ChallengeLoseAd = 18,
    ChallengeWinAd = 19,
    Remedy = 20,
    StoryDoubleReward = 21,
    SkipAdventure = 22,
};

// "DoubleIncome" and so on; "" for a value outside the list.
std::string_view AdTypeName(AdType type);
std::optional<AdType> AdTypeFromName(std::string_view name);

} // namespace Pavondel2
