/*
 * Runs short tapobject scripts against a small world and checks what the tapped object's handlers
 * hear, or which error stops the run. The fixture makes its own world the current one, fills it
 * with a camera, an event system and a few objects, and registers the script commands with a
 * runner. In each frame the script steps first and the world updates after it, so a tap goes from
 * the script through the input state to the event system, and from the collider's child object up
 * to the recorder on its parent.
 */
#include "engine/camera/Camera.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/host/ScriptRunner.h"
#include "game/frame/ScriptCommands.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::PointerEventData;
using engine::SceneObject;
using engine::Vector2;

class TapRecorder : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler
{
public:
    void OnPointerDown(PointerEventData&) override { m_Heard.push_back("Down"); }
    void OnPointerUp(PointerEventData&) override { m_Heard.push_back("Up"); }
    void OnPointerClick(PointerEventData& data) override
    {
        m_Heard.push_back("Click");
        // The click's data carries the press and the release point together, so one handler is
        // enough to show whether the pointer moved between them.
        m_Press = data.pressPosition;
        m_Release = data.position;
    }

    std::vector<std::string> m_Heard;
    Vector2 m_Press;
    Vector2 m_Release;
};

// A club corner seen by the usual camera: the area's handler on its object, its collider on a child
// whose name has blanks in it.
class TapObjectTest : public ::testing::Test
{
protected:
    TapObjectTest()
    {
        engine::World::SetCurrent(&m_World);
        engine::Input::Reset();
        SceneObject* camera = m_World.CreateObject("Main Camera");
        camera->GetTransform()->SetLocalPosition({0, 0, -10});
        // Half the view's height in world units. The point expected below fits 100 pixels a unit
        // around a centre of (540, 960): 540 + 2.5 * 100 = 790 and 960 + 3 * 100 = 1260.
        camera->AddComponent<engine::Camera>()->SetOrthographicSize(9.6f);
        m_World.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        SceneObject* scene = m_World.CreateObject("GameScene");
        SceneObject* area = m_World.CreateObject("Reception", scene->GetTransform());
        m_Area = area->AddComponent<TapRecorder>();
        SceneObject* counter = m_World.CreateObject("Counter [1]", area->GetTransform());
        counter->GetTransform()->SetLocalPosition({2, 3, 0});
        auto* box = counter->AddComponent<engine::BoxCollider2D>();
        // Keeps the collider's middle apart from the object's own position. A tap aimed at the
        // object would land at x = 740, not 790.
        box->SetOffset({0.5f, 0.0f});
        SceneObject* far = m_World.CreateObject("FarAway", scene->GetTransform());
        far->GetTransform()->SetLocalPosition({40, 0, 0});
        SceneObject* hidden = m_World.CreateObject("Hidden", scene->GetTransform());
        hidden->SetActive(false);
        Pavondel2::RegisterScriptCommands(m_Runner);
    }
    ~TapObjectTest() override
    {
        // The world is cleared while it is still the current one, and the global pointer is
        // dropped before the member it points to is destroyed.
        engine::Input::Reset();
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }

    framework::ScriptStatus Run(const std::string& script)
    {
        std::string error;
        // A fatal assertion cannot be used here because the function returns a value.
        EXPECT_TRUE(m_Runner.Load(script, error)) << error;
        float delta = 0.0f;
        // At most 30 frames, so a script that never finishes ends in a failed status check and not
        // in a hang.
        for (int i = 0; i < 30 && !m_Runner.IsFinished(); ++i)
        {
            m_Runner.Step(delta);
            delta = 1.0f / 30.0f;
            m_World.RunUpdate();
            m_World.RunLateUpdate();
            // Comes after both updates, so they still see the input that this frame's script step
            // produced.
            engine::Input::Writer().EndFrame();
            m_World.FlushDestroyed();
        }
        return m_Runner.Status();
    }

    engine::World m_World;
    framework::ScriptRunner m_Runner;
    TapRecorder* m_Area = nullptr;
};

TEST_F(TapObjectTest, ATapLandsOnTheObjectsColliderWithoutMoving)
{
    ASSERT_EQ(Run("tapobject Counter [1]\n"), framework::ScriptStatus::Done) << m_Runner.Error();
    EXPECT_EQ(m_Area->m_Heard, (std::vector<std::string>{"Down", "Up", "Click"}));
    // The collider's middle, (2.5, 3) in the world, on the screen; pressed and lifted at one point.
    EXPECT_EQ(m_Area->m_Press, Vector2(790, 1260));
    EXPECT_EQ(m_Area->m_Release, m_Area->m_Press);
}

TEST_F(TapObjectTest, AnObjectThatCannotBeTappedStopsTheRunNamingIt)
{
    // UI over the counter.
    SceneObject* canvas = m_World.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    SceneObject* panel = m_World.CreateObject("Popup", canvas->GetTransform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition({790, 1260});
    panel->AddComponent<engine::Image>();

    struct Case
    {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"tapobject NoSuchThing\n", "no active scene object 'NoSuchThing'"},
        {"tapobject Hidden\n", "no active scene object 'Hidden'"},
        {"tapobject FarAway\n", "'FarAway' is not on the screen"},
        {"tapobject Counter [1]\n", "covered by the UI part 'Popup'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        // Each case has its own runner, so an earlier failure cannot supply the expected text.
        // Loading succeeds and the first step fails, as the object is only looked up when the
        // command runs.
        framework::ScriptRunner runner;
        Pavondel2::RegisterScriptCommands(runner);
        std::string error;
        ASSERT_TRUE(runner.Load(c.script, error)) << error;
        runner.Step(0.0f);
        ASSERT_EQ(runner.Status(), framework::ScriptStatus::Failed);
        EXPECT_NE(runner.Error().find(c.says), std::string::npos) << runner.Error();
    }
    EXPECT_TRUE(m_Area->m_Heard.empty());

    framework::ScriptRunner runner;
    Pavondel2::RegisterScriptCommands(runner);
    std::string error;
    // A missing name, unlike an unknown one, is already refused while loading.
    EXPECT_FALSE(runner.Load("tapobject\n", error));
    EXPECT_NE(error.find("NAME"), std::string::npos) << error;
}

} // namespace
