/*
 * Drives a walking character over a small floor without launching the game, and checks where it
 * stands, which way it faces and what its walk reports. The fixture builds a world with a scanned
 * grid, MakeWalker puts a character on it with or without a path agent, and Step moves clock,
 * services and character on in a fixed order. A test gives an order, straight or with path
 * finding, steps until the walk stops and compares the position with the target within the reach
 * of 0.1. The current world and the clock are shared statics, so they are set up and put back
 * around each test.
 */
#include "engine/core/Time.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/club/people/AIEntity.h"
#include "game/frame/entity/EntityData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Pavondel2
{
namespace
{
using engine::Vector3;

// Serves both as the clock's step and as the walker's elapsed time, so the two agree. The
// distances in the tests follow from it: 3 u/s moves 0.1 a frame.
constexpr float Frame = 1.0f / 30.0f;

// Counts the arrivals its walks report.
class CountingWalker : public AIEntity
{
public:
    // Adds up over the walks of one walker and is not set back between them. A finished walk adds
    // one, however many targets it had.
    int Arrivals = 0;
    void OnTargetReached() override { ++Arrivals; }
};

// A walker on a 10 x 10 unit floor (20 x 20 nodes of 0.5 centred on the origin) with its path service,
// stepped at 30 frames a second: the services' updates first, then the walker's, as the entity layer
// runs it.
class WalkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world is made current before anything is created in it, and the grid gets its
        // dimensions before Scan, which works on them. If the dimensions are refused, the ASSERT
        // ends SetUp and the test body is not run.
        engine::World::SetCurrent(&m_World);
        engine::Time::Reset();
        m_Service = m_World.CreateObject("PathService")->AddComponent<engine::AstarPath>();
        ASSERT_TRUE(m_Service->graph().SetDimensions(20, 20, 0.5f));
        m_Service->Scan();
    }

    void TearDown() override
    {
        // The objects go while their world is still the current one. The static pointer is then
        // dropped before the fixture destroys m_World, so the next test cannot find a dead world
        // through it.
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
        engine::Time::Reset();
    }

    // The walker belongs to the world and lives until TearDown, so a test may make several and
    // must not delete them. Each starts at the given place with no arrivals counted.
    CountingWalker* MakeWalker(bool withAgent = true, const Vector3& at = {0, 0, 0})
    {
        engine::SceneObject* object = m_World.CreateObject("Walker");
        if (withAgent)
        {
            // Added before the walker, so the agent is already on the object when OnInit runs.
            object->AddComponent<engine::Seeker>();
        }
        auto* walker = object->AddComponent<CountingWalker>();
        walker->OnInit({});
        auto data = std::make_shared<EntityData>(-1, -1);
        data->SetPosition(at);
        walker->OnShow(EntityDataPtr(data));
        return walker;
    }

    void Step(AIEntity* walker, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The order matters: the clock moves first, then the world's updates run and can
            // answer a path request, then the walker uses the answer in the same frame. Only the
            // walker passed in gets its OnUpdate; others made earlier in the test stand still.
            engine::Time::BeginFrame(Frame);
            m_World.RunUpdate();
            walker->OnUpdate(Frame, Frame);
            m_World.RunSequences();
        }
    }

    // Frames until the walk is no longer moving; -1 when it still moves after limit frames.
    int FramesToStop(AIEntity* walker, int limit = 600)
    {
        // Counts from 1, as a step is made before the first look. A walker that was not moving at
        // all therefore also gives 1, and a result above 0 says only that the walk stopped within
        // the limit.
        for (int frame = 1; frame <= limit; ++frame)
        {
            Step(walker);
            if (!walker->Moving())
            {
                return frame;
            }
        }
        return -1;
    }

    // Gives the x scale itself, so 1 or -1 stands for the side only while the figure's scale is 1.
    static float Facing(const AIEntity* walker) { return walker->GetTransform()->localScale().x; }
    static Vector3 Where(const AIEntity* walker) { return walker->GetTransform()->position(); }

    engine::World m_World;
    engine::AstarPath* m_Service = nullptr;
};

