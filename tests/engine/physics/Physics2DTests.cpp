#include "engine/camera/Camera.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::BoxCollider2D;
using engine::Physics2D;
using engine::PointerEventData;
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// The club's camera: 1 world unit is 100 reference pixels, the world origin at the screen's centre.
class WorldTest : public uitest::UiTest
{
protected:
    WorldTest()
    {
        SceneObject* camera = m_World.CreateObject("Main Camera");
        camera->GetTransform()->SetLocalPosition({0, 0, -10});
        m_Camera = camera->AddComponent<engine::Camera>();
        m_Camera->SetOrthographicSize(9.6f);
    }

    BoxCollider2D* MakeBox(const std::string& name, Vector3 position, Vector2 size,
                           engine::Transform* parent = nullptr)
    {
        SceneObject* object = m_World.CreateObject(name, parent);
        object->GetTransform()->SetLocalPosition(position);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    void Draw(SceneObject* object, int32_t sortingOrder)
    {
        object->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(sortingOrder);
    }

    std::vector<std::string> NamesAt(Vector2 point)
    {
        std::vector<std::string> names;
        for (BoxCollider2D* c : Physics2D::OverlapPointAll(m_World, point))
        {
            names.push_back(c->GetSceneObject()->name());
        }
        return names;
    }

    engine::Camera* m_Camera = nullptr;
};

TEST_F(WorldTest, ABoxHitsPointsInsideItsTransformedRectangle)
{
    BoxCollider2D* box = MakeBox("Plot", {2, 3, 0}, {2, 1});
    box->SetOffset({0.5f, 0});
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // Spans x 1.5 .. 3.5, y 2.5 .. 3.5; edges count.
    for (const Case& c : {Case{{2.5f, 3.0f}, true}, Case{{1.5f, 2.5f}, true}, Case{{3.5f, 3.5f}, true},
                          Case{{1.4f, 3.0f}, false}, Case{{2.5f, 3.6f}, false}})
    {
        EXPECT_EQ(box->OverlapPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }

    // Scaled by a parent and turned a quarter: now 1 wide and 4 high round (0, 0.5*2) from the parent.
    SceneObject* parent = m_World.CreateObject("Scene");
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    BoxCollider2D* turned = MakeBox("Turned", {0, 0, 0}, {2, 0.5f}, parent->GetTransform());
    turned->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(turned->OverlapPoint({0.0f, 1.9f}));
    EXPECT_TRUE(turned->OverlapPoint({-0.4f, -1.9f}));
    EXPECT_FALSE(turned->OverlapPoint({0.6f, 0.0f}));
    const engine::Bounds bounds = turned->bounds();
    EXPECT_NEAR(bounds.size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.size.y, 4.0f, 1e-4f);

    // Switched off, on an inactive object or flattened to nothing: never hit.
    box->SetEnabled(false);
    EXPECT_FALSE(box->OverlapPoint({2.5f, 3.0f}));
    box->SetEnabled(true);
    box->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(box->OverlapPoint({2.5f, 3.0f}));
    EXPECT_TRUE(NamesAt({2.5f, 3.0f}).empty());
    box->GetSceneObject()->SetActive(true);
    box->GetTransform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->OverlapPoint({2.0f, 3.0f}));
}

TEST_F(WorldTest, TheTopmostColliderIsTheOneDrawnInFront)
{
    // The floor area draws nothing; a walker stands on it; a statue above the walker is drawn in front.
    BoxCollider2D* floor = MakeBox("Floor", {0, 0, 0}, {10, 10});
    BoxCollider2D* walker = MakeBox("Walker", {0, 0, 0}, {1, 2});
    Draw(walker->GetSceneObject(), -50);
    SceneObject* statue = m_World.CreateObject("Statue");
    Draw(statue, 10);
    // Its collider sits on a child without a renderer: the parent's order counts.
    MakeBox("StatueBase", {0, 0, 0}, {1, 1}, statue->GetTransform());
    // Same order as the walker, later in the hierarchy: in front of it.
    BoxCollider2D* bubble = MakeBox("Bubble", {0, 0, 0}, {1, 1});
    Draw(bubble->GetSceneObject(), -50);

    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"StatueBase", "Bubble", "Walker", "Floor"}));
    EXPECT_EQ(Physics2D::OverlapPoint(m_World, {3, 3}), floor);
    EXPECT_EQ(Physics2D::OverlapPoint(m_World, {30, 30}), nullptr);

    // A renderer switched off (culled) no longer lifts its collider: it joins the undrawn floor,
    // in front of it by hierarchy order.
    statue->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"Bubble", "Walker", "StatueBase", "Floor"}));
}

