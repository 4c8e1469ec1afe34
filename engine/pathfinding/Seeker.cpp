/*
 * Tracks one path request at a time, where a non-zero m_PendingId means an answer is still owed.
 * StartPath sets it and queues the request with the active service; Deliver or a cancel clears it,
 * and Update answers with an error when no service holds the request. Ids come from a counter
 * shared by all seekers, so a late answer to an older request does not match and is dropped.
 */
#include "engine/pathfinding/Seeker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"

namespace engine
{

uint64_t Seeker::s_NextId = 0;

Seeker::~Seeker()
{
    CancelCurrentPathRequest();
}

bool Seeker::StartPath(const Vector3& start, const Vector3& end, OnPathDelegate callback)
{
    CancelCurrentPathRequest();
    if (IsDestroyed() || !IsActiveAndEnabled())
    {
        Log::Write(LogLevel::Warning, Format("Seeker on '{0}': a path request while inactive is refused.",
                                             GetSceneObject()->name()));
        return false;
    }
    // The increment comes first, so ids start at 1 and 0 stays free to mean no request.
    m_PendingId = ++s_NextId;
    m_PendingCallback = std::move(callback);
    m_RequestFrame = Time::frameCount();
    m_Service = AstarPath::active();
    if (m_Service != nullptr)
    {
        m_Service->Enqueue(this, m_PendingId, start, end);
    }
    return true;
}

void Seeker::CancelCurrentPathRequest()
{
    if (m_PendingId == 0)
    {
        return;
    }
    if (m_Service != nullptr)
    {
        m_Service->Cancel(m_PendingId);
    }
    m_PendingId = 0;
    m_PendingCallback = nullptr;
    m_Service = nullptr;
}

void Seeker::Update()
{
    // A request nobody will solve still gets its answer, so the walker does not wait for ever.
    if (m_PendingId != 0 && m_Service == nullptr && Time::frameCount() > m_RequestFrame)
    {
        Path path;
        path.error = true;
        path.errorLog = "No path service is running.";
        Deliver(m_PendingId, path);
    }
}

void Seeker::OnDisable()
{
    CancelCurrentPathRequest();
}

void Seeker::Deliver(uint64_t id, const Path& path)
{
    if (id == 0 || id != m_PendingId)
    {
        return;
    }
    // The request is cleared before the call because the callback may call StartPath; clearing
    // afterwards would wipe the new request's id and callback.
    OnPathDelegate callback = std::move(m_PendingCallback);
    m_PendingCallback = nullptr;
    m_PendingId = 0;
    m_Service = nullptr;
    // The callback may start the next request at once; it then waits for a later frame.
    if (callback)
    {
        callback(path);
    }
    else if (m_PathCallback)
    {
        // Called through a copy, so the listener may replace or clear m_PathCallback while it
        // runs.
        const OnPathDelegate listener = m_PathCallback;
        listener(path);
    }
}

} // namespace engine