TEST_F(WalkerTest, StraightWalkArrivesWithinReachAtTheBonusSpeed)
{
    struct Case
    {
        // A share added to the base speed, not units a second: 1.0 turns 2 u/s into 4, or 2/15 a
        // frame. After 6 frames 0.2 is left, after 7 only 0.067.
        float Addition;
        int Frames;
    };
    // One unit at 2 u/s moves 1/15 a frame: after 14 frames 0.067 is left, inside the reach of 0.1.
    // Doubling the speed halves that.
    for (const Case& c : {Case{0.0f, 14}, Case{1.0f, 7}})
    {
        // A fresh walker for each case, so that both start at the origin with no arrivals. A
        // straight walk needs no agent.
        CountingWalker* walker = MakeWalker(false);
        walker->SetSpeedAddition(c.Addition);
        walker->MoveWithoutPathFinding(2.0f, {Vector3(1, 0, 0)});
        EXPECT_TRUE(walker->Moving());
        EXPECT_EQ(Facing(walker), -1.0f) << "a target to the right faces -1";
        EXPECT_EQ(FramesToStop(walker), c.Frames) << "addition " << c.Addition;
        EXPECT_TRUE(walker->ReachedEndOfPath());
        EXPECT_LT(Vector3::Distance(Where(walker), {1, 0, 0}), 0.1f);
        EXPECT_GT(Vector3::Distance(Where(walker), {1, 0, 0}), 0.0f) << "arrival does not snap";
        // Further frames after the end must not report the same arrival again.
        Step(walker, 5);
        EXPECT_EQ(walker->Arrivals, 1);
    }
}

TEST_F(WalkerTest, HidingResetsTheSpeedAndStopsTheWalk)
{
    CountingWalker* walker = MakeWalker(false);
    walker->SetSpeedAddition(0.5f);
    walker->MoveWithoutPathFinding(5.0f, {Vector3(3, 0, 0)});
    Step(walker);
    walker->OnHide(false, {});
    EXPECT_FALSE(walker->Moving());
    // The order had set the speed to 5, so 2 is the value hiding puts back.
    EXPECT_EQ(walker->Speed(), 2.0f);
    EXPECT_EQ(walker->SpeedAddition(), 0.0f);
    EXPECT_EQ(walker->Targets().size(), 1u) << "the targets stay until the next order";
}

TEST_F(WalkerTest, StraightWalkFromALaterIndexSkipsTheEarlierTargets)
{
    CountingWalker* walker = MakeWalker(false);
    const std::vector<Vector3> targets = {{-2, 0, 0}, {-2, 2, 0}, {1, 1, 0}};
    walker->MoveWithoutPathFinding(3.0f, 2, targets);
    float leftmost = 0.0f;
    // The way is 1.41 long at 0.1 a frame, about 14 frames; the limit of 120 only keeps a walk
    // that never ends from hanging the test.
    for (int i = 0; i < 120 && walker->Moving(); ++i)
    {
        Step(walker);
        leftmost = std::min(leftmost, Where(walker).x);
    }
    EXPECT_TRUE(walker->ReachedEndOfPath());
    // A straight walk that has ended leaves its index one past the last target.
    EXPECT_EQ(walker->TargetIndex(), 3);
    EXPECT_GE(leftmost, 0.0f) << "never went towards the first targets";
    EXPECT_LT(Vector3::Distance(Where(walker), targets[2]), 0.1f);
}

TEST_F(WalkerTest, FacingMirrorsTheXScaleOnly)
{
    CountingWalker* walker = MakeWalker(false, {1, 1, 0});
    // A scale other than 1 shows that only the sign of x changes: its size of 1.5 and the y of 0.8
    // must come through each turn.
    walker->GetTransform()->SetLocalScale({1.5f, 0.8f, 1.0f});
    struct Case
    {
        Vector3 Target;
        float ScaleX;
    };
    // Level with, above, below or left of the character faces 1; right of it faces -1.
    for (const Case& c : {Case{{3, 1, 0}, -1.5f}, Case{{1, 5, 0}, 1.5f}, Case{{3, 1, 0}, -1.5f},
                          Case{{1, -4, 0}, 1.5f}, Case{{-2, 1, 0}, 1.5f}})
    {
        walker->LookAt(c.Target);
        EXPECT_EQ(walker->GetTransform()->localScale(), Vector3(c.ScaleX, 0.8f, 1.0f))
            << "target " << c.Target.x << ", " << c.Target.y;
    }
    // The last case left the figure at 1.5. Taken as a factor, a direction of 0 would make the x
    // scale 0.
    walker->LookAt(0);
    EXPECT_EQ(Facing(walker), 1.5f) << "a bad direction never squashes the figure";
}

