/*
 * Holds shared helpers of two kinds: turning numbers, durations and colour strings into display
 * values, and working out how far the player has come. The formatting and colour helpers depend on
 * their arguments alone. The progress helpers read the loaded tables and the saved state through
 * SettingExtension, and give null, zero or a fallback when a table or record is absent.
 * GetStoryCompletedCount ties them together: it first checks that the story's scene is unlocked,
 * then hands the story to the counting function for that scene, where the story type picks the
 * counter.
 */
#include "game/frame/Utilities.h"

#include "engine/text/Format.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTutor.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace Pavondel2
{

namespace
{

// Names are kept in lower case with channels from 0 to 255; ParseColor ignores case when
// comparing, and CreateColor scales the channels.
struct NamedColor
{
    std::string_view Name;
    uint8_t R;
    uint8_t G;
    uint8_t B;
};

// The usual web colour values.
constexpr std::array<NamedColor, 22> s_NamedColors{{
    {"red", 255, 0, 0},       {"cyan", 0, 255, 255},        {"blue", 0, 0, 255},
    {"darkblue", 0, 0, 139},  {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},
    {"yellow", 255, 255, 0},  {"lime", 0, 255, 0},          {"fuchsia", 255, 0, 255},
    {"white", 255, 255, 255}, {"silver", 192, 192, 192},    {"grey", 128, 128, 128},
    {"black", 0, 0, 0},       {"orange", 255, 165, 0},      {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},    {"green", 0, 128, 0},         {"olive", 128, 128, 0},
    {"navy", 0, 0, 128},      {"teal", 0, 128, 128},        {"aqua", 0, 255, 255},
    {"magenta", 255, 0, 255},
}};

// Returns an empty result for a character that is not a hex digit, so that it cannot be mistaken
// for the digit 0.
std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is undefined for negative values
                                                  // other than EOF, and a plain char above 127 may be
                                                  // negative, hence the casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Takes the digits after the '#': 3 or 6 for RGB, 4 or 8 for RGBA. Another length or a single bad
// digit gives an empty result rather than a partly read colour.
std::optional<engine::Color> ParseHexColor(std::string_view digits)
{
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    const bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm)
    {
        return std::nullopt;
    }
    const std::size_t width = shortForm ? 1 : 2;
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    std::array<int, 4> channels{0, 0, 0, 255};
    // The accepted lengths divided by their width give 3 or 4 rounds, so i stays inside the four
    // channels.
    for (std::size_t i = 0; i * width < digits.size(); ++i)
    {
        int channel = 0;
        for (std::size_t j = 0; j < width; ++j)
        {
            const std::optional<int> digit = HexDigit(digits[i * width + j]);
            if (!digit)
            {
                return std::nullopt;
            }
            // Builds the channel in base 16: "8F" gives 8, then 8 * 16 + 15 = 143.
            channel = channel * 16 + *digit;
        }
        // "#F80" means "#FF8800".
        channels[i] = shortForm ? channel * 17 : channel;
    }
    return Utilities::CreateColor(static_cast<float>(channels[0]), static_cast<float>(channels[1]),
                                  static_cast<float>(channels[2]), static_cast<float>(channels[3]));
}

} // namespace

// Shortens a number to one decimal and a unit for its power of 1000. Values below 1, negatives
// included, skip the units and keep up to two decimals.
std::string Utilities::FormatFloatValue(double value)
{
    // NaN and infinities have no unit; let the number format say what they are.
    if (value < 1.0 || !std::isfinite(value))
    {
        return engine::ToText(value, "0.##");
    }
    // Just below a power of 1000 the logarithm rounds up to the next whole number ("0.9m" for
    // 999999.99...), so settle k against the powers themselves.
    int k = static_cast<int>(std::log(value) / std::log(1000.0));
    while (k > 0 && value < std::pow(1000.0, k))
    {
        --k;
    }
    // Corrects the opposite error, a logarithm that came out slightly low, as it can at an exact
    // power of 1000. After both loops, 1000^k <= value < 1000^(k + 1).
    while (value >= std::pow(1000.0, k + 1))
    {
        ++k;
    }
    std::string unit;
    switch (k)
    {
    case 0:
        break;
    case 1:
        unit = "k";
        break;
    case 2:
        unit = "m";
        break;
    case 3:
        unit = "b";
        break;
    case 4:
        unit = "t";
        break;
    default:
        // From k = 5 the unit is two letters counted in base 26: 5 gives "aa", 30 gives "az" and
        // 31 gives "ba". The largest finite double, about 1.8e308, has k = 102 and ends at "dt",
        // so the first letter stays within the alphabet.
        unit += static_cast<char>('a' + (k - 5) / 26);
        unit += static_cast<char>('a' + (k - 5) % 26);
        break;
    }
    // Cuts instead of rounding, so an amount is not shown before it is reached: 1999 becomes
    // 1.999, then 19.99, then 19, and prints "1.9k".
    const double number = std::floor(value / std::pow(1000.0, k) * 10.0) / 10.0;
    return engine::Format("{0:0.#}{1}", number, unit);
}

