/*
 * Checks the rules of the reception desks on plain structs, without a scene: which desk a newcomer
 * gets, how a queue is joined, served and left, and the arithmetic behind places, counters and
 * registering time. Counter ties queues, clerks and visitors together, so a case is described by
 * its queue lengths alone. A visitor carries its desk index and its order, with 0 at the head, and
 * Join, Serve and Leave keep these numbers in step with the list.
 */
#include "game/club/areas/ReceptionAreaRules.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace Pavondel2
{
namespace
{

// The part of a visitor the desk queues work with.
struct Visitor
{
    // Both numbers stay -1 until Join sets them.
    int Index = -1;
    int Order = -1;
    // Wait is the status in which a head can be served, so a visitor is ready unless a test
    // changes it.
    TraineeStatus Status = TraineeStatus::Wait;

    int QueueIndex() const { return Index; }
    void SetQueueIndex(int value) { Index = value; }
    int QueueOrder() const { return Order; }
    void SetQueueOrder(int value) { Order = value; }
    TraineeStatus CurrentStatus() const { return Status; }
};

struct Clerk
{
    // Lets Best turn the clerk it gets back into a desk number.
    int Desk = 0;
    bool IsWorking = true;
    bool Working() const { return IsWorking; }
};

using Queue = DeskQueueOf<Visitor>;

// Desks 0..n-1 with queues of the given lengths, each with a working clerk.
struct Counter
{
    // For lengths {2, 0}, desk 0 gets two visitors with orders 0 and 1, and desk 1 stays empty.
    explicit Counter(const std::vector<int>& lengths)
    {
        // The queues hold pointers to the visitors, so the vector must not grow beyond this room
        // and move them. A counter can therefore take at most 64 visitors in all.
        visitors.reserve(64);
        // All clerks are added before the second loop takes their addresses, since a growing
        // vector would move them.
        for (std::size_t d = 0; d < lengths.size(); ++d)
        {
            queues.push_back(Queue{static_cast<int>(d), {}});
            clerks.push_back(Clerk{static_cast<int>(d)});
        }
        for (std::size_t d = 0; d < lengths.size(); ++d)
        {
            trainers[static_cast<int>(d)] = &clerks[d];
            for (int i = 0; i < lengths[d]; ++i)
            {
                visitors.emplace_back();
                ReceptionDesks::Join(queues[d], visitors.back());
            }
        }
    }

    // A queue of 6 counts as full. The result is -1 when no desk can take the newcomer.
    int Best() const
    {
        const Clerk* best = ReceptionDesks::FindBest(queues, trainers, 6);
        return best != nullptr ? best->Desk : -1;
    }

    std::vector<Queue> queues;
    std::vector<Clerk> clerks;
    // Points into clerks, as the queues point into visitors, so a copied Counter would still refer
    // to the original.
    std::map<int, Clerk*> trainers;
    std::vector<Visitor> visitors;
};

// Follows the sequence of the list, so a comparison checks the numbers and the arrangement
// together.
std::vector<int> Orders(const Queue& queue)
{
    std::vector<int> orders;
    for (const Visitor* v : queue.Trainees)
    {
        orders.push_back(v->Order);
    }
    return orders;
}

TEST(ReceptionRulesTest, ANewcomerGoesToTheFirstEmptyWorkingDeskElseTheShortestQueue)
{
    struct Case
    {
        std::vector<int> lengths;
        int resting;
        int expected;
    };
    // For {2, 0, 1, 3} the empty desk 1 wins. With desk 1 resting, the shortest of 2, 1 and 3 is
    // the queue at desk 2.
    const Case cases[] = {
        {{2, 0, 1, 3}, -1, 1}, {{2, 1, 1, 3}, -1, 1}, // a tie goes to the earlier desk
        {{2, 0, 1, 3}, 1, 2},                         // a resting desk is skipped even when empty
        {{0, 0}, -1, 0},       {{6, 6, 6}, -1, -1},   // every queue full: refused
        {{6, 5, 6}, -1, 1},    {{6, 0}, 1, -1},       // the only desk with room rests
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.lengths) + " resting " + std::to_string(c.resting));
        Counter counter(c.lengths);
        if (c.resting >= 0)
        {
            counter.clerks[static_cast<std::size_t>(c.resting)].IsWorking = false;
        }
        EXPECT_EQ(counter.Best(), c.expected);
    }
}

