#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine
{

class SequenceRunner;
class SequenceHandle;

namespace detail
{
struct SequenceTask;

// What a handle points at; the task pointer goes null when the sequence ends or is stopped.
struct SequenceState
{
    SequenceTask* task = nullptr;
};
} // namespace detail

// A timed sequence: a coroutine that waits across frames. Write a function returning Sequence and
// co_await the waits below (or another Sequence, or the handle of one started elsewhere); start it with
// Component::StartSequence. A Sequence that is never started is simply destroyed with its frame.
class Sequence
{
public:
    struct promise_type
    {
        // Coroutine frames come from a pool of reused blocks: a sequence started in a busy frame
        // (a walk, a flight) allocates nothing once the pool has grown.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Sequence get_return_object() noexcept { return Sequence{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { m_Exception = std::current_exception(); }

        detail::SequenceTask* m_Task = nullptr;
        std::exception_ptr m_Exception;
        // Where the awaiting parent wants an exception that escaped this child.
        std::exception_ptr* m_ParentSlot = nullptr;
        uint64_t m_WaitsAtStart = 0;
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Awaiting a child sequence: the child runs at once to its first wait and the parent resumes when
    // the child ends. An exception that escapes the child is rethrown in the parent.
    class ChildAwaiter
    {
    public:
        explicit ChildAwaiter(Handle child) noexcept : m_Child(child) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : m_Child(std::exchange(o.m_Child, {})), m_Error(o.m_Error) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter();

        bool await_ready() const noexcept { return !m_Child; }
        void await_suspend(Handle parent);
        void await_resume() const
        {
            if (m_Error)
            {
                std::rethrow_exception(m_Error);
            }
        }

    private:
        Handle m_Child;
        std::exception_ptr m_Error;
    };

    Sequence() noexcept = default;
    Sequence(Sequence&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool IsValid() const noexcept { return static_cast<bool>(m_Handle); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{Release()}; }

private:
    explicit Sequence(Handle handle) noexcept : m_Handle(handle) {}
    Handle Release() noexcept { return std::exchange(m_Handle, {}); }

    Handle m_Handle;
    friend class SequenceRunner;
};

namespace detail
{
// Awaiting a sequence started elsewhere: resumes once it has ended (or been stopped).
class HandleAwaiter
{
public:
    explicit HandleAwaiter(std::shared_ptr<SequenceState> state) noexcept : m_State(std::move(state)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> m_State;
};
} // namespace detail

// Refers to a started sequence. Copyable; safe to use after the sequence has ended (and after the world
// that ran it is gone).
class SequenceHandle
{
public:
    SequenceHandle() = default;

    bool IsRunning() const noexcept { return m_State && m_State->task != nullptr; }
    void Stop() const;

    detail::HandleAwaiter operator co_await() const noexcept { return detail::HandleAwaiter{m_State}; }
    bool operator==(const SequenceHandle&) const = default;

private:
    explicit SequenceHandle(std::shared_ptr<detail::SequenceState> state) : m_State(std::move(state)) {}

    std::shared_ptr<detail::SequenceState> m_State;
    friend class SequenceRunner;
};

// Waits scaled seconds (the game speed applies). Zero, negative or NaN waits one frame.
class WaitForSeconds
{
public:
    explicit WaitForSeconds(float seconds) noexcept : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

// Waits seconds of real time, whatever the game speed.
class WaitForSecondsRealtime
{
public:
    explicit WaitForSecondsRealtime(float seconds) noexcept : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

// Resumes in the next frame's sequence step.
class NextFrame
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered (or the next frame's, when already past that point).
class EndOfFrame
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame whose sequence step finds the condition true. An exception thrown by
// the condition is rethrown in the sequence. An empty condition counts as true.
class WaitUntil
{
public:
    explicit WaitUntil(std::function<bool()> condition) : m_Condition(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const
    {
        if (m_Error)
        {
            std::rethrow_exception(m_Error);
        }
    }

private:
    std::function<bool()> m_Condition;
    std::exception_ptr m_Error;
};

// Resumes in the first later frame whose sequence step finds the condition false. An empty condition
// counts as false.
class WaitWhile
{
public:
    explicit WaitWhile(std::function<bool()> condition) : m_Condition(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const
    {
        if (m_Error)
        {
            std::rethrow_exception(m_Error);
        }
    }

private:
    std::function<bool()> m_Condition;
    std::exception_ptr m_Error;
};

} // namespace engine
