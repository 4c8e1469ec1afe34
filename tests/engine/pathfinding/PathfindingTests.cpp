/*
 * Checks path requests from the walker's call to the answer, and the grid search beneath them.
 * Seeker::StartPath() queues a request with the active AstarPath service, which answers through a
 * callback in a later frame, so tests step the application before they look at the result.
 * Obstacles reach the grid through Scan() or through a queued graph update, and tests then read
 * node walkability directly. The last grid tests use a bare GridGraph with no application or
 * service.
 */
#include "engine/app/Application.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/NavObstacle.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/scene/SceneTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using engine::AstarPath;
using engine::Bounds;
using engine::GridCoord;
using engine::GridGraph;
using engine::NavObstacle;
using engine::Path;
using engine::SceneObject;
using engine::Seeker;
using engine::Vector2;
using engine::Vector3;

// The comparison is strict, so a walk may touch or follow an edge of the box without counting as
// inside. Only x and y matter.
bool StrictlyInside(const Bounds& box, const Vector3& p)
{
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

// Fails when a waypoint, or any point of the straight walk between two waypoints, enters the box.
void ExpectWalkAvoids(const Path& path, const Bounds& box)
{
    // Written as i + 1 < size because size() - 1 would wrap around on an empty path. A path with
    // fewer than two points checks nothing here, so callers test its content themselves.
    for (size_t i = 0; i + 1 < path.vectorPath.size(); ++i)
    {
        const Vector3 a = path.vectorPath[i];
        const Vector3 b = path.vectorPath[i + 1];
        // Samples both ends and 99 points between them, so a 5-unit segment is probed every 0.05
        // units.
        for (int s = 0; s <= 100; ++s)
        {
            const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(s) / 100.0f);
            // ASSERT returns from this helper only; the calling test goes on after the failure.
            ASSERT_FALSE(StrictlyInside(box, p))
                << "segment " << i << " enters the obstacle at (" << p.x << ", " << p.y << ")";
        }
    }
}

// A 10.5 x 10.5 world-unit club floor (21 x 21 nodes of 0.5, centred on the origin) with its path
// service, stepped at 30 frames a second.
class PathfindingTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_App = std::make_unique<engine::Application>();
        // Created before the walker, and updates run in creation order, so the service updates
        // ahead of the walker in each frame.
        SceneObject* service = World().CreateObject("PathService");
        m_Service = service->AddComponent<AstarPath>();
        // Node centres run from -5 to 5 in both directions, with node (10, 10) at the origin. The
        // floor reaches half a node further, to 5.25.
        ASSERT_TRUE(m_Service->graph().SetDimensions(21, 21, 0.5f));
        m_Seeker = World().CreateObject("Walker")->AddComponent<Seeker>();
    }

    void TearDown() override
    {
        // The world owns the service and the walker, so m_Service and m_Seeker dangle from here
        // on.
        m_App.reset();
        EngineTest::TearDown();
    }

    engine::World& World() { return m_App->GetWorld(); }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_App->Step(Frame);
        }
    }

    // Takes the centre and the full size, not half sizes. Tests scan after adding obstacles so
    // that the grid takes them in.
    SceneObject* AddObstacle(const std::string& name, Vector3 position, Vector2 size)
    {
        SceneObject* object = World().CreateObject(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<NavObstacle>()->SetSize(size);
        return object;
    }

    // Starts a request on the walker and steps until it is answered (at most a few frames).
    std::vector<Path> Request(Vector3 start, Vector3 end)
    {
        // The callback writes into this local, so the answer has to come within the three steps
        // below. Every answer is collected, which lets callers check that exactly one came.
        std::vector<Path> answers;
        m_Seeker->StartPath(start, end, [&answers](const Path& p) { answers.push_back(p); });
        Step(3);
        return answers;
    }

    std::unique_ptr<engine::Application> m_App;
    AstarPath* m_Service = nullptr;
    Seeker* m_Seeker = nullptr;
};