TEST(ReceptionRulesTest, ADeskWithoutItsClerkTakesNoVisitorsAndIsNotServed)
{
    Counter counter({0, 2});
    // Desk 0 is empty and would win with its clerk, so the answer 1 comes from the missing entry
    // alone.
    counter.trainers.erase(0);
    EXPECT_EQ(counter.Best(), 1);

    // The queue of desk 1 waits for its clerk, then its head is served.
    Visitor* head = nullptr;
    // The first flag says whether the clerk is there, the second whether an arena is free for the
    // visitor. A skipped queue leaves head as it was.
    EXPECT_EQ(ReceptionDesks::Serve(counter.queues[1], false, true, &head), ReceptionDesks::Service::Skip);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(ReceptionDesks::Serve(counter.queues[1], true, true, &head), ReceptionDesks::Service::Start);
    EXPECT_EQ(head, counter.queues[1].Trainees[0]);
}

TEST(ReceptionRulesTest, TheHeadIsServedOnlyWhenStandingAndRefusedWithoutAnArena)
{
    struct Case
    {
        TraineeStatus status;
        bool hasArena;
        ReceptionDesks::Service expected;
    };
    const Case cases[] = {
        {TraineeStatus::Wait, true, ReceptionDesks::Service::Start},
        {TraineeStatus::Moving, true, ReceptionDesks::Service::Skip},
        {TraineeStatus::Registering, true, ReceptionDesks::Service::Skip},
        {TraineeStatus::Wait, false, ReceptionDesks::Service::Refuse},
    };
    for (const Case& c : cases)
    {
        // The visitor behind the head stays at Wait, so a Skip also shows that nobody is served
        // out of turn.
        Counter counter({2});
        counter.queues[0].Trainees[0]->Status = c.status;
        Visitor* head = nullptr;
        EXPECT_EQ(ReceptionDesks::Serve(counter.queues[0], true, c.hasArena, &head), c.expected);
    }
    Counter empty({0});
    Visitor* head = nullptr;
    EXPECT_EQ(ReceptionDesks::Serve(empty.queues[0], true, true, &head), ReceptionDesks::Service::Skip);
}

TEST(ReceptionRulesTest, LeavingMovesTheRestUpAndAQueueWithoutAHeadCloses)
{
    Counter counter({3});
    Queue& queue = counter.queues[0];
    // Kept aside because the list starts with another visitor after Leave.
    Visitor* first = queue.Trainees[0];
    EXPECT_TRUE(ReceptionDesks::Leave(queue, *first));
    EXPECT_EQ(Orders(queue), (std::vector<int>{0, 1}));
    // The visitor is no longer in the queue, so nothing moves up a second time.
    EXPECT_FALSE(ReceptionDesks::Leave(queue, *first));

    // Restored visitors whose head did not come back: one place per frame until someone is at 0.
    queue.Trainees[0]->Order = 2;
    queue.Trainees[1]->Order = 3;
    Visitor* head = nullptr;
    // A call that finds nobody at 0 lowers each order by one and serves no one: 2, 3 becomes 1, 2,
    // then 0, 1. Only the third call can start the head.
    EXPECT_EQ(ReceptionDesks::Serve(queue, true, true, &head), ReceptionDesks::Service::Renumbered);
    EXPECT_EQ(Orders(queue), (std::vector<int>{1, 2}));
    EXPECT_EQ(ReceptionDesks::Serve(queue, true, true, &head), ReceptionDesks::Service::Renumbered);
    EXPECT_EQ(ReceptionDesks::Serve(queue, true, true, &head), ReceptionDesks::Service::Start);
    EXPECT_EQ(head, queue.Trainees[0]);
}

TEST(ReceptionRulesTest, ANewcomerTakesThePlaceAfterTheLast)
{
    Counter counter({2, 0});
    Visitor newcomer;
    ReceptionDesks::Join(counter.queues[0], newcomer);
    EXPECT_EQ(newcomer.Index, 0);
    EXPECT_EQ(newcomer.Order, 2);
    // Joining sets both numbers anew; in an empty queue the order is 0, whatever it was before.
    ReceptionDesks::Join(counter.queues[1], newcomer);
    EXPECT_EQ(newcomer.Index, 1);
    EXPECT_EQ(newcomer.Order, 0);
}

