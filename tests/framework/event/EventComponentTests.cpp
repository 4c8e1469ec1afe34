/*
 * Exercises an EventComponent that maps an event id and an owner to a handler. Fire queues its
 * arguments for the next Step, while FireNow runs the handlers before it returns. Arguments come
 * from the ReferencePool and go back to it after dispatch, so pool counts show whether any were
 * kept. Several tests change subscriptions from inside a handler, where the order of subscribing
 * decides who runs first.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/event/EventComponent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::EventComponent;
using framework::FrameworkEntry;
using framework::GameEventArgs;
using framework::GameEventArgsOf;
using framework::ReferencePool;

// Deriving from the template with its own type gives the class its own event id. Clear has to
// reset the payload because the pool hands the same object out again.
class CoinChangedEventArgs : public GameEventArgsOf<CoinChangedEventArgs>
{
public:
    int Amount = 0;
    void Clear() override { Amount = 0; }
};

// Carries no data. It serves as a second event id, one that no test subscribes to.
class UpgradeEventArgs : public GameEventArgsOf<UpgradeEventArgs>
{
public:
    void Clear() override {}
};

// The caller gives up the object by passing it to Fire or FireNow, which see to its release.
// Releasing it by hand as well would return it twice.
CoinChangedEventArgs* Coin(int amount)
{
    auto* e = ReferencePool::Acquire<CoinChangedEventArgs>();
    e->Amount = amount;
    return e;
}

class EventComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override { m_Events = FrameworkEntry::Register(std::make_unique<EventComponent>()); }

    // Subscribes an owner that records the amounts it receives.
    void Record(const void* owner, std::vector<int>& received)
    {
        // The vector is captured by reference, so it must outlive any dispatch that can still
        // reach this handler. Calling this twice for one owner without unsubscribing throws, since
        // the event id is always the same.
        m_Events->Subscribe(CoinChangedEventArgs::EventId(), owner,
                            [&received](const void*, const GameEventArgs& e)
                            { received.push_back(static_cast<const CoinChangedEventArgs&>(e).Amount); });
    }

    EventComponent* m_Events = nullptr;
    // Only the addresses of these three matter: they are distinct keys for subscriptions, and
    // their values are never read.
    int m_OwnerA = 0;
    int m_OwnerB = 0;
    int m_OwnerC = 0;
};

TEST_F(EventComponentTest, IdsAreStablePerTypeAndDistinctBetweenTypes)
{
    EXPECT_EQ(CoinChangedEventArgs::EventId(), CoinChangedEventArgs::EventId());
    EXPECT_NE(CoinChangedEventArgs::EventId(), UpgradeEventArgs::EventId());
    CoinChangedEventArgs args;
    // An instance reports the id of its class, so code that holds just the base type can still
    // tell which event it has.
    EXPECT_EQ(args.Id(), CoinChangedEventArgs::EventId());
}

TEST_F(EventComponentTest, FireWaitsForTheNextDispatchAndFireNowDeliversAtOnce)
{
    std::vector<int> received;
    Record(&m_OwnerA, received);
    const int sender = 0;
    const void* seenSender = nullptr;
    m_Events->Subscribe(CoinChangedEventArgs::EventId(), &m_OwnerB,
                        [&seenSender](const void* s, const GameEventArgs&) { seenSender = s; });

    m_Events->Fire(&sender, Coin(1));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(m_Events->QueuedCount(), 1);

    // Overtakes the event already in the queue: 2 arrives at once and 1 follows at the Step,
    // giving {2, 1}.
    m_Events->FireNow(&sender, Coin(2));
    EXPECT_EQ(received, (std::vector<int>{2}));
    EXPECT_EQ(seenSender, &sender);

    Step();
    EXPECT_EQ(received, (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Events->QueuedCount(), 0);
}

TEST_F(EventComponentTest, AnEventFiredDuringADispatchGoesOutAtTheFollowingOne)
{
    std::vector<int> received;
    m_Events->Subscribe(CoinChangedEventArgs::EventId(), &m_OwnerA,
                        [&](const void*, const GameEventArgs& e)
                        {
                            const int amount = static_cast<const CoinChangedEventArgs&>(e).Amount;
                            received.push_back(amount);
                            // Ends the chain after 3. Each handled event queues its successor, and
                            // one Step delivers one link: 1, then 2, then 3, and the fourth Step
                            // finds nothing. If a dispatch also took events queued during it, the
                            // first Step would deliver all three.
                            if (amount < 3)
                            {
                                m_Events->Fire(nullptr, Coin(amount + 1));
                            }
                        });
    m_Events->Fire(nullptr, Coin(1));
    Step();
    EXPECT_EQ(received, (std::vector<int>{1}));
    Step();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    Step();
    Step();
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventComponentTest, ArgumentsGoBackToThePoolAndAreReusedCleared)
{
    std::vector<int> received;
    Record(&m_OwnerA, received);
    // Kept for comparing addresses. Once the Step has run, the object belongs to the pool again
    // and must not be read through this pointer.
    CoinChangedEventArgs* first = Coin(7);
    m_Events->Fire(nullptr, first);
    EXPECT_EQ(ReferencePool::UsingCount(typeid(CoinChangedEventArgs)), 1);
    Step();
    EXPECT_EQ(ReferencePool::UsingCount(typeid(CoinChangedEventArgs)), 0);
    // An exact count of 1 holds only if the pool had no unused object of this type before the
    // test.
    EXPECT_EQ(ReferencePool::UnusedCount(typeid(CoinChangedEventArgs)), 1);

    auto* again = ReferencePool::Acquire<CoinChangedEventArgs>();
    EXPECT_EQ(again, first);
    // The 7 stored earlier is gone because Clear ran between the two uses.
    EXPECT_EQ(again->Amount, 0);
    // This object was never fired, so no dispatch will release it and the test has to.
    ReferencePool::Release(again);

    // Nobody handles upgrades: still released.
    m_Events->FireNow(nullptr, ReferencePool::Acquire<UpgradeEventArgs>());
    EXPECT_EQ(ReferencePool::UsingCount(typeid(UpgradeEventArgs)), 0);
}

TEST_F(EventComponentTest, AHandlerRemovedDuringADispatchIsNotCalledAndOneAddedStartsWithTheNextEvent)
{
    std::vector<int> b;
    std::vector<int> c;
    m_Events->Subscribe(CoinChangedEventArgs::EventId(), &m_OwnerA,
                        [&](const void*, const GameEventArgs&)
                        {
                            // This owner subscribed first and so runs before B, which makes B's
                            // removal take effect within the same event.
                            m_Events->Unsubscribe(CoinChangedEventArgs::EventId(), &m_OwnerB);
                            // The handler runs for both events, and a second Record for C would
                            // throw. The check limits it to the first.
                            if (!m_Events->Check(CoinChangedEventArgs::EventId(), &m_OwnerC))
                            {
                                Record(&m_OwnerC, c);
                            }
                        });
    Record(&m_OwnerB, b);

    m_Events->FireNow(nullptr, Coin(1));
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(c.empty());
    EXPECT_FALSE(m_Events->Check(CoinChangedEventArgs::EventId(), &m_OwnerB));

    m_Events->FireNow(nullptr, Coin(2));
    // C was added during event 1 and hears from event 2 onwards. The count of 2 below is A and C.
    EXPECT_EQ(c, (std::vector<int>{2}));
    EXPECT_EQ(m_Events->Count(CoinChangedEventArgs::EventId()), 2);
}

TEST_F(EventComponentTest, SubscriptionBookkeeping)
{
    std::vector<int> received;
    const int id = CoinChangedEventArgs::EventId();
    Record(&m_OwnerA, received);
    EXPECT_EQ(m_Events->Count(id), 1);
    EXPECT_TRUE(m_Events->Check(id, &m_OwnerA));
    EXPECT_FALSE(m_Events->Check(UpgradeEventArgs::EventId(), &m_OwnerA));

    // A pair of id and owner may be subscribed once. A repeated pair, a null owner, an empty
    // handler and null arguments all throw, and the refused calls leave nothing behind: one
    // Unsubscribe later the count is 0.
    EXPECT_THROW(Record(&m_OwnerA, received), framework::GameFrameworkException);
    EXPECT_THROW(m_Events->Subscribe(id, nullptr, [](const void*, const GameEventArgs&) {}),
                 framework::GameFrameworkException);
    EXPECT_THROW(m_Events->Subscribe(id, &m_OwnerB, nullptr), framework::GameFrameworkException);
    EXPECT_THROW(m_Events->Fire(nullptr, nullptr), framework::GameFrameworkException);

    EXPECT_TRUE(m_Events->Unsubscribe(id, &m_OwnerA));
    EXPECT_FALSE(m_Events->Unsubscribe(id, &m_OwnerA));
    EXPECT_EQ(m_Events->Count(id), 0);
}

TEST_F(EventComponentTest, AReusedSubscriptionKeepsNothingOfItsLastOwner)
{
    const int id = CoinChangedEventArgs::EventId();
    std::vector<int> a;
    std::vector<int> b;
    // What the first handler captured is let go once it is unsubscribed.
    auto captured = std::make_shared<int>(0);
    m_Events->Subscribe(id, &m_OwnerA,
                        [&a, captured](const void*, const GameEventArgs& e)
                        { a.push_back(static_cast<const CoinChangedEventArgs&>(e).Amount); });
    // One reference is the local variable and the other is the copy inside the stored handler.
    // Falling back to 1 shows that unsubscribing destroys the handler at once, not when its slot
    // is next used.
    EXPECT_EQ(captured.use_count(), 2);
    EXPECT_TRUE(m_Events->Unsubscribe(id, &m_OwnerA));
    EXPECT_EQ(captured.use_count(), 1);

    // The next owner hears its events alone; the old one is not subscribed and cannot be removed.
    Record(&m_OwnerB, b);
    m_Events->FireNow(nullptr, Coin(4));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b, (std::vector<int>{4}));
    EXPECT_FALSE(m_Events->Check(id, &m_OwnerA));
    EXPECT_FALSE(m_Events->Unsubscribe(id, &m_OwnerA));

    // One removed during a dispatch is not handed on while that dispatch holds it: a handler added
    // then would hear the event under way.
    EXPECT_TRUE(m_Events->Unsubscribe(id, &m_OwnerB));
    m_Events->Subscribe(id, &m_OwnerA,
                        [&](const void*, const GameEventArgs&)
                        {
                            // True for event 5 alone, as B is gone afterwards. In that dispatch B
                            // is removed before its turn, so b stays {4}, and C, added in its
                            // place, hears nothing yet. Event 6 adds nobody and reaches C, which
                            // records into a, giving {6}.
                            if (m_Events->Unsubscribe(id, &m_OwnerB))
                            {
                                Record(&m_OwnerC, a);
                            }
                        });
    Record(&m_OwnerB, b);
    m_Events->FireNow(nullptr, Coin(5));
    EXPECT_EQ(b, (std::vector<int>{4}));
    EXPECT_TRUE(a.empty());
    m_Events->FireNow(nullptr, Coin(6));
    EXPECT_EQ(a, (std::vector<int>{6}));
}

TEST_F(EventComponentTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    framework_test::LogCapture log;
    std::vector<int> received;
    // Subscribed before B, so the exception is thrown while B is still waiting for its turn. It
    // must be caught per handler, logged once with its text, and must not keep the arguments from
    // being released.
    m_Events->Subscribe(CoinChangedEventArgs::EventId(), &m_OwnerA,
                        [](const void*, const GameEventArgs&) { throw std::runtime_error("boom"); });
    Record(&m_OwnerB, received);
    m_Events->FireNow(nullptr, Coin(5));
    EXPECT_EQ(received, (std::vector<int>{5}));
    ASSERT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.At(engine::LogLevel::Error)[0].find("boom"), std::string::npos);
    EXPECT_EQ(ReferencePool::UsingCount(typeid(CoinChangedEventArgs)), 0);
}

TEST_F(EventComponentTest, ShutdownReleasesQueuedEvents)
{
    m_Events->Fire(nullptr, Coin(1));
    // The queued event is never dispatched, so shutdown itself has to return it to the pool.
    // m_Events is not used after this.
    FrameworkEntry::Shutdown();
    EXPECT_EQ(ReferencePool::UsingCount(typeid(CoinChangedEventArgs)), 0);
}

} // namespace
