/*
 * Checks when coroutine sequences run, wait, stop and clean up. A component's StartSequence runs a
 * body to its first wait, and Application::Step then resumes it between Update and LateUpdate, or
 * after rendering for end-of-frame waits. Runner offers the sequence bodies and marks their steps
 * with the frame number, so the expected lists state both order and timing. The fixture makes a
 * world with one Runner and starts with an empty journal at frame 0. Guard counters show whether
 * the locals of a stopped sequence were destroyed.
 */
#include "engine/sequence/Sequence.h"

#include "engine/scene/SceneTestSupport.h"

#include <algorithm>
#include <array>
#include <stdexcept>

using namespace engine;
using namespace enginetest;
using Lines = std::vector<std::string>;

namespace
{
// Counts live instances, to see a stopped sequence's locals destroyed.
struct Guard
{
    explicit Guard(int& live) : m_Live(live) { ++m_Live; }
    ~Guard() { --m_Live; }
    // A copy would count down on destruction without ever having counted up, so copying is ruled
    // out.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    int& m_Live;
};

// A component whose sequences write to the journal with the frame they run in.
class Runner : public Recorder
{
public:
    // Recorder keeps its journal reference private, so this class stores a second one to the same
    // journal.
    explicit Runner(Journal& journal) : Recorder(journal, "R"), m_Journal(journal) {}

    void Mark(const std::string& what) { m_Journal.Add(what + "@" + std::to_string(Time::frameCount())); }

    // Marks count ticks, one frame apart, and then "done": Waits(2) started at frame 0 gives
    // tick@0, tick@1, done@2. With 0 it ends inside StartSequence without waiting.
    Sequence Waits(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Mark("tick");
            co_await NextFrame();
        }
        Mark("done");
    }

    // Both parameters are taken by value because the coroutine keeps its own copies across the
    // wait. A reference to the caller's temporary tag or awaitable would dangle by the time the
    // body resumes.
    template <class Awaitable> Sequence WaitOn(std::string tag, Awaitable awaitable)
    {
        Mark(tag + ".before");
        co_await std::move(awaitable);
        Mark(tag + ".after");
    }

    Sequence Seconds(float seconds)
    {
        co_await WaitForSeconds(seconds);
        Mark("scaled");
    }

    Sequence Realtime(float seconds)
    {
        co_await WaitForSecondsRealtime(seconds);
        Mark("real");
    }

    Sequence Child(int frames)
    {
        Mark("child.start");
        for (int i = 0; i < frames; ++i)
        {
            co_await NextFrame();
        }
        Mark("child.end");
    }

    Sequence Parent(int childFrames)
    {
        Mark("parent.start");
        co_await Child(childFrames);
        Mark("parent.end");
    }

    // Holds one guard here and one in the nested sequence, so live rises by 2. The inner condition
    // never turns true, so this ends only when it is stopped or its owner goes away. That has to
    // happen before the caller's counter goes out of scope, as both guards write to it when
    // destroyed.
    Sequence Guarded(int& live)
    {
        Guard guard(live);
        co_await NestedGuarded(live);
    }

    Sequence NestedGuarded(int& live)
    {
        Guard guard(live);
        co_await WaitUntil([] { return false; });
    }

    Sequence Throws()
    {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }

    Sequence ThrowingChild()
    {
        Mark("child.throws");
        throw std::runtime_error("child failed");
        // Never reached, but a co_return in the body is what makes this function a coroutine;
        // without it the exception would leave the plain call instead of the co_await.
        co_return;
    }

    Sequence CatchesChild()
    {
        try
        {
            co_await ThrowingChild();
        }
        catch (const std::exception& e)
        {
            Mark(std::string("caught ") + e.what());
        }
    }

    Sequence WaitsFor(SequenceHandle other)
    {
        co_await other;
        Mark("other ended");
    }

