/*
 * Compares the loaded data tables with each other, with the known assets and with the limits of
 * the game's rules, and collects the mismatches as faults that name table, line, row and column.
 * CheckAll is the way in: it first makes sure the named tables are loaded and filled, and goes on
 * to the other checks only when they are. Each check builds its own Tables view and FaultList,
 * walks the rows and hands its faults over at the end, so the checks share no state and can also
 * run alone. Report turns the collected faults into one text.
 */
#include "game/data/DataCheck.h"

#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "framework/datatable/DataRowTypeRegistry.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/adventure/AdventureRules.h"
#include "game/battle/BattleRules.h"
#include "game/data/DataRowCells.h"
#include "game/data/DataTableExtension.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRLibrary.h"
#include "game/data/rows/DRLogic.h"
#include "game/data/rows/DRMainStory.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/data/rows/DRRobberSkill.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/AssetUtility.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

namespace Pavondel2
{
namespace
{

// The loaded tables by row type; a table that was never created reads as empty.
class Tables
{
public:
    // Each check builds its own Tables, so the registration is requested once per check and has to
    // bear being repeated. The service is kept by reference and must outlive this object.
    explicit Tables(const framework::DataTableComponent& service) : m_Service(service)
    {
        // Tables are found by name through their row types.
        DataTableExtension::RegisterDataRowTypes();
    }

    // Callers can loop over the result or look rows up without a null test. The price is that a
    // missing table looks like an empty one here; CheckRowsPresent therefore uses Find, which
    // tells the two apart.
    template <class T> const framework::DataTable<T>& Get() const
    {
        // One empty table per row type, static so that the returned reference stays valid after
        // the call.
        static const framework::DataTable<T> none;
        const auto* table = m_Service.GetDataTable<T>();
        return table != nullptr ? *table : none;
    }

    // The table of that name ("Map"), or null when it was never created.
    const framework::DataTableBase* Find(std::string_view tableName) const
    {
        // The registry knows row types by class name, so the prefix is put in front of the table
        // name first. A name without a registered row type gives null too, just like a table that
        // was never created.
        std::string className(DataTableExtension::DataRowClassPrefixName);
        className.append(tableName);
        const framework::DataRowTypeEntry* rowType = framework::DataRowTypeRegistry::Find(className);
        return rowType != nullptr ? m_Service.GetDataTable(*rowType) : nullptr;
    }

private:
    const framework::DataTableComponent& m_Service;
};

// The faults of one check, each placed at its table's text and the row's line there.
class FaultList
{
public:
    // Keeps a reference to the tables, so they must live longer than the list; the checks declare
    // their Tables first for that reason.
    explicit FaultList(const Tables& tables) : m_Tables(tables) {}

    // Places a fault at one cell. The line comes from the row id and stays 0 when the table cannot
    // be found; the column is what marks the fault as belonging to a row when the message is
    // written.
    void Add(std::string_view table, int rowId, std::string_view column, std::string what)
    {
        // The reference points into the stored list, so the fields are filled in at once, before
        // another fault is added and may move it.
        DataFault& fault = AddTable(table, std::move(what));
        const framework::DataTableBase* rows = m_Tables.Find(table);
        fault.Line = rows != nullptr ? rows->LineOf(rowId) : 0;
        fault.RowId = rowId;
        fault.Column = std::string(column);
    }

    // A fault of the table as a whole.
    DataFault& AddTable(std::string_view table, std::string what)
    {
        const framework::DataTableBase* rows = m_Tables.Find(table);
        DataFault& fault = m_Faults.emplace_back();
        fault.Table = std::string(table);
        // A table that is missing or carries no source text still gets a name for the message: the
        // asset path it would be loaded from.
        fault.Source = rows != nullptr && !rows->Source().empty() ? rows->Source()
                                                                  : AssetUtility::GetDataTableAsset(table);
        fault.What = std::move(what);
        return fault;
    }

    // Moves the faults out, so it is the last call of a check; the list is not meant to be used
    // afterwards.
    DataFaults Take() { return std::move(m_Faults); }

private:
    const Tables& m_Tables;
    DataFaults m_Faults;
};

std::string Text(int value)
{
    return std::to_string(value);
}

// The values a column's meaning allows.
struct Bound
{
    // The default members allow zero and above without an upper end. The constants below change
    // just what differs: Positive excludes the low end, Fraction adds a high end of 1.
    double Low = 0.0;
    bool LowIncluded = true;
    // Included; infinity for none.
    double High = std::numeric_limits<double>::infinity();

    // False for NaN as well.
    bool Holds(double value) const { return (LowIncluded ? value >= Low : value > Low) && value <= High; }