TEST_F(WorldTest, ScreenPointsAreSeenThroughTheCamera)
{
    MakeBox("Plot", {2, 3, 0}, {1, 1});
    Vector3 world;
    auto hits = Physics2D::RaycastScreenPoint(m_World, *m_Camera, {740, 1260}, &world);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(world.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.y, 3.0f, 1e-4f);
    // The camera moved right by 2: the same screen point now looks at x = 4.
    m_Camera->GetTransform()->SetLocalPosition({2, 0, -10});
    EXPECT_TRUE(Physics2D::RaycastScreenPoint(m_World, *m_Camera, {740, 1260}).empty());
    EXPECT_EQ(Physics2D::RaycastScreenPoint(m_World, *m_Camera, {540, 1260}).size(), 1u);
}

// Keeps what a world object hears, with the pointer as it was.
class TapRecorder : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler
{
public:
    void OnPointerDown(PointerEventData& data) override { Add("Down", data); }
    void OnPointerUp(PointerEventData& data) override { Add("Up", data); }
    void OnPointerClick(PointerEventData& data) override
    {
        Add("Click", data);
        m_Click = data;
    }

    std::vector<std::string> m_Heard;
    PointerEventData m_Click;

private:
    void Add(const char* what, const PointerEventData&)
    {
        m_Heard.push_back(GetSceneObject()->name() + "." + what);
    }
};

class WorldPointerTest : public WorldTest
{
protected:
    WorldPointerTest()
    {
        m_EventSystem = m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        // An area with its handler on the object; the collider on a child, as the club scene has it.
        SceneObject* area = m_World.CreateObject("ReceptionArea");
        m_Area = area->AddComponent<TapRecorder>();
        MakeBox("Counter", {2, 3, 0}, {1, 1}, area->GetTransform());
    }

    engine::EventSystem* m_EventSystem = nullptr;
    TapRecorder* m_Area = nullptr;
};

TEST_F(WorldPointerTest, ATapOnAWorldColliderReachesTheNearestHandlerAboveIt)
{
    TouchFrame(TouchPhase::Began, {740, 1260});
    EXPECT_FALSE(m_EventSystem->IsPointerOverGameObject());
    TouchFrame(TouchPhase::Ended, {745, 1262});
    EXPECT_EQ(m_Area->m_Heard,
              (std::vector<std::string>{"ReceptionArea.Down", "ReceptionArea.Up", "ReceptionArea.Click"}));
    // What a tap filter needs: where the finger went down and where it is now, in screen pixels.
    EXPECT_EQ(m_Area->m_Click.pressPosition, Vector2(740, 1260));
    EXPECT_EQ(m_Area->m_Click.position, Vector2(745, 1262));
    EXPECT_NEAR(m_Area->m_Click.pointerPressRaycast.worldPosition.x, 2.0f, 1e-4f);
    EXPECT_NEAR(m_Area->m_Click.pointerPressRaycast.worldPosition.y, 3.0f, 1e-4f);
    EXPECT_EQ(m_Area->m_Click.pointerPressRaycast.graphic, nullptr);

    // Beside it, nothing.
    m_Area->m_Heard.clear();
    Tap({900, 1260});
    EXPECT_TRUE(m_Area->m_Heard.empty());
}

TEST_F(WorldPointerTest, AColliderThatHearsNoPointerLetsTheTapThroughToTheOneUnderIt)
{
    // A walker drawn in front of the counter: its body's collider hears nothing.
    BoxCollider2D* walker = MakeBox("Walker", {2, 3, 0}, {1, 2});
    Draw(walker->GetSceneObject(), 10);
    Tap({740, 1260});
    EXPECT_EQ(m_Area->m_Heard.size(), 3u);
    ASSERT_EQ(m_EventSystem->RaycastWorld({740, 1260}).size(), 1u);

    // Once it hears taps (through a parent too), it takes them.
    SceneObject* robber = m_World.CreateObject("Robber");
    auto* robberRecorder = robber->AddComponent<TapRecorder>();
    walker->GetTransform()->SetParent(robber->GetTransform());
    m_Area->m_Heard.clear();
    Tap({740, 1260});
    EXPECT_TRUE(m_Area->m_Heard.empty());
    EXPECT_EQ(robberRecorder->m_Heard.size(), 3u);
}

TEST_F(WorldPointerTest, UiOverTheWorldTakesTheTapInstead)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeImage("Panel", canvas, {200, 300}, {100, 100});
    auto* panelRecorder = panel->AddComponent<TapRecorder>();

    Tap({740, 1260});
    EXPECT_TRUE(m_Area->m_Heard.empty());
    EXPECT_EQ(panelRecorder->m_Heard.size(), 3u);

    // A graphic that lets pointers through does not block.
    panel->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Tap({740, 1260});
    EXPECT_EQ(m_Area->m_Heard.size(), 3u);
}

TEST_F(WorldPointerTest, NoCameraNoWorldTaps)
{
    m_Camera->SetEnabled(false);
    Tap({740, 1260});
    EXPECT_TRUE(m_Area->m_Heard.empty());
    EXPECT_TRUE(m_EventSystem->RaycastWorld({740, 1260}).empty());
}

} // namespace
