// One frame of club 1 at its busiest: every plot built with an arena at its most places, all eight
// desks open and recruiting at its fastest, so the club holds as many visitors as it can. The game
// starts headless on a prepared save, plays a few minutes to fill the club, and then the benchmark
// steps single frames of 1/30 s.

#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "framework/core/ReferencePool.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityGroup.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/ReceptionInfo.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/effects/EffectComponents.h"
#include "tests/game/support/ClubStartUp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace Pavondel2;

using clubtest::Frame;
constexpr int DeskCount = 8;
// Game time played before measuring, so that every desk and plot has its queue.
constexpr int WarmUpFrames = 4 * 60 * 30;

// The highest level a table holds for the rows whose kind cell (when given) and attribute cell match.
// Cells of a row: (unread), id, then the table's own columns.
int HighestLevel(const char* table, int kindCell, int kind, int attributeCell, int levelCell)
{
    const std::optional<std::string> text =
        engine::ReadFileText(std::filesystem::path(PAVONDEL_SOURCE_DIR) /
                             ("Assets/Game/DataTables/" + std::string(table) + ".txt"));
    int most = 1;
    std::istringstream lines(text.value_or(""));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
        {
            cells.push_back(cell);
        }
        const int needed = std::max({kindCell, attributeCell, levelCell});
        if (static_cast<int>(cells.size()) <= needed || std::stoi(cells[attributeCell]) != 1)
        {
            continue;
        }
        if (kindCell >= 0 && std::stoi(cells[kindCell]) != kind)
        {
            continue;
        }
        most = std::max(most, std::stoi(cells[levelCell]));
    }
    return most;
}

void SeedBusyClub(const std::filesystem::path& folder)
{
    ClubInfo club = ClubInfo::Create(1);
    const ArenaType kinds[] = {ArenaType::Wooden, ArenaType::PlumPile, ArenaType::Stone,
                               ArenaType::TieTouGong};
    for (int plot = 0; plot < 4; ++plot)
    {
        ArenaInfo arena = ArenaInfo::Create(plot, kinds[plot]);
        // The most places of the kind (Arena: kind, attribute, level).
        arena.Update(1, HighestLevel("Arena", 2, static_cast<int>(kinds[plot]), 3, 4));
        club.Arenas.push_back(arena);
    }
    club.Receptions.clear();
    for (int desk = 0; desk < DeskCount; ++desk)
    {
        club.Receptions.push_back(ReceptionInfo::Create(desk));
    }
    // Recruiting at its fastest (Recuit: level, attribute).
    club.Recruit.Update(1, HighestLevel("Recuit", -1, 0, 3, 2));
    engine::PreferenceStore store(folder);
    clubtest::WriteClubSave(store, club, 20);
    store.Save();
}

int VisitorCount()
{
    framework::EntityGroup* group =
        GameEntry::Entity != nullptr
            ? GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Trainees)
            : nullptr;
    return group != nullptr ? static_cast<int>(group->GetAllEntities().size()) : 0;
}

void BM_ClubFrameAtTheVisitorCap(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pavondel-bench-club-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    clubtest::RegisterClubComponents();
    SeedBusyClub(folder);

    engine::Random::InitState(5u);
    auto app = clubtest::LaunchGame(folder, PAVONDEL_SOURCE_DIR);
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        app->Step(Frame);
    }
    if (dynamic_cast<BusinessMode*>(GameController::Instance().GameMode()) == nullptr)
    {
        state.SkipWithError("the club did not come up");
    }

    for (auto _ : state)
    {
        app->Step(Frame);
    }
    state.counters["visitors"] = VisitorCount();

    clubtest::StopGame(app);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_ClubFrameAtTheVisitorCap)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