    // Picks the handle up a frame later, so it can be started before the one it waits for.
    Sequence WaitsForLater(const SequenceHandle* other)
    {
        co_await NextFrame();
        // The pointer is read only now, one frame after the start, so the caller can fill in the
        // handle in the meantime. The handle must still exist by then.
        co_await *other;
        Mark("later ended");
    }

    // Takes a pointer because the caller's handle is assigned only after StartSequence returns,
    // which is after the body has reached its first wait.
    Sequence StopsItself(SequenceHandle* self)
    {
        co_await NextFrame();
        self->Stop();
        Mark("after stop");
        co_await NextFrame();
        Mark("never");
    }

    // Covers both ways of destroying the owner from inside its own sequence. The body must get as
    // far as its next wait, and only then may its frame, with the guard in it, be released.
    Sequence DestroysOwner(int& live, bool immediate)
    {
        Guard guard(live);
        co_await NextFrame();
        if (immediate)
        {
            World::DestroyImmediate(GetSceneObject());
        }
        else
        {
            World::Destroy(GetSceneObject());
        }
        Mark("still running");
        co_await NextFrame();
        Mark("never");
    }

    Sequence EndOfFrames()
    {
        co_await EndOfFrame();
        Mark("eof1");
        co_await EndOfFrame();
        Mark("eof2");
    }

private:
    Journal& m_Journal;
};

// Marks where the frame renders, to place end-of-frame resumes after it.
class MarkingRenderer : public IRenderer
{
public:
    explicit MarkingRenderer(Journal& journal) : m_Journal(journal) {}
    void Render(World&) override { m_Journal.Add("render@" + std::to_string(Time::frameCount())); }

private:
    Journal& m_Journal;
};

class SequenceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first, so the application is built on reset time and its messages
        // reach the captured log.
        EngineTest::SetUp();
        app = std::make_unique<Application>(std::make_unique<MarkingRenderer>(journal), nullptr, nullptr);
        object = app->GetWorld().CreateObject("Owner");
        runner = object->AddComponent<Runner>(journal);
        // Drops the Awake and OnEnable lines that adding the component produced, so expected lists
        // begin with the test's own steps.
        journal.Clear();
    }

    void TearDown() override
    {
        // The world goes first, while the log sink is still in place. This also ends any sequence
        // a test left running.
        app.reset();
        EngineTest::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            app->Step(Frame);
        }
    }

    // Frame lines only (drops the recorder's hook lines and the render marks).
    Lines Marks() const
    {
        Lines out;
        for (const auto& l : journal.lines)
        {
            // Hook lines such as "R.Update" carry no '@', while render marks do and have to be
            // excluded by their prefix.
            if (l.find('@') != std::string::npos && l.rfind("render@", 0) != 0)
            {
                out.push_back(l);
            }
        }
        return out;
    }

    std::unique_ptr<Application> app;
    SceneObject* object = nullptr;
    Runner* runner = nullptr;
};
} // namespace

TEST_F(SequenceTest, TheBodyRunsAtOnceToItsFirstWaitThenOneStepPerFrameAfterUpdate)
{
    SequenceHandle h = runner->StartSequence(runner->Waits(2));
    EXPECT_EQ(journal.lines, (Lines{"tick@0"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(2);
    // Each frame resumes the body once, between Update and LateUpdate. Frame 1 runs the second
    // tick, and frame 2 leaves the loop and ends the sequence before that frame renders.
    EXPECT_EQ(journal.lines, (Lines{"tick@0", "R.Start", "R.Update", "tick@1", "R.LateUpdate", "render@1",
                                    "R.Update", "done@2", "R.LateUpdate", "render@2"}));
    EXPECT_FALSE(h.IsRunning());
}

// Holds a local array across waits, so the coroutine frame is about N ints; counts itself intact
// when the array kept its values.
template <std::size_t N> Sequence HoldsLocals(int tag, int& intact)
{
    std::array<int, N> locals{};
    locals.fill(tag);
    co_await NextFrame();
    co_await NextFrame();
    if (std::all_of(locals.begin(), locals.end(), [tag](int v) { return v == tag; }))
    {
        ++intact;
    }
}

TEST_F(SequenceTest, FramesOfEverySizeAreReusedWithoutMixingTheirLocals)
{
    // Small, middling and larger than the reused blocks; each round reuses the last round's frames.
    int intact = 0;
    // Each round uses its own tags, 11 to 14 in the first and 21 to 24 in the second, so values
    // left from an earlier round would show. The two sequences of 100 ints are alive together with
    // different tags, which would reveal a shared block.
    for (int round = 1; round <= 3; ++round)
    {
        runner->StartSequence(HoldsLocals<4>(round * 10 + 1, intact));
        runner->StartSequence(HoldsLocals<100>(round * 10 + 2, intact));
        runner->StartSequence(HoldsLocals<100>(round * 10 + 3, intact));
        runner->StartSequence(HoldsLocals<1000>(round * 10 + 4, intact));
        // The bodies need two frames; the third leaves time for ended ones to be given back before
        // the next round.
        Frames(3);
        EXPECT_EQ(intact, round * 4);
    }
}

TEST_F(SequenceTest, ReusedTasksKeepNothingOfTheirLastSequence)
{
    auto* other = app->GetWorld().CreateObject("Other")->AddComponent<Runner>(journal);
    // Ended ones: a kept handle, a dropped one, a stopped one with a child on its stack.
    SequenceHandle ended = runner->StartSequence(runner->Waits(1));
    runner->StartSequence(runner->Waits(1));
    SequenceHandle stopped = runner->StartSequence(runner->Parent(5));
    // Both Waits(1) end in frame 1, but Parent(5) is still inside its child when it is stopped, so
    // a nested sequence has to be cleared away as well.
    Frames(2);
    stopped.Stop();
    Frames(1);
    EXPECT_FALSE(ended.IsRunning());
    EXPECT_FALSE(stopped.IsRunning());

    // Their tasks run new sequences of another owner: the old handles still say ended, the old owner
    // stops none of them, and the new ones run whole.
    journal.Clear();
    std::vector<SequenceHandle> fresh;
    for (int i = 0; i < 3; ++i)
    {
        // Started at frame 3, so Waits(2) finishes at frame 5.
        fresh.push_back(other->StartSequence(other->Waits(2)));
    }
    EXPECT_FALSE(ended.IsRunning());
    EXPECT_FALSE(stopped.IsRunning());
    // These calls must not reach the new sequences, even where a new one occupies the task an old
    // handle once named.
    ended.Stop();
    stopped.Stop();
    runner->StopAllSequences();
    EXPECT_EQ(SequenceRunner::OwnerOf(fresh[0]), other);
    EXPECT_TRUE(
        std::all_of(fresh.begin(), fresh.end(), [](const SequenceHandle& h) { return h.IsRunning(); }));
    EXPECT_NE(fresh[0], ended);
    Frames(3);
    const Lines marks = Marks();
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "done@5"), 3);
    EXPECT_EQ(app->GetWorld().Sequences().RunningCount(), 0);
}

TEST_F(SequenceTest, EveryWaitLastsAtLeastOneFrame)
{
    // Ends during the call, which provides a handle that has already ended for the wait below.
    auto ended = runner->StartSequence(runner->Waits(0));
    ASSERT_FALSE(ended.IsRunning());
    runner->StartSequence(runner->WaitOn("seconds0", WaitForSeconds(0.0f)));
    runner->StartSequence(runner->WaitOn("negative", WaitForSeconds(-1.0f)));
    runner->StartSequence(runner->WaitOn("realtime0", WaitForSecondsRealtime(0.0f)));
    runner->StartSequence(runner->WaitOn("untilTrue", WaitUntil([] { return true; })));
    runner->StartSequence(runner->WaitOn("whileFalse", WaitWhile([] { return false; })));
    // A condition with no function in it counts as met, so it resumes after one frame rather than
    // failing or waiting forever.
    runner->StartSequence(runner->WaitOn("emptyCondition", WaitUntil({})));
    runner->StartSequence(runner->WaitOn("endedHandle", ended));
    runner->StartSequence(runner->WaitOn("instantChild", runner->Waits(0)));
    journal.Clear();
    Frames(1);
    const std::string names[] = {"seconds0",   "negative",       "realtime0",   "untilTrue",
                                 "whileFalse", "emptyCondition", "endedHandle", "instantChild"};
    for (const auto& name : names)
    {
        // The exact mark pins both sides: nothing resumes inside StartSequence at frame 0, and
        // nothing takes longer than frame 1.
        EXPECT_EQ(journal.Count(name + ".after@1"), 1u) << name;
    }
}

TEST_F(SequenceTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot)
{
    Time::SetTimeScale(2.0f);
    runner->StartSequence(runner->Seconds(1.0f));
    runner->StartSequence(runner->Realtime(1.0f));
    // At double time scale a step adds 1/15 of a scaled second, so one scaled second takes 15
    // frames, while a real second still takes 30.
    Frames(30);
    EXPECT_EQ(Marks(), (Lines{"scaled@15", "real@30"}));

    journal.Clear();
    Time::SetTimeScale(0.0f);
    runner->StartSequence(runner->Seconds(0.5f));
    runner->StartSequence(runner->Realtime(0.5f));
    // Time scale 0 freezes the scaled wait. The real half second takes 15 frames, from 30 to 45,
    // and the other is still waiting at frame 130. At scale 1 it then needs its full 15 frames and
    // resumes at 145.
    Frames(100);
    EXPECT_EQ(Marks(), (Lines{"real@45"}));
    Time::SetTimeScale(1.0f);
    Frames(15);
    EXPECT_EQ(Marks(), (Lines{"real@45", "scaled@145"}));
}

TEST_F(SequenceTest, WaitUntilResumesInTheFrameTheConditionTurnsTrue)
{
    bool open = false;
    int asked = 0;
    runner->StartSequence(runner->WaitOn("door", WaitUntil(
                                                     [&]
                                                     {
                                                         ++asked;
                                                         return open;
                                                     })));
    // Update runs before sequences are resumed, so a door opened in frame 4's Update is seen in
    // that same frame. The condition is asked in frames 1 to 4 and not again.
    runner->onUpdate = [&](Recorder&)
    {
        if (Time::frameCount() == 4)
        {
            open = true;
        }
    };
    Frames(6);
    EXPECT_EQ(Marks(), (Lines{"door.before@0", "door.after@4"}));
    EXPECT_EQ(asked, 4); // once per frame, never before the first frame

    journal.Clear();
    bool busy = true;
    runner->StartSequence(runner->WaitOn("busy", WaitWhile([&] { return busy; })));
    Frames(2);
    // Changed between steps, after frame 8, so frame 9 is the first to see it.
    busy = false;
    Frames(1);
    EXPECT_EQ(Marks(), (Lines{"busy.before@6", "busy.after@9"}));
}

TEST_F(SequenceTest, ANestedSequenceRunsAtOnceAndItsParentResumesWhenItEnds)
{
    runner->StartSequence(runner->Parent(2));
    EXPECT_EQ(Marks(), (Lines{"parent.start@0", "child.start@0"}));
    // The child waits twice and ends in frame 2, and the parent goes on in that frame without
    // waiting for another. The third step shows that nothing more follows.
    Frames(3);
    EXPECT_EQ(Marks(), (Lines{"parent.start@0", "child.start@0", "child.end@2", "parent.end@2"}));

    // A child that ends without waiting still costs its parent one frame.
    journal.Clear();
    runner->StartSequence(runner->Parent(0));
    EXPECT_EQ(Marks(), (Lines{"parent.start@3", "child.start@3", "child.end@3"}));
    Frames(1);
    EXPECT_EQ(Marks().back(), "parent.end@4");
}

TEST_F(SequenceTest, AnExceptionFromAChildCanBeCaughtByItsParent)
{
    // The child throws before it waits at all, so the exception reaches the parent's catch within
    // StartSequence. Everything is over at frame 0, and nothing is logged because nothing escaped.
    auto h = runner->StartSequence(runner->CatchesChild());
    EXPECT_EQ(Marks(), (Lines{"child.throws@0", "caught child failed@0"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(logged.empty());
}

TEST_F(SequenceTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatSequence)
{
    auto bad = runner->StartSequence(runner->Throws());
    // Started after the failing one, so it also shows that an exception in frame 1 does not cut
    // short the sequences that come later in the same frame.
    auto good = runner->StartSequence(runner->Waits(3));
    Frames(4);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(LoggedAt(LogLevel::Error, "Sequence of 'Owner' ended by an exception: broken step"), 1u);
    EXPECT_EQ(journal.Count("done@3"), 1u);
    EXPECT_EQ(journal.Count("R.Update"), 4u);
}

TEST_F(SequenceTest, AStoppedSequenceNeverResumesAndItsLocalsAreDestroyed)
{
    int live = 0;
    auto guarded = runner->StartSequence(runner->Guarded(live));
    auto ticking = runner->StartSequence(runner->Waits(5));
    // One guard is in the outer body and one in the nested one; stopping the outer handle must
    // destroy both at once.
    EXPECT_EQ(live, 2);
    Frames(1);
    guarded.Stop();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(guarded.IsRunning());
    runner->StopSequence(ticking);
    Frames(3);
    EXPECT_EQ(Marks(), (Lines{"tick@0", "tick@1"}));
    guarded.Stop(); // stopping again, or an ended one, is harmless
    SequenceHandle().Stop();
}

TEST_F(SequenceTest, StopAllSequencesStopsOnlyThisComponentsOnes)
{
    auto* other = app->GetWorld().CreateObject("Other")->AddComponent<Runner>(journal);
    auto mine = runner->StartSequence(runner->Waits(5));
    auto theirs = other->StartSequence(other->Waits(5));
    runner->StopSequence(theirs); // not ours: ignored
    EXPECT_TRUE(theirs.IsRunning());
    runner->StopAllSequences();
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_TRUE(theirs.IsRunning());
}

TEST_F(SequenceTest, OwnershipDecidesWhenSequencesStop)
{
    int live = 0;
    auto kept = runner->StartSequence(runner->Guarded(live));

    // Disabling just the component keeps them going.
    runner->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(kept.IsRunning());
    runner->SetEnabled(true);

    // The object (or a parent) going inactive stops them, for good.
    SceneObject* parent = app->GetWorld().CreateObject("Parent");
    object->GetTransform()->SetParent(parent->GetTransform());
    // Moving under an active parent leaves the object active, so the sequence survives it. Only
    // the parent's deactivation below ends it.
    EXPECT_TRUE(kept.IsRunning());
    parent->SetActive(false);
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_EQ(live, 0);
    parent->SetActive(true);
    Frames(1);
    EXPECT_FALSE(kept.IsRunning());

    // So does destroying the object.
    auto doomed = runner->StartSequence(runner->Guarded(live));
    World::Destroy(object);
    // Checked before the next step: Destroy stops the sequences during the call, not when the
    // frame later runs.
    EXPECT_FALSE(doomed.IsRunning());
    EXPECT_EQ(live, 0);
    Frames(1);

    // An inactive or destroyed owner cannot start any.
    SceneObject* sleeping = app->GetWorld().CreateObject("Sleeping");
    auto* r = sleeping->AddComponent<Runner>(journal);
    sleeping->SetActive(false);
    EXPECT_FALSE(r->StartSequence(r->Waits(1)).IsRunning());
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "'Sleeping' is inactive"), 1u);
}

TEST_F(SequenceTest, ASequenceCanWaitForAnotherOneStartedElsewhere)
{
    auto first = runner->StartSequence(runner->Waits(2));
    // Started second, so it is behind the one it waits for and can resume in frame 2, right after
    // "done".
    runner->StartSequence(runner->WaitsFor(first));
    Frames(4);
    EXPECT_EQ(Marks(), (Lines{"tick@0", "tick@1", "done@2", "other ended@2"}));

    // The same frame also when the waiting one was started first.
    journal.Clear();
    SequenceHandle later;
    runner->StartSequence(runner->WaitsForLater(&later));
    // The body started above already holds this variable's address and reads it in frame 5. It
    // then sees the end in frame 6, although it comes earlier in the starting order.
    later = runner->StartSequence(runner->Waits(2));
    Frames(3);
    EXPECT_EQ(Marks(), (Lines{"tick@4", "tick@5", "done@6", "later ended@6"}));

    // Waiting for a stopped one resumes too.
    journal.Clear();
    int live = 0;
    auto stuck = runner->StartSequence(runner->Guarded(live));
    runner->StartSequence(runner->WaitsFor(stuck));
    Frames(2);
    stuck.Stop();
    // The stop falls between frames 9 and 10, so the waiting sequence resumes at the next step.
    Frames(1);
    EXPECT_EQ(Marks(), (Lines{"other ended@10"}));
}

TEST_F(SequenceTest, ASequenceThatStopsItselfRunsOnOnlyToItsNextWait)
{
    SequenceHandle self;
    self = runner->StartSequence(runner->StopsItself(&self));
    Frames(3);
    EXPECT_EQ(Marks(), (Lines{"after stop@1"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(SequenceTest, ASequenceMayDestroyItsOwnObject)
{
    for (const bool immediate : {false, true})
    {
        SceneObject* o = app->GetWorld().CreateObject("Self");
        auto* r = o->AddComponent<Runner>(journal);
        int live = 0;
        auto h = r->StartSequence(r->DestroysOwner(live, immediate));
        journal.Clear();
        Frames(3);
        // Three steps have run since the start, so two frames back is the first of them, where the
        // first wait ended. That gives frame 1 in the first pass and frame 4 in the second.
        // "never" must be missing in both.
        EXPECT_EQ(Marks(), (Lines{"still running@" + std::to_string(Time::frameCount() - 2)})) << immediate;
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(live, 0);
        // The journal is cleared in each pass, so this counts one object, freed within the three
        // steps whichever way it was destroyed.
        EXPECT_EQ(journal.Count("R.Freed"), 1u);
    }
}

TEST_F(SequenceTest, AConditionMayDestroyTheObjectWhoseSequenceAsks)
{
    int live = 0;
    // The lambda owns a shared_ptr and reads it after the owner is destroyed, so the condition has
    // to be kept alive until its call returns. Although it returns true, the body must not resume,
    // as its sequence was ended meanwhile.
    auto h = runner->StartSequence(
        runner->WaitOn("cond", WaitUntil(
                                   [this, &live, guard = std::make_shared<int>(1)]
                                   {
                                       World::DestroyImmediate(object);
                                       live = *guard; // the condition's captures are still alive here
                                       return true;
                                   })));
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 1);
    EXPECT_EQ(journal.Count("cond.after@1"), 0u);
}

TEST_F(SequenceTest, EndOfFrameWaitsResumeAfterRender)
{
    runner->StartSequence(runner->EndOfFrames());
    Frames(2);
    EXPECT_EQ(journal.With("render@").size(), 2u);
    Lines order;
    for (const auto& l : journal.lines)
    {
        if (l.find('@') != std::string::npos)
        {
            order.push_back(l);
        }
    }
    // The second wait begins at the end of frame 1 and must not be met in that same pass, so eof2
    // comes only after the next render.
    EXPECT_EQ(order, (Lines{"render@1", "eof1@1", "render@2", "eof2@2"}));
}

TEST_F(SequenceTest, HandlesStaySafeAfterTheWorldIsGone)
{
    int live = 0;
    auto h = runner->StartSequence(runner->Guarded(live));
    // Destroys the world with the sequence still waiting. Its guards are released, and the handle
    // left behind must report an ended sequence and accept a Stop without reaching the world.
    app.reset();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    h.Stop();
}