// Widening a float directly would expose its binary error to the cut above: 3.3f is about
// 3.29999995 as a double and would print "3.2". Going through its shortest text gives the double
// 3.3 and prints "3.3".
std::string Utilities::FormatFloatValue(float value)
{
    if (!std::isfinite(value))
    {
        return FormatFloatValue(static_cast<double>(value));
    }
    // The shortest text that reads back as this float, read as a double.
    std::array<char, 32> text{};
    // The shortest form of a finite float takes well under 32 characters, so the buffer does not
    // run out.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double decimal = static_cast<double>(value);
    std::from_chars(text.data(), written.ptr, decimal);
    return FormatFloatValue(decimal);
}

std::string Utilities::FormatSeconds(int32_t seconds)
{
    // Days are dropped: only the hours within the day are shown.
    const int32_t hours = seconds / 3600 % 24;
    const int32_t minutes = seconds / 60 % 60;
    const int32_t rest = seconds % 60;
    // The hour field appears only when it is not zero: 3725 gives "01:02:05" and 125 gives
    // "02:05". Because whole days are dropped first, 86700 (a day and five minutes) gives "05:00".
    if (hours == 0)
    {
        return engine::Format("{0:00}:{1:00}", minutes, rest);
    }
    return engine::Format("{0:00}:{1:00}:{2:00}", hours, minutes, rest);
}

// Accepts '#' with hex digits or one of the listed names in any case. Everything else, empty text
// included, gives the clear colour, so callers cannot tell a bad string from a transparent one.
engine::Color Utilities::ParseColor(std::string_view colorString)
{
    if (!colorString.empty() && colorString.front() == '#')
    {
        return ParseHexColor(colorString.substr(1)).value_or(engine::Color::Clear());
    }
    for (const NamedColor& named : s_NamedColors)
    {
        if (EqualsIgnoreCase(named.Name, colorString))
        {
            return CreateColor(named.R, named.G, named.B, 255.0f);
        }
    }
    return engine::Color::Clear();
}

// Scales channels from the 0 to 255 range to 0 to 1, without clamping.
engine::Color Utilities::CreateColor(float r, float g, float b, float a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Finds the last chapter whose battles are all behind the player, judged by the current battle's
// id. Returns null when either table is not loaded, when no chapter is finished yet, or when the
// id has no row.
const DRBattleChap* Utilities::GetLastRetrievedChap()
{
    const auto* battles = LoadedTable<DRBattle>();
    const auto* chaps = LoadedTable<DRBattleChap>();
    if (battles == nullptr || chaps == nullptr)
    {
        return nullptr;
    }
    const int id = SettingExtension::GetCurBattle();
    int chap = 0;
    if (id <= 0)
    {
        // Every battle is won: the last battle's chapter.
        const DRBattle* last = nullptr;
        // Compares ids, so the result does not depend on the order of the rows.
        for (const DRBattle* row : battles->GetAllDataRows())
        {
            if (last == nullptr || row->Id() > last->Id())
            {
                last = row;
            }
        }
        chap = last != nullptr ? last->Chap() : 0;
    }
    else if (const DRBattle* battle = battles->GetDataRow(id))
    {
        // The current battle's chapter is still in progress, so the one before it counts: a battle
        // in chapter 3 gives 2, and one in chapter 1 gives 0, which ends in null. This relies on
        // chapters being numbered without gaps.
        chap = battle->Chap() - 1;
    }
    return chap > 0 ? chaps->GetDataRow(chap) : nullptr;
}

// Walks the map rows backwards and returns the first unlocked one. That is the highest id only
// while the table yields its rows in ascending id order.
int32_t Utilities::GetCurUnlockedMaxSceneId()
{
    if (const auto* maps = LoadedTable<DRMap>())
    {
        const std::vector<const DRMap*> rows = maps->GetAllDataRows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            if (SettingExtension::IsMapUnlocked((*it)->Id()))
            {
                return (*it)->Id();
            }
        }
    }
    // Reached when the map table is not loaded or none of its maps is unlocked.
    return SettingExtension::GetCurrentClubId();
}

