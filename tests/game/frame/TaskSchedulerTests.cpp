/*
 * Drives task groups frame by frame and compares the order in which tasks start, step, cancel and
 * clear with an exact text. The test tasks append to one shared trace, which Frame empties before
 * it steps the component and joins afterwards. Groups hand out tasks with serial numbers of their
 * own, walk them once a frame and drop ended ones; the component in turn drops groups left empty,
 * and both kinds of object go back to a reference pool. That pool outlives a test, so it has to be
 * emptied before each one.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "game/frame/task/ParallelTaskGroup.h"
#include "game/frame/task/SerialTaskGroup.h"
#include "game/frame/task/TaskComponent.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// What the tasks did during one frame, in order: "start1", "step1", "clear1",
// "cancel2", ...
std::vector<std::string> s_Trace;

// Puts one blank between the parts and none at the ends; an empty list gives an empty text, which
// is how a frame without traced events reads.
std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
    {
        text += text.empty() ? part : " " + part;
    }
    return text;
}

// Completes after StepsLeft steps.
class CountdownTask : public BaseTask
{
public:
    int StepsLeft = 1;
    float LastElapse = 0.0f;
    float LastRealElapse = 0.0f;

    void Clear() override
    {
        BaseTask::Clear();
        // Written after the base has cleared itself, so the trace relies on the serial number
        // surviving that call.
        s_Trace.push_back("clear" + std::to_string(SerialId()));
        // Cleared tasks are pooled and handed out again, so the default has to be put back here or
        // the next user would get a spent counter.
        StepsLeft = 1;
    }
    void OnStart() override
    {
        BaseTask::OnStart();
        s_Trace.push_back("start" + std::to_string(SerialId()));
    }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override
    {
        // Traced before the countdown, so the step that completes the task is in the trace too.
        s_Trace.push_back("step" + std::to_string(SerialId()));
        LastElapse = elapseSeconds;
        LastRealElapse = realElapseSeconds;
        // With StepsLeft at 2 the first step leaves 1 and the second completes. A start of 0 also
        // completes on the first step.
        if (--StepsLeft <= 0)
        {
            OnCompleted();
        }
    }
    void OnCancel() override
    {
        BaseTask::OnCancel();
        s_Trace.push_back("cancel" + std::to_string(SerialId()));
    }
};

// A second task type, for the typed queries.
class IdleTask : public BaseTask
{
};

// Owns a world with a single TaskComponent in it. The launcher and component pointers are borrowed
// from that world.
class TaskSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A pooled group goes on with its old numbering. Without this a group left by an earlier
        // test could start above 1 and break the expected traces, and the unused counts would be
        // off as well.
        framework::ReferencePool::ClearAll();
        s_Trace.clear();
        m_Launcher = m_World.CreateObject("Launcher");
        m_Tasks = m_Launcher->AddComponent<TaskComponent>();
    }
    void TearDown() override { s_Trace.clear(); }

    // Runs one frame and returns what the tasks did in it.
    std::string Frame()
    {
        // Drops what was traced between frames, such as a "cancel2" from a direct CancelTask call,
        // so the result holds this frame only.
        s_Trace.clear();
        // The two times differ on purpose, so a swap of game and real time shows up.
        m_Tasks->Step(0.1f, 0.2f);
        return Join(s_Trace);
    }

    // Creating a task gives it a number but does not list it; AddTask does that. The step count is
    // set in between, before the group can run the task. The template keyword is needed because
    // the group's type is itself a parameter.
    template <class TGroup> CountdownTask* AddCountdown(TGroup* group, int steps)
    {
        CountdownTask* task = group->template CreateTask<CountdownTask>();
        task->StepsLeft = steps;
        group->AddTask(task);
        return task;
    }

    engine::World m_World;
    engine::SceneObject* m_Launcher = nullptr;
    TaskComponent* m_Tasks = nullptr;
};

TEST_F(TaskSchedulerTest, SerialGroupEndsRemovesAndStartsInThreeFrames)
{
    SerialTaskGroup* group = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    for (int i = 0; i < 3; ++i)
    {
        AddCountdown(group, 1);
    }
    // A serial group does one thing a frame: start, step or remove. Three one-step tasks therefore
    // take nine frames.
    const std::vector<std::string> expected{"start1", "step1",  "clear1", "start2", "step2",
                                            "clear2", "start3", "step3",  "clear3"};
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
    {
        // Checked before each frame, so the group must still exist when the ninth begins.
        ASSERT_EQ(m_Tasks->TaskGroups().size(), 1u) << "frame " << frame + 1;
        EXPECT_EQ(Frame(), expected[frame]) << "frame " << frame + 1;
    }
    // The frame that removed the last task also dropped the group.
    EXPECT_TRUE(m_Tasks->TaskGroups().empty());
    EXPECT_EQ(m_Tasks->GetTaskGroup<SerialTaskGroup>("Force"), nullptr);
    // The dropped group was returned to the pool and not deleted.
    EXPECT_EQ(framework::ReferencePool::UnusedCount(typeid(SerialTaskGroup)), 1);
}

TEST_F(TaskSchedulerTest, SerialGroupRemovesACancelledTaskOnlyWhenItIsFirst)
{
    SerialTaskGroup* group = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    AddCountdown(group, 2);
    CountdownTask* second = AddCountdown(group, 1);
    AddCountdown(group, 1);

    EXPECT_EQ(Frame(), "start1");
    s_Trace.clear();
    // The second task is marked at once but stays listed behind the running first one, so the
    // count is still 3.
    EXPECT_TRUE(group->CancelTask(second));
    EXPECT_EQ(second->State(), TaskState::Canceled);
    EXPECT_EQ(group->Count(), 3);

    EXPECT_EQ(Frame(), "step1");
    EXPECT_EQ(Frame(), "step1");
    // The first task needs two steps and a frame for its removal. Only then is the cancelled one
    // at the front, where it takes a frame of its own to be cleared, without ever being started.
    EXPECT_EQ(Frame(), "clear1");
    EXPECT_EQ(Frame(), "clear2");
    EXPECT_EQ(Frame(), "start3");
}

TEST_F(TaskSchedulerTest, ParallelGroupStepsAndRemovesInTheSameUpdate)
{
    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* running = AddCountdown(group, 10);
    CountdownTask* finishing = AddCountdown(group, 1);

    // Unlike a serial group, a parallel one handles its whole list in each frame.
    EXPECT_EQ(Frame(), "start1 start2");
    EXPECT_EQ(Frame(), "step1 step2");
    EXPECT_EQ(running->State(), TaskState::Running);
    EXPECT_EQ(finishing->State(), TaskState::Completed);
    // Game time first, real time second.
    EXPECT_FLOAT_EQ(running->LastElapse, 0.1f);
    EXPECT_FLOAT_EQ(running->LastRealElapse, 0.2f);

    // The task that completed in the previous frame is removed in the same walk that steps the
    // other one.
    EXPECT_EQ(Frame(), "step1 clear2");
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(group->Tasks().front(), running);
}

TEST_F(TaskSchedulerTest, TaskAddedDuringTheWalkIsListedAtOnce)
{
    // A task whose first step adds another task to its own group.
    struct SpawningTask : public BaseTask
    {
        TaskGroup* Group = nullptr;
        void OnUpdate(float, float) override
        {
            // The list grows while the group is walking it, so that walk must cope with additions.
            CountdownTask* child = Group->CreateTask<CountdownTask>();
            Group->AddTask(child);
            OnCompleted();
        }
    };
    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Spawn");
    SpawningTask* spawner = group->CreateTask<SpawningTask>();
    spawner->Group = group;
    group->AddTask(spawner);
    AddCountdown(group, 5);

    Frame();
    // The spawner is number 1 and traces nothing. Its child, number 3, is appended behind number 2
    // and is started by the walk that was already under way.
    EXPECT_EQ(Frame(), "step2 start3");
    // The spawner has completed but is still listed, as its removal waits for the next frame.
    EXPECT_EQ(group->Count(), 3);
}

TEST_F(TaskSchedulerTest, GroupNamesAreChecked)
{
    m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    try
    {
        m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
        FAIL() << "a second serial group named Force was created";
    }
    catch (const framework::GameFrameworkException& e)
    {
        EXPECT_STREQ(e.what(), "Task group is existed");
    }
    // A group is identified by its type and name together, so a serial group is not found when a
    // parallel one is asked for.
    EXPECT_EQ(m_Tasks->GetTaskGroup<ParallelTaskGroup>("Force"), nullptr);
    EXPECT_FALSE(m_Tasks->HasTaskGroup<ParallelTaskGroup>("Force"));
    EXPECT_TRUE(m_Tasks->HasTaskGroup<SerialTaskGroup>("Force"));
    // The base type matches any group of that name.
    EXPECT_NE(m_Tasks->GetTaskGroup<TaskGroup>("Force"), nullptr);
    // The same name is free for another type of group.
    EXPECT_NE(m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Force"), nullptr);
    EXPECT_EQ(m_Tasks->TaskGroups().size(), 2u);

    const std::vector<std::function<void()>> emptyNames{
        [&] { m_Tasks->CreateTaskGroup<SerialTaskGroup>(""); },
        [&] { m_Tasks->GetTaskGroup<SerialTaskGroup>(""); },
        [&] { m_Tasks->HasTaskGroup<SerialTaskGroup>(""); },
    };
    // Creating, getting and asking all refuse an empty name with the same exception, and the group
    // count afterwards shows that none was added.
    for (const auto& call : emptyNames)
    {
        try
        {
            call();
            ADD_FAILURE() << "an empty name was accepted";
        }
        catch (const framework::GameFrameworkException& e)
        {
            EXPECT_STREQ(e.what(), "Name is invalid");
        }
    }
    EXPECT_EQ(m_Tasks->TaskGroups().size(), 2u);
}

TEST_F(TaskSchedulerTest, UnnamedGroupsGetGuidNamesAndAreShared)
{
    ParallelTaskGroup* first = m_Tasks->GetAvailableTaskGroup<ParallelTaskGroup>();
    ASSERT_NE(first, nullptr);
    // The usual text form of a GUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(first->Name().size(), 36u);
    // The first call had to create a group; later calls return that one, even after a second group
    // of the type exists.
    EXPECT_EQ(m_Tasks->GetAvailableTaskGroup<ParallelTaskGroup>(), first);

    ParallelTaskGroup* second = m_Tasks->CreateTaskGroup<ParallelTaskGroup>();
    EXPECT_EQ(second->Name().size(), 36u);
    EXPECT_NE(second->Name(), first->Name());
    EXPECT_EQ(m_Tasks->GetAvailableTaskGroup<ParallelTaskGroup>(), first);
    EXPECT_NE(m_Tasks->GetAvailableTaskGroup<SerialTaskGroup>(), nullptr);
    EXPECT_EQ(m_Tasks->TaskGroups().size(), 3u);

    // Left empty, they all go at the next frame.
    Frame();
    EXPECT_TRUE(m_Tasks->TaskGroups().empty());
}

TEST_F(TaskSchedulerTest, SerialIdsStartAtOneAndGoOnAfterPoolReuse)
{
    SerialTaskGroup* group = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    EXPECT_EQ(AddCountdown(group, 1)->SerialId(), 1);
    EXPECT_EQ(AddCountdown(group, 1)->SerialId(), 2);
    group->CancelAllTasks();
    // Two cancelled tasks in a serial group need two frames to leave, and the second of these also
    // drops the group.
    Frame();
    Frame();
    ASSERT_TRUE(m_Tasks->TaskGroups().empty());

    SerialTaskGroup* reused = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Agility");
    // The same object comes back from the pool with a new name and no tasks, but its counter goes
    // on, so the next number is 3 and not 1.
    ASSERT_EQ(reused, group);
    EXPECT_EQ(reused->Name(), "Agility");
    EXPECT_EQ(reused->Count(), 0);
    CountdownTask* task = reused->CreateTask<CountdownTask>();
    EXPECT_EQ(task->SerialId(), 3);
    EXPECT_EQ(task->State(), TaskState::Waiting);
    reused->AddTask(task);
}

TEST_F(TaskSchedulerTest, CancelTaskOnlyCancelsWaitingOrRunningTasks)
{
    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* done = AddCountdown(group, 1);
    CountdownTask* running = AddCountdown(group, 5);
    // The first frame starts both tasks and the second steps them: the one-step task completes
    // while the other has four steps left. The third task is added afterwards and so is still
    // waiting.
    Frame();
    Frame();
    CountdownTask* waiting = AddCountdown(group, 1);
    ASSERT_EQ(done->State(), TaskState::Completed);
    ASSERT_EQ(running->State(), TaskState::Running);
    ASSERT_EQ(waiting->State(), TaskState::Waiting);

    // The type is spelled out because it cannot be deduced from nullptr.
    EXPECT_FALSE(group->CancelTask<CountdownTask>(nullptr));
    EXPECT_FALSE(group->CancelTask(done));
    EXPECT_EQ(done->State(), TaskState::Completed);
    EXPECT_TRUE(group->CancelTask(waiting));
    EXPECT_EQ(waiting->State(), TaskState::Canceled);
    EXPECT_TRUE(group->CancelTask(running));
    EXPECT_EQ(running->State(), TaskState::Canceled);
    // A second cancel reports false, as the task is no longer waiting or running.
    EXPECT_FALSE(group->CancelTask(running));
}

TEST_F(TaskSchedulerTest, AvailableTasksLeaveOutEndedOnes)
{
    ParallelTaskGroup* offers = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* finishing = AddCountdown(offers, 1);
    CountdownTask* running = AddCountdown(offers, 5);
    CountdownTask* cancelled = AddCountdown(offers, 5);
    IdleTask* idle = offers->CreateTask<IdleTask>();
    offers->AddTask(idle);
    SerialTaskGroup* force = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    CountdownTask* queued = AddCountdown(force, 5);

    Frame();
    Frame(); // finishing completes
    offers->CancelTask(cancelled);
    // Completed and cancelled tasks are still listed, so the queries below have to filter by state
    // and not rely on removal.
    ASSERT_EQ(offers->Count(), 4);

    EXPECT_EQ(offers->GetAllAvailableTasks<CountdownTask>(), (std::vector<CountdownTask*>{running}));
    EXPECT_EQ(offers->GetAllAvailableTasks<IdleTask>(), (std::vector<IdleTask*>{idle}));
    // Results follow the order of the groups, then the order of tasks inside each: "running" from
    // Offers comes before "queued" from Force.
    EXPECT_EQ(m_Tasks->GetAllAvailableTasks<CountdownTask>(), (std::vector<CountdownTask*>{running, queued}));
    EXPECT_EQ(m_Tasks->GetAllAvailableTasks<BaseTask>().size(), 3u);
    (void)finishing;
}

TEST_F(TaskSchedulerTest, CancellingByTypeAndEverywhere)
{
    ParallelTaskGroup* offers = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* countdown = AddCountdown(offers, 5);
    IdleTask* idle = offers->CreateTask<IdleTask>();
    offers->AddTask(idle);

    offers->CancelAllSpecifiedTasks<CountdownTask>();
    EXPECT_EQ(countdown->State(), TaskState::Canceled);
    EXPECT_EQ(idle->State(), TaskState::Waiting);

    SerialTaskGroup* force = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    AddCountdown(force, 5);
    AddCountdown(force, 5);
    m_Tasks->CancelAllTasks();
    EXPECT_EQ(idle->State(), TaskState::Canceled);
    EXPECT_TRUE(m_Tasks->GetAllAvailableTasks<BaseTask>().empty());
    // Cancelling only marks them: they leave in the next frames, one a frame in
    // the serial group.
    EXPECT_EQ(m_Tasks->TaskGroups().size(), 2u);
    // Both groups number from 1, hence the two equal entries. The idle task leaves in this frame
    // as well but writes no trace.
    EXPECT_EQ(Frame(), "clear1 clear1");
    EXPECT_EQ(m_Tasks->TaskGroups().size(), 1u);
    EXPECT_EQ(Frame(), "clear2");
    EXPECT_TRUE(m_Tasks->TaskGroups().empty());
}

TEST_F(TaskSchedulerTest, AddTaskRejectsNullAndDuplicates)
{
    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* task = AddCountdown(group, 1);
    EXPECT_THROW(group->AddTask(task), framework::GameFrameworkException);
    EXPECT_THROW(group->AddTask<CountdownTask>(nullptr), framework::GameFrameworkException);
    EXPECT_EQ(group->Count(), 1);
}

TEST_F(TaskSchedulerTest, DestroyCancelsEverythingAndReturnsGroupsToThePool)
{
    SerialTaskGroup* force = m_Tasks->CreateTaskGroup<SerialTaskGroup>("Force");
    CountdownTask* running = AddCountdown(force, 5);
    AddCountdown(force, 5);
    ParallelTaskGroup* offers = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    AddCountdown(offers, 5);
    Frame();
    ASSERT_EQ(running->State(), TaskState::Running);

    s_Trace.clear();
    engine::World::Destroy(m_Launcher);
    // The groups are shut down one after the other, and in each all tasks are cancelled before any
    // is cleared. No frame runs here, so this happens inside Destroy.
    EXPECT_EQ(Join(s_Trace), "cancel1 cancel2 clear1 clear2 cancel1 clear1");
    EXPECT_TRUE(m_Tasks->TaskGroups().empty());
    EXPECT_EQ(framework::ReferencePool::UnusedCount(typeid(SerialTaskGroup)), 1);
    EXPECT_EQ(framework::ReferencePool::UnusedCount(typeid(ParallelTaskGroup)), 1);
    EXPECT_EQ(framework::ReferencePool::UnusedCount(typeid(CountdownTask)), 3);
}

TEST_F(TaskSchedulerTest, TheFrameUpdatePassesGameAndRealTime)
{
    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    CountdownTask* task = AddCountdown(group, 5);
    engine::Time::Reset();
    engine::Time::SetTimeScale(2.0f);
    // Two frames are needed: the first only starts the task, the second passes it the times. At
    // scale 2, a real 0.1 s becomes 0.2 s of game time.
    for (int frame = 0; frame < 2; ++frame)
    {
        engine::Time::BeginFrame(0.1f);
        m_World.RunUpdate();
    }
    // The clock is global, so the scale must not leak into other tests. The task keeps its own
    // copies of the times.
    engine::Time::Reset();
    EXPECT_FLOAT_EQ(task->LastElapse, 0.2f);
    EXPECT_FLOAT_EQ(task->LastRealElapse, 0.1f);
}

TEST_F(TaskSchedulerTest, EndingTasksWriteDebugLines)
{
    std::vector<std::string> lines;
    const engine::LogLevel oldLevel = engine::Log::MinLevel();
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    // The sink holds a reference to the local list, so it has to be reset before this test
    // returns.
    engine::Log::SetSink(
        [&](engine::LogLevel level, std::string_view text)
        {
            if (level == engine::LogLevel::Debug)
            {
                lines.emplace_back(text);
            }
        });

    ParallelTaskGroup* group = m_Tasks->CreateTaskGroup<ParallelTaskGroup>("Offers");
    AddCountdown(group, 1);
    CountdownTask* cancelled = AddCountdown(group, 1);
    IdleTask* failing = group->CreateTask<IdleTask>();
    group->AddTask(failing);
    group->CancelTask(cancelled);
    Frame();
    Frame();
    failing->OnFailure();

    engine::Log::ResetSink();
    engine::Log::SetMinLevel(oldLevel);
    // The cancel line comes first because it is written during the CancelTask call; number 1
    // completes only in the second frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"CountdownTask:[2] canceled", "CountdownTask:[1] completed",
                                               "IdleTask:[3] failure"}));
}

} // namespace
} // namespace Pavondel2
