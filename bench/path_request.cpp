#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/NavObstacle.h"
#include "engine/pathfinding/Seeker.h"

#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace
{
using engine::Bounds;
using engine::Vector3;

// A club floor of 24 x 40 units sized the way the club sizes its grid (2 x ceil(extent) + 1 nodes of
// 0.5), with desks along the reception, training plots and a statue.
constexpr float ClubWidth = 24.0f;
constexpr float ClubHeight = 40.0f;

std::vector<Bounds> ClubObstacles()
{
    return {
        // reception desks
        {{-8.0f, -14.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
        {{-2.0f, -14.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
        {{4.0f, -14.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
        // training plots
        {{-7.0f, -5.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        {{0.0f, -5.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        {{7.0f, -5.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        {{-7.0f, 4.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        {{0.0f, 4.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        {{7.0f, 4.0f, 0.0f}, {5.0f, 4.0f, 0.0f}},
        // the tutor hall's desks, the statue and the inner gate's wall
        {{-6.0f, 12.0f, 0.0f}, {6.0f, 1.5f, 0.0f}},
        {{6.0f, 12.0f, 0.0f}, {2.0f, 2.0f, 0.0f}},
        {{0.0f, 17.0f, 0.0f}, {18.0f, 1.0f, 0.0f}},
    };
}

void SizeClubGrid(engine::GridGraph& grid)
{
    grid.SetDimensions(2 * static_cast<int32_t>(ClubWidth) + 1, 2 * static_cast<int32_t>(ClubHeight) + 1,
                       0.5f);
    grid.SetCenter({0.0f, 0.0f, 0.0f});
}

// Random start and end points on free floor (points inside an obstacle are drawn again).
std::vector<std::pair<Vector3, Vector3>> RandomTrips(const engine::GridGraph& grid, int count)
{
    engine::Random random(20240611u);
    const auto freePoint = [&]()
    {
        for (;;)
        {
            const Vector3 p{random.Range(-ClubWidth * 0.5f, ClubWidth * 0.5f),
                            random.Range(-ClubHeight * 0.5f, ClubHeight * 0.5f), 0.0f};
            const auto node = grid.GetNode(p);
            if (node && grid.IsWalkable(*node))
            {
                return p;
            }
        }
    };
    std::vector<std::pair<Vector3, Vector3>> trips;
    for (int i = 0; i < count; ++i)
    {
        const Vector3 start = freePoint();
        trips.emplace_back(start, freePoint());
    }
    return trips;
}

// One path solved on the grid, as the service does for each request.
void SolveOnClubGrid(benchmark::State& state)
{
    engine::GridGraph grid;
    SizeClubGrid(grid);
    grid.Scan(ClubObstacles());
    const auto trips = RandomTrips(grid, 256);
    size_t next = 0;
    int64_t waypoints = 0;
    for (auto _ : state)
    {
        const auto& [start, end] = trips[next];
        next = (next + 1) % trips.size();
        const engine::Path path = grid.FindPath(start, end);
        waypoints += static_cast<int64_t>(path.vectorPath.size());
        benchmark::DoNotOptimize(path);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["waypoints"] =
        benchmark::Counter(static_cast<double>(waypoints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SolveOnClubGrid);

// A frame in which that many walkers ask for a path: they ask, the next frame answers them all.
void FrameOfSeekerRequests(benchmark::State& state)
{
    const int walkers = static_cast<int>(state.range(0));
    engine::Application app;
    engine::World& world = app.GetWorld();
    for (const Bounds& box : ClubObstacles())
    {
        engine::SceneObject* object = world.CreateObject("Obstacle");
        object->GetTransform()->SetPosition(box.center);
        object->AddComponent<engine::NavObstacle>()->SetSize(box.size.XY());
    }
    auto* service = world.CreateObject("PathService")->AddComponent<engine::AstarPath>();
    SizeClubGrid(service->graph());
    service->Scan();
    std::vector<engine::Seeker*> seekers;
    for (int i = 0; i < walkers; ++i)
    {
        seekers.push_back(world.CreateObject("Walker")->AddComponent<engine::Seeker>());
    }
    const auto trips = RandomTrips(service->graph(), 256);
    size_t next = 0;
    int64_t answered = 0;
    for (auto _ : state)
    {
        for (engine::Seeker* seeker : seekers)
        {
            const auto& [start, end] = trips[next];
            next = (next + 1) % trips.size();
            seeker->StartPath(start, end, [&answered](const engine::Path&) { ++answered; });
        }
        app.Step(1.0f / 30.0f);
    }
    state.SetItemsProcessed(answered);
}
BENCHMARK(FrameOfSeekerRequests)->Arg(1)->Arg(10)->Arg(50);

} // namespace
