// Cross-table checks of the shipped data: every row another row names exists, every upgrade line runs
// without a gap to a last level, and quests and story books ask for what the tables can give. The
// tables are read the way the preload reads them, so a broken row fails here and not in a player's game.
//
// Each group's own shape (columns, chains walked from level 1, layouts against chapter rows, parameter
// grammars) is checked by its own tests; this file covers what lies between the tables.

#include "DataTestSupport.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/datatable/LoadDataTableEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/DataRowCells.h"
#include "game/data/DataTableExtension.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRLibrary.h"
#include "game/data/rows/DRMainStory.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/procedure/ProcedurePreload.h"

#include <algorithm>
#include <exception>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

std::string Fixture(std::string_view fileName)
{
    return "tests/fixtures/datacheck/" + std::string(fileName);
}

// Every table, loaded by name through the data-table service from its text asset in the source tree,
// as the preload loads it. A table named in the overrides is read from that asset instead, so a check
// can be shown one broken table among the shipped ones. The framework services live as long as this.
class LoadedTables
{
public:
    explicit LoadedTables(const std::map<std::string, std::string>& overrides = {})
    {
        framework::FrameworkEntry::Shutdown();
        m_Events = framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto resource = std::make_unique<framework::ResourceComponent>();
        resource->SetAssetRoot(Tests::SourceDir());
        framework::FrameworkEntry::Register(std::move(resource));
        m_Service = framework::FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());

        m_Events->Subscribe(framework::LoadDataTableSuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs&) { --m_Pending; });
        m_Events->Subscribe(framework::LoadDataTableFailureEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& failure =
                                    static_cast<const framework::LoadDataTableFailureEventArgs&>(e);
                                m_Failures[failure.DataTableAssetName()] = failure.ErrorMessage();
                                --m_Pending;
                            });
        for (const char* name : ProcedurePreload::DataTableNames)
        {
            const auto it = overrides.find(name);
            const std::string asset =
                it != overrides.end() ? it->second : AssetUtility::GetDataTableAsset(name);
            ++m_Pending;
            DataTableExtension::LoadDataTable(*m_Service, name, asset, {});
        }
        // Every load answers within a few frames; the bound only keeps a lost answer from hanging.
        for (int frame = 0; frame < 30 && m_Pending > 0; ++frame)
        {
            framework::FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f);
        }
        if (m_Pending > 0)
        {
            m_Failures["(all)"] = std::to_string(m_Pending) + " tables never finished loading.";
        }
        m_Events->Unsubscribe(framework::LoadDataTableSuccessEventArgs::EventId(), this);
        m_Events->Unsubscribe(framework::LoadDataTableFailureEventArgs::EventId(), this);
    }

    ~LoadedTables() { framework::FrameworkEntry::Shutdown(); }
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    // The table of T; empty when it was never created.
    template <class T> const framework::DataTable<T>& Get() const
    {
        static const framework::DataTable<T> none;
        const auto* table = m_Service->GetDataTable<T>();
        return table != nullptr ? *table : none;
    }

    // Asset name -> the reason its load failed.
    const std::map<std::string, std::string>& Failures() const { return m_Failures; }

private:
    framework::EventComponent* m_Events = nullptr;
    framework::DataTableComponent* m_Service = nullptr;
    int m_Pending = 0;
    std::map<std::string, std::string> m_Failures;
};

// ---------------------------------------------------------------------------------------------
// The checks. Each returns its faults, one line each: "<table> row <id>, <column>: <what is wrong>".

using Findings = std::vector<std::string>;

void Add(Findings& findings, std::string_view table, int rowId, std::string_view column,
         const std::string& what)
{
    findings.push_back(std::string(table) + " row " + std::to_string(rowId) + ", " + std::string(column) +
                       ": " + what);
}

std::string Report(const Findings& findings)
{
    std::string text;
    for (const std::string& line : findings)
    {
        text += line + "\n";
    }
    return text;
}