TEST_F(PathfindingTest, AnswerComesOnceInALaterFrame)
{
    EXPECT_EQ(m_Service, AstarPath::active());
    Step();
    int calls = 0;
    int32_t answeredIn = -1;
    const int32_t askedIn = engine::Time::frameCount();
    // Asked between two steps, so the earliest possible answer is in the next frame. Both checks
    // after the call hold because StartPath() does not answer from inside itself.
    m_Seeker->StartPath({-3.0f, 0.0f}, {3.0f, 1.0f},
                        [&](const Path&)
                        {
                            ++calls;
                            answeredIn = engine::Time::frameCount();
                        });
    EXPECT_EQ(0, calls);
    EXPECT_FALSE(m_Seeker->IsDone());
    // More steps than the answer needs, so a second call of the callback would be noticed.
    Step(4);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(askedIn + 1, answeredIn);
    EXPECT_TRUE(m_Seeker->IsDone());
}

TEST_F(PathfindingTest, RequestMadeEarlierInTheSameUpdateWalkWaitsForTheNextFrame)
{
    // This walker's Update runs before the service's (creation order), in the frame it asks.
    AstarPath* second = nullptr;
    // Creation order matters here: walker first, service second. The request is then already
    // queued when the service updates in that same frame.
    SceneObject* walker = World().CreateObject("EarlyWalker");
    Seeker* seeker = walker->AddComponent<Seeker>();
    auto* asker = walker->AddComponent<enginetest::Recorder>(journal, "asker");
    SceneObject* lateService = World().CreateObject("LateService");
    second = lateService->AddComponent<AstarPath>();
    ASSERT_TRUE(second->graph().SetDimensions(21, 21, 0.5f));
    // The service enabled last is the active one, so the request below goes to it and not to the
    // fixture's own.
    ASSERT_EQ(second, AstarPath::active());

    int32_t askedIn = -1;
    int32_t answeredIn = -1;
    asker->onUpdate = [&](enginetest::Recorder&)
    {
        // The initial -1 marks that nothing was asked yet, which limits the walker to one request
        // over the three frames.
        if (askedIn < 0)
        {
            askedIn = engine::Time::frameCount();
            seeker->StartPath({0.0f, 0.0f}, {1.0f, 1.0f},
                              [&](const Path&) { answeredIn = engine::Time::frameCount(); });
        }
    };
    Step(3);
    ASSERT_GT(askedIn, 0);
    // The service had its turn after the request in the same frame and still held it back, so the
    // delay is one frame whatever the update order.
    EXPECT_EQ(askedIn + 1, answeredIn);
}

TEST_F(PathfindingTest, OpenFloorGivesAStraightWalkEndingExactlyAtTheTarget)
{
    m_Service->Scan();
    // Neither point lies on a node centre, so the checks below show that the exact points are
    // returned and not the nearest nodes.
    const Vector3 start{-3.1f, 0.2f, 0.0f};
    const Vector3 end{3.37f, 1.13f, 0.0f};
    const std::vector<Path> answers = Request(start, end);
    ASSERT_EQ(1u, answers.size());
    const Path& path = answers[0];
    EXPECT_FALSE(path.error) << path.errorLog;
    // Nothing blocks the line, so the nodes passed on the way are left out and only start and end
    // remain.
    ASSERT_EQ(2u, path.vectorPath.size());
    EXPECT_EQ(start, path.vectorPath.front());
    EXPECT_EQ(end, path.vectorPath.back());
}

TEST_F(PathfindingTest, WalkGoesAroundAWallAndEndsAtTheTarget)
{
    // A wall across the middle with a way round at its top only.
    const Bounds wall{{0.0f, -0.5f, 0.0f}, {1.0f, 9.0f, 0.0f}};
    // The wall covers x from -0.5 to 0.5 and y from -5 to 4. The node rows at 4.5 and 5 stay open
    // above it.
    AddObstacle("Wall", wall.center, {wall.size.x, wall.size.y});
    m_Service->Scan();
    const Vector3 start{-3.0f, -2.0f, 0.0f};
    const Vector3 end{3.0f, -2.1f, 0.0f};
    const std::vector<Path> answers = Request(start, end);
    ASSERT_EQ(1u, answers.size());
    const Path& path = answers[0];
    ASSERT_FALSE(path.error) << path.errorLog;
    // Start, end and at least one turn on each side of the wall's top.
    ASSERT_GE(path.vectorPath.size(), 4u);
    EXPECT_EQ(start, path.vectorPath.front());
    EXPECT_EQ(end, path.vectorPath.back());
    ExpectWalkAvoids(path, wall);
    // It really went over the top of the wall.
    float highest = -100.0f;
    for (const Vector3& p : path.vectorPath)
    {
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, wall.max().y);
}

