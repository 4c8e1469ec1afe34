#pragma once

#include "engine/sequence/Sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Component;
class World;

// Steps the started sequences. The World owns one and calls Step after Update and EndOfFrameStep after
// render; sequences are resumed in the order they were started.
class SequenceRunner
{
public:
    // world may be null (a runner on its own, as in tests); otherwise destroys it defers stay deferred
    // while a sequence runs.
    explicit SequenceRunner(World* world = nullptr);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the body at once up to its first wait. An empty Sequence gives a handle that is not running.
    SequenceHandle Start(Sequence sequence, Component* owner = nullptr);
    void Stop(const SequenceHandle& handle);
    void StopAll(Component* owner);
    void StopAll();

    // Resumes the sequences waiting for time, the next frame, a condition or another sequence.
    void Step();
    // Resumes the sequences waiting for the end of the frame.
    void EndOfFrameStep();

    int32_t RunningCount() const;
    // The component a running sequence belongs to (nullptr when it has none or has ended).
    static Component* OwnerOf(const SequenceHandle& handle);

private:
    friend struct detail::SequenceTask;
    friend class SequenceHandle;
    friend class Sequence::ChildAwaiter;
    friend class detail::HandleAwaiter;
    friend class WaitForSeconds;
    friend class WaitForSecondsRealtime;
    friend class NextFrame;
    friend class EndOfFrame;
    friend class WaitUntil;
    friend class WaitWhile;

    void Drive(detail::SequenceTask& task);
    bool IsDue(detail::SequenceTask& task, int32_t frame, double now, double real);
    void StopTask(detail::SequenceTask& task);
    void DestroyFrames(detail::SequenceTask& task);
    void Finish(detail::SequenceTask& task);
    void DetachOwner(detail::SequenceTask& task);
    void Compact();
    // Makes an ended task like new, keeping the room of its stack.
    static void Recycle(detail::SequenceTask& task);
    uint64_t EndOfFrameStamp() const { return m_EndOfFrameStamp; }

    World* m_World = nullptr;
    std::vector<std::unique_ptr<detail::SequenceTask>> m_Tasks;
    // Ended tasks ready for reuse.
    std::vector<std::unique_ptr<detail::SequenceTask>> m_Spare;
    uint64_t m_EndOfFrameStamp = 0;
    uint64_t m_EndedCount = 0;
    int32_t m_Busy = 0;
};

} // namespace engine