namespace
{

// Reads the level of the arena's attribute 3; an arena without that attribute counts as 0.
int TeachingIncomeLevel(const ArenaInfo& arena)
{
    const AttributeInfo* income = arena.GetAttributeInfo(3);
    return income != nullptr ? income->Level : 0;
}

int SwitchedTraineeCount(int target)
{
    int count = 0;
    const auto* maps = LoadedTable<DRMap>();
    if (maps == nullptr)
    {
        return 0;
    }
    for (const DRMap* map : maps->GetAllDataRows())
    {
        for (AdventureType kind : {AdventureType::Agility, AdventureType::Force, AdventureType::Skill})
        {
            count += SettingExtension::GetTransformTraineeCount(map->Id(), kind);
        }
        // Checked once per map, after its three kinds are added, to avoid reading further records.
        // The result can therefore exceed the target, yet is not the full total once the target is
        // met.
        if (count >= target)
        {
            break;
        }
    }
    return count;
}

int FirstClubStoryCount(const DRStory& story)
{
    switch (story.StoryType())
    {
    case 1:
        return SwitchedTraineeCount(story.Target());
    case 2:
        return static_cast<int>(SettingExtension::Get1stSceneAggregateCoin());
    case 3:
        return SettingExtension::GetTrainedCount();
    case 4:
    {
        const auto club = SettingExtension::GetClubInfo(1);
        // Without a record for club 1 this gives 1, while the chapter count below gives 0 for its
        // missing record.
        return club != nullptr ? static_cast<int>(club->Receptions.size()) : 1;
    }
    case 5:
        return SettingExtension::Get1stSceneCompletedRobberTimes();
    // Takes story type 6 and any other number not listed: counts the passed chapters of Normal
    // type in adventure 1.
    default:
    {
        const auto progress = SettingExtension::GetAdventureInfo(1);
        if (progress == nullptr)
        {
            return 0;
        }
        return static_cast<int>(
            std::ranges::count_if(progress->ChapterInfos, [](const ChapterInfo& info)
                                  { return info.Passed && info.Type == ChapterType::Normal; }));
    }
    }
}

int SecondClubStoryCount(const DRStory& story)
{
    switch (story.StoryType())
    {
    case 1:
        return SettingExtension::GetWithBookExcerciseTimes();
    case 2:
        return SettingExtension::GetMinOptionChallengeTimes();
    case 3:
        return DRTutor::GetTutorCount();
    case 4:
        return SettingExtension::GetCurBattle() - 1;
    // The current battle is not yet won, so with ids running from 1 the battles won are one fewer:
    // current battle 5 means 4.
    case 5:
        return SettingExtension::GetTutorLevel(2);
    default:
    {
        const auto club = SettingExtension::GetClubInfo(2);
        const ArenaInfo* balance = club != nullptr ? club->GetArena(ArenaType::Balance) : nullptr;
        return balance != nullptr ? TeachingIncomeLevel(*balance) : 0;
    }
    }
}

int ThirdClubStoryCount(const DRStory& story)
{
    switch (story.StoryType())
    {
    case 1:
        return SettingExtension::GetBookCopyCount();
    case 2:
        return SettingExtension::GetBookCombineTimes();
    case 3:
        // Counts how many of tutors 6 and 7 have a level above 0, so the result is 0, 1 or 2,
        // whatever the levels are.
        return (SettingExtension::GetTutorLevel(6) > 0 ? 1 : 0) +
               (SettingExtension::GetTutorLevel(7) > 0 ? 1 : 0);
    case 4:
    {
        const auto club = SettingExtension::GetClubInfo(3);
        if (club == nullptr)
        {
            return 0;
        }
        return (club->HasArena(ArenaType::Sword) ? 1 : 0) + (club->HasArena(ArenaType::Dart) ? 1 : 0);
    }
    case 5:
    {
        const auto club = SettingExtension::GetClubInfo(3);
        if (club == nullptr)
        {
            return 0;
        }
        // Counts arenas, not trees: an arena with three Tree decorations adds 1.
        return static_cast<int>(std::ranges::count_if(
            club->Arenas,
            [](const ArenaInfo& arena)
            {
                return std::ranges::any_of(arena.Decorations, [](const DecorationInfo& decoration)
                                           { return decoration.Type == DRDecorate::DecorationType::Tree; });
            }));
    }
    default:
        return SettingExtension::GetQuickStudyTimes();
    }
}

// Counts the attributes of sculpture 1 that have reached their top level, using one upgrade row
// per attribute type.
int SculptureMaxedCount()
{
    const auto statue = SettingExtension::GetSculptureInfo(1);
    const auto* upgrades = LoadedTable<DRSculptureUpgrade>();
    if (statue == nullptr || upgrades == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (const DRSculptureUpgrade* row : upgrades->GetAllDataRows())
    {
        if (row->SculptureId() != 1)
        {
            continue;
        }
        const AttributeInfo* level = statue->GetAttributeInfo(static_cast<int>(row->Type()));
        // A row holds one value per level, so a level equal to the number of values is the last:
        // with 5 values, level 5 counts and level 4 does not.
        if (level != nullptr && level->Level == static_cast<int>(row->Values().size()))
        {
            ++count;
        }
    }
    return count;
}

// Counts how many of chapters 6 and 7 on adventure map 4 are passed, so the result runs from 0 to
// 2.
int LateChaptersPassed()
{
    auto progress = SettingExtension::GetAdventureInfo(4);
    const auto* chapters = LoadedTable<DRChapter>();
    if (progress == nullptr || chapters == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (int chapter : {6, 7})
    {
        const std::vector<const DRChapter*> rows = chapters->GetAllDataRows();
        // The saved progress is queried with a table row, so the row has to be found first. All
        // three conditions are needed, since chapter numbers can repeat across maps and types.
        const auto row = std::ranges::find_if(rows,
                                              [chapter](const DRChapter* r) {
                                                  return r->AdventureMapId() == 4 &&
                                                         r->Chapter() == chapter &&
                                                         r->Type() == ChapterType::Normal;
                                              });
        if (row == rows.end())
        {
            continue;
        }
        const ChapterInfo* info = progress->GetChapterInfo(**row);
        if (info != nullptr && info->Passed)
        {
            ++count;
        }
    }
    return count;
}

int LaterClubStoryCount(const DRStory& story)
{
    switch (story.StoryType())
    {
    case 1:
    {
        // The chapter's id itself serves as the count, which works while chapter ids run 1, 2, 3
        // and so on; no finished chapter gives 0.
        const DRBattleChap* chap = Utilities::GetLastRetrievedChap();
        return chap != nullptr ? chap->Id() : 0;
    }
    case 2:
        return SettingExtension::GetTutorLevel(8);
    case 3:
    {
        const auto club = SettingExtension::GetClubInfo(4);
        if (club == nullptr)
        {
            return 0;
        }
        int sum = 0;
        for (const ArenaInfo& arena : club->Arenas)
        {
            // Adds up the attribute 3 levels over the arenas of club 4, while the default case
            // adds the arenas' own levels.
            sum += TeachingIncomeLevel(arena);
        }
        return sum;
    }
    case 4:
        return SculptureMaxedCount();
    case 5:
        return LateChaptersPassed();
    default:
    {
        const auto club = SettingExtension::GetClubInfo(4);
        if (club == nullptr)
        {
            return 0;
        }
        int sum = 0;
        for (const ArenaInfo& arena : club->Arenas)
        {
            sum += arena.Level;
        }
        return sum;
    }
    }
}

} // namespace

// Gives the player's progress towards the story's target. The number is not capped here and may
// exceed that target.
int Utilities::GetStoryCompletedCount(const DRStory& story)
{
    // A story in a scene not yet unlocked reports 0, even if some of its counters have already
    // moved.
    if (GetCurUnlockedMaxSceneId() < story.Scene())
    {
        return 0;
    }
    switch (story.Scene())
    {
    case 1:
        return FirstClubStoryCount(story);
    case 2:
        return SecondClubStoryCount(story);
    case 3:
        return ThirdClubStoryCount(story);
    // Scene 4 and any scene without its own case end up here, and are counted from the records of
    // club 4 and the battle chapters.
    default:
        return LaterClubStoryCount(story);
    }
}

} // namespace Pavondel2
