/*
 * Checks the tween engine from code: the ease curves, the DO... shortcuts, loops, delays,
 * callbacks, handles and the ways a tween ends. A shortcut returns a Tween handle whose setters
 * are chained; the shared TweenManager then advances the tween whenever the application steps. The
 * start value is read at the first step after the delay, not when the tween is made, and several
 * tests rest on that. A finished tween is let go of unless SetAutoKill(false) keeps it, but its
 * handle can still be asked whether it completed.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{
class TweenTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The manager is shared by all tests of the program run, so it has to be emptied before
        // this test counts or steps tweens.
        TweenManager::Instance().KillAll();
        app = std::make_unique<Application>();
    }
    void TearDown() override
    {
        // Some tests end with a tween still running, such as the endless yoyo, whose getter and
        // setter point into a Probe that no longer exists. It has to be killed before anything can
        // step it.
        TweenManager::Instance().KillAll();
        app.reset();
        EngineTest::TearDown();
    }

    void Frames(int count, float delta = Frame)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }
    // Steps until the tween completes (at most limit frames); gives the frames taken.
    int FramesUntilComplete(const Tween& tween, int limit = 1000, float delta = Frame)
    {
        // Counting starts at 1, so -1 cannot be mistaken for a frame count and callers may simply
        // test for a result above 0. The check comes after the step: a tween that is already
        // complete still costs one frame.
        for (int i = 1; i <= limit; ++i)
        {
            app->Step(delta);
            if (tween.IsComplete())
            {
                return i;
            }
        }
        return -1;
    }
    SceneObject* Object(const std::string& name = "Target") { return app->GetWorld().CreateObject(name); }

    std::unique_ptr<Application> app;
};

// A float driven through DOValue, linear unless the test says otherwise.
struct Probe
{
    // The lambdas in To capture this, so a Probe must stay where it is and outlive its tweens. No
    // scene object stands behind them, so no destroyed target ends them either.
    float value = 0.0f;
    Tween To(float to, float duration)
    {
        return DOValue([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};
} // namespace

// Pins the curves at both ends, outside the range and at points that can be worked out by hand.
TEST(EaseTest, EndsArePinnedAndShapesMatchAtSamplePoints)
{
    // Runs through the enum by number, which needs the values to be contiguous from 0 with
    // InOutBounce as the last. An ease added after it would not be checked here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        // Input outside 0 to 1 is clamped, so a frame that overshoots the duration cannot push a
        // value past its end.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors that to 0.875.
    // OutBounce at 1 / 2.75 is where two of its arcs meet, both at 1, so rounding to either side
    // does no harm; at 0.5 it is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const std::vector<Case> cases{
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots past the end before settling, and pulls back below the start.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    // Parsing is case-sensitive and gives an empty optional for an unknown name instead of a
    // default.
    EXPECT_FALSE(ParseEase("outQuad").has_value());
    EXPECT_EQ(ParseLoopType("Yoyo"), LoopType::Yoyo);
    EXPECT_FALSE(ParseLoopType("PingPong").has_value());
}

// The end is compared with ==, so the last step must store the end value itself. A result computed
// from start and difference could be off by a rounding error.
TEST_F(TweenTest, EveryShortcutLandsExactlyOnItsEndValueInTheFinalFrame)
{
    SceneObject* object = Object();
    Image* image = object->AddComponent<Image>();
    CanvasGroup* group = object->AddComponent<CanvasGroup>();
    Transform* transform = object->GetTransform();
    Probe probe;
    image->SetColor(Color(0.1f, 0.2f, 0.3f, 0.9f));
    // World renderers live on objects without UI parts.
    SpriteRenderer* sprite = Object()->AddComponent<SpriteRenderer>();
    TextMesh* mesh = Object()->AddComponent<TextMesh>();

    // Durations that 1/30 s frames overshoot, and values whose differences do not add up in float.
    struct Case
    {
        std::string name;
        std::function<Tween()> make;
        std::function<bool()> atEnd;
    };
    // make is a function so that a tween comes into being when its turn comes; made together, they
    // would all run at once on the same object. The cases share their targets and build on each
    // other: DOColor leaves the image's alpha at 0.3, which is where DOFade(Graphic) then starts.
    const std::vector<Case> cases{
        {"DOLocalMove",
         [&] {
             return DOLocalMove(transform, {0.3f, -0.7f, 0.1f}, 0.31f);
         },
         [&] { return transform->localPosition() == Vector3(0.3f, -0.7f, 0.1f); }},
        {"DOLocalMoveX", [&] { return DOLocalMoveX(transform, 1.7f, 0.29f); },
         [&] { return transform->localPosition().x == 1.7f; }},
        {"DOLocalMoveY", [&] { return DOLocalMoveY(transform, 0.6f, 0.4f).SetEase(Ease::OutBack); },
         [&] { return transform->localPosition().y == 0.6f; }},
        {"DOScale", [&] { return DOScale(transform, 1.3f, 0.3f); },
         [&] { return transform->localScale() == Vector3(1.3f, 1.3f, 1.3f); }},
        {"DOLocalRotateZ", [&] { return DOLocalRotateZ(transform, 33.3f, 0.25f); },
         [&] { return transform->localEulerAngles().z == 33.3f; }},
        {"DOFillAmount", [&] { return DOFillAmount(image, 0.7f, 0.3f); },
         [&] { return image->fillAmount() == 0.7f; }},
        {"DOColor", [&] { return DOColor(image, Color(0.7f, 0.3f, 0.9f, 0.3f), 0.3f); },
         [&] { return image->color() == Color(0.7f, 0.3f, 0.9f, 0.3f); }},
        {"DOFade(Graphic)", [&] { return DOFade(image, 0.8f, 0.3f); },
         [&] { return image->color().a == 0.8f; }},
        {"DOFade(CanvasGroup)", [&] { return DOFade(group, 0.0f, 0.3f).SetEase(Ease::InOutQuad); },
         [&] { return group->alpha() == 0.0f; }},
        {"DOFade(SpriteRenderer)", [&] { return DOFade(sprite, 0.35f, 0.3f); },
         [&] { return sprite->color().a == 0.35f; }},
        {"DOColor(TextMesh)", [&] { return DOColor(mesh, Color(0.9f, 0.1f, 0.2f, 0.6f), 0.3f); },
         [&] { return mesh->color() == Color(0.9f, 0.1f, 0.2f, 0.6f); }},
        {"DOValue", [&] { return probe.To(0.3f, 0.3f).SetEase(Ease::OutBounce); },
         [&] { return probe.value == 0.3f; }},
    };
    for (const Case& c : cases)
    {
        int completions = 0;
        Tween tween = c.make().OnComplete([&] { ++completions; });
        int frame = 0;
        while (!tween.IsComplete() && frame < 100)
        {
            // Checked before the step, so the end value may show up in the completing frame but
            // not earlier. For this to hold, a case's target must not begin at its end value.
            EXPECT_FALSE(c.atEnd()) << c.name << " reached the end early, at frame " << frame;
            app->Step(Frame);
            ++frame;
        }
        EXPECT_TRUE(tween.IsComplete()) << c.name;
        EXPECT_TRUE(c.atEnd()) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        // Finished tweens are let go of and leave the value alone.
        EXPECT_FALSE(tween.IsActive()) << c.name;
        // More frames show that nothing writes the value or runs the callback after completion.
        Frames(3);
        EXPECT_TRUE(c.atEnd()) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

// Two rules about the first step: the frame in which a tween is made does not count, and the start
// value is read as late as that step.
TEST_F(TweenTest, StartsInTheFrameAfterItIsMadeAndReadsItsStartThen)
{
    Probe probe;
    SceneObject* object = Object();
    Tween made;
    auto* recorder = object->AddComponent<Recorder>(journal, "R");
    recorder->onUpdate = [&](Recorder&)
    {
        // onUpdate runs in later frames too; the check on the frame number keeps it from making a
        // second tween.
        if (Time::frameCount() == 2)
        {
            made = probe.To(1.0f, 1.0f);
        }
    };
    Frames(2, 0.1f);
    // Made during frame 2's Update: frame 2's time does not count.
    EXPECT_EQ(probe.value, 0.0f);
    Frames(1, 0.1f);
    EXPECT_NEAR(probe.value, 0.1f, 1e-6f);

    // A start value changed before the first step is the one the tween starts from.
    Probe late;
    late.value = 5.0f;
    Tween other = late.To(6.0f, 1.0f);
    late.value = 2.0f;
    Frames(1, 0.5f);
    // From 2 to 6, halfway, is 4. A start read when the tween was made would give 5.5.
    EXPECT_NEAR(late.value, 4.0f, 1e-6f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementAndEndWhereTheirKindEnds)
{
    struct Case
    {
        LoopType type;
        float at1_25;
        float end;
    };
    // After 1.25 s of two passes of 1 s, one pass is done and the second is a quarter through.
    // Restart is at 0.25 again, Yoyo comes back to 1 - 0.25 = 0.75, and Incremental goes on to 1 +
    // 0.25. At the end Yoyo is back at the start and Incremental has covered the distance twice.
    const std::vector<Case> cases{
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases)
    {
        Probe probe;
        Tween tween = probe.To(1.0f, 1.0f).SetLoops(2, c.type);
        Frames(5, 0.25f);
        EXPECT_NEAR(probe.value, c.at1_25, 1e-5f) << LoopTypeName(c.type);
        EXPECT_EQ(tween.CompletedLoops(), 1) << LoopTypeName(c.type);
        // Brings the time to 2.05 s, past the end of 2 s. The surplus must not start a third pass
        // or carry the value beyond its end.
        Frames(2, 0.4f);
        EXPECT_TRUE(tween.IsComplete()) << LoopTypeName(c.type);
        EXPECT_EQ(probe.value, c.end) << LoopTypeName(c.type);
    }

    // Three yoyo passes end at the far end; loops without end never complete and ignore Complete().
    Probe odd;
    Tween three = odd.To(0.7f, 0.1f).SetLoops(3, LoopType::Yoyo);
    Probe endless;
    Tween forever = endless.To(1.0f, 0.2f).SetLoops(-1, LoopType::Yoyo);
    Frames(40);
    EXPECT_EQ(odd.value, 0.7f);
    EXPECT_TRUE(three.IsComplete());
    // An endless tween has no last value to jump to, so the call leaves it playing.
    forever.Complete();
    EXPECT_FALSE(forever.IsComplete());
    EXPECT_TRUE(forever.IsPlaying());
}

// Shows what happens to the part of a frame that is left over when the delay runs out in the
// middle of it.
TEST_F(TweenTest, DelayWaitsThenCarriesTheRestOfTheFrameIntoTheTween)
{
    Probe probe;
    probe.value = 1.0f;
    Tween tween = probe.To(2.0f, 1.0f).SetDelay(0.5f);
    Frames(1, 0.4f);
    EXPECT_EQ(probe.value, 1.0f);
    // Changed while the delay runs: the tween starts from there.
    probe.value = 0.0f;
    Frames(1, 0.2f);
    // 0.4 + 0.2 is 0.6 s, which leaves 0.1 s after the delay of 0.5 s. From 0 towards 2 that gives
    // 0.2; a start read at creation would give 1.1. Elapsed leaves the delay out and so reports
    // 0.1.
    EXPECT_NEAR(probe.value, 0.2f, 1e-5f);
    EXPECT_NEAR(tween.Elapsed(), 0.1f, 1e-5f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsStopped)
{
    Probe scaled;
    Probe unscaled;
    Tween a = scaled.To(1.0f, 0.5f);
    Tween b = unscaled.To(1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    // The frames still last 0.125 s unscaled, so 0.5 s takes four of them, while the scaled tween
    // has not moved.
    EXPECT_EQ(FramesUntilComplete(b, 100, 0.125f), 4);
    EXPECT_EQ(unscaled.value, 1.0f);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_TRUE(a.IsPlaying());
    Time::SetTimeScale(2.0f);
    // At a time scale of 2 a frame counts as 0.25 s, so the scaled tween needs exactly two. None
    // of the stopped frames were credited to it.
    Frames(1, 0.125f);
    EXPECT_FALSE(a.IsComplete());
    Frames(1, 0.125f);
    EXPECT_TRUE(a.IsComplete());
}

TEST_F(TweenTest, CallbacksRunOnceEachAndInOrder)
{
    std::vector<std::string> calls;
    Probe probe;
    Tween tween = probe.To(1.0f, 1.0f)
                      .OnComplete([&] { calls.push_back("complete"); })
                      .OnKill([&] { calls.push_back("kill"); });
    Frames(1);
    // Kill(true) completes first and kills afterwards, hence the order of the calls. The second
    // Kill and the Complete meet a dead handle and must not run either callback again.
    tween.Kill(true);
    tween.Kill(true);
    tween.Complete();
    EXPECT_EQ(probe.value, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));

    // A kill without completing leaves the value where it was and runs only OnKill.
    calls.clear();
    Probe other;
    Tween second = other.To(1.0f, 1.0f)
                       .OnComplete([&] { calls.push_back("complete"); })
                       .OnKill([&] { calls.push_back("kill"); });
    Frames(3, 0.1f);
    second.Kill();
    Frames(10, 0.1f);
    // Three steps of 0.1 s out of 1 s. The ten frames after the kill add nothing.
    EXPECT_NEAR(other.value, 0.3f, 1e-5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(second.IsComplete());
    EXPECT_FALSE(second.IsActive());

    // A callback may kill its own tween or make another without harm.
    Probe third;
    Tween chained;
    Tween first = third.To(1.0f, 0.1f);
    // Without SetAutoKill(false) the finished tween would be let go of anyway, and the Kill in the
    // callback would prove nothing. The callback removes one tween and adds another while the
    // manager is still handling the step.
    first.SetAutoKill(false).OnComplete(
        [&]
        {
            first.Kill();
            chained = third.To(0.0f, 0.1f);
        });
    Frames(10);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(chained.IsComplete());
    EXPECT_EQ(third.value, 0.0f);
}

// SetAutoKill(false) keeps the tween after completion, which is what makes Rewind and Restart
// possible on it.
TEST_F(TweenTest, KeptTweensRewindRestartAndPause)
{
    SceneObject* object = Object();
    Transform* transform = object->GetTransform();
    transform->SetLocalPosition({1.0f, 1.0f, 0.0f});
    int completions = 0;
    Tween tween = DOLocalMoveY(transform, 3.0f, 0.2f)
                      .SetAutoKill(false)
                      .SetDelay(0.1f)
                      .OnComplete([&] { ++completions; });
    EXPECT_GT(FramesUntilComplete(tween), 0);
    EXPECT_EQ(transform->localPosition().y, 3.0f);
    EXPECT_TRUE(tween.IsActive());

    tween.Rewind();
    EXPECT_EQ(transform->localPosition().y, 1.0f);
    EXPECT_FALSE(tween.IsPlaying());
    // Rewind also stops the tween, so it stays at the start until Restart.
    Frames(20);
    EXPECT_EQ(transform->localPosition().y, 1.0f);

    tween.Restart();
    Frames(2);
    // Still in the delay (restart includes it).
    EXPECT_EQ(transform->localPosition().y, 1.0f);
    // Five frames of 1/30 s are about 0.167 s: past the delay of 0.1 s and partway into the run of
    // 0.2 s, so there is something to pause.
    Frames(3);
    const float paused = transform->localPosition().y;
    EXPECT_GT(paused, 1.0f);
    tween.Pause();
    Frames(10);
    EXPECT_EQ(transform->localPosition().y, paused);
    tween.Play();
    EXPECT_GT(FramesUntilComplete(tween), 0);
    EXPECT_EQ(transform->localPosition().y, 3.0f);
    // One completion for the first run and one for the restarted run; the rewind and the pause add
    // none.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart)
{
    SceneObject* object = Object();
    Transform* transform = object->GetTransform();
    transform->SetLocalPosition({0.0f, 2.0f, 0.0f});
    // The bobbing arrow: up 0.16 and back, for ever.
    Tween bob = DOLocalMoveY(transform, 0.16f, 0.75f)
                    .SetRelative()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo);
    // One step is exactly one pass, so the two checks catch the top at 2 + 0.16 and the return to
    // 2.
    Frames(1, 0.75f);
    EXPECT_NEAR(transform->localPosition().y, 2.16f, 1e-5f);
    Frames(1, 0.75f);
    EXPECT_NEAR(transform->localPosition().y, 2.0f, 1e-5f);
    bob.Kill();
}

// Progress along a path goes by distance, not by number of points, so the speed stays the same
// over segments of different length.
TEST_F(TweenTest, PathTweenWalksItsSegmentsAtOneSpeedAndEndsOnTheLastPoint)
{
    SceneObject* object = Object();
    Transform* transform = object->GetTransform();
    transform->SetLocalPosition({1.0f, 1.0f, 0.0f});
    // Segments of 3 and 1: a quarter of the time is spent on the short one.
    Tween path = DOLocalPath(transform, {{4.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 0.0f}}, 1.0f).SetEase(Ease::Linear);
    // The path is 4 long. Half the time covers 2 and reaches x = 3, three quarters cover 3 and
    // reach the corner, and 0.875 covers 3.5, which is halfway up the short segment.
    Frames(1, 0.5f);
    EXPECT_NEAR(transform->localPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(transform->localPosition().y, 1.0f, 1e-5f);
    Frames(1, 0.25f);
    EXPECT_NEAR(transform->localPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(transform->localPosition().y, 1.0f, 1e-5f);
    Frames(1, 0.125f);
    EXPECT_NEAR(transform->localPosition().y, 1.5f, 1e-5f);
    EXPECT_GT(FramesUntilComplete(path), 0);
    EXPECT_EQ(transform->localPosition(), Vector3(4.0f, 2.0f, 0.0f));

    // Relative: the points are offsets from where it stood when it started; a point on the start
    // (a segment of no length) is passed without a stall or a division by zero.
    transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Tween rise = DOLocalPath(transform, {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}}, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetRelative();
    // Moved after the tween was made but before its first step, so the offsets count from x = 5.
    // The path then ends at (5, 2).
    transform->SetLocalPosition({5.0f, 0.0f, 0.0f});
    Frames(1, 0.5f);
    EXPECT_NEAR(transform->localPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(transform->localPosition().y, 1.0f, 1e-5f);
    EXPECT_GT(FramesUntilComplete(rise), 0);
    EXPECT_EQ(transform->localPosition(), Vector3(5.0f, 2.0f, 0.0f));

    // An empty path stays where it is and still completes.
    Tween none = DOLocalPath(transform, {}, 0.2f);
    EXPECT_GT(FramesUntilComplete(none), 0);
    EXPECT_EQ(transform->localPosition(), Vector3(5.0f, 2.0f, 0.0f));
    // Without a target there is no tween, and the handle that comes back is an empty one.
    EXPECT_FALSE(DOLocalPath(nullptr, {{1.0f, 0.0f, 0.0f}}, 1.0f).IsActive());
}

// Four characters in 1 s means one for each step of 0.25 s. In UTF-8 the two Chinese characters
// take three bytes each, so the text is 8 bytes long; counting bytes would show 2 of them after
// the first step and cut a character apart.
TEST_F(TweenTest, TypedTextCountsCharactersNotBytes)
{
    SceneObject* object = Object();
    Text* text = object->AddComponent<Text>();
    text->SetText("old");
    Tween tween = DOText(text, "你好ab", 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "你");
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "你好");
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "你好a");
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "你好ab");
    EXPECT_TRUE(tween.IsComplete());
    // Needs the SetAutoKill(false) above. The old text comes back whole, not typed out backwards.
    tween.Rewind();
    EXPECT_EQ(text->text(), "old");
}

// Three ways for a target to go: at the end of a frame, at once, and with the whole world. Neither
// OnComplete nor OnKill may run, since such a callback could reach for the object that is going
// away.
TEST_F(TweenTest, DestroyingTheTargetDropsItsTweensWithoutCallbacks)
{
    int calls = 0;
    SceneObject* deferred = Object("Deferred");
    SceneObject* immediate = Object("Immediate");
    SceneObject* cleared = Object("Cleared");
    Tween a =
        DOScale(deferred->GetTransform(), 2.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tween b = DOFade(immediate->AddComponent<Image>(), 0.0f, 1.0f).OnComplete([&] { ++calls; });
    Tween c = DOLocalMoveX(cleared->GetTransform(), 5.0f, 1.0f).OnKill([&] { ++calls; });
    Frames(2);

    World::Destroy(deferred);
    // World::Destroy is deferred, so a frame has to pass before the tween is checked.
    // DestroyImmediate and Clear below take effect within the call.
    Frames(1);
    EXPECT_FALSE(a.IsActive());
    World::DestroyImmediate(immediate);
    EXPECT_FALSE(b.IsActive());
    app->GetWorld().Clear();
    EXPECT_FALSE(c.IsActive());
    // Longer than the tweens' duration of 1 s, so one that had survived would complete and count
    // up.
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);

    // A tween asked for on an object already being destroyed is not made.
    SceneObject* doomed = Object("Doomed");
    World::Destroy(doomed);
    // The object still exists here because its destruction is deferred, so asking for its
    // transform is valid; the tween is refused all the same.
    EXPECT_FALSE(DOScale(doomed->GetTransform(), 2.0f, 1.0f).IsActive());
}

TEST_F(TweenTest, KillByTargetOrObjectLeavesOthersRunning)
{
    SceneObject* one = Object("One");
    SceneObject* two = Object("Two");
    Image* image = one->AddComponent<Image>();
    Tween move = DOLocalMove(one->GetTransform(), {1.0f, 1.0f, 0.0f}, 1.0f);
    Tween scale = DOScale(one->GetTransform(), 2.0f, 1.0f);
    Tween fill = DOFillAmount(image, 0.0f, 1.0f);
    Tween other = DOScale(two->GetTransform(), 2.0f, 1.0f);

    // Takes the two tweens whose target is the transform and, because of the true, sends them to
    // their ends first. The fill tween targets the image on the same object and is not touched.
    EXPECT_EQ(DOKill(one->GetTransform(), true), 2);
    EXPECT_EQ(one->GetTransform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(fill.IsActive());
    // Given the object instead of a component, DOKill finds the tweens on its components as well.
    // The fill is the one that is left.
    EXPECT_EQ(DOKill(one), 1);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(TweenManager::Instance().TweensOf(two->GetTransform()).size(), 1u);
}

TEST_F(TweenTest, MissingTargetsAreReportedAndGiveEmptyHandles)
{
    // The cast picks the CanvasGroup overload, since a bare nullptr would be ambiguous. The
    // setters chained onto the empty handle must do nothing, so callers need no check between the
    // calls.
    Tween tween = DOFade(static_cast<CanvasGroup*>(nullptr), 0.0f, 1.0f).SetEase(Ease::OutBack).SetLoops(3);
    tween.Restart();
    tween.Complete();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(LoggedAt(LogLevel::Error, "DOFade was given no target"), 1u);
    EXPECT_FALSE(DOValue(
                     {}, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_EQ(LoggedAt(LogLevel::Error, "DOValue needs both a getter and a setter"), 1u);

    // A failing callback is logged and the tween still completes.
    Probe probe;
    // The exception must not escape from the step, or it would cut short the update of the whole
    // application.
    Tween throwing = probe.To(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Frames(5);
    EXPECT_TRUE(throwing.IsComplete());
    EXPECT_EQ(LoggedAt(LogLevel::Error, "OnComplete callback failed: boom"), 1u);
}

namespace
{
class Awaiter : public Component
{
public:
    // The handle is taken by value, so the waiting sequence has its own and a temporary such as
    // Tween() will do. marks is a reference and has to outlive the sequence.
    Sequence WaitFor(Tween tween, std::vector<std::string>& marks)
    {
        marks.push_back("wait@" + std::to_string(Time::frameCount()));
        co_await tween.WaitForCompletion();
        marks.push_back("done@" + std::to_string(Time::frameCount()));
    }
};
} // namespace

TEST_F(TweenTest, ASequenceAwaitingATweenResumesInTheFrameItCompletes)
{
    Probe probe;
    std::vector<std::string> marks;
    int completedAt = 0;
    Tween tween = probe.To(1.0f, 0.375f).OnComplete([&] { completedAt = Time::frameCount(); });
    Awaiter* awaiter = Object()->AddComponent<Awaiter>();
    // The sequence runs up to its first wait inside this call, before any frame, which is why the
    // first mark says frame 0.
    awaiter->StartSequence(awaiter->WaitFor(tween, marks));
    Frames(10, 0.125f);
    // 0.375 s in steps of 0.125 s completes in frame 3. The sequence resumes in that same frame
    // rather than one later.
    ASSERT_EQ(completedAt, 3);
    EXPECT_EQ(marks, (std::vector<std::string>{"wait@0", "done@3"}));

    // A killed tween (or an empty handle) lets the waiter go too.
    marks.clear();
    Tween killed = probe.To(0.0f, 5.0f);
    awaiter->StartSequence(awaiter->WaitFor(killed, marks));
    // An empty handle has nothing to wait for, so this sequence goes on in the next frame, 11. The
    // other one is still held then and is let go in frame 12, after the kill.
    awaiter->StartSequence(awaiter->WaitFor(Tween(), marks));
    Frames(1);
    killed.Kill();
    Frames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"wait@10", "wait@10", "done@11", "done@12"}));
}
