#pragma once

#include "engine/core/Vector.h"
#include "engine/pathfinding/Path.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <utility>

namespace engine
{

class AstarPath;

// A walker's path agent. It has at most one request at a time, sent to AstarPath::active(); the answer
// comes in a later frame, exactly once, unless the request is cancelled first. Disabling the
// component, deactivating or destroying its object cancels the request, so no answer reaches a walker
// that is gone. Without a path service the request is answered with an error in the next frame.
//
// Template type "Seeker" (no fields).
class Seeker : public Component
{
public:
    Seeker() = default;
    ~Seeker() override;

    // Cancels a running request of this seeker (its callback is then never called) and starts a new
    // one. The answer goes to callback, or to the seeker's path callback when callback is empty.
    // Refused with a warning (false) while the seeker is not active and enabled.
    bool StartPath(const Vector3& start, const Vector3& end, OnPathDelegate callback = {});
    // Drops the running request, if any; nothing is called for it.
    void CancelCurrentPathRequest();
    // True when no request is waiting for its answer.
    bool IsDone() const { return m_PendingId == 0; }

    // Hears the answers of requests started without a callback of their own; empty to stop.
    void SetPathCallback(OnPathDelegate callback) { m_PathCallback = std::move(callback); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    friend class AstarPath;

    // From the service; ignored unless id is the running request's.
    void Deliver(uint64_t id, const Path& path);

    static uint64_t s_NextId;

    uint64_t m_PendingId = 0;
    OnPathDelegate m_PendingCallback;
    OnPathDelegate m_PathCallback;
    // The service holding the request; null when there was none (or it went away).
    AstarPath* m_Service = nullptr;
    int32_t m_RequestFrame = 0;
};

} // namespace engine
