/*
 * Checks the queue area's base behaviour on a single component in an otherwise empty world: which
 * pointer releases count as a tap, how the visitor count moves, and what the area answers before
 * it has a queue, an entrance or a cached transform. A subclass counts the clicks that get
 * through.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/club/areas/BaseArea.h"
#include "game/club/areas/QueueArea.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

class CountingArea : public QueueArea
{
public:
    void OnClick() override { ++Clicks; }
    int Clicks = 0;
};

class QueueAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        m_Area = m_World.CreateObject("Plot")->AddComponent<CountingArea>();
    }
    // The world is a member and is destroyed after TearDown, so the current-world pointer is
    // cleared here while it still points to a live object.
    void TearDown() override { engine::World::SetCurrent(nullptr); }

    engine::World m_World;
    CountingArea* m_Area = nullptr;
};

TEST_F(QueueAreaTest, ATapOpensOnlyWhenThePointerStayedUnderTenPixels)
{
    struct Case
    {
        engine::Vector2 press;
        engine::Vector2 position;
        bool opens;
    };
    // The limit is strict and measured in a straight line: 9.9 opens and exactly 10 does not, so
    // (6, 8) fails although neither axis reaches 10.
    const Case cases[] = {
        {{100, 100}, {100, 100}, true},  {{100, 100}, {109.9f, 100}, true},
        {{100, 100}, {110, 100}, false}, {{100, 100}, {106, 108}, false}, // 10 apart on the diagonal
        {{100, 100}, {93, 93}, true},                                     // 9.9 apart
        {{500, 900}, {500, 400}, false},                                  // a camera pan
    };
    for (const Case& c : cases)
    {
        m_Area->Clicks = 0;
        engine::PointerEventData data;
        data.pressPosition = c.press;
        data.position = c.position;
        m_Area->OnPointerClick(data);
        EXPECT_EQ(m_Area->Clicks, c.opens ? 1 : 0) << c.position.x << "," << c.position.y;
    }
}

TEST_F(QueueAreaTest, TheCountIsNotClampedAndEveryHideResetsIt)
{
    // Leaving without having arrived takes the count to -1, and hiding sets it to 0 from below as
    // well as from above.
    m_Area->LeaveArea();
    EXPECT_EQ(m_Area->TotalTraineeCount(), -1);
    m_Area->OnHide();
    EXPECT_EQ(m_Area->TotalTraineeCount(), 0);
    m_Area->MoveToArea();
    m_Area->MoveToArea();
    EXPECT_EQ(m_Area->TotalTraineeCount(), 2);
    m_Area->OnHide();
    EXPECT_EQ(m_Area->TotalTraineeCount(), 0);
}

TEST_F(QueueAreaTest, TheBaseQueueRefusesEveryoneAndTheEntranceFallsBackToTheArea)
{
    EXPECT_FALSE(m_Area->Enqueue(nullptr));
    EXPECT_FALSE(m_Area->Dequeue(nullptr));
    EXPECT_EQ(m_Area->GetMaxTraineeCount(), QueueArea::DefaultMaxQueueLength);

    m_Area->GetTransform()->SetLocalPosition({2, 3, 0});
    EXPECT_EQ(m_Area->GetEntrancePosition(), engine::Vector3(2, 3, 0));
    // The entrance is a child one unit below the area, and the result is in world space: (2, 3)
    // plus (0, -1) gives (2, 2).
    engine::SceneObject* entrance = m_World.CreateObject("Entrance", m_Area->GetTransform());
    entrance->GetTransform()->SetLocalPosition({0, -1, 0});
    m_Area->Entrance = entrance->GetTransform();
    EXPECT_EQ(m_Area->GetEntrancePosition(), engine::Vector3(2, 2, 0));
}

TEST_F(QueueAreaTest, InitCachesTheAreasOwnTransformOnce)
{
    EXPECT_EQ(m_Area->CachedTransform(), nullptr);
    m_Area->OnInit();
    EXPECT_EQ(m_Area->CachedTransform(), m_Area->GetTransform());
}

} // namespace
} // namespace Pavondel2
