/*
 * Holds a queue of path requests and a list of changed areas, and works both off in Update: the
 * areas go into the grid first, then the requests are solved in the order they came, each answer
 * going to its seeker. A request is cancelled or marked solved by nulling its owner, and Update
 * erases such entries at its end, so indexes do not shift while callbacks run. Each obstacle
 * remembers the box it was last marked with, which lets a later update cover the place it left.
 * Disabling or destroying the service empties its queue and detaches the waiting seekers.
 */
#include "engine/pathfinding/AstarPath.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pathfinding/NavObstacle.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <exception>

namespace engine
{

// In order of enabling, so the last entry is the active service, and disabling it brings back the
// one before.
std::vector<AstarPath*> AstarPath::s_Enabled;

namespace
{

Bounds Union(const Bounds& a, const Bounds& b)
{
    const Vector3 alo = a.min();
    const Vector3 ahi = a.max();
    const Vector3 blo = b.min();
    const Vector3 bhi = b.max();
    return Bounds::FromMinMax({std::min(alo.x, blo.x), std::min(alo.y, blo.y), std::min(alo.z, blo.z)},
                              {std::max(ahi.x, bhi.x), std::max(ahi.y, bhi.y), std::max(ahi.z, bhi.z)});
}

} // namespace

AstarPath* AstarPath::active()
{
    return s_Enabled.empty() ? nullptr : s_Enabled.back();
}

int32_t AstarPath::QueuedRequestCount() const
{
    return static_cast<int32_t>(
        std::count_if(m_Queue.begin(), m_Queue.end(), [](const Request& r) { return r.Owner != nullptr; }));
}

std::vector<Bounds> AstarPath::CollectObstacles() const
{
    std::vector<Bounds> boxes;
    for (NavObstacle* obstacle : GetSceneObject()->GetWorld()->FindObjectsOfType<NavObstacle>())
    {
        if (obstacle->enabled())
        {
            boxes.push_back(obstacle->GetWorldBounds());
        }
    }
    return boxes;
}

// Unlike CollectObstacles, this also records each box in m_MarkedBounds, so a later
// AddGraphUpdateObject knows which place to free.
void AstarPath::Scan()
{
    std::vector<Bounds> boxes;
    for (NavObstacle* obstacle : GetSceneObject()->GetWorld()->FindObjectsOfType<NavObstacle>())
    {
        if (!obstacle->enabled())
        {
            continue;
        }
        obstacle->m_MarkedBounds = obstacle->GetWorldBounds();
        boxes.push_back(*obstacle->m_MarkedBounds);
    }
    m_PendingUpdates.clear();
    m_Graph.Scan(boxes);
}

void AstarPath::UpdateGraphs(const Bounds& bounds)
{
    m_PendingUpdates.push_back(bounds);
}

// An obstacle that moved from x 0..1 to x 5..6 queues one box over x 0..6; the flush then frees
// the old nodes and blocks the new ones.
void AstarPath::AddGraphUpdateObject(SceneObject* object)
{
    if (object == nullptr)
    {
        Log::Write(LogLevel::Warning, "AstarPath: graph update for no object ignored.");
        return;
    }
    const std::vector<NavObstacle*> obstacles = object->GetComponentsInChildren<NavObstacle>(true);
    if (obstacles.empty())
    {
        Log::Write(LogLevel::Warning,
                   Format("AstarPath: '{0}' has no NavObstacle; no graph update.", object->name()));
        return;
    }
    for (NavObstacle* obstacle : obstacles)
    {
        const bool present = obstacle->IsActiveAndEnabled() && !obstacle->IsDestroyed();
        std::optional<Bounds> area = obstacle->m_MarkedBounds;
        if (present)
        {
            const Bounds now = obstacle->GetWorldBounds();
            area = area ? Union(*area, now) : now;
            obstacle->m_MarkedBounds = now;
        }
        else
        {
            // With the box forgotten, a second call for a hidden obstacle queues nothing, as its
            // old place is queued already.
            obstacle->m_MarkedBounds.reset();
        }
        if (area)
        {
            UpdateGraphs(*area);
        }
    }
}

void AstarPath::FlushGraphUpdates()
{
    if (m_PendingUpdates.empty())
    {
        return;
    }
    // Each area is tested against all collected boxes, so a node one obstacle leaves stays blocked
    // while another still covers it.
    const std::vector<Bounds> boxes = CollectObstacles();
    // Taken out first: nothing below adds to it, but the list must be empty afterwards either way.
    const std::vector<Bounds> updates = std::move(m_PendingUpdates);
    m_PendingUpdates.clear();
    for (const Bounds& area : updates)
    {
        m_Graph.UpdateGraphs(area, boxes);
    }
}

void AstarPath::Enqueue(Seeker* owner, uint64_t id, const Vector3& start, const Vector3& end)
{
    m_Queue.push_back(Request{id, owner, start, end, Time::frameCount()});
}

// Erasing the entry here would shift the queue under Update when a callback cancels. An unknown id
// changes nothing.
void AstarPath::Cancel(uint64_t id)
{
    for (Request& r : m_Queue)
    {
        if (r.Id == id)
        {
            r.Owner = nullptr;
        }
    }
}

void AstarPath::OnEnable()
{
    s_Enabled.push_back(this);
}

AstarPath::~AstarPath()
{
    Withdraw();
}

// May run on disabling and again on destruction; the second run finds nothing left to undo.
void AstarPath::Withdraw()
{
    s_Enabled.erase(std::remove(s_Enabled.begin(), s_Enabled.end(), this), s_Enabled.end());
    // The seekers answer their own requests with an error from now on.
    for (Request& r : m_Queue)
    {
        if (r.Owner != nullptr)
        {
            r.Owner->m_Service = nullptr;
        }
    }
    m_Queue.clear();
}

void AstarPath::OnDisable()
{
    Withdraw();
}

void AstarPath::Update()
{
    FlushGraphUpdates();
    const int32_t frame = Time::frameCount();
    // Only what was queued before this step; callbacks that ask again are answered next frame. The
    // queue may grow (and move) during callbacks, so entries are read by index.
    const size_t count = m_Queue.size();
    // A callback that disables the service empties the queue, hence the second bound.
    for (size_t i = 0; i < count && i < m_Queue.size(); ++i)
    {
        // A request queued in frame 7 is passed over by an Update of frame 7 and solved in frame
        // 8.
        if (m_Queue[i].Owner == nullptr || m_Queue[i].Frame >= frame)
        {
            continue;
        }
        // Copied, and the entry's owner nulled, before delivery: the callback may move the queue's
        // storage, and a Cancel or Withdraw inside it must find this request already done.
        const Request request = m_Queue[i];
        m_Queue[i].Owner = nullptr;
        // The answer is lent to the callback; a callback that asks again is answered in a later
        // frame, so the kept path is not refilled while it is being read.
        m_Graph.FindPath(request.Start, request.End, m_Answer);
        // A throwing callback must not keep the other requests from their answers or the solved
        // entries from being erased.
        try
        {
            request.Owner->Deliver(request.Id, m_Answer);
        }
        catch (const std::exception& e)
        {
            Log::Write(LogLevel::Error, Format("AstarPath: a path callback failed: {0}", e.what()));
        }
        catch (...)
        {
            Log::Write(LogLevel::Error, "AstarPath: a path callback failed.");
        }
    }
    // Requests that callbacks have just made still have an owner and stay for a later frame.
    m_Queue.erase(
        std::remove_if(m_Queue.begin(), m_Queue.end(), [](const Request& r) { return r.Owner == nullptr; }),
        m_Queue.end());
}

} // namespace engine