std::string Text(int value)
{
    return std::to_string(value);
}

// An id that must name a row of the target table; 0 names none where the column allows it.
template <class Target>
void Refers(Findings& findings, std::string_view table, int rowId, std::string_view column, int id,
            const framework::DataTable<Target>& target, std::string_view targetName, bool zeroIsNone = true)
{
    if ((zeroIsNone && id == 0) || target.HasDataRow(id))
    {
        return;
    }
    Add(findings, table, rowId, column, "no " + std::string(targetName) + " row " + Text(id));
}

int Kind(ArenaType type)
{
    return static_cast<int>(type);
}

// The club whose adventure maps hold the chapter, or 0 when the chapter or its map is missing.
int ClubOfChapter(const LoadedTables& t, int chapterId)
{
    const DRChapter* chapter = t.Get<DRChapter>().GetDataRow(chapterId);
    const DRAdventureMap* map =
        chapter != nullptr ? t.Get<DRAdventureMap>().GetDataRow(chapter->AdventureMapId()) : nullptr;
    return map != nullptr ? map->MapId() : 0;
}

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

Findings CheckClubReferences(const LoadedTables& t)
{
    Findings findings;
    const auto& builds = t.Get<DRBuild>();
    const auto buildKind = [&](std::string_view table, int rowId, std::string_view column, ArenaType kind)
    {
        if (DRBuild::GetByType(builds, kind) == nullptr)
        {
            Add(findings, table, rowId, column, "no Build row of arena kind " + Text(Kind(kind)));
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
        // Only the first club is open from the start; every other one is unlocked by a chapter.
        if (club->ChapterId() == 0 && club == clubs.MinIdDataRow())
        {
            continue;
        }
        if (club->ChapterId() == 0)
        {
            Add(findings, "Map", club->Id(), "ChapterId",
                "0 names no chapter, but only the first club opens without one");
            continue;
        }
        if (!t.Get<DRChapter>().HasDataRow(club->ChapterId()))
        {
            Add(findings, "Map", club->Id(), "ChapterId", "no Chapter row " + Text(club->ChapterId()));
            continue;
        }
        const int chapterClub = ClubOfChapter(t, club->ChapterId());
        if (chapterClub >= club->Id())
        {
            Add(findings, "Map", club->Id(), "ChapterId",
                "chapter " + Text(club->ChapterId()) + " is played in club " + Text(chapterClub) +
                    ", which is not open before this club is");
        }
    }
    return findings;
}

Findings CheckPeopleReferences(const LoadedTables& t)
{
    Findings findings;
    const auto& battles = t.Get<DRBattle>();
    const auto& clubs = t.Get<DRMap>();
    for (const DRTutor* row : t.Get<DRTutor>().GetAllDataRows())
    {
        Refers(findings, "Tutor", row->Id(), "BattleId", row->BattleId(), battles, "Battle");
    }
    for (const DRBook* book : t.Get<DRBook>().GetAllDataRows())
    {
        std::vector<std::int32_t> unlock;
        try
        {
            unlock = DataRowCells::ParseIntList(book->Unlock());
        }
        catch (const std::exception&)
        {
        }
        if (unlock.size() != 2)
        {
            Add(findings, "Book", book->Id(), "Unlock", "'" + book->Unlock() + "' is not \"chapter,level\"");
            continue;
        }
        if (battles.GetDataRow([&](const DRBattle& b)
                               { return b.Chap() == unlock[0] && b.Level() == unlock[1]; }) == nullptr)
        {
            Add(findings, "Book", book->Id(), "Unlock",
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
    for (std::size_t i = enemies.size(); i < chapters.size(); ++i)
    {
        Add(findings, "BattleChap", chapters[i]->Id(), "Id",
            "no enemy for this chapter: the Role table has " + Text(static_cast<int>(enemies.size())) +
                " rows of Type 9");
    }

    for (const DRDialog* row : t.Get<DRDialog>().GetAllDataRows())
    {
        if (row->BuildingId() != 0 &&
            DRBuild::GetByType(t.Get<DRBuild>(), static_cast<ArenaType>(row->BuildingId())) == nullptr)
        {
            Add(findings, "Dialog", row->Id(), "BuildingId",
                "no Build row of arena kind " + Text(row->BuildingId()));
        }
    }
    for (const DRTask* row : t.Get<DRTask>().GetAllDataRows())
    {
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
    return findings;
}

Findings CheckBattleAndRobberReferences(const LoadedTables& t)
{
    Findings findings;
    const auto& books = t.Get<DRBook>();
    for (const DRBattle* row : t.Get<DRBattle>().GetAllDataRows())
    {
        Refers(findings, "Battle", row->Id(), "BookId", row->BookId(), books, "Book");
    }
    for (const DRRobberLayout* row : t.Get<DRRobberLayout>().GetAllDataRows())
    {
        Refers(findings, "RobberLayout", row->Id(), "Scene", row->Scene(), t.Get<DRMap>(), "Map", false);
        for (const auto& entry : row->Books())
        {
            Refers(findings, "RobberLayout", row->Id(), "Books", entry.Id, books, "Book", false);
        }
    }
    return findings;
}

Findings CheckAdventureReferences(const LoadedTables& t)
{
    Findings findings;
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
        if (row->ConditionValue() > capacity)
        {
            Add(findings, "Chapter", id, "ConditionValue",
                "needs " + Text(row->ConditionValue()) + " " + PoolName(area->Type()) +
                    " adventurers, but club " + Text(club->Id()) + " holds at most " + Text(capacity));
        }
    }
    return findings;
}

// The highest level of the rows that match, or -1 when none does.
template <class Row, class Match, class LevelOf>
int HighestLevel(const framework::DataTable<Row>& table, Match match, LevelOf levelOf)
{
    int highest = -1;
    for (const Row* row : table.GetDataRows(match))
    {
        highest = std::max(highest, levelOf(*row));
    }
    return highest;
}

Findings CheckQuests(const LoadedTables& t)
{
    using TT = DRTask::TaskType;
    Findings findings;
    const auto& builds = t.Get<DRBuild>();
    const auto& arenas = t.Get<DRArena>();
    const auto& receptions = t.Get<DRReception>();
    for (const DRTask* quest : t.Get<DRTask>().GetAllDataRows())
    {
        const int id = quest->Id();
        const int sub = quest->SubType();
        const int target = quest->Target();
        const DRMap* club = t.Get<DRMap>().GetDataRow(quest->SceneId());
        if (club == nullptr)
        {
            continue; // reported with the people tables
        }
        const auto fail = [&](std::string_view column, const std::string& what)
        { Add(findings, "Task", id, column, what); };
        const auto tooHigh = [&](int highest, const std::string& what)
        {
            if (target > highest)
            {
                fail("Target", Text(target) + " is above " + what + " (" + Text(highest) + ")");
            }
        };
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
            if (build->Type() != kind)
            {
                fail("SubType", "Build row " + Text(sub) + " is of arena kind " + Text(Kind(build->Type())));
                break;
            }
            const auto& offered = club->ArenaIds();
            if (std::find(offered.begin(), offered.end(), sub) == offered.end())
            {
                fail("SubType", "club " + Text(club->Id()) + " does not offer Build row " + Text(sub));
            }
            if (quest->Type() == TT::UpgradeArena)
            {
                tooHigh(DRIncome::MaxLevel(t.Get<DRIncome>()), "the highest teaching-income level");
            }
            else if (quest->Type() == TT::UpgradeArenaCapacity)
            {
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
            tooHigh(static_cast<int>(
                        t.Get<DRTutor>().GetDataRows([](const DRTutor& r) { return r.Lv() == 0; }).size()),
                    "the number of tutors");
            break;
        case TT::PassBattleChapter:
            Refers(findings, "Task", id, "Target", target, t.Get<DRBattle>(), "Battle", false);
            break;
        default:
            break;
        }
    }
    return findings;
}

// The most a story book's count can reach where the tables bound it, with what bounds it; none where the
// count is an open-ended counter or is checked with its group's tables.
struct StoryBound
{
    int Highest = 0;
    std::string What;
};

std::optional<StoryBound> BoundOfStory(const LoadedTables& t, const DRStory& story)
{
    const auto& chapters = t.Get<DRChapter>();
    const int incomeLevels = DRIncome::MaxLevel(t.Get<DRIncome>());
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
    const auto studyLevels = [&](ArenaType kind)
    {
        return std::max(0, HighestLevel(
                               t.Get<DRLibrary>(), [&](const DRLibrary& r) { return r.Type() == kind; },
                               [](const DRLibrary& r) { return r.Lv(); }));
    };

    // Clubs beyond the third count as the fourth, kinds beyond the fifth as the last kind.
    const int club = story.Scene() >= 1 && story.Scene() <= 3 ? story.Scene() : 4;
    const int kind = story.StoryType() >= 1 && story.StoryType() <= 5 ? story.StoryType() : 6;
    switch (club * 10 + kind)
    {
    case 16:
        return StoryBound{mainRuns(1), "the number of main runs on adventure map 1"};
    case 24:
    {
        // The count is the next battle's id minus one; winning the last battle ends it.
        const DRBattle* last = t.Get<DRBattle>().MaxIdDataRow();
        return StoryBound{last != nullptr ? last->Id() - 1 : 0, "the battles won before the last one"};
    }
    case 26:
    {
        const auto kinds = clubKinds(2);
        const bool balance = std::find(kinds.begin(), kinds.end(), ArenaType::Balance) != kinds.end();
        return StoryBound{balance ? incomeLevels : 0, "the teaching-income levels of club 2's Balance arena"};
    }
    case 35:
    {
        int trees = 0;
        for (ArenaType arenaKind : clubKinds(3))
        {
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
        return StoryBound{incomeLevels * static_cast<int>(clubKinds(4).size()),
                          "the sum of club 4's highest teaching-income levels"};
    case 45:
    {
        // Each of chapters 6 and 7 is found as the first run of that number, main or side.
        int runs = 0;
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
        int levels = 0;
        for (ArenaType arenaKind : clubKinds(4))
        {
            levels += studyLevels(arenaKind);
        }
        return StoryBound{levels, "the sum of club 4's highest study levels"};
    }
    default:
        return std::nullopt;
    }
}

Findings CheckStoryTargets(const LoadedTables& t)
{
    Findings findings;
    for (const DRStory* story : t.Get<DRStory>().GetAllDataRows())
    {
        const auto bound = BoundOfStory(t, *story);
        if (bound.has_value() && story->Target() > bound->Highest)
        {
            Add(findings, "Story", story->Id(), "Target",
                Text(story->Target()) + " is above " + bound->What + " (" + Text(bound->Highest) + ")");
        }
    }
    return findings;
}

// Every line of upgrade levels runs from level 1 without a gap or a repeated level; every level but
// the last has a price and the last has none; and the game's own next-level lookup walks the line.
template <class Row, class KeyOf>
void CheckLines(Findings& findings, std::string_view tableName, const framework::DataTable<Row>& table,
                KeyOf keyOf)
{
    std::map<std::string, std::vector<const Row*>> lines;
    for (const Row* row : table.GetAllDataRows())
    {
        lines[keyOf(*row)].push_back(row);
    }
    for (auto& [key, rows] : lines)
    {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row* a, const Row* b) { return a->Level() < b->Level(); });
        const auto at = [&](const Row* row, std::string_view column, const std::string& what)
        { Add(findings, tableName, row->Id(), column, key + " " + what); };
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
                    at(row, "Level",
                       "level " + Text(row->Level()) + " does not lead to row " + Text(next->Id()));
                }
                if (row->Cost() <= 0.0)
                {
                    at(row, "Cost", "level " + Text(row->Level()) + " leads on but has no price");
                }
            }
            else if (row->Cost() != 0.0)
            {
                at(row, "Cost", "level " + Text(row->Level()) + " is the last but has a price");
            }
        }
    }
}

Findings CheckLevelLines(const LoadedTables& t)
{
    Findings findings;
    CheckLines(findings, "Arena", t.Get<DRArena>(),
               [](const DRArena& r)
               { return "arena kind " + Text(Kind(r.Type())) + " attribute " + Text(r.Attribute()); });
    CheckLines(findings, "Reception", t.Get<DRReception>(),
               [](const DRReception& r)
               { return "desk " + Text(r.Index()) + " attribute " + Text(r.Attribute()); });
    CheckLines(findings, "Recuit", t.Get<DRRecuit>(),
               [](const DRRecuit& r) { return "recruiting attribute " + Text(r.Attribute()); });
    return findings;
}

// ---------------------------------------------------------------------------------------------
// The shipped tables

class ShippedDataCheckTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Tables = new LoadedTables(); }
    static void TearDownTestSuite()
    {
        delete s_Tables;
        s_Tables = nullptr;
    }
    void SetUp() override { ASSERT_THAT(s_Tables->Failures(), IsEmpty()) << "the checks need every table"; }

    static inline LoadedTables* s_Tables = nullptr;
};

TEST_F(ShippedDataCheckTest, ClubTablesNameExistingKindsAndAnEarlierChapter)
{
    const Findings findings = CheckClubReferences(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, PeopleTablesNameExistingBattlesChaptersAndClubs)
{
    const Findings findings = CheckPeopleReferences(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, BattlesAndRobberVisitsNameExistingBooksAndClubs)
{
    const Findings findings = CheckBattleAndRobberReferences(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, ChaptersNameExistingMapsItemsBooksAndAreas)
{
    const Findings findings = CheckAdventureReferences(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, EveryQuestCanBeFinishedInItsClub)
{
    const Findings findings = CheckQuests(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, EveryStoryBookAsksForWhatTheTablesHold)
{
    const Findings findings = CheckStoryTargets(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

TEST_F(ShippedDataCheckTest, EveryUpgradeLineRunsWithoutAGapToAFreeLastLevel)
{
    const Findings findings = CheckLevelLines(*s_Tables);
    EXPECT_TRUE(findings.empty()) << Report(findings);
}

// ---------------------------------------------------------------------------------------------
// The checks themselves, each shown one broken table among the shipped ones

TEST(DataCheckTest, ABrokenCellFailsItsTableNamingTheAssetTheLineAndTheColumn)
{
    const std::string asset = Fixture("Build.txt");
    Tests::LogCapture log;
    const LoadedTables tables({{"Build", asset}});
    const std::string message =
        "Can not parse data table '" + asset + "' at line 7: Column 8: 'abc' is not a valid integer.";
    EXPECT_THAT(tables.Failures(), ElementsAre(Pair(asset, message)));
    EXPECT_TRUE(log.HasWarning(message));
}

// Runs one check on the shipped tables with some of them read from the fixture folder instead.
template <class Check>
Findings CheckWithFixtures(Check check, std::initializer_list<const char*> fixtureTables)
{
    std::map<std::string, std::string> overrides;
    for (const char* table : fixtureTables)
    {
        overrides[table] = Fixture(std::string(table) + ".txt");
    }
    const LoadedTables tables(overrides);
    EXPECT_THAT(tables.Failures(), IsEmpty());
    return check(tables);
}

TEST(DataCheckTest, ClubsNeedAChapterOfAClubOpenBeforeThem)
{
    EXPECT_THAT(
        CheckWithFixtures(CheckClubReferences, {"Map"}),
        ElementsAre("Map row 2, ChapterId: chapter 303 is played in club 2, which is not open before "
                    "this club is",
                    "Map row 3, ChapterId: 0 names no chapter, but only the first club opens without one",
                    "Map row 4, ChapterId: no Chapter row 999"));
}

TEST(DataCheckTest, ABookUnlockMustNameABattleByChapterAndLevel)
{
    EXPECT_THAT(CheckWithFixtures(CheckPeopleReferences, {"Book"}),
                ElementsAre("Book row 2, Unlock: no Battle row of chapter 1 level 9",
                            "Book row 3, Unlock: '2' is not \"chapter,level\"",
                            "Book row 4, Unlock: 'x,1' is not \"chapter,level\""));
}

TEST(DataCheckTest, MissingRowsOfAChapterAreNamedByColumnAndZeroNamesNone)
{
    EXPECT_THAT(
        CheckWithFixtures(CheckAdventureReferences, {"Chapter"}),
        ElementsAre(
            "Chapter row 102, AdventureMapId: no AdventureMap row 9",
            "Chapter row 103, MapInfoIds: no AdventureMapInfo row 14",
            "Chapter row 104, BookId: no Book row 9",
            "Chapter row 105, AdventureEntityId: no AdventureEntity row 6",
            "Chapter row 105, DestinationEntityId: no AdventureEntity row 7",
            "Chapter row 106, ConditionValue: needs 17 Force adventurers, but club 1 holds at most 16"));
}

TEST(DataCheckTest, QuestsThatCannotBeFinishedAreNamed)
{
    EXPECT_THAT(
        CheckWithFixtures(CheckQuests, {"Task"}),
        ElementsAre("Task row 901, SubType: no Build row 10",
                    "Task row 902, SubType: club 1 does not offer Build row 5",
                    "Task row 903, Target: 9 is above the most places of that arena (5)",
                    "Task row 904, Target: 4 is above the highest study level plus one (3)",
                    "Task row 905, SubType: no Reception rows of desk 9",
                    "Task row 906, Target: 17 is above the most the club's pool of that kind holds (16)",
                    "Task row 907, SubType: 0 is not a kind trainees are converted into (1 Force, 2 "
                    "Agility, 3 Skill)",
                    "Task row 908, SubType: chapter 303 is played in club 2, a later one",
                    "Task row 909, SubType: no Chapter row 999", "Task row 910, Target: no Battle row 31",
                    "Task row 911, Target: 10 is above the number of tutors (9)"));
}

TEST(DataCheckTest, StoryBooksAskingForMoreThanTheTablesHoldAreNamed)
{
    // Kinds past the fifth count like the last kind, clubs past the fourth like the fourth; open-ended
    // counters are not bounded.
    EXPECT_THAT(
        CheckWithFixtures(CheckStoryTargets, {"Story"}),
        ElementsAre("Story row 1, Target: 7 is above the number of main runs on adventure map 1 (6)",
                    "Story row 2, Target: 8 is above the number of main runs on adventure map 1 (6)",
                    "Story row 4, Target: 30 is above the battles won before the last one (29)",
                    "Story row 6, Target: 7 is above the last battle chapter (6)",
                    "Story row 7, Target: 3 is above the runs numbered 6 and 7 on adventure map 4 (2)",
                    "Story row 8, Target: 3 is above the runs numbered 6 and 7 on adventure map 4 (2)"));
}

TEST(DataCheckTest, BrokenUpgradeLinesAreNamedAtTheRowWhereTheyBreak)
{
    EXPECT_THAT(
        CheckWithFixtures(CheckLevelLines, {"Recuit"}),
        ElementsAre("Recuit row 3, Level: recruiting attribute 1 jumps from level 2 to 4",
                    "Recuit row 11, Level: recruiting attribute 2 starts at level 2, not 1",
                    "Recuit row 12, Cost: recruiting attribute 2 level 3 is the last but has a price",
                    "Recuit row 21, Cost: recruiting attribute 3 level 1 leads on but has no price",
                    "Recuit row 32, Level: recruiting attribute 4 has level 1 twice (rows 31 and 32)"));
}

} // namespace
} // namespace Pavondel2
