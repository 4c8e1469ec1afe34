/*
 * Checks how a training plot accepts and releases the entities attached to it. A child is matched
 * by the index in its spawn data, and an arena or an empty plot entity makes the plot ready while
 * a builder does not. The children get their data directly and the tests call the attach and
 * detach notices by hand, so no game has to run. Hiding and showing the plot again starts the wait
 * for an entity afresh.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/club/arenas/ArenaData.h"
#include "game/club/arenas/BuildTrainer.h"
#include "game/club/arenas/EmptyArena.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/people/TrainerData.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace Pavondel2
{
namespace
{

// The entities as the entity service leaves them after their show: only the spawn data matters here.
class ShownEmptyArena : public EmptyArena
{
public:
    void Place(int index) { m_Data = std::make_shared<EmptyAreaData>(-1, -9, "Plot", index); }
};

class ShownArena : public NotFixedArena
{
public:
    void Place(int index)
    {
        m_Data = std::make_shared<ArenaData>(-2, -9, "Plot", "Arena_Wooden", index, 1, false);
    }
};

class ShownBuilder : public BuildTrainer
{
public:
    void Place(int index) { m_Data = std::make_shared<TrainerData>(-3, -9, "Plot", index, 1, "Builder"); }
};

class TrainingAreaAttachTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world has to be current before the plot is created and shown.
        engine::World::SetCurrent(&m_World);
        // An empty plot asks the entity service for its sign.
        ASSERT_TRUE(clubtest::RegisterEntityService());
        m_Plot = m_World.CreateObject("Plot1")->AddComponent<TrainingArea>();
        m_Plot->OnInit();
        m_Plot->OnShow(nullptr, 1);
    }
    // The world is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { engine::World::SetCurrent(nullptr); }

    // The index is set before the entity is returned, since the plot compares it as soon as the
    // entity is attached. The world owns the object; the caller only borrows the pointer.
    template <class T> T* Make(int index)
    {
        T* entity = m_World.CreateObject("Child")->AddComponent<T>();
        entity->Place(index);
        return entity;
    }

    // Members are destroyed in reverse order, so the services outlive the world declared after
    // them.
    clubtest::CoreServices m_Services;
    engine::World m_World;
    TrainingArea* m_Plot = nullptr;
};

// Each kind of child is first offered with a neighbouring index, 0 or 2, and must leave no trace;
// index 1 is then accepted.
TEST_F(TrainingAreaAttachTest, APlotKeepsOnlyTheChildrenOfItsOwnIndex)
{
    EXPECT_EQ(m_Plot->Name(), "Plot1");
    m_Plot->OnAttached(Make<ShownEmptyArena>(0), nullptr, {});
    m_Plot->OnAttached(Make<ShownArena>(2), nullptr, {});
    m_Plot->OnAttached(Make<ShownBuilder>(0), nullptr, {});
    EXPECT_FALSE(m_Plot->Ready());
    EXPECT_EQ(m_Plot->GetEmptyArena(), nullptr);
    EXPECT_EQ(m_Plot->Arena(), nullptr);
    EXPECT_EQ(m_Plot->GetBuildTrainer(), nullptr);

    auto* builder = Make<ShownBuilder>(1);
    m_Plot->OnAttached(builder, nullptr, {});
    EXPECT_EQ(m_Plot->GetBuildTrainer(), builder);
    // A builder alone does not make the plot ready.
    EXPECT_FALSE(m_Plot->Ready());

    auto* empty = Make<ShownEmptyArena>(1);
    m_Plot->OnAttached(empty, nullptr, {});
    EXPECT_EQ(m_Plot->GetEmptyArena(), empty);
    EXPECT_TRUE(m_Plot->Ready());
}

TEST_F(TrainingAreaAttachTest, AnArenaIsTiedToItsPlotWhileAttachedAndReadinessStays)
{
    auto* arena = Make<ShownArena>(1);
    m_Plot->OnAttached(arena, nullptr, {});
    EXPECT_TRUE(m_Plot->Ready());
    EXPECT_EQ(m_Plot->Arena(), arena);
    // The link runs both ways: the plot knows its arena and the arena knows its plot. The detach
    // below has to clear both ends.
    EXPECT_EQ(arena->TrainingArea, m_Plot);

    // Another plot's detach notice leaves this one alone.
    m_Plot->OnDetached(Make<ShownArena>(2), {});
    EXPECT_EQ(m_Plot->Arena(), arena);

    m_Plot->OnDetached(arena, {});
    EXPECT_EQ(m_Plot->Arena(), nullptr);
    EXPECT_EQ(arena->TrainingArea, nullptr);
    // Losing the arena does not take readiness back; of the steps tried here, only a new showing
    // does.
    EXPECT_TRUE(m_Plot->Ready());
}

TEST_F(TrainingAreaAttachTest, EveryShowingWaitsForItsOwnEntityAgain)
{
    // The plot is made ready first, so the false at the end shows a reset and not just the
    // starting value.
    m_Plot->OnAttached(Make<ShownEmptyArena>(1), nullptr, {});
    ASSERT_TRUE(m_Plot->Ready());
    m_Plot->OnHide();
    m_Plot->OnShow(nullptr, 1);
    EXPECT_FALSE(m_Plot->Ready());
}

} // namespace
} // namespace Pavondel2
