/*
 * Steps a real application by fixed frame times and checks what the animation player leaves
 * behind: transform values, sprites, colours, event calls and log lines. The helpers build simple
 * clips whose values are easy to compute, so an expected scale can be read back as a clip time or
 * a blend weight. The usual path is to add clips, start one by Play, CrossFade or a template, run
 * frames, then read the object. The fixture owns the application, and the scene objects and
 * players in the tests live in its world, so their raw pointers are good only while it stands.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationAsset.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/Image.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{
// localScale.y goes from 0 to 2 over one second, so the value read tells the time sampled.
std::shared_ptr<AnimationClip> Ramp(const std::string& name, WrapMode mode, float length = 1.0f)
{
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(length);
    clip->SetWrapMode(mode);
    AnimationCurveBinding curve;
    curve.Property = AnimatedProperty::ScaleY;
    // The value grows by 2 / length per second. With length 2 it equals the time itself, so 0.5 s
    // reads 0.5; with length 1 it is twice the time, so 0.25 s reads 0.5.
    curve.Curve = AnimationCurve({{0.0f, 0.0f}, {length, 2.0f}});
    clip->AddCurve(curve);
    return clip;
}

// Holds localScale.x at one value.
std::shared_ptr<AnimationClip> Constant(const std::string& name, float value)
{
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(1.0f);
    // Looping keeps the clip from ending by itself, so a change in its weight comes from a fade, a
    // Play or a Stop and not from running out.
    clip->SetWrapMode(WrapMode::Loop);
    AnimationCurveBinding curve;
    curve.Property = AnimatedProperty::ScaleX;
    curve.Curve = AnimationCurve({{0.0f, value}, {1.0f, value}});
    clip->AddCurve(curve);
    return clip;
}

// Fills in only the time and the function name; the parameters keep their defaults, as the tests
// that use this look at nothing else.
AnimationEvent Event(float time, const std::string& function)
{
    AnimationEvent e;
    e.Time = time;
    e.FunctionName = function;
    return e;
}

// Answers the events whose names it knows, writing "name@frame" lines.
class EventLog : public Component, public IAnimationEventReceiver
{
public:
    // The return value tells the player whether the event was answered. The name "Unknown" is
    // turned down before anything is recorded, which lets one receiver stand for both cases.
    bool OnAnimationEvent(const AnimationEvent& event) override
    {
        if (event.FunctionName == "Unknown")
        {
            return false;
        }
        // The line is written before the callback runs, so it is kept even when the callback
        // switches clips. The frame number shows in which step the call came; a test's first step
        // is frame 1.
        lines.push_back(event.FunctionName + "@" + std::to_string(Time::frameCount()));
        if (onEvent)
        {
            onEvent(event);
        }
        return true;
    }

    std::vector<std::string> lines;
    // Optional: when left empty, the event is just recorded.
    std::function<void(const AnimationEvent&)> onEvent;
};

// Gives each test an application with one object and an empty player on it. The object's name,
// "Figure", is also part of the log text that the test of unhandled events looks for.
class AnimationTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The template tests name the component by the type text "Animation", so its registration
        // has to come before any template is instantiated.
        RegisterAnimationComponents();
        AnimationAssets::Clear();
        app = std::make_unique<Application>();
        object = app->GetWorld().CreateObject("Figure");
        animation = object->AddComponent<Animation>();
    }
    void TearDown() override
    {
        // The application goes first, taking the players and their states with it, before the
        // assets are cleared. The asset root is put back because one test points it at a temporary
        // folder that is gone by now.
        app.reset();
        AnimationAssets::Clear();
        AnimationAssets::SetAssetRoot(".");
        EngineTest::TearDown();
    }

    // Runs count whole frames of delta seconds each. The time is given before the time scale: at
    // scale 2 a step of 0.25 moves a clip by 0.5.
    void Frames(int count, float delta)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }
    // Both read 1 on an object that no clip drives, which is the rest value many checks expect
    // after a stop.
    float ScaleX() const { return object->GetTransform()->localScale().x; }
    float ScaleY() const { return object->GetTransform()->localScale().y; }

    std::unique_ptr<Application> app;
    SceneObject* object = nullptr;
    Animation* animation = nullptr;
};
} // namespace

// The ramp lasts 2 s here, so ScaleY equals the clip time and each check shows directly how far
// the state has moved.
TEST_F(AnimationTest, ClipsAdvanceByFrameTimeAndSpeedAndTellTheirLength)
{
    animation->AddClip(Ramp("Rise", WrapMode::Loop, 2.0f));
    AnimationState* state = animation->GetState("Rise");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->length(), 2.0f);
    // The index operator answers null for an unknown name, so a caller has to check before using
    // the result.
    EXPECT_EQ((*animation)["Missing"], nullptr);

    ASSERT_TRUE(animation->Play("Rise"));
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(ScaleY(), 0.5f);
    // Normalized time is a share of the length: 0.5 s of 2 s gives 0.25.
    EXPECT_FLOAT_EQ(state->normalizedTime(), 0.25f);

    state->SetSpeed(2.0f);
    Frames(1, 0.25f);
    // The new speed counts from the next frame on and leaves the time already played alone: 0.5 +
    // 0.25 * 2 = 1.0.
    EXPECT_FLOAT_EQ(state->time(), 1.0f);
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);

    // Speed 0 freezes the pose where it is; the game speed scales the clip as it does all frame time.
    state->SetSpeed(0.0f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
    state->SetSpeed(1.0f);
    Time::SetTimeScale(2.0f);
    Frames(1, 0.25f);
    // Clip speed and time scale multiply: 1.0 + 0.25 * 1 * 2 = 1.5. The three frozen frames added
    // nothing.
    EXPECT_FLOAT_EQ(ScaleY(), 1.5f);
}

TEST_F(AnimationTest, WrapModesDecideThePoseAfterTheEnd)
{
    // The expected values follow from the summed time. Three frames give 0.9 s and 1.8. Four give
    // 1.2 s: Loop wraps to 0.2 and shows 0.4, PingPong runs back to 0.8 and shows 1.6. Seven give
    // 2.1 s, where PingPong is 0.1 into its next way up and shows 0.2.
    struct Case
    {
        WrapMode Mode;
        int Frames;
        float ExpectedScaleY;
        // ClampForever holds the last value and still counts as playing, while Once stops in the
        // very frame that passes the end.
        bool StillPlaying;
    };
    // A one-second ramp from 0 to 2 played in 0.3 s frames.
    const Case cases[] = {
        {WrapMode::Once, 3, 1.8f, true},
        // The frame that passes the end shows the exact end value, then the clip stops.
        {WrapMode::Once, 4, 2.0f, false},
        // Stopped, the clip keys nothing any more and y is back at its rest value.
        {WrapMode::Once, 6, 1.0f, false},
        {WrapMode::ClampForever, 6, 2.0f, true},
        {WrapMode::Loop, 4, 0.4f, true},
        {WrapMode::PingPong, 4, 1.6f, true},
        {WrapMode::PingPong, 7, 0.2f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode) << ", frames " << c.Frames);
        // Each case gets its own object, so no time, weight or rest value carries over from the
        // case before.
        Animation* player = app->GetWorld().CreateObject("Player")->AddComponent<Animation>();
        player->AddClip(Ramp("Ramp", c.Mode));
        player->Play("Ramp");
        Frames(c.Frames, 0.3f);
        // Repeated sums of 0.3 are not exact in floating point, hence the tolerance.
        EXPECT_NEAR(player->GetTransform()->localScale().y, c.ExpectedScaleY, 1e-5f);
        EXPECT_EQ(player->IsPlaying("Ramp"), c.StillPlaying);
        EXPECT_EQ(player->isPlaying(), c.StillPlaying);
        World::Destroy(player->GetSceneObject());
    }
}

TEST_F(AnimationTest, PlayRestartsAndStopsTheOthers)
{
    animation->AddClip(Ramp("Rise", WrapMode::Loop));
    animation->AddClip(Constant("Wide", 3.0f));
    animation->Play("Rise");
    Frames(2, 0.25f);
    animation->Play("Rise");
    Frames(1, 0.25f);
    // The second Play put the time back to 0, so one frame later it is 0.25 and the ramp shows
    // 0.5. Had the clip run on, it would be at 0.75 and show 1.5.
    EXPECT_FLOAT_EQ(ScaleY(), 0.5f);

    animation->Play("Wide");
    EXPECT_FALSE(animation->IsPlaying("Rise"));
    EXPECT_TRUE(animation->IsPlaying("Wide"));
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f);
    // Nothing animates y any more: it is back at the value it had before a clip took it over.
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);

    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    // Stop rewinds the clip as well as ending it, and the rest scale is back without another frame
    // being run.
    EXPECT_FLOAT_EQ(animation->GetState("Wide")->time(), 0.0f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    // An unknown clip is refused and named once in the log.
    EXPECT_FALSE(animation->Play("Nope"));
    // Both ways of starting a clip share one record of missing names, so the two refused calls add
    // up to a single warning.
    EXPECT_FALSE(animation->CrossFade("Nope", 0.2f));
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "no clip 'Nope'"), 1u);
}

// The three clips hold ScaleX at 1, 3 and 5, so the value read tells which clips take part and
// with what weight.
TEST_F(AnimationTest, CrossFadeBlendsWeightsAndListsWhatPlays)
{
    animation->AddClip(Constant("Wait", 1.0f));
    animation->AddClip(Constant("Work", 3.0f));
    animation->AddClip(Constant("Idle", 5.0f));
    animation->Play("Wait");
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    ASSERT_TRUE(animation->CrossFade("Work", 0.5f));
    Frames(1, 0.25f);
    // Half of the 0.5 s fade has passed, so the weights are even and the scale is 0.5 * 1 + 0.5 *
    // 3 = 2.
    EXPECT_FLOAT_EQ(animation->GetState("Wait")->weight(), 0.5f);
    EXPECT_FLOAT_EQ(animation->GetState("Work")->weight(), 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

    // Iterating the player visits its stopped states too, so they are filtered out. The names come
    // in the player's own order, which the comparisons below rely on.
    const auto playing = [this]
    {
        std::vector<std::string> names;
        for (AnimationState& state : *animation)
        {
            if (state.isPlaying())
            {
                names.push_back(state.name());
            }
        }
        return names;
    };
    EXPECT_EQ(playing(), (std::vector<std::string>{"Wait", "Work"}));

    Frames(1, 0.25f);
    // When the fade is complete the outgoing clip is stopped, not left running at weight 0.
    EXPECT_EQ(playing(), std::vector<std::string>{"Work"});
    EXPECT_FLOAT_EQ(animation->GetState("Work")->weight(), 1.0f);
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f);
    // The faded-in clip started from its start when the fade began.
    EXPECT_FLOAT_EQ(animation->GetState("Work")->time(), 0.5f);

    // Fading to a clip that already plays keeps its time; a fade of 0 is a plain Play.
    animation->CrossFade("Work", 0.2f);
    Frames(1, 0.1f);
    // 0.5 + 0.1 = 0.6; a restart would have read 0.1.
    EXPECT_FLOAT_EQ(animation->GetState("Work")->time(), 0.6f);
    animation->CrossFade("Idle", 0.0f);
    EXPECT_EQ(playing(), std::vector<std::string>{"Idle"});
}

// Events must not depend on a frame landing on their time: the stretch of clip time a frame covers
// decides which are called.
TEST_F(AnimationTest, EventsAreCalledOncePerPassAlsoWhenAFrameJumpsOverThem)
{
    auto clip = Ramp("Hit", WrapMode::Loop);
    clip->AddEvent(Event(0.0f, "Begin"));
    clip->AddEvent(Event(0.5f, "Strike"));
    animation->AddClip(clip);
    auto* log = object->AddComponent<EventLog>();

    animation->Play("Hit");
    Frames(6, 0.25f);
    // The times after each frame are 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5. An event exactly at the
    // time reached is called in that frame, as Strike is in frame 2. The start of a new round is
    // called once the clip moves into it, so Begin comes in frame 5 and not in frame 4, which ends
    // at 1.0.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Begin@1", "Strike@2", "Begin@5", "Strike@6"}));

    // One long frame crosses two more rounds and the middle of a third: each event once per round.
    log->lines.clear();
    Frames(1, 2.0f);
    // The frame runs from 1.5 to 3.5. Strike at 1.5 was called before and is not repeated; Begin
    // at 2.0, Strike at 2.5, Begin at 3.0 and Strike at 3.5 follow in order of time.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Begin@7", "Strike@7", "Begin@7", "Strike@7"}));

    // A clip played once calls its events once, however long the frame.
    auto once = Ramp("Once", WrapMode::Once);
    once->AddEvent(Event(0.9f, "End"));
    animation->AddClip(once);
    log->lines.clear();
    animation->Play("Once");
    // This frame jumps far past both the event at 0.9 and the end at 1.0, yet the event is still
    // called. The three frames after it find the clip stopped and add nothing.
    Frames(1, 5.0f);
    Frames(3, 1.0f);
    EXPECT_EQ(log->lines, std::vector<std::string>{"End@8"});
}

TEST_F(AnimationTest, EventsNobodyHandlesAreLoggedOncePerName)
{
    auto clip = Ramp("Loop", WrapMode::Loop);
    clip->AddEvent(Event(0.5f, "Unknown"));
    clip->AddEvent(Event(0.6f, "Known"));
    animation->AddClip(clip);
    animation->Play("Loop");
    // Eight frames make two full rounds, so each event comes up twice while the object has no
    // receiver.
    Frames(8, 0.25f);
    EXPECT_EQ(LoggedAt(LogLevel::Debug, "'Unknown' on 'Figure' has no receiver"), 1u);
    EXPECT_EQ(LoggedAt(LogLevel::Debug, "'Known'"), 1u);

    // With a receiver that knows one of them, only the other is unanswered.
    auto* log = object->AddComponent<EventLog>();
    Frames(4, 0.25f);
    // The clip stands at 2.0 here. Frames 9, 10 and 11 bring it to 2.25, 2.5 and 2.75, and the
    // last of these passes Known at 2.6.
    EXPECT_EQ(log->lines, std::vector<std::string>{"Known@11"});
    // The two lines are the earlier ones, one per name. The receiver turns Unknown down in frame
    // 10, but that name has been logged already and adds no third line.
    EXPECT_EQ(LoggedAt(LogLevel::Debug, "has no receiver"), 2u);
}

// The callback changes what plays while the player is still in the middle of its own update, so
// the player has to cope with its states changing during event calls.
TEST_F(AnimationTest, AReceiverMayPlayAnotherClipFromAnEvent)
{
    auto attack = Ramp("Attack", WrapMode::Loop);
    attack->AddEvent(Event(0.5f, "Done"));
    animation->AddClip(attack);
    animation->AddClip(Constant("Rest", 4.0f));
    auto* log = object->AddComponent<EventLog>();
    // The handler does not look at the event: whichever one arrives starts Rest. Here only Done,
    // reached at 0.5 by the second frame, does so.
    log->onEvent = [this](const AnimationEvent&) { animation->Play("Rest"); };
    animation->Play("Attack");
    Frames(2, 0.25f);
    EXPECT_TRUE(animation->IsPlaying("Rest"));
    EXPECT_FALSE(animation->IsPlaying("Attack"));
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 4.0f);
}

TEST_F(AnimationTest, AnInactiveObjectDoesNotAdvance)
{
    // Keeps automatic playing out of the test, so that the time read after the object is switched
    // on again can only be the one it was switched off with.
    animation->SetPlayAutomatically(false);
    animation->AddClip(Ramp("Rise", WrapMode::Loop));
    animation->Play("Rise");
    Frames(1, 0.25f);
    object->SetActive(false);
    Frames(4, 0.25f);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(animation->GetState("Rise")->time(), 0.25f);
    Frames(1, 0.25f);
    // The clip goes on from 0.25 to 0.5, where the ramp is at 1.0.
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
}

// A clip drives just the axis it names, and an axis is given back its rest value when no playing
// clip keys it any more.
TEST_F(AnimationTest, CurvesSetWhatTheyNameAndWhatNoClipKeysGoesBackToRest)
{
    // A figure's body rests at (0.3, 0.5); the bob keys its height, the wave only the arm's angle.
    SceneObject* body = app->GetWorld().CreateObject("Body", object->GetTransform());
    body->GetTransform()->SetLocalPosition({0.3f, 0.5f, 0.0f});
    SceneObject* arm = app->GetWorld().CreateObject("Arm", body->GetTransform());
    const auto clip =
        [](const char* name, const char* path, AnimatedProperty property, std::vector<Keyframe> keys)
    {
        auto made = std::make_shared<AnimationClip>(name);
        made->SetLength(1.0f);
        made->SetWrapMode(WrapMode::Loop);
        AnimationCurveBinding curve;
        // The path leads from the player's object down by child names, parted by slashes, as in
        // "Body/Arm".
        curve.Path = path;
        curve.Property = property;
        curve.Curve = AnimationCurve(std::move(keys));
        made->AddCurve(curve);
        return made;
    };
    animation->AddClip(
        clip("Bob", "Body", AnimatedProperty::PositionY, {{0.0f, 0.5f}, {0.5f, 0.7f}, {1.0f, 0.5f}}));
    animation->AddClip(clip("Wave", "Body/Arm", AnimatedProperty::RotationZ, {{0.0f, 40.0f}, {1.0f, 40.0f}}));
    const auto bodyAt = [body] { return body->GetTransform()->localPosition(); };
    const auto armAngle = [arm] { return arm->GetTransform()->localEulerAngles().z; };

    animation->Play("Bob");
    Frames(1, 0.25f);
    // 0.25 is half-way between the keys at 0 and 0.5, so the height is the middle of 0.5 and 0.7.
    EXPECT_FLOAT_EQ(bodyAt().y, 0.6f);
    // The axis the clip does not key keeps the object's own value; the keyed one is the clip's.
    body->GetTransform()->SetLocalPosition({1.0f, 3.0f, 0.0f});
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(bodyAt().x, 1.0f);
    // The height of 3.0 set by code is overwritten by the key at 0.5 s, while the x of 1.0 stays.
    EXPECT_FLOAT_EQ(bodyAt().y, 0.7f);

    // Half-way through a cross-fade each clip has half its say, its rest value the other half.
    animation->CrossFade("Wave", 0.5f);
    Frames(1, 0.25f);
    // Bob has moved on to 0.75, where it gives 0.6. The rest height is 0.5, the value from before
    // the clip took over, and not the 3.0 written while it was playing. The result is 0.55.
    EXPECT_NEAR(bodyAt().y, 0.5f * 0.6f + 0.5f * 0.5f, 1e-5f);
    // The same rule from the other side: half of 40 plus half of the arm's rest angle, 0.
    EXPECT_FLOAT_EQ(armAngle(), 20.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(bodyAt().y, 0.5f);
    EXPECT_FLOAT_EQ(armAngle(), 40.0f);

    // Stopped, the arm is put back at once; the body, free now, keeps what code gives it.
    animation->Stop();
    EXPECT_FLOAT_EQ(armAngle(), 0.0f);
    body->GetTransform()->SetLocalPosition({0.3f, 0.8f, 0.0f});
    animation->Play("Wave");
    Frames(2, 0.25f);
    // Wave has no curve for the body, so neither the clip nor an old rest value overwrites the
    // 0.8.
    EXPECT_FLOAT_EQ(bodyAt().y, 0.8f);
    EXPECT_FLOAT_EQ(armAngle(), 40.0f);
}

TEST_F(AnimationTest, CurvesFindTheirTargetsAgainWhenTheTreeChanges)
{
    auto wide = Constant("Wide", 2.0f);
    // This is a copy. The clip ends up with two curves, one for the player's own object and one
    // for its child "Arm", so the first can be seen working while the second has no target.
    auto curve = wide->Curves().front();
    curve.Path = "Arm";
    wide->AddCurve(curve);
    animation->AddClip(wide);
    animation->Play("Wide");
    // No arm yet: the curve is skipped and named once.
    Frames(2, 0.1f);
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "animates 'Arm'"), 1u);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

    SceneObject* arm = app->GetWorld().CreateObject("Arm", object->GetTransform());
    // No call tells the player about the new child; it has to find it by itself in the next frame.
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(arm->GetTransform()->localScale().x, 2.0f);

    // An arm destroyed and another of the name put in its place: the new one is animated, and
    // the gone one is never touched.
    World::DestroyImmediate(arm);
    // A frame runs with the arm gone, so a player that kept the old target would touch a destroyed
    // object here.
    Frames(1, 0.1f);
    SceneObject* other = app->GetWorld().CreateObject("Other", object->GetTransform());
    // The object joined the figure under another name, so it is the renaming that makes it match
    // the path.
    other->SetName("Arm");
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(other->GetTransform()->localScale().x, 2.0f);
    // Moved away from the figure it is let go.
    other->GetTransform()->SetParent(nullptr);
    // Set back to 1 so that a further write of the clip's 2 would show.
    other->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(other->GetTransform()->localScale().x, 1.0f);
    // The arm was missing two more times since the first warning, and neither time was it named
    // again.
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "animates 'Arm'"), 1u);
}

TEST_F(AnimationTest, SpritesAndAlphaGoToTheRendererOrImageThatIsThere)
{
    SceneObject* world = app->GetWorld().CreateObject("World", object->GetTransform());
    auto* renderer = world->AddComponent<SpriteRenderer>();
    renderer->SetSprite("Role", "Walk0");
    SceneObject* ui = app->GetWorld().CreateObject("Ui", object->GetTransform());
    auto* image = ui->AddComponent<Image>();
    image->SetSprite("UI", "Icon0");
    // This child has neither a renderer nor an image, so the sprite and alpha curves aimed at it
    // have nothing to drive. That must not stop the other two.
    app->GetWorld().CreateObject("Bare", object->GetTransform());

    auto clip = std::make_shared<AnimationClip>("Blink");
    // No wrap mode is set, so the clip has the default one, which ends by itself: the last part of
    // the test counts on that.
    clip->SetLength(1.0f);
    for (const char* path : {"World", "Ui", "Bare"})
    {
        AnimationCurveBinding sprite;
        sprite.Path = path;
        sprite.Property = AnimatedProperty::Sprite;
        // Sprites are not blended. The last key at or before the time counts, so 0.75 shows
        // Frame2.
        sprite.SpriteKeys = {{0.0f, "Frame1"}, {0.5f, "Frame2"}};
        clip->AddCurve(sprite);
        AnimationCurveBinding alpha;
        alpha.Path = path;
        alpha.Property = AnimatedProperty::ColorA;
        alpha.Curve = AnimationCurve({{0.0f, 1.0f}, {1.0f, 0.0f}});
        clip->AddCurve(alpha);
    }
    animation->AddClip(clip);
    animation->Play("Blink");
    Frames(1, 0.75f);
    EXPECT_EQ(renderer->spriteName(), "Frame2");
    // The clip names only a sprite, so the object keeps its own atlas. One clip can thus drive a
    // renderer on "Role" and an image on "UI".
    EXPECT_EQ(renderer->atlasName(), "Role");
    // The alpha falls from 1 to 0 over the second, which leaves 0.25 at 0.75.
    EXPECT_FLOAT_EQ(renderer->color().a, 0.25f);
    EXPECT_EQ(image->spriteName(), "Frame2");
    EXPECT_EQ(image->atlasName(), "UI");
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_EQ(LoggedAt(LogLevel::Warning, ""), 0u);

    // Played through, they show what they showed before.
    Frames(2, 0.75f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(renderer->spriteName(), "Walk0");
    EXPECT_FLOAT_EQ(renderer->color().a, 1.0f);
    EXPECT_EQ(image->spriteName(), "Icon0");
    EXPECT_EQ(image->atlasName(), "UI");
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);

    // A renderer added to the bare object after the clip was bound is found and animated.
    SceneObject* bare = object->GetTransform()->Find("Bare")->GetSceneObject();
    auto* late = bare->AddComponent<SpriteRenderer>();
    // This becomes the rest sprite for the new target and must be what shows again after the clip
    // has ended.
    late->SetSprite("Role", "Idle");
    animation->Play("Blink");
    Frames(1, 0.75f);
    EXPECT_EQ(late->spriteName(), "Frame2");
    EXPECT_FLOAT_EQ(late->color().a, 0.25f);
    Frames(2, 0.75f);
    EXPECT_EQ(late->spriteName(), "Idle");
    EXPECT_FLOAT_EQ(late->color().a, 1.0f);
}

// First a good text is read back value by value, then a row of faulty ones is checked for the
// message each gives.
TEST_F(AnimationTest, ClipFilesParseAndRejectMistakes)
{
    const AnimationAsset asset = AnimationAsset::Parse(R"({ "clips": [
        { "name": "Walk", "wrapMode": "Loop", "curves": [
            { "path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.3, 0.06], [0.6, 0]] },
            { "path": "Body", "property": "sprite", "atlas": "Role", "keys": [[0, "W1"], [0.3, "W2"]] } ],
          "events": [ { "time": 0.3, "function": "Step", "string": "left", "float": 0.5, "int": 2 } ] },
        { "name": "Teach", "length": 2, "events": [ { "time": 1, "function": "Say" } ] } ] })",
                                                       "Test.anim.json");
    ASSERT_EQ(asset.Clips().size(), 2u);
    const auto walk = asset.FindClip("Walk");
    ASSERT_NE(walk, nullptr);
    // Without a length the clip lasts to its last key.
    EXPECT_FLOAT_EQ(walk->length(), 0.6f);
    EXPECT_EQ(walk->wrapMode(), WrapMode::Loop);
    ASSERT_EQ(walk->Events().size(), 1u);
    EXPECT_EQ(walk->Events()[0].StringParameter, "left");
    EXPECT_EQ(walk->Events()[0].IntParameter, 2);
    // Curves are linear between keys: half-way to 0.3 gives half of 0.06.
    EXPECT_FLOAT_EQ(walk->Curves()[0].Curve.Evaluate(0.15f), 0.03f);
    // A sprite key holds until the next one, or to the end when it is the last, so 0.45 still
    // shows W2.
    EXPECT_EQ(walk->Curves()[1].SpriteAt(0.45f), "W2");
    EXPECT_FLOAT_EQ(asset.FindClip("Teach")->length(), 2.0f);
    EXPECT_EQ(asset.Controller(), nullptr);

    const struct
    {
        const char* Json;
        // A part of the message that must name this fault. The last entry is cut off in mid-text,
        // so it asks only for the file name.
        const char* Fault;
    } bad[] = {
        {R"({ "clips": [ { "name": "A", "curves": [ { "property": "color.r", "keys": [[0, 1]] } ] } ] })",
         "'color.r'"},
        {R"({ "clips": [ { "name": "A", "curves": [ { "property": "localScale.x", "keys": [[0.5, 1], [0.2, 1]] } ] } ] })",
         "key times must grow"},
        {R"({ "clips": [ { "name": "A", "length": 0.5, "events": [ { "time": 1, "function": "F" } ] } ] })",
         "shorter than its last"},
        {R"({ "clips": [ { "name": "A", "events": [ { "time": -1, "function": "F" } ] } ] })", "at least 0"},
        {R"({ "clips": [ { "name": "A", "wrap": "Loop" } ] })", "no field 'wrap'"},
        {R"({ "clips": [ { "name": "A" }, { "name": "A" } ] })", "given twice"},
        {R"({ "clips": [ { "length": 1 } ] })", "needs a 'name'"},
        {R"({ "clips": [ )", "Bad.anim.json"},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.Json);
        try
        {
            AnimationAsset::Parse(c.Json, "Bad.anim.json");
            // Reached only when Parse accepts the text. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "no error";
        }
        catch (const AssetFormatException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Fault), std::string::npos) << e.what();
            // The file name has to be in each message as well, so that a mistake can be traced to
            // its file.
            EXPECT_NE(std::string(e.what()).find("Bad.anim.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimationTest, InstancesOfATemplateShareItsClipsAndPlayThemApart)
{
    const Template visitor = Template::Parse(R"({ "name": "Visitor", "components": [
        { "type": "Animation", "fields": { "clips": [
            { "name": "Walk", "wrapMode": "Loop", "length": 1,
              "curves": [ { "property": "localScale.y", "keys": [[0, 0], [1, 2]] } ] },
            { "name": "Wave", "length": 1 } ] } } ] })",
                                             "Visitor.json");
    SceneObject* first = Instantiate(visitor);
    // Puts the first instance 0.25 s ahead, so that shared time between the two would show.
    Frames(1, 0.25f);
    SceneObject* second = Instantiate(visitor);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* one = first->GetComponent<Animation>();
    auto* two = second->GetComponent<Animation>();
    // The addresses are compared, not the contents: both states refer to one clip object, so a
    // change to it would reach both instances.
    EXPECT_EQ(&one->GetState("Walk")->clip(), &two->GetState("Walk")->clip());
    EXPECT_EQ(&one->GetState("Wave")->clip(), &two->GetState("Wave")->clip());
    // Each keeps its own time, weight and pose.
    two->Play("Wave");
    Frames(1, 0.25f);
    EXPECT_TRUE(one->IsPlaying("Walk"));
    EXPECT_FALSE(two->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(one->GetState("Walk")->time(), 0.5f);
    // The first figure gets its 1.0 from the ramp at 0.5 s. The second gets the same number from
    // its rest scale, as Wave has no curves.
    EXPECT_FLOAT_EQ(first->GetTransform()->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(second->GetTransform()->localScale().y, 1.0f);
    // A state switched on by hand plays from where it was.
    two->GetState("Walk")->SetEnabled(true);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(two->GetState("Walk")->time(), 0.25f);
    two->GetState("Walk")->SetEnabled(false);
    Frames(1, 0.25f);
    // Switching a state off keeps its time at 0.25, unlike Stop, which rewinds to 0.
    EXPECT_FLOAT_EQ(two->GetState("Walk")->time(), 0.25f);

    // A broken clip gives every instance the clips before it and the same warning.
    const Template broken = Template::Parse(R"({ "name": "Broken", "components": [
        { "type": "Animation", "fields": { "clips": [ { "name": "Good", "length": 1 },
            { "name": "Bad", "wrapMode": "Sideways" }, { "name": "After", "length": 1 } ] } } ] })",
                                            "Broken.json");
    for (int i = 0; i < 2; ++i)
    {
        SceneObject* object = Instantiate(broken);
        ASSERT_NE(object, nullptr);
        // Reading ends at the first faulty clip, so "After" is left out although nothing is wrong
        // with it.
        EXPECT_EQ(object->GetComponent<Animation>()->GetClipCount(), 1);
        EXPECT_NE(object->GetComponent<Animation>()->GetState("Good"), nullptr);
    }
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "Sideways"), 2u);
}

TEST_F(AnimationTest, TemplatesTakeInlineClipsOrAnAssetFile)
{
    testsupport::TempFolder folder;
    folder.Write("Assets/Game/Animations/Trainer.anim.json",
                 R"({ "clips": [ { "name": "Trainer1_Wait", "wrapMode": "Loop", "length": 1,
                     "curves": [ { "property": "localScale.x", "keys": [[0, 2], [1, 2]] } ] },
                   { "name": "Trainer1_Walk", "wrapMode": "Loop", "length": 0.5 } ] })");
    // The asset paths in the templates are looked up below this root, so it must be set before the
    // first one is instantiated.
    AnimationAssets::SetAssetRoot(folder.Path());

    SceneObject* trainer = Instantiate(Template::Parse(R"({ "name": "Trainer", "components": [
        { "type": "Animation", "fields": { "asset": "Assets/Game/Animations/Trainer.anim.json",
          "clips": [ { "name": "Trainer1_Teach", "length": 1.5 } ] } } ] })",
                                                       "Trainer.json"));
    ASSERT_NE(trainer, nullptr);
    auto* player = trainer->GetComponent<Animation>();
    ASSERT_NE(player, nullptr);
    // The two clips of the file and the inline one are joined. The file's come first, which makes
    // Trainer1_Wait the default clip.
    EXPECT_EQ(player->GetClipCount(), 3);
    EXPECT_FLOAT_EQ(player->GetState("Trainer1_Teach")->length(), 1.5f);
    // The first clip is the default and plays as soon as the object is active.
    EXPECT_TRUE(player->IsPlaying("Trainer1_Wait"));
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(trainer->GetTransform()->localScale().x, 2.0f);

    // A file that is not there, or a path that leaves the assets folder, leaves the player empty
    // and says why.
    for (const char* asset : {"Assets/Game/Animations/Missing.anim.json", "../outside.anim.json"})
    {
        SceneObject* broken = Instantiate(Template::Parse(std::string(R"({ "name": "Broken", "components": [
            { "type": "Animation", "fields": { "asset": ")") + asset +
                                                              R"(" } } ] })",
                                                          "Broken.json"));
        ASSERT_NE(broken, nullptr);
        // The component is still there, only without clips, so code that fetches it does not get
        // null.
        ASSERT_NE(broken->GetComponent<Animation>(), nullptr);
        EXPECT_EQ(broken->GetComponent<Animation>()->GetClipCount(), 0);
        // The warning carries the path as the template gave it, once for each of the two.
        EXPECT_EQ(LoggedAt(LogLevel::Warning, asset), 1u) << asset;
    }
}

// Values written by hand between frames show which curves the player wrote: a value that survives
// a frame was left alone.
TEST_F(AnimationTest, AClipPlayingAloneWritesWhatItHoldsStillOnlyWhenThePoseChanges)
{
    // ScaleX held at 2 all through, ScaleY rising from 0 to 2.
    auto clip = Ramp("Lift", WrapMode::Loop);
    AnimationCurveBinding still;
    still.Property = AnimatedProperty::ScaleX;
    still.Curve = AnimationCurve({{0.0f, 2.0f}, {1.0f, 2.0f}});
    clip->AddCurve(still);
    animation->AddClip(clip);
    animation->AddClip(Constant("Wide", 3.0f));

    animation->Play("Lift");
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(ScaleY(), 0.5f);
    // Playing on alone, the moving curve is written every frame and the still one is left as it is.
    object->GetTransform()->SetLocalScale({5.0f, 9.0f, 1.0f});
    Frames(1, 0.25f);
    // The 5.0 survives because the flat curve was not written again, while the 9.0 gives way to
    // the ramp at 0.5 s.
    EXPECT_FLOAT_EQ(ScaleX(), 5.0f);
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);

    // Any change of the pose writes every curve again: a fade, another clip, a stop and a new start.
    animation->CrossFade("Wide", 0.5f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f * 2.0f + 0.5f * 3.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f);
    // Lift has faded out, so ScaleY is at the rest value of 1 from before the clip, not at the 9.0
    // set while it was playing.
    EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
    animation->Play("Lift");
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    animation->Stop();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // The scale changes while nothing plays, so the new start has to write the flat curve as well.
    // If the player still took it as written, the 4.0 would stay.
    object->GetTransform()->SetLocalScale({4.0f, 1.0f, 1.0f});
    animation->Play("Lift");
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

    // Two curves of one clip on one property are blended in every frame, the still one included.
    auto doubled = Constant("Doubled", 2.0f);
    AnimationCurveBinding rising;
    rising.Property = AnimatedProperty::ScaleX;
    rising.Curve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 4.0f}});
    doubled->AddCurve(rising);
    animation->AddClip(doubled);
    animation->Play("Doubled");
    Frames(1, 0.25f);
    // Both curves count equally: the flat one gives 2 and the rising one 4 * 0.25 = 1, so the mean
    // is 1.5. Without the flat one the result would be 1.
    EXPECT_FLOAT_EQ(ScaleX(), (2.0f + 1.0f) / 2.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), (2.0f + 2.0f) / 2.0f);
}

// Culling by bounds skips only the writing of the pose. Time and events go on, so a figure coming
// into view is where it would have been.
TEST_F(AnimationTest, AFigureCulledByItsBoundsPlaysOnOutOfViewAndIsPosedInView)
{
    auto* log = object->AddComponent<EventLog>();
    // The arm swings from x 0 to 2 over a second; the figure's own transform is the test's.
    Transform* arm = app->GetWorld().CreateObject("Arm", object->GetTransform())->GetTransform();
    auto clip = std::make_shared<AnimationClip>("Swing");
    clip->SetLength(1.0f);
    clip->SetWrapMode(WrapMode::Loop);
    AnimationCurveBinding swing;
    swing.Path = "Arm";
    swing.Property = AnimatedProperty::PositionX;
    swing.Curve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 2.0f}});
    clip->AddCurve(swing);
    clip->AddEvent(Event(0.5f, "Half"));
    animation->AddClip(clip);
    animation->SetCullingType(AnimationCullingType::BasedOnBounds);
    // A box 1 wide and 2 high standing on the object's feet.
    animation->SetLocalBounds(Bounds({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.0f}));
    animation->Play("Swing");
    const auto armX = [arm] { return arm->localPosition().x; };

    // Without a camera nothing is culled.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(armX(), 0.5f);

    // The view: x -5.4 .. 5.4, y -9.6 .. 9.6.
    SceneObject* eye = app->GetWorld().CreateObject("Main Camera");
    eye->GetTransform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
    eye->AddComponent<Camera>()->SetOrthographicSize(9.6f);
    struct Case
    {
        const char* what;
        Vector3 position;
        float scaleX;
        bool posed;
    };
    // The box reaches 0.5 to each side and from 0 to 2 in height, times the scale. At x 5.8 its
    // left side is 5.3, inside 5.4; at 6.0 it is 5.5, outside. At y -11.5 its top is -9.5, inside
    // -9.6; at -11.7 it is -9.7. Four times as wide at x 7.0, it reaches in to 5.0. A negative
    // scale must still give a box of positive width.
    const Case cases[] = {
        {"in the middle", {0.0f, 0.0f, 0.0f}, 1.0f, true},
        {"its box just over the right edge", {5.8f, 0.0f, 0.0f}, 1.0f, true},
        {"wholly right of the view", {6.0f, 0.0f, 0.0f}, 1.0f, false},
        {"below, its head still in view", {0.0f, -11.5f, 0.0f}, 1.0f, true},
        {"below, its head under the edge", {0.0f, -11.7f, 0.0f}, 1.0f, false},
        {"mirrored, just over the left edge", {-5.8f, 0.0f, 0.0f}, -1.0f, true},
        {"grown, reaching in from the right", {7.0f, 0.0f, 0.0f}, 4.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        object->GetTransform()->SetLocalPosition(c.position);
        object->GetTransform()->SetLocalScale({c.scaleX, 1.0f, 1.0f});
        // The clip's own values lie between 0 and 2, so a 7 left standing after the frame means
        // that no pose was written.
        arm->SetLocalPosition({7.0f, 0.0f, 0.0f});
        Frames(1, 0.25f);
        EXPECT_EQ(c.posed, armX() != 7.0f) << armX();
    }

    // Out of view the clip plays on and its events are called; back in view the pose is the clip's
    // at that time.
    object->GetTransform()->SetLocalPosition({20.0f, 0.0f, 0.0f});
    object->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    AnimationState* state = animation->GetState("Swing");
    state->SetTime(0.0f);
    log->lines.clear();
    arm->SetLocalPosition({7.0f, 0.0f, 0.0f});
    Frames(3, 0.2f);
    EXPECT_FLOAT_EQ(state->time(), 0.6f);
    // The third frame goes from 0.4 to 0.6 and passes the event at 0.5, out of view as the figure
    // is.
    EXPECT_EQ(log->lines.size(), 1u);
    EXPECT_FLOAT_EQ(armX(), 7.0f);
    object->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Frames(1, 0.2f);
    // The time is 0.8 now, and the swing gives twice that.
    EXPECT_FLOAT_EQ(armX(), 1.6f);

    // Turned a quarter under a parent, the tall box lies across: 2 wide, 1 high.
    SceneObject* turner = app->GetWorld().CreateObject("Turner");
    turner->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    object->GetTransform()->SetParent(turner->GetTransform());
    object->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    const Bounds box = animation->WorldBounds();
    // The box's centre turns with it: one unit above the feet becomes one unit to the left.
    EXPECT_NEAR(box.center.x, -1.0f, 1e-5f);
    EXPECT_NEAR(box.center.y, 0.0f, 1e-5f);
    EXPECT_NEAR(box.size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(box.size.y, 1.0f, 1e-5f);

    // Played always, it is posed anywhere.
    animation->SetCullingType(AnimationCullingType::AlwaysAnimate);
    // Far outside the view, where culling by bounds would have left the arm at 7.
    turner->GetTransform()->SetLocalPosition({50.0f, 0.0f, 0.0f});
    arm->SetLocalPosition({7.0f, 0.0f, 0.0f});
    Frames(1, 0.25f);
    EXPECT_NE(armX(), 7.0f);
}

TEST_F(AnimationTest, TemplatesChooseTheCullingAndItsBounds)
{
    SceneObject* figure = Instantiate(Template::Parse(R"({ "name": "Figure", "components": [
        { "type": "Animation", "fields": { "cullingType": "BasedOnBounds",
          "localBounds": { "center": [0, 1], "size": [3, 2.5] } } } ] })",
                                                      "Figure.json"));
    ASSERT_NE(figure, nullptr);
    const auto* player = figure->GetComponent<Animation>();
    EXPECT_EQ(player->cullingType(), AnimationCullingType::BasedOnBounds);
    // Two numbers are enough for a centre or a size; the depth is filled in as 0.
    EXPECT_EQ(player->localBounds(), Bounds({0.0f, 1.0f, 0.0f}, {3.0f, 2.5f, 0.0f}));
    // The fixture's player was given no culling type, so this is the default.
    EXPECT_EQ(animation->cullingType(), AnimationCullingType::AlwaysAnimate);

    const struct
    {
        const char* Fields;
        const char* Fault;
    } bad[] = {
        {R"("cullingType": "Sometimes")", "cullingType"},
        {R"("localBounds": [0, 1])", "must be an object"},
        {R"("localBounds": { "size": [-1, 2] })", "no negative side"},
        {R"("localBounds": { "centre": [0, 1] })", "no field 'centre'"},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.Fields);
        // Cleared for each case, so that the count below covers only the messages of this
        // template.
        logged.clear();
        Instantiate(Template::Parse(
            std::string(R"({ "name": "Bad", "components": [ { "type": "Animation", "fields": { )") +
                c.Fields + " } } ] }",
            "Bad.json"));
        // The fault may be reported as an error or as a warning, but only once over both levels.
        EXPECT_EQ(LoggedAt(LogLevel::Error, c.Fault) + LoggedAt(LogLevel::Warning, c.Fault), 1u);
    }
}
