/*
 * Runs coroutines across frames. Start takes the frame out of a Sequence, puts it in a task and
 * calls Drive, which resumes the innermost frame until it suspends on a wait; the awaiters record
 * that wait in the task. Step and EndOfFrameStep read these records later and drive what is due.
 * Ended tasks are taken out of m_Tasks by Compact, which does nothing while m_Busy is above zero,
 * so references and indexes hold while sequence code starts or stops others.
 */
#include "engine/sequence/SequenceRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <optional>
#include <string>

namespace engine
{

namespace detail
{
// Drive sets None before a resume, so finding None afterwards means that no awaiter here set a
// wait. IsDue answers false for EndOfFrame, which EndOfFrameStep handles, and for Child, which
// Drive goes on with at once.
enum class WaitKind : uint8_t
{
    None,
    NextFrame,
    ScaledTime,
    RealTime,
    Until,
    While,
    Handle,
    EndOfFrame,
    Child,
};

// One started sequence with the children it awaits; the wait fields describe the innermost one.
// Promises and SequenceState keep raw pointers to it, so it must stay at one address: m_Tasks
// holds it by unique_ptr and may grow freely.
struct SequenceTask
{
    SequenceRunner* runner = nullptr;
    Component* owner = nullptr;
    // The started sequence first, then the children it awaits, innermost last.
    std::vector<Sequence::Handle> stack;
    std::shared_ptr<SequenceState> state;

    WaitKind wait = WaitKind::None;
    // The frame in which the wait began. IsDue asks for a later one: a NextFrame wait begun in
    // frame 10 ends in frame 11 at the earliest.
    int32_t waitFrame = 0;
    uint64_t waitStamp = 0;
    double waitTarget = 0.0;
    const std::function<bool()>* condition = nullptr;
    std::exception_ptr* error = nullptr;
    const SequenceState* awaited = nullptr;
    // Counts every real wait, so a child that ended without waiting is recognised.
    uint64_t waitCount = 0;

