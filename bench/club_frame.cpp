// One frame of club 1 at its busiest: every plot built with an arena at its most places, all eight
// desks open and recruiting at its fastest, so the club holds as many visitors as it can. The game
// starts headless on a prepared save, plays a few minutes to fill the club, and then the benchmark
// steps single frames of 1/30 s.
//
// The scaling benchmark runs the top club (club 4, all nine plots built) with recruiting raised past its
// table (the club's recruiting speed addition), so that from about 25 to about 140 visitors walk (its
// queues hold no more) and the cost of a frame can be told apart into a fixed part and a part per
// visitor. Every benchmark counts the
// allocations of its frames (this program replaces the global allocator with a counting one).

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
#include "game/data/SettingExtension.h"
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
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Every allocation of the program passes here, so a frame's allocations can be counted.
namespace
{
std::atomic<long long> g_Allocations{0};

void* CountedAllocate(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t align)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountedAllocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountedAllocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return CountedAllocateAligned(size, align);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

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

// Club `clubId` with its first `plots` plots built (kinds in order) at their most places, all desks
// open and recruiting at its fastest, raised by `recruitAddition` (a fraction more recruits a minute).
void SeedClub(const std::filesystem::path& folder, int clubId, int plots, float recruitAddition)
{
    ClubInfo club = ClubInfo::Create(clubId);
    const ArenaType kinds[] = {ArenaType::Wooden,     ArenaType::PlumPile, ArenaType::Stone,
                               ArenaType::TieTouGong, ArenaType::Balance,  ArenaType::Sword,
                               ArenaType::Dart,       ArenaType::Archery,  ArenaType::Pole};
    for (int plot = 0; plot < plots; ++plot)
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
    club.RecruitSpeedAddition = recruitAddition;
    engine::PreferenceStore store(folder);
    clubtest::WriteClubSave(store, club, 20);
    store.SetFloat(SettingExtension::kRecruitSpeedAddition, recruitAddition);
    store.SetInt("MapUnlocked_" + std::to_string(clubId), 1);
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

// Starts the game on the club, plays `warmUpFrames`, then times single frames and counts their
// allocations.
void RunClubFrames(benchmark::State& state, int clubId, int plots, float recruitAddition)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pavondel-bench-club-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    clubtest::RegisterClubComponents();
    SeedClub(folder, clubId, plots, recruitAddition);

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

    const int visitorsBefore = VisitorCount();
    // Each frame's allocations, for their spread; reserved so that keeping them allocates nothing.
    std::vector<long long> perFrame;
    perFrame.reserve(1 << 20);
    const long long allocationsBefore = g_Allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
    {
        const long long before = g_Allocations.load(std::memory_order_relaxed);
        app->Step(Frame);
        if (perFrame.size() < perFrame.capacity())
        {
            perFrame.push_back(g_Allocations.load(std::memory_order_relaxed) - before);
        }
    }
    const long long allocations = g_Allocations.load(std::memory_order_relaxed) - allocationsBefore;
    state.counters["visitors"] = (visitorsBefore + VisitorCount()) / 2.0;
    state.counters["allocs/frame"] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
                               : 0.0;
    if (!perFrame.empty())
    {
        std::sort(perFrame.begin(), perFrame.end());
        const auto at = [&perFrame](double share)
        {
            return static_cast<double>(
                perFrame[static_cast<size_t>(share * static_cast<double>(perFrame.size() - 1))]);
        };
        state.counters["allocs.median"] = at(0.5);
        state.counters["allocs.p90"] = at(0.9);
        state.counters["allocs.max"] = at(1.0);
    }

    clubtest::StopGame(app);
    std::filesystem::remove_all(folder);
}

void BM_ClubFrameAtTheVisitorCap(benchmark::State& state)
{
    RunClubFrames(state, 1, 4, 0.0f);
}

BENCHMARK(BM_ClubFrameAtTheVisitorCap)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The argument: the recruiting addition in percent.
void BM_ClubScaling(benchmark::State& state)
{
    RunClubFrames(state, 4, 9, static_cast<float>(state.range(0)) / 100.0f);
}

BENCHMARK(BM_ClubScaling)
    ->ArgName("recruitAddition%")
    ->Arg(0)
    ->Arg(100)
    ->Arg(300)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace
