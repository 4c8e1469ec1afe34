#include "engine/app/HeadlessDriver.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/sequence/Sequence.h"

using namespace engine;
using namespace enginetest;
using Lines = std::vector<std::string>;

namespace
{
class JournalRenderer : public IRenderer
{
public:
    explicit JournalRenderer(Journal& journal) : m_Journal(journal) {}
    void Render(World&) override { m_Journal.Add("render"); }

private:
    Journal& m_Journal;
};

class JournalAudio : public IAudioDevice
{
public:
    explicit JournalAudio(Journal& journal) : m_Journal(journal) {}
    void Update() override { m_Journal.Add("audio"); }

private:
    Journal& m_Journal;
};

// Presses Space in the third frame it polls.
class JournalInput : public IInputSource
{
public:
    explicit JournalInput(Journal& journal) : m_Journal(journal) {}
    void Poll(Input& input) override
    {
        m_Journal.Add("poll");
        if (++m_Polls == 3)
        {
            input.PressKey(Key::Space);
        }
    }

private:
    Journal& m_Journal;
    int m_Polls = 0;
};

// Adds two endless coroutines to the recorder to show where each kind of wait resumes in a frame.
// They run on members of this component, so it has to outlive them.
class Sequencer : public Recorder
{
public:
    explicit Sequencer(Journal& journal) : Recorder(journal, "S"), m_Journal(journal) {}

    Sequence EveryFrame()
    {
        for (;;)
        {
            co_await NextFrame();
            m_Journal.Add("S.next");
        }
    }

    Sequence EveryEnd()
    {
        for (;;)
        {
            co_await EndOfFrame();
            m_Journal.Add("S.end");
        }
    }

private:
    Journal& m_Journal;
};

// The devices keep references to the fixture's journal. Each test holds its application in a local
// variable, which is gone before the fixture is.
class ApplicationTest : public EngineTest
{
protected:
    std::unique_ptr<Application> MakeApp()
    {
        return std::make_unique<Application>(std::make_unique<JournalRenderer>(journal),
                                             std::make_unique<JournalAudio>(journal),
                                             std::make_unique<JournalInput>(journal));
    }
};
} // namespace

TEST_F(ApplicationTest, AFrameRunsItsPhasesInOrder)
{
    auto app = MakeApp();
    World& world = app->GetWorld();
    auto* s = world.CreateObject("S")->AddComponent<Sequencer>(journal);
    auto* b = world.CreateObject("B")->AddComponent<Recorder>(journal, "B");
    s->StartSequence(s->EveryFrame());
    s->StartSequence(s->EveryEnd());
    // Destroying from LateUpdate shows the delay: OnDisable and OnDestroy come after the late
    // updates and before rendering, while the memory is released only after the end-of-frame
    // coroutines.
    b->onLateUpdate = [](Recorder& self) { World::Destroy(self.GetSceneObject()); };
    journal.Clear();

    app->Step(Frame);
    EXPECT_EQ(journal.lines,
              (Lines{"poll", "S.Start", "B.Start", "S.Update", "B.Update", "S.next", "S.LateUpdate",
                     "B.LateUpdate", "B.OnDisable", "B.OnDestroy", "render", "audio", "S.end", "B.Freed"}));
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Frame);
}

TEST_F(ApplicationTest, InputIsReadableForOneFrame)
{
    auto app = MakeApp();
    World& world = app->GetWorld();
    auto* r = world.CreateObject("R")->AddComponent<Recorder>(journal, "R");
    r->onUpdate = [this](Recorder&)
    {
        if (Input::GetKeyDown(Key::Space))
        {
            journal.Add("space@" + std::to_string(Time::frameCount()));
        }
        if (Input::TouchCount() > 0)
        {
            journal.Add("touch@" + std::to_string(Time::frameCount()));
        }
    };
    for (int i = 0; i < 5; ++i)
    {
        if (i == 0)
        {
            // Written before the first step, so it is seen in frame 1 and gone in frame 2. Space
            // is pressed by the third poll and therefore seen in frame 3 alone.
            Input::Writer().AddTouch(Touch{0, {540.0f, 960.0f}, {}, TouchPhase::Began}); // as a script would
        }
        app->Step(Frame);
    }
    EXPECT_EQ(journal.With("space@"), (Lines{"space@3"}));
    EXPECT_EQ(journal.With("touch@"), (Lines{"touch@1"}));
    // With no touch left, an index that does not exist gives a default Touch.
    EXPECT_EQ(Input::GetTouch(0).fingerId, Touch{}.fingerId);

    // A held key is down once, then just held; pressing again on the next frame is a new press.
    Input::Writer().SetKey(Key::Escape, true);
    // Escape was set, yet Back reads as pressed: the two names share one key state. The press is
    // readable at once, with no frame stepped.
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    app->Step(Frame);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::Writer().PressKey(Key::Return);
    app->Step(Frame);
    // PressKey lasts for one frame, so this second call counts as a new press and not as a key
    // still held.
    Input::Writer().PressKey(Key::Return);
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));

    Input::Writer().SetMouseButton(0, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    app->Step(Frame);
    Input::Writer().SetMouseButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(ApplicationTest, FocusPauseAndQuitAreBroadcast)
{
    auto app = MakeApp();
    World& world = app->GetWorld();
    world.CreateObject("A")->AddComponent<Recorder>(journal, "A");
    SceneObject* sleeping = world.CreateObject("Z");
    sleeping->SetActive(false);
    // Added to an inactive object, so of the broadcasts it hears only Quit, and it gets neither
    // OnDisable nor OnDestroy when the world is emptied.
    sleeping->AddComponent<Recorder>(journal, "Z");
    journal.Clear();

    app->SetFocus(true); // no change
    app->SetFocus(false);
    app->SetPaused(true);
    app->SetPaused(true);
    app->SetPaused(false);
    app->Shutdown();
    // Repeated values cause no second line, and the application starts out focused. Objects are
    // freed last created first, Z before A.
    EXPECT_EQ(journal.lines, (Lines{"A.Focus0", "A.Pause1", "A.Pause0", "A.Quit", "Z.Quit", "A.OnDisable",
                                    "A.OnDestroy", "Z.Freed", "A.Freed"}));
    EXPECT_EQ(world.ObjectCount(), 0);

    journal.Clear();
    // After Shutdown a step does not even poll the input, and a second Shutdown does nothing that
    // reaches the journal.
    app->Step(Frame);
    app->Shutdown();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(ApplicationTest, AHeadlessRunMovesAManualClockWithItsFrames)
{
    Clock::Set(std::make_shared<ManualClock>(DateTime::FromParts(2024, 5, 1, 12, 0, 0)));
    Application app;
    HeadlessDriver driver(app);
    driver.SetTimeLimit(90.0);
    // 90 s at 30 frames a second are 2700 frames, and the clock moves by the same 90 s.
    EXPECT_EQ(driver.Run(), 2700);
    EXPECT_EQ(Clock::Now().ToString(), "2024-05-01 12:01:30");
    // Wall-clock time is unscaled time: the game speed does not change it.
    Time::SetTimeScale(3.0f);
    driver.SetTimeLimit(0.0);
    // The limit counts the frames of this run, not the 2700 before it. 30 frames add one second;
    // scaled time would have added three.
    driver.SetFrameLimit(30);
    driver.Run();
    EXPECT_EQ(Clock::Now().ToString(), "2024-05-01 12:01:31");
}

TEST_F(ApplicationTest, TheHeadlessDriverStopsAtTheFirstLimitOrAtQuit)
{
    struct Case
    {
        int64_t frames;
        double seconds;
        int quitAtFrame;
        int64_t expected;
    };
    const Case cases[] = {
        {10, 0.0, 0, 10},  // frame limit
        {0, 2.0, 0, 60},   // time limit: 2 s of 1/30 s frames
        {0, 0.5, 0, 15},   //
        {0, 0.51, 0, 16},  // a partial frame still runs
        {100, 1.0, 0, 30}, // whichever comes first
        {5, 10.0, 0, 5},   //
        {0, 0.0, 7, 7},    // no limit: until the callback asks to quit before frame 8
    };
    for (const auto& c : cases)
    {
        // Frame count and time are global, so each case has to start them from zero for the
        // comparison with frameCount below.
        Time::Reset();
        Application app;
        HeadlessDriver driver(app);
        driver.SetFrameLimit(c.frames);
        driver.SetTimeLimit(c.seconds);
        int calls = 0;
        if (c.quitAtFrame > 0)
        {
            driver.SetFrameCallback(
                [&calls, &c](Application& a)
                {
                    // The callback runs ahead of each frame. With quitAtFrame 7 the eighth call
                    // asks to quit, and frame 8 is not run.
                    if (++calls > c.quitAtFrame)
                    {
                        a.RequestQuit();
                    }
                });
        }
        EXPECT_EQ(driver.Run(), c.expected) << c.frames << " " << c.seconds;
        EXPECT_EQ(Time::frameCount(), c.expected);
    }

    // A component may ask to quit too; the frame it asks in completes.
    Time::Reset();
    Application app;
    auto* r = app.GetWorld().CreateObject("Q")->AddComponent<Recorder>(journal, "Q");
    r->onUpdate = [&app](Recorder&)
    {
        // Asked during Update of frame 4, the quit still lets LateUpdate run, so both counts are
        // 4.
        if (Time::frameCount() == 4)
        {
            app.RequestQuit();
        }
    };
    HeadlessDriver driver(app);
    EXPECT_EQ(driver.Run(), 4);
    EXPECT_EQ(journal.Count("Q.LateUpdate"), 4u);
}
