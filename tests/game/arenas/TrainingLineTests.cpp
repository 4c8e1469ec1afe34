/*
 * Exercises the queue in front of a training arena: joining, leaving, restoring saved places,
 * choosing who starts, finding the end of the line and walking up to it. The line is a vector of
 * pointers to visitors, and each visitor carries its own place number, which the line functions
 * keep in step with the vector. Those functions accept a small stand-alone visitor, so no entities
 * are needed. Only the walking test needs a world, because it runs sequences frame by frame.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/club/arenas/TrainingLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace Pavondel2
{
namespace
{

// The part of a visitor the line works with.
struct Visitor
{
    // Both numbers are -1 while the visitor stands in no line.
    int m_QueueIndex = -1;
    int m_QueueOrder = -1;
    TraineeStatus m_Status = TraineeStatus::Wait;
    std::vector<engine::Vector3> Walks;

    float Speed() const { return 2.0f; }
    // Records just the last point of each walk, so the list of targets must not be empty.
    void MoveWithoutPathFinding(float, const std::vector<engine::Vector3>& targets)
    {
        Walks.push_back(targets.back());
    }
};

// Gives the places in the order of the line itself, so a result such as {0, 1, 2} confirms both
// the numbering and the sequence.
std::vector<int> Orders(const std::vector<Visitor*>& line)
{
    std::vector<int> orders;
    for (const Visitor* v : line)
    {
        orders.push_back(v->m_QueueOrder);
    }
    return orders;
}

TEST(TrainingLineTest, ArrivalsTakeTheNextPlaceUntilTheLineIsFull)
{
    // Sized once and never grown, because the line holds pointers to these elements and a
    // reallocation would invalidate them.
    std::vector<Visitor> visitors(7);
    std::vector<Visitor*> line;
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(TrainingLine::Enqueue(line, visitors[i], 6));
        EXPECT_EQ(visitors[i].m_QueueIndex, 0);
        EXPECT_EQ(visitors[i].m_QueueOrder, i);
    }
    // A refused visitor is left untouched: its place stays -1 and the line does not grow.
    EXPECT_FALSE(TrainingLine::Enqueue(line, visitors[6], 6));
    EXPECT_EQ(visitors[6].m_QueueOrder, -1);
    EXPECT_EQ(line.size(), 6u);
}

TEST(TrainingLineTest, LeavingMovesEveryoneLeftUpOnePlaceNeverBelowTheEntrance)
{
    std::vector<Visitor> visitors(4);
    std::vector<Visitor*> line;
    for (Visitor& v : visitors)
    {
        TrainingLine::Enqueue(line, v, 6);
    }

    // The three left behind go from places 1, 2 and 3 to 0, 1 and 2.
    EXPECT_TRUE(TrainingLine::Dequeue(line, visitors[0]));
    EXPECT_EQ(Orders(line), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(line.front(), &visitors[1]);

    // Someone from the middle (a visitor that gave up) closes the gap too; the head stays at 0.
    TrainingLine::Dequeue(line, visitors[2]);
    // Visitor 3 moves from place 2 to 1, while visitor 1 is already at the entrance and cannot go
    // lower.
    EXPECT_EQ(Orders(line), (std::vector<int>{0, 1}));
}

TEST(TrainingLineTest, RestoredOrdersCloseTheirGapsOneStepPerFrameThenTheHeadStarts)
{
    std::vector<Visitor> visitors(2);
    visitors[0].m_QueueOrder = 2;
    visitors[1].m_QueueOrder = 3;
    std::vector<Visitor*> line;
    // Unlike Enqueue, this keeps the place the visitor already has, even though 2 is not the next
    // free place in an empty line.
    TrainingLine::EnqueueRestored(line, visitors[0]);
    TrainingLine::EnqueueRestored(line, visitors[1]);

    // Each call moves the whole line one step, from {2, 3} to {1, 2} to {0, 1}. A call that moves
    // the line starts nobody, so the second one still returns null although the head has reached
    // 0.
    EXPECT_EQ(TrainingLine::UpdateHead(line, true), nullptr);
    EXPECT_EQ(TrainingLine::UpdateHead(line, true), nullptr);
    EXPECT_EQ(Orders(line), (std::vector<int>{0, 1}));

    // A head still walking, or with no room in the arena, waits; then it starts.
    visitors[0].m_Status = TraineeStatus::Moving;
    EXPECT_EQ(TrainingLine::UpdateHead(line, true), nullptr);
    visitors[0].m_Status = TraineeStatus::Wait;
    EXPECT_EQ(TrainingLine::UpdateHead(line, false), nullptr);
    // Returning the head does not remove it, as the unchanged places show; taking it out of the
    // line is left to the caller.
    EXPECT_EQ(TrainingLine::UpdateHead(line, true), &visitors[0]);
    EXPECT_EQ(Orders(line), (std::vector<int>{0, 1}));
}

TEST(TrainingLineTest, TheEndOfTheLineLiesBesideItTowardsTheMiddleWithinItsSpread)
{
    const engine::Vector3 entrance{1.0f, 4.0f, 0.5f};
    // A fixed seed makes the 200 rounds draw the same numbers on each run.
    engine::Random random(7);
    for (int i = 0; i < 200; ++i)
    {
        // An empty line, a partly filled one, one exactly at the limit of 6 and one far beyond it.
        for (const int total : {0, 3, 6, 40})
        {
            const auto left =
                TrainingLine::GetQueueEndPosition(entrance, AreaPosition::Left, 6, total, 0.5f, random);
            // The distance grows by 0.5 a visitor up to the limit. A total of 3 gives 4 - 1.5 =
            // 2.5 before the spread, so y must lie between 2.3 and 3.0; a total of 40 counts as 6
            // and centres on 1.0.
            const float n = static_cast<float>(std::min(6, total));
            EXPECT_GE(left.x, 1.0f + 0.8f - 0.2f);
            EXPECT_LE(left.x, 1.0f + 0.8f + 0.3f);
            EXPECT_GE(left.y, 4.0f - 0.5f * n - 0.2f);
            EXPECT_LE(left.y, 4.0f - 0.5f * n + 0.5f);
            EXPECT_EQ(left.z, 0.5f);
            // However many head for the plot, the end never lies further than the longest line.
            EXPECT_GE(left.y, 4.0f - 0.5f * 6 - 0.2f);

            const auto right =
                TrainingLine::GetQueueEndPosition(entrance, AreaPosition::Right, 6, total, 0.5f, random);
            // A plot on the right mirrors the sideways shift of 0.8, but the random spread keeps
            // its direction: -0.2 to +0.3 on both sides.
            EXPECT_GE(right.x, 1.0f - 0.8f - 0.2f);
            EXPECT_LE(right.x, 1.0f - 0.8f + 0.3f);
        }
    }
}

// Owns the walks, as the plot does.
class LineOwner : public engine::Component
{
};

TEST(TrainingLineTest, AQueuedVisitorWalksCloserEachTimeSomeoneAheadLeaves)
{
    engine::World world;
    engine::World::SetCurrent(&world);
    auto* owner = world.CreateObject("Plot")->AddComponent<LineOwner>();
    const engine::Vector3 entrance{0.0f, 0.0f, 0.0f};
    std::vector<Visitor> visitors(3);
    std::vector<Visitor*> line;
    for (Visitor& v : visitors)
    {
        TrainingLine::Enqueue(line, v, 6);
        // The sequence runs up to its first wait at once, so the first walk is recorded before any
        // frame has passed.
        owner->StartSequence(TrainingLine::Walk(line, v, entrance, 0.5f));
    }
    // Place 2 at a spacing of 0.5 lies 1.0 below the entrance.
    EXPECT_EQ(visitors[2].Walks, (std::vector<engine::Vector3>{{0.0f, -1.0f, 0.0f}}));
    EXPECT_EQ(visitors[0].Walks.size(), 1u);

    // The head starts training: it leaves the line and the others move up.
    TrainingLine::Dequeue(line, visitors[0]);
    // Gives the visitor the number of someone outside any line; its sequence must add no further
    // walk after this.
    visitors[0].m_QueueOrder = -1;
    const auto frame = [&world]
    {
        // Time advances before the sequences run, so that they see the new frame.
        engine::Time::BeginFrame(1.0f / 30.0f);
        world.RunSequences();
    };
    frame();
    EXPECT_EQ(visitors[1].Walks.back(), engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(visitors[2].Walks.back(), engine::Vector3(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(visitors[0].Walks.size(), 1u);

    // Nobody else leaves: they stay put.
    frame();
    // Two more frames without a change of place must add no walks, which shows that a walk is
    // issued per move and not per frame.
    frame();
    EXPECT_EQ(visitors[1].Walks.size(), 2u);
    EXPECT_EQ(visitors[2].Walks.size(), 2u);
    // The world is a local variable and the clock is shared, so both are reset before the next
    // test runs.
    engine::World::SetCurrent(nullptr);
    engine::Time::Reset();
}

} // namespace
} // namespace Pavondel2