TEST_F(PathfindingTest, UnreachableOrOffGridEndIsAnError)
{
    // A box of four walls around (3, 3).
    AddObstacle("N", {3.0f, 4.5f}, {3.0f, 1.0f});
    // Together the walls enclose the free square from 2 to 4 in x and y. The target node (3, 3) is
    // itself walkable; it just cannot be reached.
    AddObstacle("S", {3.0f, 1.5f}, {3.0f, 1.0f});
    AddObstacle("W", {1.5f, 3.0f}, {1.0f, 3.0f});
    AddObstacle("E", {4.5f, 3.0f}, {1.0f, 3.0f});
    m_Service->Scan();
    struct Case
    {
        const char* what;
        Vector3 end;
    };
    // The floor ends at 5.25, so x = 6 and y = -5.5 lie outside it. Such an end is refused, not
    // moved to the closest node on the grid.
    const Case cases[] = {
        {"walled in", {3.0f, 3.0f}},
        {"right of the grid", {6.0f, 0.0f}},
        {"below the grid", {0.0f, -5.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<Path> answers = Request({-3.0f, -3.0f}, c.end);
        ASSERT_EQ(1u, answers.size());
        EXPECT_TRUE(answers[0].error);
        EXPECT_TRUE(answers[0].vectorPath.empty());
        EXPECT_FALSE(answers[0].errorLog.empty());
    }

    // One path filled again and again, as the service answers every request, holds only the last
    // answer: no error left from before, no points after an error.
    const GridGraph& graph = m_Service->graph();
    const Vector3 start{-3.0f, -3.0f};
    const Vector3 near{-1.0f, -3.0f};
    Path reused;
    graph.FindPath(start, cases[0].end, reused);
    EXPECT_TRUE(reused.error);
    graph.FindPath(start, near, reused);
    EXPECT_FALSE(reused.error);
    EXPECT_TRUE(reused.errorLog.empty());
    ASSERT_FALSE(reused.vectorPath.empty());
    EXPECT_EQ(reused.vectorPath.back(), near);
    graph.FindPath(start, cases[1].end, reused);
    EXPECT_TRUE(reused.error);
    EXPECT_TRUE(reused.vectorPath.empty());
}

TEST_F(PathfindingTest, CancelledOrVanishedWalkerHearsNothing)
{
    // The lambdas below capture nothing, which is what lets them convert to a plain function
    // pointer.
    struct Case
    {
        const char* what;
        void (*stop)(Seeker&);
    };
    const Case cases[] = {
        {"cancelled", [](Seeker& s) { s.CancelCurrentPathRequest(); }},
        {"component disabled", [](Seeker& s) { s.SetEnabled(false); }},
        {"object deactivated", [](Seeker& s) { s.GetSceneObject()->SetActive(false); }},
        {"object destroyed", [](Seeker& s) { engine::World::Destroy(s.GetSceneObject()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs its own walker, because most of these stops leave it disabled, inactive
        // or destroyed.
        Seeker* seeker = World().CreateObject(c.what)->AddComponent<Seeker>();
        int calls = 0;
        seeker->StartPath({0.0f, 0.0f}, {2.0f, 2.0f}, [&calls](const Path&) { ++calls; });
        c.stop(*seeker);
        // The request leaves the queue at once, before any step, so the service never gets to
        // answer a walker that is gone.
        EXPECT_EQ(0, m_Service->QueuedRequestCount());
        Step(3);
        EXPECT_EQ(0, calls);
    }
    // A walker that never asked counts as done, and so does one whose request was cancelled, even
    // though no answer came.
    EXPECT_TRUE(m_Seeker->IsDone());
    m_Seeker->StartPath({0.0f, 0.0f}, {2.0f, 2.0f});
    m_Seeker->CancelCurrentPathRequest();
    EXPECT_TRUE(m_Seeker->IsDone());
}

TEST_F(PathfindingTest, NewRequestReplacesTheRunningOne)
{
    std::vector<std::string> heard;
    m_Seeker->StartPath({0.0f, 0.0f}, {2.0f, 2.0f}, [&heard](const Path&) { heard.push_back("first"); });
    Path second;
    m_Seeker->StartPath({0.0f, 0.0f}, {-2.0f, 1.0f},
                        [&](const Path& p)
                        {
                            heard.push_back("second");
                            // Copied, because the path is only handed in by reference and is
                            // needed after the callback has returned.
                            second = p;
                        });
    // The second request took the place of the first, so one is queued and the first callback is
    // dropped without an answer.
    EXPECT_EQ(1, m_Service->QueuedRequestCount());
    Step(3);
    EXPECT_EQ((std::vector<std::string>{"second"}), heard);
    ASSERT_FALSE(second.vectorPath.empty());
    EXPECT_EQ((Vector3{-2.0f, 1.0f, 0.0f}), second.vectorPath.back());

    // Asking again from inside the answer is answered a frame later, not within the same step.
    heard.clear();
    int32_t firstAnswer = -1;
    int32_t nextAnswer = -1;
    m_Seeker->StartPath({0.0f, 0.0f}, {1.0f, 0.0f},
                        [&](const Path&)
                        {
                            firstAnswer = engine::Time::frameCount();
                            // Starts a new request while the walker is still delivering the old
                            // answer. The new request has to survive the end of that delivery.
                            m_Seeker->StartPath({1.0f, 0.0f}, {2.0f, 0.0f},
                                                [&](const Path&)
                                                { nextAnswer = engine::Time::frameCount(); });
                        });
    // The first answer comes in the first of these steps and the nested one in the second.
    Step(3);
    EXPECT_GT(firstAnswer, 0);
    EXPECT_EQ(firstAnswer + 1, nextAnswer);
}

TEST_F(PathfindingTest, RegisteredCallbackHearsRequestsWithoutTheirOwn)
{
    int listened = 0;
    int own = 0;
    m_Seeker->SetPathCallback([&listened](const Path&) { ++listened; });
    m_Seeker->StartPath({0.0f, 0.0f}, {1.0f, 1.0f});
    Step(2);
    m_Seeker->StartPath({0.0f, 0.0f}, {1.0f, 1.0f}, [&own](const Path&) { ++own; });
    Step(2);
    // A callback given with the request replaces the registered one for that request only, so each
    // of them hears one answer.
    EXPECT_EQ(1, listened);
    EXPECT_EQ(1, own);
}

TEST_F(PathfindingTest, MovedObstacleUpdatesOnlyItsOldAndNewPlace)
{
    SceneObject* desk = AddObstacle("Desk", {-2.0f, 0.0f}, {1.0f, 1.0f});
    m_Service->Scan();
    GridGraph& grid = m_Service->graph();
    // World points map to nodes by x * 2 + 10: (-2, 0) is node (6, 10) and (2, 2) is node (14,
    // 14). Both are on the grid, so the optional can be dereferenced.
    const GridCoord oldPlace = *grid.GetNode({-2.0f, 0.0f});
    const GridCoord newPlace = *grid.GetNode({2.0f, 2.0f});
    // Blocked by hand, far from the desk: a local update must leave it alone.
    const GridCoord elsewhere = *grid.GetNode({-4.0f, -4.0f});
    grid.SetWalkable(elsewhere, false);
    ASSERT_FALSE(grid.IsWalkable(oldPlace));

    desk->GetTransform()->SetPosition({2.0f, 2.0f, 0.0f});
    // Called after the move, when the desk only knows its new position. The service has to
    // remember the old footprint to free it.
    m_Service->AddGraphUpdateObject(desk);
    EXPECT_EQ(1, m_Service->PendingGraphUpdateCount());
    EXPECT_FALSE(grid.IsWalkable(oldPlace)) << "updates wait to be applied";
    // Applies the queued update right away instead of waiting for the service's next step.
    m_Service->FlushGraphUpdates();
    EXPECT_EQ(0, m_Service->PendingGraphUpdateCount());
    EXPECT_TRUE(grid.IsWalkable(oldPlace));
    EXPECT_FALSE(grid.IsWalkable(newPlace));
    EXPECT_FALSE(grid.IsWalkable(elsewhere));

    // Hidden: its place is freed at the service's next step, before the requests of that step.
    desk->SetActive(false);
    m_Service->AddGraphUpdateObject(desk);
    // The straight line from x = 1 to x = 3 runs through the desk's former place. Two waypoints
    // mean the node was free before the search began.
    const std::vector<Path> answers = Request({1.0f, 2.0f}, {3.0f, 2.0f});
    EXPECT_TRUE(grid.IsWalkable(newPlace));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(2u, answers[0].vectorPath.size());
}

TEST_F(PathfindingTest, ScanTakesOnlyActiveEnabledObstaclesAndTheMargin)
{
    // A 0.4 box reaches 0.2 to each side, so with nodes 0.5 apart it covers only the one at its
    // centre.
    AddObstacle("Active", {-2.0f, 0.0f}, {0.4f, 0.4f});
    AddObstacle("Hidden", {0.0f, 0.0f}, {0.4f, 0.4f})->SetActive(false);
    AddObstacle("Disabled", {2.0f, 0.0f}, {0.4f, 0.4f})->GetComponent<NavObstacle>()->SetEnabled(false);
    GridGraph& grid = m_Service->graph();
    m_Service->Scan();
    EXPECT_FALSE(grid.IsWalkable(*grid.GetNode({-2.0f, 0.0f})));
    // This node is 0.3 from the box's edge and stays free without the larger margin.
    EXPECT_TRUE(grid.IsWalkable(*grid.GetNode({-2.5f, 0.0f})));
    EXPECT_TRUE(grid.IsWalkable(*grid.GetNode({0.0f, 0.0f})));
    EXPECT_TRUE(grid.IsWalkable(*grid.GetNode({2.0f, 0.0f})));
    // A margin of 0.4 reaches the neighbouring node centres 0.5 away from the 0.2 half-size box.
    grid.SetCollisionMargin(0.4f);
    // The new margin shows in the nodes after a scan.
    m_Service->Scan();
    EXPECT_FALSE(grid.IsWalkable(*grid.GetNode({-2.5f, 0.0f})));
    // The diagonal neighbour is 0.3 from the box on each axis, about 0.42 in a straight line. It
    // is blocked even so, because the margin widens the box by 0.4 along each axis and does not
    // round the corners.
    EXPECT_FALSE(grid.IsWalkable(*grid.GetNode({-1.5f, 0.5f})));
    // Node x = -3 is 0.8 from the box's edge, beyond the margin of 0.4.
    EXPECT_TRUE(grid.IsWalkable(*grid.GetNode({-3.0f, 0.0f})));
}

TEST_F(PathfindingTest, StartOrEndInAnObstacleUsesTheNearestFreeNode)
{
    const Bounds block{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    // The block spans -1 to 1 in both directions, and nodes lying exactly on its edge count as
    // covered. The nearest free ones are at 1.5 and -1.5.
    AddObstacle("Block", block.center, {block.size.x, block.size.y});
    m_Service->Scan();
    GridGraph& grid = m_Service->graph();

    // Into the block from the left: the walk ends at the free node next to its left edge.
    std::vector<Path> answers = Request({-4.0f, 0.2f}, {-0.6f, 0.2f});
    ASSERT_EQ(1u, answers.size());
    ASSERT_FALSE(answers[0].error) << answers[0].errorLog;
    // The walk ends on a node centre because the target itself is blocked. From (-0.6, 0.2), node
    // (-1.5, 0) is about 0.92 away and (-1.5, 0.5) about 0.95.
    EXPECT_EQ((Vector3{-1.5f, 0.0f, 0.0f}), answers[0].vectorPath.back());
    ExpectWalkAvoids(answers[0], block);

    // Out of the block: the walk starts where the walker stands, then steps to the nearest free node.
    answers = Request({0.1f, 0.8f}, {0.0f, 4.0f});
    ASSERT_EQ(1u, answers.size());
    ASSERT_FALSE(answers[0].error) << answers[0].errorLog;
    ASSERT_GE(answers[0].vectorPath.size(), 2u);
    EXPECT_EQ((Vector3{0.1f, 0.8f, 0.0f}), answers[0].vectorPath[0]);
    // From (0.1, 0.8) the node at (0, 1.5) is about 0.71 away, closer than (0.5, 1.5) at about
    // 0.81.
    EXPECT_EQ((Vector3{0.0f, 1.5f, 0.0f}), answers[0].vectorPath[1]);
    EXPECT_EQ((Vector3{0.0f, 4.0f, 0.0f}), answers[0].vectorPath.back());

    // For example, (0.9, 0.1) is about 0.61 from the node at (1.5, 0), which is (13, 10). A point
    // off the grid still gets the nearest node here, unlike the end of a path request.
    struct Case
    {
        Vector3 point;
        GridCoord nearest;
    };
    // Node (x, y) is at ((x - 10) / 2, (y - 10) / 2); the block covers nodes 8 .. 12 both ways.
    const Case cases[] = {
        {{0.9f, 0.1f}, {13, 10}},
        {{-0.2f, -0.9f}, {10, 7}},
        {{9.0f, 0.0f}, {20, 10}}, // off the grid to the right
        {{0.0f, 0.0f}, {10, 7}},  // dead centre: four at the same distance, the lowest row wins
    };
    for (const Case& c : cases)
    {
        const std::optional<GridCoord> nearest = grid.GetNearestWalkable(c.point);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_EQ(c.nearest, *nearest)
            << c.point.x << ", " << c.point.y << " gave " << nearest->x << ", " << nearest->y;
    }
}

TEST_F(PathfindingTest, WithoutAServiceTheRequestFailsNextFrame)
{
    // Disabling the service withdraws it as the active one, so the walker has nobody to ask.
    m_Service->SetEnabled(false);
    EXPECT_EQ(nullptr, AstarPath::active());
    std::vector<Path> answers;
    m_Seeker->StartPath({0.0f, 0.0f}, {1.0f, 0.0f}, [&answers](const Path& p) { answers.push_back(p); });
    // Even a request that cannot succeed reports its error in a later frame, so callers never get
    // the callback from inside StartPath().
    EXPECT_TRUE(answers.empty());
    Step(3);
    ASSERT_EQ(1u, answers.size());
    EXPECT_TRUE(answers[0].error);

    // A service that goes away with requests queued leaves them to fail the same way.
    m_Service->SetEnabled(true);
    answers.clear();
    m_Seeker->StartPath({0.0f, 0.0f}, {1.0f, 0.0f}, [&answers](const Path& p) { answers.push_back(p); });
    // The request is already queued at this point. The walker must still get exactly one answer,
    // an error, and m_Service may not be used afterwards.
    engine::World::Destroy(m_Service->GetSceneObject());
    Step(3);
    ASSERT_EQ(1u, answers.size());
    EXPECT_TRUE(answers[0].error);
}

// Needs no application or path service: these tests call a GridGraph directly and get their
// results from the call itself.
class GridGraphTest : public enginetest::EngineTest
{
};

TEST_F(GridGraphTest, RefusesBadSizesAndKeepsTheOldOne)
{
    GridGraph grid;
    EXPECT_TRUE(grid.FindPath({0.0f, 0.0f}, {0.0f, 0.0f}).error) << "no nodes yet";
    // Leaves the node size at its default, which the last check expects to be 0.5.
    ASSERT_TRUE(grid.SetDimensions(5, 7));
    struct Case
    {
        int32_t width;
        int32_t depth;
        float nodeSize;
    };
    // NaN needs its own row because it compares false with everything, so a plain "size <= 0" test
    // would let it through. The last row asks for 10,000,000,000 nodes, more than a 32-bit count
    // can hold.
    const Case bad[] = {{0, 7, 0.5f},  {5, -1, 0.5f},         {5, 7, 0.0f},
                        {5, 7, -1.0f}, {5, 7, std::nanf("")}, {100000, 100000, 0.5f}};
    for (const Case& c : bad)
    {
        EXPECT_FALSE(grid.SetDimensions(c.width, c.depth, c.nodeSize));
    }
    // All three values must survive every refused call, so a refusal may not store part of the new
    // size.
    EXPECT_EQ(5, grid.width());
    EXPECT_EQ(7, grid.depth());
    EXPECT_EQ(0.5f, grid.nodeSize());
}

TEST_F(GridGraphTest, NoCornerCuttingPastBlockedNodes)
{
    GridGraph grid;
    ASSERT_TRUE(grid.SetDimensions(3, 3, 1.0f));
    // . # .      the only way from the bottom-left to the top-right corner avoids the blocked
    // . # .      middle column, and no diagonal step squeezes past a blocked node
    // . . .
    grid.SetWalkable({1, 1}, false);
    // Row y = 0 is the bottom line of the sketch, so the two blocked nodes fill the middle column
    // except at the bottom.
    grid.SetWalkable({1, 2}, false);
    const Path path = grid.FindPath(grid.NodePosition({0, 2}), grid.NodePosition({2, 2}));
    ASSERT_FALSE(path.error) << path.errorLog;
    // From (0, 1) a diagonal to (1, 0) would be shorter, but it touches the corner of blocked node
    // (1, 1). The route therefore goes through (0, 0), and likewise through (2, 0) on the other
    // side.
    const std::vector<GridCoord> expected{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(expected, grid.LastNodeRoute());
    // The walk turns at the two bottom corners only.
    const std::vector<Vector3> corners{grid.NodePosition({0, 2}), grid.NodePosition({0, 0}),
                                       grid.NodePosition({2, 0}), grid.NodePosition({2, 2})};
    // LastNodeRoute() keeps all seven nodes of the last search, while vectorPath drops those on a
    // straight run and keeps four points.
    EXPECT_EQ(corners, path.vectorPath);
}

TEST_F(PathfindingTest, NavObstacleFromATemplate)
{
    // Has to come before Instantiate(), which finds the component by its type name.
    engine::RegisterPathfindingComponents();
    const engine::Template desk = engine::Template::Parse(R"({
        "name": "Desk", "position": [1, 2], "scale": [-2, 1],
        "components": [ { "type": "NavObstacle", "fields": { "size": [1.5, 0.5], "offset": [0.25, 1] } } ]
    })",
                                                          "Desk.json");
    SceneObject* object = engine::Instantiate(desk, World());
    ASSERT_NE(nullptr, object);
    const NavObstacle* obstacle = object->GetComponent<NavObstacle>();
    ASSERT_NE(nullptr, obstacle);
    // Mirrored by its x scale: the offset flips, the size does not.
    const Bounds box = obstacle->GetWorldBounds();
    // The offset is scaled with its sign: 1 + 0.25 * -2 = 0.5 in x and 2 + 1 * 1 = 3 in y.
    EXPECT_EQ((Vector3{0.5f, 3.0f, 0.0f}), box.center);
    // The size uses the scale without its sign: 1.5 * 2 = 3 and 0.5 * 1 = 0.5.
    EXPECT_EQ((Vector3{3.0f, 0.5f, 0.0f}), box.size);

    const engine::Template broken = engine::Template::Parse(
        R"({ "name": "Bad", "components": [ { "type": "NavObstacle", "fields": { "size": [-1, 2] } } ] })",
        "Bad.json");
    SceneObject* bad = engine::Instantiate(broken, World());
    ASSERT_NE(nullptr, bad);
    // One negative side refuses the whole size, so the valid 2 is not taken either and the default
    // 1 x 1 stays. The object is still created.
    EXPECT_EQ((Vector2{1.0f, 1.0f}), bad->GetComponent<NavObstacle>()->size());
    EXPECT_EQ(1u, LoggedAt(engine::LogLevel::Warning, "NavObstacle: size -1 x 2 refused."));
}

} // namespace