    // What a value that does not hold is.
    std::string Describe() const
    {
        // The phrase completes "<value> is ...". For NotNegative, -3 is "below 0"; for Positive, 0
        // is "not above 0"; for Fraction, 1.2 is "outside 0 to 1". A bound with a high end uses
        // the same phrase whichever side was missed.
        const std::string low = engine::ToText(Low);
        if (std::isinf(High))
        {
            return LowIncluded ? "below " + low : "not above " + low;
        }
        return "outside " + low + " to " + engine::ToText(High);
    }
};

// Prices, incomes, counts and multiples.
constexpr Bound NotNegative{};
// Rates and durations: something is divided by them or waits for them.
constexpr Bound Positive{0.0, false};
// Chances and shares.
constexpr Bound Fraction{0.0, true, 1.0};

// Integers are widened to int64_t so that integer columns of different widths go through the same
// ToText overload; floating values are passed on as they are.
template <class Value> std::string ValueText(Value value)
{
    if constexpr (std::is_integral_v<Value>)
    {
        return engine::ToText(static_cast<int64_t>(value));
    }
    else
    {
        return engine::ToText(value);
    }
}

// Every row's value of the column (one number, or a list of them) lies within the bound.
template <class Row, class Get>
void Within(FaultList& findings, std::string_view table, const framework::DataTable<Row>& rows,
            std::string_view column, const Bound& bound, Get get)
{
    // The bound is tested in double, but the message prints the value in its own type, so an
    // integer column is reported as an integer.
    const auto check = [&](const Row& row, auto value)
    {
        if (!bound.Holds(static_cast<double>(value)))
        {
            findings.Add(table, row.Id(), column, ValueText(value) + " is " + bound.Describe());
        }
    };
    for (const Row* row : rows.GetAllDataRows())
    {
        // The getter may return a number by value; binding it to a const reference keeps it alive
        // for the rest of the pass.
        const auto& value = get(*row);
        // Chosen at compile time from the getter's return type: a number is tested directly,
        // anything else is taken as a list. A list with three bad elements gives three faults for
        // the same row and column.
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
        {
            check(*row, value);
        }
        else
        {
            for (const auto element : value)
            {
                check(*row, element);
            }
        }
    }
}

// An id that must name a row of the target table; 0 names none where the column allows it.
template <class Target>
void Refers(FaultList& findings, std::string_view table, int rowId, std::string_view column, int id,
            const framework::DataTable<Target>& target, std::string_view targetName, bool zeroIsNone = true)
{
    // With zeroIsNone, 0 passes without a lookup. Columns that must name a row pass false, and
    // then 0 is looked up like another id and reported when no such row exists.
    if ((zeroIsNone && id == 0) || target.HasDataRow(id))
    {
        return;
    }
    findings.Add(table, rowId, column, "no " + std::string(targetName) + " row " + Text(id));
}

// Messages show arena kinds as the numbers written in the tables.
int Kind(ArenaType type)
{
    return static_cast<int>(type);
}

// The club whose adventure maps hold the chapter, or 0 when the chapter or its map is missing.
int ClubOfChapter(const Tables& t, int chapterId)
{
    // Follows the chapter to its adventure map and that map to the club. Callers need no test of
    // their own for 0: it lies below positive club ids, so their "played in a later club"
    // comparisons do not fire. The broken reference itself is reported by the check that owns the
    // column.
    const DRChapter* chapter = t.Get<DRChapter>().GetDataRow(chapterId);
    const DRAdventureMap* map =
        chapter != nullptr ? t.Get<DRAdventureMap>().GetDataRow(chapter->AdventureMapId()) : nullptr;
    return map != nullptr ? map->MapId() : 0;
}

// Names a pool for the fault text; a kind without a pool is shown by its number, so the message
// still tells what the table holds.
std::string PoolName(AdventureType kind)
{
    switch (kind)
    {
    case AdventureType::None:
        return "plain";
    case AdventureType::Force:
        return "Force";
    case AdventureType::Agility:
        return "Agility";
    case AdventureType::Skill:
        return "Skill";
    default:
        return "kind " + Text(static_cast<int>(kind));
    }
}

// The most a club's inner pool of that kind can hold (None is the plain pool).
int PoolCapacity(const DRMap& club, AdventureType kind)
{
    // A kind without a pool holds 0, so a run that asks for even one adventurer of that kind
    // exceeds the capacity and is reported.
    switch (kind)
    {
    case AdventureType::None:
        return club.PeopleCount();
    case AdventureType::Force:
        return club.StrengthNum();
    case AdventureType::Agility:
        return club.SpeedNum();
    case AdventureType::Skill:
        return club.SkillNum();
    default:
        return 0;
    }
}

// The highest level of the rows that match, or -1 when none does.
template <class Row, class Match, class LevelOf>
int HighestLevel(const framework::DataTable<Row>& table, Match match, LevelOf levelOf)
{
    // -1 rather than 0, because 0 can be a real level. Callers rely on the difference: the desk
    // check reads a negative result as "no such desk", and the library check adds 1 to it and
    // arrives at 0.
    int highest = -1;
    for (const Row* row : table.GetDataRows(match))
    {
        highest = std::max(highest, levelOf(*row));
    }
    return highest;
}

// The most a story book's count can reach where the tables bound it, with what bounds it; none where the
// count is an open-ended counter or is checked with its group's tables.
struct StoryBound
{
    // Inclusive: a story whose Target equals this number can still be reached and passes.
    int Highest = 0;
    std::string What;
};

std::optional<StoryBound> BoundOfStory(const Tables& t, const DRStory& story)
{
    const auto& chapters = t.Get<DRChapter>();
    const int incomeLevels = DRIncome::MaxLevel(t.Get<DRIncome>());
    // The arena kinds a club offers, found through the Build rows in its ArenaIds. Ids without a
    // Build row are skipped, since CheckClubReferences reports them, and an unknown club gives an
    // empty list, which makes the bounds built on it 0.
    const auto clubKinds = [&](int clubId)
    {
        std::vector<ArenaType> kinds;
        if (const DRMap* club = t.Get<DRMap>().GetDataRow(clubId))
        {
            for (int buildId : club->ArenaIds())
            {
                if (const DRBuild* build = t.Get<DRBuild>().GetDataRow(buildId))
                {
                    kinds.push_back(build->Type());
                }
            }
        }
        return kinds;
    };
    // Counts the main runs of one adventure map: Normal chapters with SubChapter 0. Side runs,
    // chests and obstacles do not count.
    const auto mainRuns = [&](int mapId)
    {
        return static_cast<int>(chapters
                                    .GetDataRows(
                                        [&](const DRChapter& r) {
                                            return r.AdventureMapId() == mapId && r.SubChapter() == 0 &&
                                                   r.Type() == ChapterType::Normal;
                                        })
                                    .size());
    };
    // A kind without study rows counts as 0; without the clamp its -1 would lower the sum over a
    // club's kinds.
    const auto studyLevels = [&](ArenaType kind)
    {
        return std::max(0, HighestLevel(
                               t.Get<DRLibrary>(), [&](const DRLibrary& r) { return r.Type() == kind; },
                               [](const DRLibrary& r) { return r.Lv(); }));
    };

    // Clubs beyond the third count as the fourth, kinds beyond the fifth as the last kind.
    const int club = story.Scene() >= 1 && story.Scene() <= 3 ? story.Scene() : 4;
    // Values below 1 take the fallback as well, here and for the club, so Scene 0 ends up as club
    // 4 and StoryType 0 as kind 6.
    const int kind = story.StoryType() >= 1 && story.StoryType() <= 5 ? story.StoryType() : 6;
    // Club and kind become the two digits of one number, which works because kind stays within 1
    // to 6. Scene 2 with StoryType 4 gives 24; Scene 7 with StoryType 9 falls back to 4 and 6 and
    // gives 46. A new case must be written in these folded numbers, not in the raw columns.
    switch (club * 10 + kind)
    {
    case 16:
        return StoryBound{mainRuns(1), "the number of main runs on adventure map 1"};
    case 24:
    {
        // The count is the next battle's id minus one; winning the last battle ends it.
        const DRBattle* last = t.Get<DRBattle>().MaxIdDataRow();
        // If the last battle has id 40, the count can reach 39. With no battles the bound is 0, so
        // a positive target is reported.
        return StoryBound{last != nullptr ? last->Id() - 1 : 0, "the battles won before the last one"};
    }
    case 26:
    {
        const auto kinds = clubKinds(2);
        // The income levels count only if club 2 really offers a Balance arena; otherwise the
        // count cannot rise and the bound is 0.
        const bool balance = std::find(kinds.begin(), kinds.end(), ArenaType::Balance) != kinds.end();
        return StoryBound{balance ? incomeLevels : 0, "the teaching-income levels of club 2's Balance arena"};
    }
    case 35:
    {
        int trees = 0;
        for (ArenaType arenaKind : clubKinds(3))
        {
            // A kind adds 1 once it has some tree decoration, however many tree rows it has,
            // because the lookup only asks whether one exists.
            trees +=
                t.Get<DRDecorate>().GetDataRow(
                    [&](const DRDecorate& r) {
                        return r.ArenaType() == arenaKind && r.Type() == DRDecorate::DecorationType::Tree;
                    }) != nullptr
                    ? 1
                    : 0;
        }
        return StoryBound{trees, "the number of club 3's arena kinds with a tree decoration"};
    }
    case 41:
    {
        const DRBattleChap* last = t.Get<DRBattleChap>().MaxIdDataRow();
        return StoryBound{last != nullptr ? last->Id() : 0, "the last battle chapter"};
    }
    case 43:
        // The highest income level is one number taken from the whole Income table, so the sum
        // over the club's arenas is a product: 30 levels and 5 arenas would give 150.
        return StoryBound{incomeLevels * static_cast<int>(clubKinds(4).size()),
                          "the sum of club 4's highest teaching-income levels"};
    case 45:
    {
        // Each of chapters 6 and 7 is found as the first run of that number, main or side.
        int runs = 0;
        // Found by Chapter number alone, without looking at SubChapter. The bound lies between 0
        // and 2, one for each of the two numbers that exists on the map.
        for (int chapter : {6, 7})
        {
            runs += chapters.GetDataRow(
                        [&](const DRChapter& r) {
                            return r.AdventureMapId() == 4 && r.Chapter() == chapter &&
                                   r.Type() == ChapterType::Normal;
                        }) != nullptr
                        ? 1
                        : 0;
        }
        return StoryBound{runs, "the runs numbered 6 and 7 on adventure map 4"};
    }
    case 46:
    {
        // Study levels can differ from kind to kind, so they are added one by one instead of
        // multiplied as for teaching income.
        int levels = 0;
        for (ArenaType arenaKind : clubKinds(4))
        {
            levels += studyLevels(arenaKind);
        }
        return StoryBound{levels, "the sum of club 4's highest study levels"};
    }
    default:
        // No bound is known for these stories, and CheckStoryTargets lets their targets pass.
        return std::nullopt;
    }
}

// Every line of upgrade levels runs from level 1 without a gap or a repeated level; every level but
// the last has a price and the last has none; and the game's own next-level lookup walks the line.
template <class Row, class KeyOf>
void CheckLines(FaultList& findings, std::string_view tableName, const framework::DataTable<Row>& table,
                KeyOf keyOf)
{
    // The key both groups the rows into lines and opens the fault text, so it has to be unique per
    // line and readable. The map makes the lines come out in the text order of their keys,
    // whatever the row order in the table.
    std::map<std::string, std::vector<const Row*>> lines;
    for (const Row* row : table.GetAllDataRows())
    {
        lines[keyOf(*row)].push_back(row);
    }
    for (auto& [key, rows] : lines)
    {
        // Sorting by level lets the loop compare neighbours only. It is stable so that two rows of
        // the same level keep their table order and the later one is the one reported as the
        // repeat.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row* a, const Row* b) { return a->Level() < b->Level(); });
        const auto at = [&](const Row* row, std::string_view column, const std::string& what)
        { findings.Add(tableName, row->Id(), column, key + " " + what); };
        // A key exists only because a row was put under it, so front() is there to read.
        if (rows.front()->Level() != 1)
        {
            at(rows.front(), "Level", "starts at level " + Text(rows.front()->Level()) + ", not 1");
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            const Row* row = rows[i];
            const bool last = i + 1 == rows.size();
            if (!last)
            {
                // The three tests form one chain, so a pair of neighbours gives at most one fault
                // about its levels. Levels 1, 2, 2, 4 give "has level 2 twice" at the third row
                // and "jumps from level 2 to 4" at the fourth.
                const Row* next = rows[i + 1];
                if (next->Level() == row->Level())
                {
                    at(next, "Level",
                       "has level " + Text(row->Level()) + " twice (rows " + Text(row->Id()) + " and " +
                           Text(next->Id()) + ")");
                }
                else if (next->Level() != row->Level() + 1)
                {
                    at(next, "Level",
                       "jumps from level " + Text(row->Level()) + " to " + Text(next->Level()));
                }
                else if (row->GetNextUpgradeInfo(table) != next)
                {
                    // Reached only when the next level is present exactly once above this one, so
                    // a different result means the lookup itself takes another path. The rows are
                    // compared by address, which is why the same table must be passed to the
                    // lookup.
                    at(row, "Level",
                       "level " + Text(row->Level()) + " does not lead to row " + Text(next->Id()));
                }
                // Tested apart from the level chain, so a row can have both a level fault and a
                // price fault. A negative price also counts as none here and is reported by
                // CheckValueRanges as well.
                if (row->Cost() <= 0.0)
                {
                    at(row, "Cost", "level " + Text(row->Level()) + " leads on but has no price");
                }
            }
            else if (row->Cost() != 0.0)
            {
                // The last level is known by its position after sorting, not by a mark in the
                // table. Adding a level therefore means giving the former last row a price, and
                // the new last row must have exactly 0.
                at(row, "Cost", "level " + Text(row->Level()) + " is the last but has a price");
            }
        }
    }
}
} // namespace

std::string DataFault::Message() const
{
    std::string text = "Data table '" + Source + "'";
    // Faults made by AddTable alone have neither line nor column and read as one sentence: "Data
    // table 'x' has no rows, and the game needs them." A fault with a column keeps the long form
    // even when its line is 0.
    if (Line == 0 && Column.empty())
    {
        return text + " " + What + ".";
    }
    text += " line " + std::to_string(Line) + ", column " + Column + " (row " + std::to_string(RowId) + ")";
    // The full stop is added here, so fault texts are written without one.
    return text + ": " + What + ".";
}

std::string DataCheck::Report(const DataFaults& faults)
{
    // Limits how many messages are printed, not how many are collected: 25 faults give the first
    // 20 and then "... and 5 more."
    constexpr std::size_t Shown = 20;
    if (faults.size() == 1)
    {
        return faults.front().Message();
    }
    std::string text = "The data tables have " + std::to_string(faults.size()) + " faults:";
    for (std::size_t i = 0; i < faults.size() && i < Shown; ++i)
    {
        text += "\n" + faults[i].Message();
    }
    if (faults.size() > Shown)
    {
        text += "\n... and " + std::to_string(faults.size() - Shown) + " more.";
    }
    return text;
}

DataFaults DataCheck::CheckAll(const framework::DataTableComponent& tables,
                               const framework::ResourceComponent& assets,
                               std::span<const char* const> tableNames)
{
    // The rows that would name rows of an empty table would only repeat that it is empty.
    DataFaults all = CheckRowsPresent(tables, tableNames);
    // The later checks run only on tables that are all there, which lets them treat an empty
    // result as a real fault of the data.
    if (!all.empty())
    {
        return all;
    }
    // Takes the list by value, so that its elements can be moved into the total instead of copied.
    const auto append = [&all](DataFaults faults) {
        all.insert(all.end(), std::make_move_iterator(faults.begin()), std::make_move_iterator(faults.end()));
    };
    // The order here is the order of the report, and Report prints only the first faults. A check
    // placed early can push the faults of later ones out of the printed text.
    append(CheckValueRanges(tables));
    append(CheckAssetNames(tables, assets));
    append(CheckClubReferences(tables));
    append(CheckPeopleReferences(tables));
    append(CheckBattleAndRobberReferences(tables));
    append(CheckAdventureReferences(tables));
    append(CheckQuests(tables));
    append(CheckStoryTargets(tables));
    append(CheckLevelLines(tables));
    return all;
}

DataFaults DataCheck::CheckRowsPresent(const framework::DataTableComponent& tables,
                                       std::span<const char* const> tableNames)
{
    // Find is used here and not Get, since Get would hide a missing table behind an empty one.
    const Tables t(tables);
    FaultList findings(t);
    for (const char* name : tableNames)
    {
        const framework::DataTableBase* table = t.Find(name);
        if (table == nullptr)
        {
            findings.AddTable(name, "is not loaded");
        }
        else if (table->Count() == 0 &&
                 std::find(OptionalTables.begin(), OptionalTables.end(), name) == OptionalTables.end())
        {
            // An optional table may be empty, but it must still be loaded: the test above reports
            // a missing one without consulting OptionalTables.
            findings.AddTable(name, "has no rows, and the game needs them");
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckValueRanges(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);

    const auto& clubs = t.Get<DRMap>();
    Within(findings, "Map", clubs, "IncomeMutiple", NotNegative,
           [](const DRMap& r) { return r.IncomeMutiple(); });
    Within(findings, "Map", clubs, "StrengthNum", NotNegative,
           [](const DRMap& r) { return r.StrengthNum(); });
    Within(findings, "Map", clubs, "SpeedNum", NotNegative, [](const DRMap& r) { return r.SpeedNum(); });
    Within(findings, "Map", clubs, "SkillNum", NotNegative, [](const DRMap& r) { return r.SkillNum(); });
    Within(findings, "Map", clubs, "ReceptionIncome", NotNegative,
           [](const DRMap& r) { return r.ReceptionIncome(); });
    Within(findings, "Map", clubs, "UnlockCost", NotNegative, [](const DRMap& r) { return r.UnlockCost(); });
    Within(findings, "Map", clubs, "PeopleCount", NotNegative,
           [](const DRMap& r) { return r.PeopleCount(); });
    // The fulfilment columns and the challenge debuff are shares, so 0.2 is accepted and 20 is
    // reported; a percentage written as a whole number is caught here.
    Within(findings, "Map", clubs, "BaseFulfill", Fraction, [](const DRMap& r) { return r.BaseFulfill(); });
    Within(findings, "Map", clubs, "AddFulfill", Fraction, [](const DRMap& r) { return r.AddFulfill(); });
    Within(findings, "Map", clubs, "ChallengeDebuff", Fraction,
           [](const DRMap& r) { return r.ChallengeDebuff(); });
    Within(findings, "Map", clubs, "DefaultCoin", NotNegative,
           [](const DRMap& r) { return r.DefaultCoin(); });

    const auto& builds = t.Get<DRBuild>();
    Within(findings, "Build", builds, "Cost", NotNegative, [](const DRBuild& r) { return r.Cost(); });
    Within(findings, "Build", builds, "BaseCost", NotNegative, [](const DRBuild& r) { return r.BaseCost(); });

    // Places (attribute 1) may be none; a teaching run (attribute 2) takes time.
    const auto& arenas = t.Get<DRArena>();
    // Written out instead of using Within because the bound depends on the row. A Para of 0 passes
    // with attribute 1, but with attribute 2 it gives "0 is not above 0".
    for (const DRArena* row : arenas.GetAllDataRows())
    {
        const Bound& bound = row->Attribute() == 2 ? Positive : NotNegative;
        if (!bound.Holds(row->Para()))
        {
            findings.Add("Arena", row->Id(), "Para", ValueText(row->Para()) + " is " + bound.Describe());
        }
    }
    Within(findings, "Arena", arenas, "Cost", NotNegative, [](const DRArena& r) { return r.Cost(); });
    Within(findings, "Reception", t.Get<DRReception>(), "Para", Positive,
           [](const DRReception& r) { return r.Para(); });
    Within(findings, "Reception", t.Get<DRReception>(), "Cost", NotNegative,
           [](const DRReception& r) { return r.Cost(); });
    Within(findings, "Recuit", t.Get<DRRecuit>(), "Para", Positive,
           [](const DRRecuit& r) { return r.Para(); });
    Within(findings, "Recuit", t.Get<DRRecuit>(), "Cost", NotNegative,
           [](const DRRecuit& r) { return r.Cost(); });

    const auto& incomes = t.Get<DRIncome>();
    Within(findings, "Income", incomes, "Multiple", NotNegative,
           [](const DRIncome& r) { return r.Multiple(); });
    Within(findings, "Income", incomes, "Base", NotNegative, [](const DRIncome& r) { return r.Base(); });
    Within(findings, "Income", incomes, "Extra", NotNegative, [](const DRIncome& r) { return r.Extra(); });
    Within(findings, "Attribute", t.Get<DRAttribute>(), "Cost", NotNegative,
           [](const DRAttribute& r) { return r.Cost(); });
    Within(findings, "Library", t.Get<DRLibrary>(), "Cost", NotNegative,
           [](const DRLibrary& r) { return r.Cost(); });
    // Despite its name the column is held to 0 to 1, so it is a share and not a length of time.
    Within(findings, "Library", t.Get<DRLibrary>(), "Time", Fraction,
           [](const DRLibrary& r) { return r.Time(); });

    Within(findings, "Tutor", t.Get<DRTutor>(), "Cost", NotNegative,
           [](const DRTutor& r) { return r.Cost(); });
    Within(findings, "Book", t.Get<DRBook>(), "Cost", NotNegative, [](const DRBook& r) { return r.Cost(); });
    Within(findings, "Task", t.Get<DRTask>(), "Reward", NotNegative,
           [](const DRTask& r) { return r.Reward(); });
    // The explicit reference return type hands over the row's own list; a lambda with a plain auto
    // return would make a copy for each row. Within then tests the costs one by one.
    Within(
        findings, "SculptureUpgrade", t.Get<DRSculptureUpgrade>(), "Costs", NotNegative,
        [](const DRSculptureUpgrade& r) -> const auto& { return r.Costs(); });
    Within(findings, "Battle", t.Get<DRBattle>(), "Reward", NotNegative,
           [](const DRBattle& r) { return r.Reward(); });
    Within(findings, "RobberSkill", t.Get<DRRobberSkill>(), "TriggerPara", Fraction,
           [](const DRRobberSkill& r) { return r.TriggerPara(); });

    const auto& chapters = t.Get<DRChapter>();
    Within(findings, "Chapter", chapters, "Coin", NotNegative, [](const DRChapter& r) { return r.Coin(); });
    Within(findings, "Chapter", chapters, "JadeCoin", NotNegative,
           [](const DRChapter& r) { return r.JadeCoin(); });
    // A list like Costs above: each win rate must lie within 0 to 1 on its own, and their sum is
    // not looked at.
    Within(
        findings, "Chapter", chapters, "WinRates", Fraction,
        [](const DRChapter& r) -> const auto& { return r.WinRates(); });
    return findings.Take();
}

DataFaults DataCheck::CheckAssetNames(const framework::DataTableComponent& tables,
                                      const framework::ResourceComponent& assets)
{
    const Tables t(tables);
    FaultList findings(t);
    // Turns the name in the cell into the asset path and asks whether the resources know it.
    // Nothing is loaded, and an empty name is not exempt: it is looked up like the others.
    const auto entity =
        [&](std::string_view table, int rowId, std::string_view column, const std::string& name)
    {
        const std::string asset = AssetUtility::GetEntityAsset(name);
        if (!assets.HasAsset(asset))
        {
            findings.Add(table, rowId, column, "no entity template '" + asset + "'");
        }
    };
    for (const DRMap* club : t.Get<DRMap>().GetAllDataRows())
    {
        entity("Map", club->Id(), "Entity", club->Entity());
    }
    for (const DRBuild* build : t.Get<DRBuild>().GetAllDataRows())
    {
        entity("Build", build->Id(), "Entity", build->Entity());
    }
    // A run shows its three areas from these; a missing one would leave the run waiting for good.
    for (const DRAdventureEntity* area : t.Get<DRAdventureEntity>().GetAllDataRows())
    {
        entity("AdventureEntity", area->Id(), "AssetName", area->AssetName());
    }
    return findings.Take();
}

DataFaults DataCheck::CheckClubReferences(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    const auto& builds = t.Get<DRBuild>();
    // These columns hold an arena kind, not a Build row id, so Refers cannot be used; the lookup
    // goes by kind instead.
    const auto buildKind = [&](std::string_view table, int rowId, std::string_view column, ArenaType kind)
    {
        if (DRBuild::GetByType(builds, kind) == nullptr)
        {
            findings.Add(table, rowId, column, "no Build row of arena kind " + Text(Kind(kind)));
        }
    };
    for (const DRArena* row : t.Get<DRArena>().GetAllDataRows())
    {
        buildKind("Arena", row->Id(), "Type", row->Type());
    }
    for (const DRIncome* row : t.Get<DRIncome>().GetAllDataRows())
    {
        buildKind("Income", row->Id(), "Type", row->Type());
    }
    // Teaching income starts at level 1 and is priced with the kind's sculpture bonus.
    for (const DRBuild* build : builds.GetAllDataRows())
    {
        // Only a row whose own Lv is 1 counts. A step that comes back with another Lv is reported
        // in the same way as none at all.
        const DRIncome* first = DRIncome::GetStep(t.Get<DRIncome>(), build->Type(), 1);
        if (first == nullptr || first->Lv() != 1)
        {
            findings.Add("Build", build->Id(), "Type",
                         "no Income row of Lv 1 for arena kind " + Text(Kind(build->Type())));
        }
        // The kind of sculpture bonus is derived from the arena kind, so an arena kind added to
        // Build also needs SculptureUpgrade rows of the matching type.
        const auto bonus = DRSculptureUpgrade::IncomeUpgradeTypeOf(build->Type());
        if (t.Get<DRSculptureUpgrade>().GetDataRow([bonus](const DRSculptureUpgrade& r)
                                                   { return r.Type() == bonus; }) == nullptr)
        {
            findings.Add("Build", build->Id(), "Type",
                         "no SculptureUpgrade row of type " + Text(static_cast<int>(bonus)));
        }
    }
    for (const DRDecorate* row : t.Get<DRDecorate>().GetAllDataRows())
    {
        buildKind("Decorate", row->Id(), "ArenaType", row->ArenaType());
    }
    for (const DRLibrary* row : t.Get<DRLibrary>().GetAllDataRows())
    {
        buildKind("Library", row->Id(), "Type", row->Type());
    }

    const auto& clubs = t.Get<DRMap>();
    for (const DRMap* club : clubs.GetAllDataRows())
    {
        for (int buildId : club->ArenaIds())
        {
            // Passing false means a 0 in the list is a fault too: an entry in ArenaIds has to name
            // a Build row.
            Refers(findings, "Map", club->Id(), "ArenaIds", buildId, builds, "Build", false);
        }
        // Only the first club is open from the start; every other one is unlocked by a chapter.
        if (club->ChapterId() == 0 && club == clubs.MinIdDataRow())
        {
            // The exemption needs both conditions: the lowest id and no chapter. A first club that
            // does name a chapter goes through the tests below like the others.
            continue;
        }
        if (club->ChapterId() == 0)
        {
            findings.Add("Map", club->Id(), "ChapterId",
                         "0 names no chapter, but only the first club opens without one");
            continue;
        }
        if (!t.Get<DRChapter>().HasDataRow(club->ChapterId()))
        {
            findings.Add("Map", club->Id(), "ChapterId", "no Chapter row " + Text(club->ChapterId()));
            continue;
        }
        // Clubs are taken to open in the order of their ids, so the unlocking chapter must belong
        // to a lower one. Club 3 may be unlocked by a chapter of club 2, but a chapter played in
        // club 3 or 4 could not be reached in time. A result of 0 passes, because
        // CheckAdventureReferences reports the broken adventure map.
        const int chapterClub = ClubOfChapter(t, club->ChapterId());
        if (chapterClub >= club->Id())
        {
            findings.Add("Map", club->Id(), "ChapterId",
                         "chapter " + Text(club->ChapterId()) + " is played in club " + Text(chapterClub) +
                             ", which is not open before this club is");
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckPeopleReferences(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    const auto& battles = t.Get<DRBattle>();
    const auto& clubs = t.Get<DRMap>();
    for (const DRTutor* row : t.Get<DRTutor>().GetAllDataRows())
    {
        // 0 is allowed here and means the tutor names no battle.
        Refers(findings, "Tutor", row->Id(), "BattleId", row->BattleId(), battles, "Battle");
    }
    for (const DRBook* book : t.Get<DRBook>().GetAllDataRows())
    {
        std::vector<std::int32_t> unlock;
        // A cell that cannot be parsed leaves the list empty, and the size test below then reports
        // it together with cells of the wrong length. One bad cell therefore does not stop the
        // whole check.
        try
        {
            unlock = DataRowCells::ParseIntList(book->Unlock());
        }
        catch (const std::exception&)
        {
        }
        if (unlock.size() != 2)
        {
            findings.Add("Book", book->Id(), "Unlock",
                         engine::QuoteText(book->Unlock()) + " is not \"chapter,level\"");
            continue;
        }
        // The two numbers are matched against the Chap and Level columns, not against a row id:
        // "3,5" needs a battle with Chap 3 and Level 5.
        if (battles.GetDataRow([&](const DRBattle& b)
                               { return b.Chap() == unlock[0] && b.Level() == unlock[1]; }) == nullptr)
        {
            findings.Add("Book", book->Id(), "Unlock",
                         "no Battle row of chapter " + Text(unlock[0]) + " level " + Text(unlock[1]));
        }
    }
    for (const DRSculpture* row : t.Get<DRSculpture>().GetAllDataRows())
    {
        Refers(findings, "Sculpture", row->Id(), "Condition", row->Condition(), t.Get<DRChapter>(), "Chapter",
               false);
    }

    // Battle chapter c is fought against the c-th enemy role, in table order.
    const auto enemies =
        t.Get<DRRole>().GetDataRows([](const DRRole& r) { return static_cast<int>(r.Type()) == 9; });
    const auto chapters = t.Get<DRBattleChap>().GetAllDataRows();
    // Chapters and enemies are matched by position, so the loop starts at the first chapter
    // without a partner. With 6 enemies and 8 chapters, the seventh and eighth chapter are
    // reported; with enough enemies the loop does not run.
    for (std::size_t i = enemies.size(); i < chapters.size(); ++i)
    {
        findings.Add("BattleChap", chapters[i]->Id(), "Id",
                     "no enemy for this chapter: the Role table has " +
                         Text(static_cast<int>(enemies.size())) + " rows of Type 9");
    }

    for (const DRDialog* row : t.Get<DRDialog>().GetAllDataRows())
    {
        // BuildingId holds an arena kind and not a Build row id; 0 means the dialog belongs to no
        // arena.
        if (row->BuildingId() != 0 &&
            DRBuild::GetByType(t.Get<DRBuild>(), static_cast<ArenaType>(row->BuildingId())) == nullptr)
        {
            findings.Add("Dialog", row->Id(), "BuildingId",
                         "no Build row of arena kind " + Text(row->BuildingId()));
        }
    }
    for (const DRTask* row : t.Get<DRTask>().GetAllDataRows())
    {
        // CheckQuests skips quests whose club does not exist and counts on the fault being added
        // here.
        Refers(findings, "Task", row->Id(), "SceneId", row->SceneId(), clubs, "Map", false);
    }
    for (const DRStory* row : t.Get<DRStory>().GetAllDataRows())
    {
        Refers(findings, "Story", row->Id(), "Scene", row->Scene(), clubs, "Map", false);
    }
    for (const DRMainStory* row : t.Get<DRMainStory>().GetAllDataRows())
    {
        Refers(findings, "MainStory", row->Id(), "Scene", row->Scene(), clubs, "Map", false);
    }
    return findings.Take();
}

namespace
{

// A battle must fit the field: one count per round, each 1 to 3; one enemy and one mask flag per piece;
// no more enemies than the field has waiting places.
void CheckBattleLineUp(FaultList& findings, const DRBattle& row)
{
    std::vector<int> num;
    std::vector<DRBattle::EnemyPiece> enemies;
    std::vector<std::int32_t> masks;
    // The three cells are parsed together. If one of them throws, the battle gets this single
    // fault and the size tests are left out, since they would compare lists that were never
    // filled.
    try
    {
        num = DRBattle::ParseNum(row.Num());
        enemies = DRBattle::ParseEnemy(row.Enemy());
        masks = DataRowCells::ParseIntList(row.Unknown());
    }
    catch (const std::exception& e)
    {
        findings.Add("Battle", row.Id(), "Num", e.what());
        return;
    }
    // One condition covers both the allowed number of rounds and the length of Num: Round 3 with
    // two counts fails, and so does Round 4 with four counts.
    if (row.Round() < 1 || row.Round() > 3 || static_cast<int>(num.size()) != row.Round())
    {
        findings.Add("Battle", row.Id(), "Round",
                     "rounds " + Text(row.Round()) + " need 1 to 3 counts in Num, one per round; Num has " +
                         Text(static_cast<int>(num.size())));
    }
    for (int count : num)
    {
        if (count < 1 || count > 3)
        {
            findings.Add("Battle", row.Id(), "Num",
                         "a round of " + Text(count) + " pieces; the field has 3 slots");
        }
    }
    const int pieces = row.AllTutorNumber();
    // The waiting places are tested only when the number of enemies agrees with the line-up, so
    // one wrong Enemy cell is not reported twice. The capacity is asked for with the number of
    // pieces because it differs for odd and even line-ups.
    if (static_cast<int>(enemies.size()) != pieces)
    {
        findings.Add("Battle", row.Id(), "Enemy",
                     Text(static_cast<int>(enemies.size())) + " enemies for a line-up of " + Text(pieces));
    }
    else if (pieces > BattleRules::WaitingCapacity(true, pieces))
    {
        findings.Add("Battle", row.Id(), "Enemy",
                     Text(pieces) + " enemies; the field waits at most 5 (odd) or 6 (even)");
    }
    // Independent of the enemy test, so a battle can be reported for both cells at once.
    if (static_cast<int>(masks.size()) != pieces)
    {
        findings.Add("Battle", row.Id(), "Unknown",
                     Text(static_cast<int>(masks.size())) + " mask flags for a line-up of " + Text(pieces));
    }
}

} // namespace

DataFaults DataCheck::CheckBattleAndRobberReferences(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    const auto& books = t.Get<DRBook>();
    for (const DRBattle* row : t.Get<DRBattle>().GetAllDataRows())
    {
        Refers(findings, "Battle", row->Id(), "BookId", row->BookId(), books, "Book");
        CheckBattleLineUp(findings, *row);
    }
    // Every pair of attributes can face each other in a round.
    for (int own = 1; own <= 3; ++own)
    {
        for (int enemy = 1; enemy <= 3; ++enemy)
        {
            if (t.Get<DRLogic>().GetDataRow(
                    [&](const DRLogic& r) {
                        return static_cast<int>(r.RoleType()) == own &&
                               static_cast<int>(r.BlockType()) == enemy;
                    }) == nullptr)
            {
                findings.AddTable("Logic",
                                  "no row for attribute " + Text(own) + " facing attribute " + Text(enemy));
            }
        }
    }
    for (const DRRobberLayout* row : t.Get<DRRobberLayout>().GetAllDataRows())
    {
        Refers(findings, "RobberLayout", row->Id(), "Scene", row->Scene(), t.Get<DRMap>(), "Map", false);
        for (const auto& entry : row->Books())
        {
            Refers(findings, "RobberLayout", row->Id(), "Books", entry.Id, books, "Book", false);
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckAdventureReferences(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    const auto& entities = t.Get<DRAdventureEntity>();
    for (const DRChapter* row : t.Get<DRChapter>().GetAllDataRows())
    {
        const int id = row->Id();
        Refers(findings, "Chapter", id, "AdventureMapId", row->AdventureMapId(), t.Get<DRAdventureMap>(),
               "AdventureMap", false);
        for (int info : row->MapInfoIds())
        {
            Refers(findings, "Chapter", id, "MapInfoIds", info, t.Get<DRAdventureMapInfo>(),
                   "AdventureMapInfo");
        }
        // A chest gives, and an obstacle is, the item its ConditionValue names.
        if (row->Type() == ChapterType::Reward || row->Type() == ChapterType::Obstacle)
        {
            Refers(findings, "Chapter", id, "ConditionValue", row->ConditionValue(),
                   t.Get<DRAdventureMapInfo>(), "AdventureMapInfo", false);
        }
        Refers(findings, "Chapter", id, "BookId", row->BookId(), t.Get<DRBook>(), "Book");
        Refers(findings, "Chapter", id, "AdventureEntityId", row->AdventureEntityId(), entities,
               "AdventureEntity");
        Refers(findings, "Chapter", id, "StartEntityId", row->StartEntityId(), entities, "AdventureEntity");
        Refers(findings, "Chapter", id, "DestinationEntityId", row->DestinationEntityId(), entities,
               "AdventureEntity");

        // A run needs its adventurers at once, so the club's pool of that kind must hold them.
        const DRAdventureEntity* area = entities.GetDataRow(row->AdventureEntityId());
        const DRMap* club = t.Get<DRMap>().GetDataRow(ClubOfChapter(t, id));
        if (row->Type() != ChapterType::Normal || area == nullptr || club == nullptr)
        {
            continue;
        }
        const int capacity = PoolCapacity(*club, area->Type());
        // For a Force area needing 8 adventurers in a club whose StrengthNum is 6, the fault says
        // 8 are needed and at most 6 held. The bound is the club's full size of that pool, not
        // what a player has unlocked so far.
        if (row->ConditionValue() > capacity)
        {
            findings.Add("Chapter", id, "ConditionValue",
                         "needs " + Text(row->ConditionValue()) + " " + PoolName(area->Type()) +
                             " adventurers, but club " + Text(club->Id()) + " holds at most " +
                             Text(capacity));
        }
    }

    // A failed run reads its skip offer from these two; broken, it would never be offered.
    const auto& params = t.Get<DRParam>();
    const DRParam* sections = DRParam::Find(params, "Pass_Section");
    const DRParam* rates = DRParam::Find(params, "Pass_Rate");
    if (sections == nullptr || rates == nullptr)
    {
        // With no row to point at, the fault takes row id 0 and the column that should hold the
        // names.
        findings.Add("Param", 0, "Name", "no Param row named Pass_Section and one named Pass_Rate");
    }
    else
    {
        // The parser is run only for its error text and the ranges it returns are dropped. The
        // check thus accepts exactly the cells that this parser accepts, with no second copy of
        // the format to keep in step.
        std::string error;
        AdventureRules::ParseSkipRanges(sections->Value(), rates->Value(), &error);
        if (!error.empty())
        {
            findings.Add("Param", sections->Id(), "Value", "Pass_Section and Pass_Rate: " + error);
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckQuests(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    using TT = DRTask::TaskType;
    FaultList findings(t);
    const auto& builds = t.Get<DRBuild>();
    const auto& arenas = t.Get<DRArena>();
    const auto& receptions = t.Get<DRReception>();
    for (const DRTask* quest : t.Get<DRTask>().GetAllDataRows())
    {
        const int id = quest->Id();
        // The meaning of SubType depends on the quest type: a Build row id, a desk, a pool kind, a
        // Chapter row or a club. Each case below has to check it in its own way before it relies
        // on it.
        const int sub = quest->SubType();
        const int target = quest->Target();
        const DRMap* club = t.Get<DRMap>().GetDataRow(quest->SceneId());
        if (club == nullptr)
        {
            continue; // reported with the people tables
        }
        const auto fail = [&](std::string_view column, const std::string& what)
        { findings.Add("Task", id, column, what); };
        // A target equal to the highest value passes, because the quest is fulfilled on reaching
        // it.
        const auto tooHigh = [&](int highest, const std::string& what)
        {
            if (target > highest)
            {
                fail("Target", Text(target) + " is above " + what + " (" + Text(highest) + ")");
            }
        };
        // Converted up front for the lambdas and the arena cases; in the other cases SubType is
        // not an arena kind and this value is not used.
        const auto kind = static_cast<ArenaType>(sub);
        const auto arenaLevel = [&](int attribute)
        {
            return HighestLevel(
                arenas, [&](const DRArena& r) { return r.Type() == kind && r.Attribute() == attribute; },
                [](const DRArena& r) { return r.Level(); });
        };
        switch (quest->Type())
        {
        case TT::BuildArena:
        case TT::UpgradeArena:
        case TT::UpgradeArenaCapacity:
        case TT::UpgradeArenaTeachingTime:
        case TT::UpgradeLibrary:
        {
            // The text names the Build row by id, the progress reads the arena by kind.
            const DRBuild* build = builds.GetDataRow(sub);
            if (build == nullptr)
            {
                fail("SubType", "no Build row " + Text(sub));
                break;
            }
            // The same number is used as a row id and as an arena kind, so both must lead to the
            // same arena. If Build row 3 were of kind 4, the quest text would name one arena and
            // its progress would count another.
            if (build->Type() != kind)
            {
                fail("SubType", "Build row " + Text(sub) + " is of arena kind " + Text(Kind(build->Type())));
                break;
            }
            const auto& offered = club->ArenaIds();
            if (std::find(offered.begin(), offered.end(), sub) == offered.end())
            {
                // No break follows: an arena the club does not offer is reported, and the target
                // is still tested against that arena's limits.
                fail("SubType", "club " + Text(club->Id()) + " does not offer Build row " + Text(sub));
            }
            if (quest->Type() == TT::UpgradeArena)
            {
                tooHigh(DRIncome::MaxLevel(t.Get<DRIncome>()), "the highest teaching-income level");
            }
            else if (quest->Type() == TT::UpgradeArenaCapacity)
            {
                // The target counts places and not levels, so the bound is the Para of the highest
                // capacity level (attribute 1). If that level has Para 20, a target of 20 passes
                // although the line may have far fewer levels. Without such a row the bound is 0.
                const DRArena* last = DRArena::Get(arenas, kind, 1, arenaLevel(1));
                tooHigh(last != nullptr ? static_cast<int>(last->Para()) : 0,
                        "the most places of that arena");
            }
            else if (quest->Type() == TT::UpgradeArenaTeachingTime)
            {
                tooHigh(arenaLevel(2), "the highest teaching-speed level");
            }
            else if (quest->Type() == TT::UpgradeLibrary)
            {
                // Reached at study level Target - 1.
                tooHigh(HighestLevel(
                            t.Get<DRLibrary>(), [&](const DRLibrary& r) { return r.Type() == kind; },
                            [](const DRLibrary& r) { return r.Lv(); }) +
                            1,
                        "the highest study level plus one");
            }
            break;
        }
        case TT::UpgradeReceptionSpeed:
        case TT::UnlockReceptionist:
        {
            // Speed levels (attribute 1) also serve as proof that the desk exists. Unlocking a
            // receptionist needs only that proof; the target is tested for speed quests alone.
            const int highest = HighestLevel(
                receptions, [&](const DRReception& r) { return r.Index() == sub && r.Attribute() == 1; },
                [](const DRReception& r) { return r.Level(); });
            if (highest < 0)
            {
                fail("SubType", "no Reception rows of desk " + Text(sub));
            }
            else if (quest->Type() == TT::UpgradeReceptionSpeed)
            {
                tooHigh(highest, "the highest level of that desk");
            }
            break;
        }
        case TT::UpgradeRecruit:
            tooHigh(HighestLevel(
                        t.Get<DRRecuit>(), [](const DRRecuit& r) { return r.Attribute() == 1; },
                        [](const DRRecuit& r) { return r.Level(); }),
                    "the highest recruiting level");
            break;
        case TT::UpgradeInnerCapacity:
            // Tested before the cast below, so that an unknown kind is reported as a wrong SubType
            // and not as a target above a capacity of 0.
            if (sub < 0 || sub > 3)
            {
                fail("SubType", Text(sub) + " is not a pool kind (0 plain, 1 Force, 2 Agility, 3 Skill)");
                break;
            }
            tooHigh(PoolCapacity(*club, static_cast<AdventureType>(sub)),
                    "the most the club's pool of that kind holds");
            break;
        case TT::TransformInnnerTrainee:
            // Plain trainees are converted into the three advanced kinds, never into plain ones.
            if (sub < 1 || sub > 3)
            {
                fail("SubType",
                     Text(sub) + " is not a kind trainees are converted into (1 Force, 2 Agility, 3 Skill)");
            }
            break;
        case TT::Adventure:
        {
            if (!t.Get<DRChapter>().HasDataRow(sub))
            {
                fail("SubType", "no Chapter row " + Text(sub));
                break;
            }
            const int chapterClub = ClubOfChapter(t, sub);
            // Strictly later clubs only: a quest may send the player to a chapter of its own club
            // or an earlier one. The unlock test in CheckClubReferences is stricter, because there
            // the club itself is not open yet.
            if (chapterClub > club->Id())
            {
                fail("SubType",
                     "chapter " + Text(sub) + " is played in club " + Text(chapterClub) + ", a later one");
            }
            break;
        }
        case TT::UnlockMap:
            Refers(findings, "Task", id, "SubType", sub, t.Get<DRMap>(), "Map", false);
            break;
        case TT::TutorCount:
            // Only rows with Lv 0 are counted as tutors, so rows of higher levels do not raise the
            // bound.
            tooHigh(static_cast<int>(
                        t.Get<DRTutor>().GetDataRows([](const DRTutor& r) { return r.Lv() == 0; }).size()),
                    "the number of tutors");
            break;
        case TT::PassBattleChapter:
            // Here the Target and not the SubType is the reference: it must be the id of an
            // existing battle.
            Refers(findings, "Task", id, "Target", target, t.Get<DRBattle>(), "Battle", false);
            break;
        default:
            // Quest types without a case have no bound in the tables and pass unchecked; a new
            // type needs its own case to be covered.
            break;
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckStoryTargets(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    for (const DRStory* story : t.Get<DRStory>().GetAllDataRows())
    {
        const auto bound = BoundOfStory(t, *story);
        // Stories without a bound pass. For the others the message carries both the bound and what
        // it was worked out from, so the reader can tell whether the story or the other table is
        // off.
        if (bound.has_value() && story->Target() > bound->Highest)
        {
            findings.Add("Story", story->Id(), "Target",
                         Text(story->Target()) + " is above " + bound->What + " (" + Text(bound->Highest) +
                             ")");
        }
    }
    return findings.Take();
}

DataFaults DataCheck::CheckLevelLines(const framework::DataTableComponent& tables)
{
    const Tables t(tables);
    FaultList findings(t);
    // The key decides what forms one line. Each arena kind has separate lines for its attributes,
    // so places and teaching speed both start at level 1. A fault then reads "arena kind 2
    // attribute 1 jumps from level 3 to 5".
    CheckLines(findings, "Arena", t.Get<DRArena>(),
               [](const DRArena& r)
               { return "arena kind " + Text(Kind(r.Type())) + " attribute " + Text(r.Attribute()); });
    // Desks are told apart by Index; leaving it out of the key would merge them into one line and
    // report their equal levels as repeats.
    CheckLines(findings, "Reception", t.Get<DRReception>(),
               [](const DRReception& r)
               { return "desk " + Text(r.Index()) + " attribute " + Text(r.Attribute()); });
    // Recruiting has no desk or kind, so the attribute alone makes the line.
    CheckLines(findings, "Recuit", t.Get<DRRecuit>(),
               [](const DRRecuit& r) { return "recruiting attribute " + Text(r.Attribute()); });
    return findings.Take();
}
} // namespace Pavondel2
