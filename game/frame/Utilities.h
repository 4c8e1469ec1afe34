#pragma once

#include "engine/core/Vector.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

class DRBattleChap;
class DRStory;

// Shared formatting of numbers and durations, colour helpers and a few game-wide values.
class Utilities
{
public:
    // Speed factor of book copying; the writing corner raises it while a speed-up runs.
    inline static int32_t WriteSpeedFac = 1;
    // A book whose first copy was just won; the new-book popup shows it and resets it to -1.
    inline static int32_t UnlockBookId = -1;
    static constexpr std::string_view DateTimeFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr std::string_view DateFormat = "yyyy-MM-dd";

    // The short form of large numbers: 999, 1.2k, 999.9k, 1m, ..., 1t, 1aa, 1ab, ... The one decimal
    // is cut, never rounded up, so a value never reads as more than it is. Below 1: "0.##".
    static std::string FormatFloatValue(double value);
    // A float is formatted as the decimal it stands for: widened as it is, 3.6f is 3.5999999… and
    // its cut to one decimal would read 3.5.
    static std::string FormatFloatValue(float value);
    static std::string FormatFloatValue(std::integral auto value)
    {
        return FormatFloatValue(static_cast<double>(value));
    }
    // "mm:ss", or "HH:mm:ss" once there are hours; whole days are not shown.
    static std::string FormatSeconds(int32_t seconds);
    // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a common colour name ("red", "darkblue", ...).
    // Anything else gives transparent black.
    static engine::Color ParseColor(std::string_view colorString);
    // Components in 0..255.
    static engine::Color CreateColor(float r, float g, float b, float a);

    // The battle chapter whose grade title was won last, or null (also while the battle tables are
    // not loaded).
    static const DRBattleChap* GetLastRetrievedChap();
    // The highest unlocked club: the last Map row whose club is unlocked, else the current club.
    static int32_t GetCurUnlockedMaxSceneId();
    // How far the player is towards the story book's target; 0 for a club not unlocked yet. Reads
    // saved counters and records only.
    static int GetStoryCompletedCount(const DRStory& story);
};

} // namespace Pavondel2