TEST_F(WalkerTest, StopMoveLeavesTheWalkUnended)
{
    CountingWalker* walker = MakeWalker(false);
    walker->MoveWithoutPathFinding(2.0f, {Vector3(2, 0, 0)});
    Step(walker, 5);
    walker->StopMove();
    const Vector3 stoppedAt = Where(walker);
    Step(walker, 30);
    EXPECT_FALSE(walker->Moving());
    // Moving is false after a stop as well as after an arrival; ReachedEndOfPath is what tells the
    // two apart.
    EXPECT_FALSE(walker->ReachedEndOfPath());
    EXPECT_EQ(walker->Arrivals, 0);
    EXPECT_EQ(Where(walker), stoppedAt);
    EXPECT_EQ(walker->TargetIndex(), 0);
}

TEST_F(WalkerTest, ChangeFinalTarget)
{
    // After an ended walk: a new one-target straight walk.
    CountingWalker* walker = MakeWalker(false);
    walker->MoveWithoutPathFinding(4.0f, {Vector3(1, 0, 0)});
    ASSERT_GT(FramesToStop(walker), 0);
    walker->ChangeFinalTarget({1, 2, 0});
    EXPECT_TRUE(walker->Moving());
    EXPECT_FALSE(walker->ReachedEndOfPath());
    // With no walk left to amend, the old list is dropped and the new target stands alone at index
    // 0.
    EXPECT_EQ(walker->Targets(), std::vector<Vector3>{Vector3(1, 2, 0)});
    EXPECT_EQ(walker->TargetIndex(), 0);
    ASSERT_GT(FramesToStop(walker), 0);
    EXPECT_LT(Vector3::Distance(Where(walker), {1, 2, 0}), 0.1f);
    EXPECT_EQ(walker->Arrivals, 2);

    // During a path walk: the last target is replaced and the rest goes straight, without a path.
    CountingWalker* other = MakeWalker(true);
    other->MoveTo(3.0f, {Vector3(2, 0, 0), Vector3(4, 4, 0)});
    // Three frames cover at most 0.3 of the 2 units, so the first target is still ahead when the
    // order changes.
    Step(other, 3);
    other->ChangeFinalTarget({-3, 0, 0});
    EXPECT_EQ(other->Targets(), (std::vector<Vector3>{{2, 0, 0}, {-3, 0, 0}}));
    ASSERT_GT(FramesToStop(other), 0);
    EXPECT_LT(Vector3::Distance(Where(other), {-3, 0, 0}), 0.1f);
    EXPECT_EQ(other->Arrivals, 1);
}

TEST_F(WalkerTest, PathWalkAsksOnePathPerTargetInTurn)
{
    CountingWalker* walker = MakeWalker(true);
    const std::vector<Vector3> targets = {{2, 0, 0}, {2, 2, 0}, {-1, 3, 0}};
    walker->MoveTo(3.0f, targets);
    EXPECT_TRUE(walker->PathCalculating());
    // One request for three targets, still waiting because no frame has run since the order.
    EXPECT_EQ(m_Service->QueuedRequestCount(), 1);

    // Each later request goes out only once the walker stands at the previous target.
    int requests = 1;
    int lastIndex = 0;
    // Moving has to stay true while a path is awaited, or this loop would end at the first target.
    for (int i = 0; i < 600 && walker->Moving(); ++i)
    {
        Step(walker);
        if (walker->TargetIndex() != lastIndex)
        {
            ASSERT_EQ(walker->TargetIndex(), lastIndex + 1);
            // The index has already gone on, so lastIndex names the target just reached.
            EXPECT_LT(Vector3::Distance(Where(walker), targets[static_cast<size_t>(lastIndex)]), 0.1f);
            EXPECT_TRUE(walker->PathCalculating());
            lastIndex = walker->TargetIndex();
            ++requests;
        }
    }
    // The first request plus two changes of index. A path walk thus ends with its index on the
    // last target, unlike a straight walk, which ends one past it.
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(walker->ReachedEndOfPath());
    EXPECT_LT(Vector3::Distance(Where(walker), targets[2]), 0.1f);
    EXPECT_EQ(walker->Arrivals, 1);
}

