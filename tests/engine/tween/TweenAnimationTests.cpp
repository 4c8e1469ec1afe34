/*
 * Checks tweens authored as component fields in JSON templates: how they chain, start by
 * themselves, pause, rewind, take new values from code and report bad fields. A test builds its
 * objects with Make or MakeTween, looks up the tween component, steers it and then moves time by
 * hand, mostly through Frames. Since time advances just in those steps, an expected value follows
 * from duration, delay and ease, and the effect of a call can be read before the next step. The
 * tween manager is one shared instance, so the fixture empties it around a test.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{
// A popup the way animated forms are authored: the backdrop fades in and then hands over to the
// frame, which scales in; closing runs the other way round.
constexpr const char* kPopup = R"({
    "name": "Popup",
    "components": [
        { "type": "CanvasGroup" },
        { "type": "TweenAnimation", "fields": { "id": "BG_In", "type": "Fade", "from": 0, "to": 1,
          "duration": 0.25, "ease": "Linear", "autoPlay": false, "onCompleteRestart": "Frame_In" } },
        { "type": "TweenAnimation", "fields": { "id": "BG_Out", "type": "Fade", "to": 0, "duration": 0.25,
          "autoPlay": false } }
    ],
    "children": [
        { "name": "Frame", "components": [
            { "type": "TweenAnimation", "fields": { "id": "Frame_In", "type": "Scale", "from": 0, "to": 1,
              "duration": 0.25, "ease": "OutBack", "autoPlay": false } },
            { "type": "TweenAnimation", "fields": { "id": "Frame_Out", "type": "Scale", "to": 0,
              "duration": 0.25, "ease": "InBack", "autoPlay": false, "onCompleteRestart": ["BG_Out"] } }
        ] }
    ]
})";

class TweenAnimationTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Tweens left in the shared manager by an earlier test would be stepped along with this
        // test's and upset the ActiveCount check.
        TweenManager::Instance().KillAll();
        app = std::make_unique<Application>();
    }
    void TearDown() override
    {
        // Callbacks in these tests capture locals of the test body by reference, and those locals
        // are gone by now. The tweens have to go before anything could step them again.
        TweenManager::Instance().KillAll();
        app.reset();
        EngineTest::TearDown();
    }

    SceneObject* Make(const std::string& json) { return Instantiate(Template::Parse(json, "Test.json")); }
    // One node with an image and a text, carrying one tween with the given fields.
    SceneObject* MakeTween(const std::string& fields)
    {
        // The fields text is pasted in as it is, so it must be a complete JSON object. The node
        // sits at (10, 20) rather than at the origin so that relative and absolute moves give
        // different results; the image and the text give Fade, Color, Fill and Text tweens
        // something to change.
        return Make(R"({ "name": "Node", "position": [10, 20], "components": [ { "type": "Image" },
            { "type": "Text", "fields": { "text": "old" } },
            { "type": "TweenAnimation", "fields": )" +
                    fields + " } ] }");
    }
    // The default step of 0.125 s is exact in binary, so steps add up without rounding: a tween of
    // 0.25 s takes exactly two frames, which lets the tests compare floats with EXPECT_EQ.
    void Frames(int count, float delta = 0.125f)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }

    // Held by pointer so that TearDown can drop the application before the base class cleans up.
    std::unique_ptr<Application> app;
};

// Notes the frame in which a waiting sequence is let go, which shows whether the wait ends in the
// completing frame or later.
class Awaiter : public Component
{
public:
    // The sequence outlives this call and keeps both parameters as given, a pointer and a
    // reference, so the tween and the vector must still exist when it resumes.
    Sequence WaitFor(TweenAnimation* tween, std::vector<int>& resumedAt)
    {
        co_await tween->WaitForCompletion();
        resumedAt.push_back(Time::frameCount());
    }
};
} // namespace

// Follows the popup through opening, closing with a repeated tap, and reopening. The chains live
// in the template alone: the code restarts the first tween, and onCompleteRestart starts the
// second.
TEST_F(TweenAnimationTest, AuthoredOpenAndCloseChainsRunAsTheTemplateSays)
{
    SceneObject* popup = Make(kPopup);
    ASSERT_NE(popup, nullptr);
    auto* group = popup->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Transform* frame = popup->GetTransform()->Find("Frame");
    TweenAnimation* bgIn = TweenAnimation::Find(*popup, "BG_In");
    TweenAnimation* frameIn = TweenAnimation::Find(*popup, "Frame_In");
    TweenAnimation* frameOut = TweenAnimation::Find(*popup, "Frame_Out");
    TweenAnimation* bgOut = TweenAnimation::Find(*popup, "BG_Out");
    ASSERT_TRUE(bgIn && frameIn && frameOut && bgOut);
    // Authored start values show from the moment the tree wakes up.
    EXPECT_EQ(group->alpha(), 0.0f);
    // Frame_In has "from": 0, and that start is applied although autoPlay is false. Otherwise the
    // frame would show at full size until its turn came.
    EXPECT_EQ(frame->localScale(), Vector3::Zero());
    EXPECT_FALSE(bgIn->IsPlaying());

    int opened = 0;
    int frameSteps = 0;
    frameIn->SetOnComplete([&] { ++opened; });
    frameIn->SetOnUpdate([&] { ++frameSteps; });
    std::vector<int> resumedAt;
    auto* awaiter = popup->AddComponent<Awaiter>();
    // The wait begins while Frame_In is still idle, so it has to last until a later run completes
    // instead of ending at once because nothing is playing.
    awaiter->StartSequence(awaiter->WaitFor(frameIn, resumedAt));
    bgIn->DORestart();
    Frames(2);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(bgIn->IsComplete());
    // BG_In finishes in frame 2 and restarts Frame_In in that same frame, yet the new run gets
    // none of that frame's time: it is playing, but its scale is still at the start.
    EXPECT_EQ(frame->localScale(), Vector3::Zero());
    EXPECT_TRUE(frameIn->IsPlaying());
    Frames(2);
    EXPECT_EQ(frame->localScale(), Vector3::One());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(frameSteps, 2);
    // Two frames of backdrop and two of frame scaling: the sequence resumes in frame 4, the very
    // frame in which Frame_In completes.
    EXPECT_EQ(resumedAt, std::vector<int>{4});

    // Closing: a second tap restarts the frame tween; the form closes once, when the backdrop is out.
    int closed = 0;
    bgOut->SetOnComplete([&] { ++closed; });
    frameOut->DORestart();
    Frames(1);
    frameOut->DORestart();
    // Counted from the second tap, Frame_Out needs two frames and BG_Out two more. After three
    // frames the backdrop is halfway out and closed is still 0; the fourth closes the form. The
    // frame spent before the second tap does not count.
    Frames(3);
    EXPECT_EQ(closed, 0);
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(frame->localScale(), Vector3::Zero());
    // Long enough for a leftover run from the first tap to close the form a second time, if there
    // were one.
    Frames(10);
    EXPECT_EQ(closed, 1);

    // Reopened (a pooled form) without an action: the earlier opening's one must not run again.
    frameIn->SetOnComplete(nullptr);
    bgIn->DORestart();
    EXPECT_EQ(group->alpha(), 0.0f);
    // Two frames for BG_In and two for Frame_In, as in the first opening. The scale shows that the
    // chain ran again, while opened stays at 1 because the action was cleared.
    Frames(4);
    EXPECT_EQ(frame->localScale(), Vector3::One());
    EXPECT_EQ(opened, 1);
}

// Walks one tween through its controls. With relative set, both ends are offsets from (10, 20), so
// it runs from (10, -80) to (10, 20).
TEST_F(TweenAnimationTest, RewindCompletePauseAndKillOnAnAutoPlayedTween)
{
    SceneObject* node = MakeTween(R"({ "id": "Show", "type": "Move", "from": [0, -100], "to": [0, 0],
        "relative": true, "duration": 0.5, "delay": 0.25, "ease": "Linear" })");
    Transform* t = node->GetTransform();
    TweenAnimation* show = TweenAnimation::Find(*node, "Show");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(t->localPosition(), Vector3(10.0f, -80.0f, 0.0f));
    EXPECT_TRUE(show->IsPlaying());
    // These two frames use up the delay of 0.25 s. The object already stands at the start value
    // while it waits.
    Frames(2);
    EXPECT_EQ(t->localPosition().y, -80.0f);
    // One frame is a quarter of the 0.5 s run: -80 + 100 * 0.25 = -55. After the pause the next
    // frame adds another 25, so the paused frames are not made up for.
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().y, -55.0f);

    show->DOPause();
    Frames(3);
    EXPECT_FLOAT_EQ(t->localPosition().y, -55.0f);
    show->DOPlay();
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().y, -30.0f);

    int completions = 0;
    show->SetOnComplete([&] { ++completions; });
    show->DOComplete();
    // A second completion of a finished tween must not run the action again.
    show->DOComplete();
    EXPECT_EQ(t->localPosition(), Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_TRUE(show->IsComplete());
    EXPECT_EQ(completions, 1);

    show->DORewind();
    EXPECT_EQ(t->localPosition(), Vector3(10.0f, -80.0f, 0.0f));
    EXPECT_FALSE(show->IsPlaying());
    EXPECT_FALSE(show->IsComplete());
    // A rewound tween stands still at its start, although it was authored to play by itself, until
    // it is told to play.
    Frames(5);
    EXPECT_EQ(t->localPosition().y, -80.0f);

    // Completing does not use it up: it plays again from the start.
    show->DORestart();
    // Six frames are 0.75 s: the delay of 0.25 s and the run of 0.5 s.
    Frames(6);
    EXPECT_EQ(t->localPosition(), Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(completions, 2);

    show->DOKill();
    EXPECT_FALSE(show->GetTween().IsActive());
    // DOKill throws away the running tween but not the authored fields, so a restart can make a
    // new one from them.
    show->DORestart();
    EXPECT_TRUE(show->IsPlaying());
}

// Compares with == on purpose: the last step has to store the end value itself, since start plus
// difference can miss it by a rounding error. The values are ones that floats cannot hold exactly.
TEST_F(TweenAnimationTest, EachTypeReachesItsExactEndValue)
{
    struct Case
    {
        std::string fields;
        std::function<bool(SceneObject&)> atEnd;
    };
    // Vectors may be given with two numbers; the scale then ends with z at 1. In "#336699CC" the
    // pairs are 51, 102, 153 and 204 out of 255, hence 0.2, 0.4, 0.6 and 0.8. The Yoyo case sets
    // no loop count and ends at "to", so it makes a single pass.
    const std::vector<Case> cases{
        {R"({ "type": "Move", "to": [0.3, 0.7, 0.1] })",
         [](SceneObject& o) { return o.GetTransform()->localPosition() == Vector3(0.3f, 0.7f, 0.1f); }},
        {R"({ "type": "Scale", "to": [1.3, 0.7] })",
         [](SceneObject& o) { return o.GetTransform()->localScale() == Vector3(1.3f, 0.7f, 1.0f); }},
        {R"({ "type": "Rotate", "to": 33.3, "ease": "OutBounce" })",
         [](SceneObject& o) { return o.GetTransform()->localEulerAngles().z == 33.3f; }},
        {R"({ "type": "Fade", "from": 0.9, "to": 0.3 })",
         [](SceneObject& o) { return o.GetComponent<Image>()->color().a == 0.3f; }},
        {R"({ "type": "Color", "to": "#336699CC" })",
         [](SceneObject& o) { return o.GetComponent<Image>()->color() == Color(0.2f, 0.4f, 0.6f, 0.8f); }},
        {R"({ "type": "Fill", "from": 0, "to": 0.7, "loopType": "Yoyo" })",
         [](SceneObject& o) { return o.GetComponent<Image>()->fillAmount() == 0.7f; }},
        {R"({ "type": "Text", "to": "加油!" })",
         [](SceneObject& o) { return o.GetComponent<Text>()->text() == "加油!"; }},
    };
    for (const Case& c : cases)
    {
        SceneObject* node = MakeTween(c.fields);
        auto* tween = node->GetComponent<TweenAnimation>();
        ASSERT_NE(tween, nullptr) << c.fields;
        int frames = 0;
        // No case sets autoPlay, so the tweens start by themselves. The limit of 200 frames turns
        // a tween that does not complete into a failed check instead of an endless loop.
        while (!tween->IsComplete() && frames < 200)
        {
            EXPECT_FALSE(c.atEnd(*node)) << c.fields << " at frame " << frames;
            app->Step(1.0f / 30.0f);
            ++frames;
        }
        EXPECT_TRUE(c.atEnd(*node)) << c.fields;
        World::Destroy(node);
    }
    EXPECT_TRUE(logged.empty());
}

// Covers SetFrom, SetTo and ClearFrom on a tween that has already run, including a change in the
// middle of a run.
TEST_F(TweenAnimationTest, CodeSetsTheStartAndEndOfAnAuthoredTweenForItsNextRun)
{
    SceneObject* node = MakeTween(R"({ "id": "Shrink", "type": "Scale", "from": 2, "to": 1, "duration": 0.25,
        "ease": "Linear", "autoPlay": false })");
    auto* tween = node->GetComponent<TweenAnimation>();
    ASSERT_NE(tween, nullptr);
    Transform* transform = node->GetTransform();
    int completed = 0;
    tween->SetOnComplete([&] { ++completed; });

    // Halfway through a run, new values stop it where it stands without completing it.
    tween->DORestart();
    // Half of 0.25 s at linear speed: from 2 towards 1 gives 1.5.
    Frames(1);
    EXPECT_EQ(transform->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    tween->SetFrom(Vector3(3.0f, 3.0f, 1.0f));
    tween->SetTo(Vector3(0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(completed, 0);
    Frames(2);
    EXPECT_EQ(transform->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(tween->toVector(), Vector3(0.5f, 0.5f, 1.0f));

    // The next run goes between the new values; a rewind shows the new start.
    tween->DORestart();
    // The restart shows the new start at once, before any frame has passed.
    EXPECT_EQ(transform->localScale(), Vector3(3.0f, 3.0f, 1.0f));
    Frames(2);
    EXPECT_EQ(transform->localScale(), Vector3(0.5f, 0.5f, 1.0f));
    EXPECT_EQ(completed, 1) << "the completion action survives the change";
    tween->DORewind();
    EXPECT_EQ(transform->localScale(), Vector3(3.0f, 3.0f, 1.0f));

    // Without a start it runs from where the object is.
    tween->ClearFrom();
    transform->SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
    tween->DORestart();
    Frames(1);
    // Halfway from 0.8 to the end: x and y are 0.65 and z is 0.9. Had the earlier start of 3 been
    // kept, x would be 1.75.
    EXPECT_EQ(transform->localScale(), Vector3(0.8f, 0.8f, 0.8f) * 0.5f + Vector3(0.5f, 0.5f, 1.0f) * 0.5f);
    EXPECT_TRUE(logged.empty());

    // A number for a vector tween changes nothing and says why.
    tween->SetTo(0.2f);
    EXPECT_EQ(tween->toVector(), Vector3(0.5f, 0.5f, 1.0f));
    ASSERT_EQ(logged.size(), 1u);
    // The message has to carry the tween's id, so that a designer can find it among several on one
    // object.
    EXPECT_NE(logged[0].second.find("Shrink"), std::string::npos);
}

TEST_F(TweenAnimationTest, UnscaledAuthoredTweenRunsWithTheGameStopped)
{
    SceneObject* node = MakeTween(R"({ "type": "Fill", "from": 0, "to": 1, "duration": 0.5, "ease": "Linear",
        "ignoreTimeScale": true })");
    // With a time scale of 0 an ordinary tween would stay at 0. This one counts the unscaled 0.125
    // s steps, and two of them are half of 0.5 s.
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(node->GetComponent<Image>()->fillAmount(), 0.5f);
}

TEST_F(TweenAnimationTest, FindLooksThroughTheWholeTreeIncludingHiddenParts)
{
    SceneObject* root = Make(R"({ "name": "Root",
        "components": [ { "type": "TweenAnimation", "fields": { "id": "Show", "type": "Scale", "to": 2 } } ],
        "children": [ { "name": "Hidden", "active": false, "components": [
            { "type": "TweenAnimation", "fields": { "id": "Show", "type": "Scale", "to": 3 } },
            { "type": "TweenAnimation", "fields": { "id": "Close", "type": "Scale", "to": 0 } } ] } ] })");
    // An id need not be unique. Find gives the root's own tween ahead of the child's, while
    // FindAll gives both, the one on the inactive child included.
    EXPECT_EQ(TweenAnimation::Find(*root, "Show"), root->GetComponent<TweenAnimation>());
    EXPECT_EQ(TweenAnimation::FindAll(*root, "Show").size(), 2u);
    EXPECT_NE(TweenAnimation::Find(*root, "Close"), nullptr);
    EXPECT_EQ(TweenAnimation::Find(*root, "Open"), nullptr);
    // A tween on a part that never woke up is made when it is first asked to play.
    TweenAnimation* close = TweenAnimation::Find(*root, "Close");
    close->DORestart();
    EXPECT_TRUE(close->IsPlaying());
}

// A bad field costs exactly one warning, and the component stays on the object so that code
// holding it can go on calling it.
TEST_F(TweenAnimationTest, BadFieldsAreReportedAndLeaveAHarmlessComponent)
{
    struct Case
    {
        std::string fields;
        std::string message;
    };
    // The messages are fragments to look for in the log. Names are case-sensitive, so 'outQuad' is
    // unknown, and Move refuses a plain number because it needs a vector.
    const std::vector<Case> cases{
        {R"({ "type": "Scale", "to": 1, "duraton": 2 })", "TweenAnimation has no field 'duraton'."},
        {R"({ "to": 1 })", "TweenAnimation needs a 'type'."},
        {R"({ "type": "Bounce", "to": 1 })", "'Bounce', which is not one of"},
        {R"({ "id": "Show", "type": "Fade" })", "TweenAnimation 'Show' needs a 'to' value."},
        {R"({ "type": "Move", "to": 5 })", "'to'"},
        {R"({ "id": "X", "type": "Fade", "to": 0, "ease": "outQuad" })", "the unknown ease 'outQuad'"},
        {R"({ "type": "Fade", "to": 0, "loopType": "PingPong" })", "'PingPong', which is not one of"},
    };
    for (const Case& c : cases)
    {
        // The count below must be 1 for this case alone, so warnings of the case before it are
        // dropped.
        logged.clear();
        SceneObject* node = MakeTween(c.fields);
        ASSERT_NE(node, nullptr) << c.fields;
        EXPECT_EQ(LoggedAt(LogLevel::Warning, c.message), 1u) << c.fields;
        auto* tween = node->GetComponent<TweenAnimation>();
        ASSERT_NE(tween, nullptr);
        // Nothing is compared after these calls: they have to get through on a tween that may not
        // exist.
        tween->DORestart();
        tween->DOComplete();
        Frames(2);
    }

    // A type whose target the object lacks: one warning, and everything else does nothing.
    logged.clear();
    SceneObject* bare = Make(R"({ "name": "Bare", "components": [
        { "type": "TweenAnimation", "fields": { "id": "Fill", "type": "Fill", "to": 1 } } ] })");
    auto* tween = bare->GetComponent<TweenAnimation>();
    tween->DORestart();
    tween->DOComplete();
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "The tween 'Fill' (Fill) finds nothing to change on 'Bare'."), 1u);
    std::vector<int> resumedAt;
    auto* awaiter = bare->AddComponent<Awaiter>();
    // Waiting for a tween that cannot play has to end as well; otherwise the sequence would hang
    // for good.
    awaiter->StartSequence(awaiter->WaitFor(tween, resumedAt));
    Frames(1);
    EXPECT_EQ(resumedAt.size(), 1u);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectStopsItsTweens)
{
    SceneObject* popup = Make(kPopup);
    TweenAnimation* bgIn = TweenAnimation::Find(*popup, "BG_In");
    int opened = 0;
    TweenAnimation::Find(*popup, "Frame_In")->SetOnComplete([&] { ++opened; });
    bgIn->DORestart();
    // One frame leaves BG_In halfway. If it lived on after the destroy, it would complete and
    // start Frame_In, and the ten frames below are more than enough for opened to count up.
    Frames(1);
    World::Destroy(popup);
    Frames(10);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}