    // Set while the coroutine or its condition runs. StopTask then leaves the frames alone, since
    // destroying a running coroutine is undefined.
    bool executing = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace
{
// Freed coroutine frames by size class (multiples of FrameGrain bytes), each block holding the next
// free one; larger frames go to the heap. One pool per thread, given back when the thread ends.
class FramePool
{
public:
    static constexpr std::size_t FrameGrain = 64;
    static constexpr std::size_t ClassCount = 32;

    ~FramePool()
    {
        t_Gone = true;
        for (Block*& head : m_Free)
        {
            while (head != nullptr)
            {
                Block* next = head->Next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    // Allocates the full size of the class, not the size asked for, so the block can serve a
    // larger frame of the same class later: 100 bytes fall in class 1 and get 128.
    void* Take(std::size_t size)
    {
        const std::size_t index = ClassOf(size);
        if (index >= ClassCount)
        {
            return ::operator new(size);
        }
        if (Block* block = m_Free[index])
        {
            m_Free[index] = block->Next;
            return block;
        }
        return ::operator new((index + 1) * FrameGrain);
    }

    void Give(void* frame, std::size_t size) noexcept
    {
        const std::size_t index = ClassOf(size);
        if (index >= ClassCount || t_Gone)
        {
            ::operator delete(frame);
            return;
        }
        auto* block = static_cast<Block*>(frame);
        block->Next = m_Free[index];
        m_Free[index] = block;
    }

private:
    struct Block
    {
        Block* Next;
    };

    // Rounds up to whole grains: 1 to 64 bytes give class 0, 65 gives 1. Zero is handled apart
    // because size - 1 would wrap around.
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / FrameGrain; }

    Block* m_Free[ClassCount] = {};
    // A frame freed after the thread's pool is gone (at exit) goes straight back to the heap.
    static thread_local bool t_Gone;
};

thread_local bool FramePool::t_Gone = false;

FramePool& Frames()
{
    thread_local FramePool pool;
    return pool;
}

// Floating noise must not push a wait that is due into the next frame.
constexpr double s_TimeEpsilon = 1e-6;

SequenceTask& TaskOf(Sequence::Handle h)
{
    return *h.promise().m_Task;
}

// Clears what the last wait left, so the awaiters must set condition, error or awaited after this
// call. The count it raises is how Drive tells a child that waited.
void BeginWait(SequenceTask& task, WaitKind kind)
{
    task.wait = kind;
    task.waitFrame = Time::frameCount();
    task.condition = nullptr;
    task.error = nullptr;
    task.awaited = nullptr;
    ++task.waitCount;
}

// Zero, negative and NaN give a target of now, and the frame test in IsDue turns that into one
// frame.
double WaitSeconds(float seconds)
{
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0; // NaN fails the test too
}
} // namespace

void HandleAwaiter::await_suspend(Sequence::Handle h) const
{
    SequenceTask& task = TaskOf(h);
    BeginWait(task, WaitKind::Handle);
    task.awaited = m_State.get();
    // The own task pointer stays set as long as this sequence lives, so the wait can be ended only
    // by stopping it.
    if (m_State && m_State->task == &task)
    {
        Log::Write(LogLevel::Warning, "A sequence waits for its own end and will never resume.");
    }
}
} // namespace detail

using detail::SequenceTask;
using detail::WaitKind;

Sequence& Sequence::operator=(Sequence&& o) noexcept
{
    if (this != &o)
    {
        if (m_Handle)
        {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
}

Sequence::~Sequence()
{
    if (m_Handle)
    {
        m_Handle.destroy();
    }
}

// A child is still held here only when the await never suspended; afterwards the task's stack owns
// it.
Sequence::ChildAwaiter::~ChildAwaiter()
{
    if (m_Child)
    {
        m_Child.destroy();
    }
}

void* Sequence::promise_type::operator new(std::size_t size)
{
    return detail::Frames().Take(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    detail::Frames().Give(frame, size);
}

// Does not resume the child itself: it goes on the stack and Drive, once the parent has suspended,
// runs it next. Nested children thus add no depth to the native call stack.
void Sequence::ChildAwaiter::await_suspend(Handle parent)
{
    SequenceTask& task = detail::TaskOf(parent);
    Handle child = std::exchange(m_Child, {});
    child.promise().m_Task = &task;
    child.promise().m_ParentSlot = &m_Error;
    child.promise().m_WaitsAtStart = task.waitCount;
    task.stack.push_back(child);
    // Set without BeginWait, because awaiting a child is not a real wait: waitCount must stay
    // equal to m_WaitsAtStart until something in the child waits.
    task.wait = WaitKind::Child;
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const
{
    SequenceTask& task = detail::TaskOf(h);
    detail::BeginWait(task, WaitKind::ScaledTime);
    task.waitTarget = Time::timeAsDouble() + detail::WaitSeconds(m_Seconds);
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const
{
    SequenceTask& task = detail::TaskOf(h);
    detail::BeginWait(task, WaitKind::RealTime);
    task.waitTarget = Time::realtimeSinceStartup() + detail::WaitSeconds(m_Seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const
{
    detail::BeginWait(detail::TaskOf(h), WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Sequence::Handle h) const
{
    SequenceTask& task = detail::TaskOf(h);
    detail::BeginWait(task, WaitKind::EndOfFrame);
    // EndOfFrameStep raises the counter before it looks: a wait stamped 7 is due when the counter
    // turns 8, and one begun during that step is stamped 8 and goes to the next.
    task.waitStamp = task.runner->EndOfFrameStamp();
}

void WaitUntil::await_suspend(Sequence::Handle h)
{
    SequenceTask& task = detail::TaskOf(h);
    detail::BeginWait(task, WaitKind::Until);
    task.condition = &m_Condition;
    task.error = &m_Error;
}

void WaitWhile::await_suspend(Sequence::Handle h)
{
    SequenceTask& task = detail::TaskOf(h);
    detail::BeginWait(task, WaitKind::While);
    task.condition = &m_Condition;
    task.error = &m_Error;
}

void SequenceHandle::Stop() const
{
    if (IsRunning())
    {
        m_State->task->runner->StopTask(*m_State->task);
    }
}

namespace
{
// Keeps the world from freeing objects while sequence code runs.
class Busy
{
public:
    Busy(World* world, int32_t& busy) : m_Busy(busy)
    {
        ++m_Busy;
        if (world != nullptr)
        {
            m_Scope.emplace(world);
        }
    }
    ~Busy() { --m_Busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int32_t& m_Busy;
    std::optional<World::DispatchScope> m_Scope;
};

std::string OwnerName(const Component* owner)
{
    if (owner == nullptr || owner->GetSceneObject() == nullptr)
    {
        return "(no owner)";
    }
    return "'" + owner->GetSceneObject()->name() + "'";
}

void LogException(const std::exception_ptr& error, const std::string& owner)
{
    std::string what = "unknown exception";
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    Log::Write(LogLevel::Error, "Sequence of " + owner + " ended by an exception: " + what);
}
} // namespace

SequenceRunner::SequenceRunner(World* world) : m_World(world) {}

SequenceRunner::~SequenceRunner()
{
    StopAll();
    for (auto& task : m_Tasks)
    {
        // Whatever is still executing higher up the stack (which should never happen) is let go.
        if (task->state)
        {
            task->state->task = nullptr;
        }
    }
}

SequenceHandle SequenceRunner::Start(Sequence sequence, Component* owner)
{
    if (!sequence.IsValid())
    {
        return {};
    }
    std::unique_ptr<SequenceTask> task;
    if (m_Spare.empty())
    {
        task = std::make_unique<SequenceTask>();
    }
    else
    {
        task = std::move(m_Spare.back());
        m_Spare.pop_back();
    }
    task->runner = this;
    task->owner = owner;
    if (task->state == nullptr)
    {
        task->state = std::make_shared<detail::SequenceState>();
    }
    task->state->task = task.get();
    Sequence::Handle root = sequence.Release();
    root.promise().m_Task = task.get();
    task->stack.push_back(root);
    if (owner != nullptr)
    {
        ++owner->m_SequenceCount;
    }

    // The body may start further sequences and make m_Tasks grow, so the task is reached by
    // reference and not through the vector.
    SequenceTask& raw = *task;
    SequenceHandle handle(raw.state);
    m_Tasks.push_back(std::move(task));
    Drive(raw);
    return handle;
}

// Resumes the innermost frame again and again: a new child on the stack runs next, an ended child
// hands over to its parent. The loop ends at a real wait, a stop or the end of the root.
void SequenceRunner::Drive(SequenceTask& task)
{
    Busy busy(m_World, m_Busy);
    task.executing = true;
    for (;;)
    {
        Sequence::Handle top = task.stack.back();
        task.wait = WaitKind::None;
        top.resume();
        if (task.stopRequested)
        {
            break;
        }
        if (top.done())
        {
            Sequence::promise_type& promise = top.promise();
            const std::exception_ptr error = promise.m_Exception;
            std::exception_ptr* slot = promise.m_ParentSlot;
            const bool waited = promise.m_WaitsAtStart != task.waitCount;
            // Popped first: destroying the frame still runs the destructors of the coroutine's
            // parameters, and these may stop this very sequence; hence the second look at
            // stopRequested.
            task.stack.pop_back();
            top.destroy();
            if (task.stopRequested)
            {
                break;
            }
            if (task.stack.empty())
            {
                // Logged before Finish, which clears the owner named in the message.
                if (error)
                {
                    LogException(error, OwnerName(task.owner));
                }
                task.executing = false;
                Finish(task);
                return;
            }
            if (error)
            {
                *slot = error;
                continue;
            }
            // Without this a loop awaiting children that end at once would never give the frame
            // back.
            if (!waited)
            {
                // Even a child that ended at once counts as a wait of one frame for its parent.
                detail::BeginWait(task, WaitKind::NextFrame);
                break;
            }
            continue;
        }
        if (task.wait == WaitKind::Child)
        {
            continue;
        }
        if (task.wait == WaitKind::None)
        {
            detail::BeginWait(task, WaitKind::NextFrame); // awaited something foreign: try again next frame
        }
        break;
    }
    task.executing = false;
    // A stop asked for during the resume left the frames alone; the coroutine is suspended now, so
    // they can go.
    if (task.stopRequested)
    {
        DestroyFrames(task);
    }
}

void SequenceRunner::Stop(const SequenceHandle& handle)
{
    if (handle.IsRunning() && handle.m_State->task->runner == this)
    {
        StopTask(*handle.m_State->task);
    }
}

// The handles and the owner see the sequence as ended before its frames are destroyed, so
// destructors that ask get the same answer. stopRequested also ends a second call that comes from
// them.
void SequenceRunner::StopTask(SequenceTask& task)
{
    if (task.finished || task.stopRequested)
    {
        return;
    }
    Busy busy(m_World, m_Busy);
    task.stopRequested = true;
    task.state->task = nullptr;
    DetachOwner(task);
    // A sequence that stops itself (or one further up the call stack) is torn down once it suspends.
    if (!task.executing)
    {
        DestroyFrames(task);
    }
}

void SequenceRunner::DestroyFrames(SequenceTask& task)
{
    if (!task.finished)
    {
        ++m_EndedCount;
    }
    task.finished = true;
    task.state->task = nullptr;
    DetachOwner(task);
    // Innermost first, as the frames unwind; locals' destructors run here.
    while (!task.stack.empty())
    {
        Sequence::Handle h = task.stack.back();
        task.stack.pop_back();
        h.destroy();
    }
}

void SequenceRunner::Finish(SequenceTask& task)
{
    ++m_EndedCount;
    task.finished = true;
    task.state->task = nullptr;
    DetachOwner(task);
}

// Clearing owner makes a second call harmless, so m_SequenceCount drops once per sequence.
void SequenceRunner::DetachOwner(SequenceTask& task)
{
    if (task.owner != nullptr)
    {
        --task.owner->m_SequenceCount;
        task.owner = nullptr;
    }
}

void SequenceRunner::StopAll(Component* owner)
{
    if (owner == nullptr || owner->m_SequenceCount <= 0)
    {
        return;
    }
    Busy busy(m_World, m_Busy);
    // Size and count are read again each round, because destructors run by a stop may start or
    // stop sequences.
    for (size_t i = 0; i < m_Tasks.size() && owner->m_SequenceCount > 0; ++i)
    {
        SequenceTask& task = *m_Tasks[i];
        if (task.owner == owner)
        {
            StopTask(task);
        }
    }
}

void SequenceRunner::StopAll()
{
    {
        Busy busy(m_World, m_Busy);
        for (size_t i = 0; i < m_Tasks.size(); ++i)
        {
            StopTask(*m_Tasks[i]);
        }
    }
    Compact();
}

bool SequenceRunner::IsDue(SequenceTask& task, int32_t frame, double now, double real)
{
    if (task.finished || task.stopRequested || task.executing || frame <= task.waitFrame)
    {
        return false;
    }
    switch (task.wait)
    {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledTime:
        // A target of 2.5 is met at 2.4999995, as the sum is 2.5000005.
        return now + detail::s_TimeEpsilon >= task.waitTarget;
    case WaitKind::RealTime:
        return real + detail::s_TimeEpsilon >= task.waitTarget;
    case WaitKind::Until:
    case WaitKind::While:
    {
        // The condition lives in the sequence's frame: while it runs, a stop must not free that frame.
        task.executing = true;
        bool value = false;
        try
        {
            // An empty condition ends both waits: true for Until, and false for While, which the
            // next line turns to true.
            value = *task.condition ? (*task.condition)() : task.wait == WaitKind::Until;
            value = task.wait == WaitKind::Until ? value : !value;
        }
        catch (...)
        {
            *task.error = std::current_exception();
            // Counts as due so that the sequence resumes and await_resume throws the error there.
            value = true;
        }
        task.executing = false;
        return value;
    }
    case WaitKind::Handle:
        return task.awaited == nullptr || task.awaited->task == nullptr;
    default:
        return false;
    }
}

void SequenceRunner::Step()
{
    {
        Busy busy(m_World, m_Busy);
        const int32_t frame = Time::frameCount();
        const double now = Time::timeAsDouble();
        const double real = Time::realtimeSinceStartup();
        // Sequences started during this step lie past count; Start has already run them to their
        // first wait.
        const size_t count = m_Tasks.size();
        uint64_t ended = m_EndedCount;
        for (size_t i = 0; i < count; ++i)
        {
            SequenceTask& task = *m_Tasks[i];
            const bool due = IsDue(task, frame, now, real);
            // The condition may have stopped this very sequence.
            if (task.stopRequested && !task.finished && !task.executing)
            {
                DestroyFrames(task);
            }
            else if (due)
            {
                Drive(task);
            }
        }
        // A sequence waiting for one that ended later in this step resumes in this step too, whatever
        // the order they were started in.
        while (ended != m_EndedCount)
        {
            ended = m_EndedCount;
            for (size_t i = 0; i < count; ++i)
            {
                SequenceTask& task = *m_Tasks[i];
                // If A waits for B and stands before it in the list, the first pass finds A not
                // due, B ends, and this pass drives A. If A ends too, another round follows. Other
                // kinds of wait are left out, since they had their turn.
                if (task.wait == WaitKind::Handle && IsDue(task, frame, now, real))
                {
                    Drive(task);
                }
            }
        }
    }
    Compact();
}

void SequenceRunner::EndOfFrameStep()
{
    {
        Busy busy(m_World, m_Busy);
        ++m_EndOfFrameStamp;
        const size_t count = m_Tasks.size();
        for (size_t i = 0; i < count; ++i)
        {
            SequenceTask& task = *m_Tasks[i];
            if (task.finished || task.stopRequested || task.executing || task.wait != WaitKind::EndOfFrame ||
                task.waitStamp >= m_EndOfFrameStamp)
            {
                continue;
            }
            Drive(task);
        }
    }
    Compact();
}

void SequenceRunner::Compact()
{
    // A caller further up still holds indexes into m_Tasks or references to a task.
    if (m_Busy > 0)
    {
        return;
    }
    // Ended tasks are kept for the next starts, so a busy frame's sequences allocate no task.
    size_t kept = 0;
    for (std::unique_ptr<SequenceTask>& task : m_Tasks)
    {
        if (task->finished && !task->executing)
        {
            Recycle(*task);
            m_Spare.push_back(std::move(task));
        }
        else
        {
            // Keeps the start order. Until something has been taken out this moves an entry onto
            // itself, which unique_ptr allows.
            m_Tasks[kept++] = std::move(task);
        }
    }
    m_Tasks.resize(kept);
}

void SequenceRunner::Recycle(SequenceTask& task)
{
    // Moved out and back so that the reset below does not drop the vector's capacity.
    std::vector<Sequence::Handle> stack = std::move(task.stack);
    stack.clear();
    // A state a handle still refers to must keep saying "ended"; one nobody holds can serve again.
    std::shared_ptr<detail::SequenceState> state;
    if (task.state.use_count() == 1)
    {
        state = std::move(task.state);
    }
    task = SequenceTask{};
    task.stack = std::move(stack);
    task.state = std::move(state);
}

Component* SequenceRunner::OwnerOf(const SequenceHandle& handle)
{
    return handle.IsRunning() ? handle.m_State->task->owner : nullptr;
}

// A stopped sequence whose code is still running is no longer counted.
int32_t SequenceRunner::RunningCount() const
{
    int32_t count = 0;
    for (const auto& task : m_Tasks)
    {
        if (!task->finished && !task->stopRequested)
        {
            ++count;
        }
    }
    return count;
}

} // namespace engine
