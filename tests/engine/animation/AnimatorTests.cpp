/*
 * Plays a small state machine in a real application and then checks that faulty descriptions of
 * one are refused. Each AnimatorTest gets a new Application and one object built from the embedded
 * controller; it sets parameters or calls Play, steps frames and reads back the state info and the
 * scale on the transform. The tests step at least one frame after a parameter change before they
 * check the state, while Play and reactivation are checked with no frame between. The last test
 * needs no scene, since it only calls the parser.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationAsset.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{
// A spike that rises when "Show" turns on and sinks back when it turns off; a wheel that spins while
// "Running"; a hit that returns to idle by itself once played through.
constexpr const char* kController = R"({
    "clips": [
        { "name": "Down", "length": 1, "wrapMode": "Loop",
          "curves": [ { "property": "localScale.y", "keys": [[0, 0], [1, 0]] } ] },
        { "name": "Rise", "length": 0.5,
          "curves": [ { "property": "localScale.y", "keys": [[0, 0], [0.5, 1]] } ],
          "events": [ { "time": 0.5, "function": "Risen" } ] },
        { "name": "Hit", "length": 0.4,
          "curves": [ { "property": "localScale.x", "keys": [[0, 2], [0.4, 2]] } ] }
    ],
    "animator": {
        "parameters": [ { "name": "Show" }, { "name": "Hit" } ],
        "defaultState": "Idle",
        "states": [ { "name": "Hit", "clip": "Hit" }, { "name": "Idle", "clip": "Down" },
                    { "name": "Spike", "clip": "Rise" } ],
        "transitions": [
            { "from": "Idle", "to": "Spike", "conditions": [ { "parameter": "Show", "value": true } ] },
            { "from": "Spike", "to": "Idle", "conditions": [ { "parameter": "Show", "value": false } ],
              "duration": 0.5 },
            { "from": "Idle", "to": "Hit", "conditions": [ { "parameter": "Hit" } ] },
            { "from": "Hit", "to": "Idle", "exitTime": 1 }
        ]
    }
})";

// Returns true for every event but counts only those named "Risen", so the test can tell how often
// the end of the Rise clip was announced.
class Risen : public Component, public IAnimationEventReceiver
{
public:
    bool OnAnimationEvent(const AnimationEvent& event) override
    {
        count += event.FunctionName == "Risen" ? 1 : 0;
        return true;
    }
    int count = 0;
};

class AnimatorTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterAnimationComponents();
        app = std::make_unique<Application>();
        // The controller is spliced in as the value of "controller", and the tail closes the
        // fields, the component, the list and the root. Without the std::string around the first
        // literal, + would have to add two character pointers, which does not compile.
        object = Instantiate(Template::Parse(std::string(R"({ "name": "Spike", "components": [
            { "type": "Animator", "fields": { "controller": )") +
                                                 kController + "} } ] }",
                                             "Spike.json"));
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use animator
        // without checking it for null.
        ASSERT_NE(object, nullptr);
        animator = object->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr);
    }
    void TearDown() override
    {
        app.reset();
        EngineTest::TearDown();
    }
    // With the default step of 0.1 s a 0.5 s clip needs five frames after the one that enters its
    // state.
    void Frames(int count, float delta = 0.1f)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    std::unique_ptr<Application> app;
    SceneObject* object = nullptr;
    Animator* animator = nullptr;
};
} // namespace

TEST_F(AnimatorTest, BooleansDriveTheTransitionsAndTheStateInfoTellsTheProgress)
{
    // Idle is current although Hit is listed first: defaultState decides, not the order of the
    // states.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("Show"));
    Frames(3);
    EXPECT_EQ(Current(), "Idle");

    auto* risen = object->AddComponent<Risen>();
    animator->SetBool("Show", true);
    EXPECT_TRUE(animator->GetBool("Show"));
    // The frame that takes the transition enters Spike at time 0, and later frames advance it.
    // Four more make 0.4 s of a 0.5 s clip, hence 0.8 below.
    Frames(1);
    EXPECT_EQ(Current(), "Spike");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Frames(4);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Spike"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_NEAR(info.normalizedTime, 0.8f, 1e-5f);
    EXPECT_FALSE(info.loop);
    Frames(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(object->GetTransform()->localScale().y, 1.0f);
    // A clip that does not loop holds its end pose while its normalised time runs on.
    Frames(3);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(object->GetTransform()->localScale().y, 1.0f);
    EXPECT_EQ(risen->count, 1);

    // Back with a cross-fade of 0.5 s: two fifths of the way the pose is two fifths the idle one.
    animator->SetBool("Show", false);
    // This frame starts the fade at weight 0. Until the fade ends the old state stays current and
    // the target is reported as the next one.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Spike");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
    // Two frames make 0.2 s of the 0.5 s fade: 0.6 * 1 + 0.4 * 0 = 0.6.
    Frames(2);
    EXPECT_NEAR(object->GetTransform()->localScale().y, 0.6f, 1e-5f);
    Frames(3);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_NEAR(object->GetTransform()->localScale().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndSpeedScalesIt)
{
    animator->SetBool("Hit", true);
    Frames(1);
    ASSERT_EQ(Current(), "Hit");
    // Switched off while the clip still plays; left on, it would send Idle back to Hit on a later
    // frame and spoil the checks that follow.
    animator->SetBool("Hit", false);
    // 0.3 s of 0.4 s is 0.75, short of the exit time of 1. The fourth frame reaches it, and with
    // no duration given the change is immediate.
    Frames(3);
    EXPECT_EQ(Current(), "Hit");
    EXPECT_FLOAT_EQ(object->GetTransform()->localScale().x, 2.0f);
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    // Idle does not key the width the hit set: it is back at rest.
    EXPECT_FLOAT_EQ(object->GetTransform()->localScale().x, 1.0f);

    // At speed 2 each 0.1 s frame plays 0.2 s, so two frames after the entry cover the clip that
    // took four before.
    animator->SetSpeed(2.0f);
    animator->SetBool("Hit", true);
    Frames(1);
    animator->SetBool("Hit", false);
    EXPECT_EQ(Current(), "Hit");
    Frames(2);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesAreReported)
{
    EXPECT_TRUE(animator->Play("Spike"));
    EXPECT_EQ(Current(), "Spike");
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_EQ(Current(), "Spike");
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "no state 'Nowhere'"), 1u);

    // An undeclared parameter is not created by writing it, so it reads back as false. Two writes
    // and a read together leave a single warning in the log.
    animator->SetBool("Running", true);
    animator->SetBool("Running", true);
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "no parameter 'Running'"), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "");
}

TEST_F(AnimatorTest, SwitchedOffAndOnItStartsOverFromTheDefaults)
{
    animator->SetBool("Show", true);
    // One frame enters Spike and seven play 0.7 s of its 0.5 s clip, a normalised time of about
    // 1.4.
    Frames(8);
    ASSERT_EQ(Current(), "Spike");
    ASSERT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    // A pooled effect hidden and shown again must not report its old state as completed.
    object->SetActive(false);
    object->SetActive(true);
    // State and parameters are already reset when SetActive returns. Had Show stayed on, the next
    // frame would lead from Idle back to Spike.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("Show"));
}

TEST(AnimatorFileTest, StateMachinesThatCanNotWorkAreRejected)
{
    // Pairs a faulty animator with a piece of the message it must cause. The loop supplies an
    // empty clip list, which is why the clip 'Missing' can not be found.
    const struct
    {
        const char* Animator;
        const char* Fault;
    } bad[] = {
        {R"({ "states": [] })", "at least one state"},
        {R"({ "states": [ { "name": "A", "clip": "Missing" } ] })", "clip 'Missing'"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "default state 'B'"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
         "a state the animator does not have"},
        {R"({ "states": [ { "name": "A" }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B",
             "conditions": [ { "parameter": "Show" } ] } ] })",
         "parameter 'Show'"},
        {R"({ "states": [ { "name": "A" }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B" } ] })",
         "neither conditions nor an exit time"},
        {R"({ "parameters": [ { "name": "P" }, { "name": "P" } ], "states": [ { "name": "A" } ] })",
         "unique"},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.Animator);
        try
        {
            AnimationAsset::Parse(std::string(R"({ "clips": [], "animator": )") + c.Animator + "}",
                                  "Bad.anim.json");
            // Reached only if Parse returns. It records a failure without leaving the loop, so the
            // remaining entries are still tried.
            ADD_FAILURE() << "no error";
        }
        catch (const AssetFormatException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Fault), std::string::npos) << e.what();
        }
    }
}