TEST_F(WalkerTest, PathWalkFromALaterIndexGoesOnlyToTheLastTarget)
{
    CountingWalker* walker = MakeWalker(true);
    walker->MoveTo(3.0f, 2, {Vector3(-4, 0, 0), Vector3(-4, -4, 0), Vector3(2, 1, 0)});
    ASSERT_GT(FramesToStop(walker), 0);
    EXPECT_TRUE(walker->ReachedEndOfPath());
    EXPECT_LT(Vector3::Distance(Where(walker), {2, 1, 0}), 0.1f);
}

TEST_F(WalkerTest, AFailedPathRequestEndsTheMove)
{
    testsupport::LogCapture log;
    // An end outside the floor has no path; a walker without an agent can have none.
    for (bool withAgent : {true, false})
    {
        CountingWalker* walker = MakeWalker(withAgent);
        // The floor reaches 5 units from the origin on either side, so 40 is well outside it.
        walker->MoveTo(2.0f, {Vector3(40, 0, 0)});
        Step(walker, 5);
        EXPECT_FALSE(walker->Moving()) << "agent " << withAgent;
        EXPECT_FALSE(walker->PathCalculating());
        EXPECT_FALSE(walker->ReachedEndOfPath()) << "it never got there";
        EXPECT_EQ(walker->Arrivals, 0);
        EXPECT_EQ(Where(walker), Vector3(0, 0, 0));
    }
    // One warning for each of the two walkers, read before the next walk can add its own.
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2u);

    // A later target without a path stops the walk at the earlier one.
    CountingWalker* walker = MakeWalker(true);
    walker->MoveTo(3.0f, {Vector3(1, 1, 0), Vector3(50, 50, 0)});
    EXPECT_GT(FramesToStop(walker), 0);
    EXPECT_FALSE(walker->ReachedEndOfPath());
    // The index had gone on to the second target before its request failed, while the walker still
    // stands at the first.
    EXPECT_EQ(walker->TargetIndex(), 1);
    EXPECT_LT(Vector3::Distance(Where(walker), {1, 1, 0}), 0.1f);
}

TEST_F(WalkerTest, AFastWalkerNeverOvershootsAWaypoint)
{
    // 45 u/s moves 1.5 a frame, far past the reach of 0.1 around each waypoint.
    for (bool pathFinding : {true, false})
    {
        CountingWalker* walker = MakeWalker(pathFinding);
        const std::vector<Vector3> targets = {{3, 0.25f, 0}, {-2, 3.25f, 0}};
        if (pathFinding)
        {
            walker->MoveTo(45.0f, targets);
        }
        else
        {
            walker->MoveWithoutPathFinding(45.0f, targets);
        }
        // The way is about 8.8 units, or 6 frames at this speed. A walker that jumped back and
        // forth over a waypoint would never come within reach and would give -1.
        EXPECT_GT(FramesToStop(walker, 60), 0) << "path finding " << pathFinding;
        EXPECT_TRUE(walker->ReachedEndOfPath());
        EXPECT_LT(Vector3::Distance(Where(walker), targets[1]), 0.1f);
    }
}

TEST_F(WalkerTest, OrdersWithoutUsableTargetsAreIgnored)
{
    testsupport::LogCapture log;
    CountingWalker* walker = MakeWalker(true);
    walker->MoveWithoutPathFinding(2.0f, {Vector3(1, 0, 0)});
    // Four orders that must leave the running walk alone. An empty list is passed over without a
    // warning; a start index outside the list, 3 or -1 for one target, is logged.
    walker->MoveTo(5.0f, {});
    walker->MoveWithoutPathFinding(5.0f, {});
    walker->MoveTo(5.0f, 3, {Vector3(4, 0, 0)});
    walker->MoveWithoutPathFinding(5.0f, -1, {Vector3(4, 0, 0)});
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2u) << "a bad start index is named";
    // Still the first order's speed: a refused order must not leave even its speed behind.
    EXPECT_EQ(walker->Speed(), 2.0f);
    EXPECT_EQ(walker->Targets(), std::vector<Vector3>{Vector3(1, 0, 0)});
    EXPECT_GT(FramesToStop(walker), 0);
    EXPECT_TRUE(walker->ReachedEndOfPath());
}

} // namespace
} // namespace Pavondel2