TEST(ReceptionRulesTest, QueuePlacesStepDownFromTheDeskSpot)
{
    const engine::Vector3 spot{1.0f, -6.5f, 0.0f};
    // Turns a position into its distance below the spot, as y falls along the queue.
    const auto below = [&spot](const engine::Vector3& p) { return spot.y - p.y; };
    // A newcomer steps in 3.6 below the spot, then walks up as the visitors ahead leave.
    EXPECT_FLOAT_EQ(below(ReceptionDesks::QueueEntrance(spot, 6, 0.5f, 0.5f)), 3.6f);
    // The head stands on the spot itself, the next visitor 1.0 below it, and the one after that
    // another 0.5 further down.
    EXPECT_FLOAT_EQ(below(ReceptionDesks::PlaceInQueue(spot, 2, 0.5f, 0.5f)), 1.5f);
    EXPECT_FLOAT_EQ(below(ReceptionDesks::PlaceInQueue(spot, 1, 0.5f, 0.5f)), 1.0f);
    EXPECT_EQ(ReceptionDesks::PlaceInQueue(spot, 0, 0.5f, 0.5f), spot);
    EXPECT_EQ(ReceptionDesks::PlaceInQueue(spot, 2, 0.5f, 0.5f).x, spot.x);
}

TEST(ReceptionRulesTest, ClerksSplitTheCounterFromItsRightEnd)
{
    // A width of 4 split among four slots moves each clerk 1 to the left of the one before, from
    // 1.25 down to -1.75.
    const float expected[] = {1.25f, 0.25f, -0.75f, -1.75f};
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_FLOAT_EQ(ReceptionDesks::ClerkLocalX(4.0f, 0.5f, slot), expected[slot]) << slot;
    }
}

TEST(ReceptionRulesTest, CountersShareTheDesksFourByFour)
{
    // Six desks: counter 0 shows four, counter 1 two, a third none.
    EXPECT_EQ(ReceptionDesks::DeskCountOf(0, 6), 4);
    // Counter 0 takes four of the six desks and leaves 6 - 4 = 2. For counter 2 the remainder
    // would be negative, and the count stops at 0.
    EXPECT_EQ(ReceptionDesks::DeskCountOf(1, 6), 2);
    EXPECT_EQ(ReceptionDesks::DeskCountOf(2, 6), 0);
    EXPECT_EQ(ReceptionDesks::DeskCountOf(0, 1), 1);
    // A bought desk 6 belongs to counter 1, slot 2.
    EXPECT_EQ(ReceptionDesks::OwnerOf(6), 1);
    // 6 divided by 4 gives counter 1 with remainder 2, the slot; desk 3 gives counter 0 and slot
    // 3.
    EXPECT_EQ(ReceptionDesks::SlotOf(6), 2);
    EXPECT_EQ(ReceptionDesks::OwnerOf(3), 0);
    EXPECT_EQ(ReceptionDesks::SlotOf(3), 3);
}

TEST(ReceptionRulesTest, RegisteringTimeFollowsTheLevelTheBonusAndTheBoost)
{
    struct Case
    {
        float para;
        float bonus;
        bool fast;
        float expected;
    };
    // A bonus shortens the time by its share: 4 * (1 - 0.25) = 3 and 6 * (1 - 0.1) = 5.4. The
    // boost brings it to 0 regardless of the bonus.
    const Case cases[] = {
        {4.0f, 0.25f, false, 3.0f}, {4.0f, 0.0f, false, 4.0f},
        {4.0f, -0.5f, false, 4.0f}, // only a bonus above 0 counts
        {4.0f, 0.25f, true, 0.0f},  {6.0f, 0.1f, false, 5.4f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(ReceptionDesks::RegisteringDuration(c.para, c.bonus, c.fast), c.expected)
            << c.para << " " << c.bonus << " " << c.fast;
    }
}

} // namespace
} // namespace Pavondel2
