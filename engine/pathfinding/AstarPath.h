#pragma once

#include "engine/camera/Bounds.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Path.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine
{

class NavObstacle;
class SceneObject;
class Seeker;

// The path service of a world: one of these on a service object holds the path grid, applies graph
// updates and answers the path requests of the Seekers. A request is solved in the service's Update
// of a later frame than the one it was made in, never inside the call that asked. Queued graph
// updates are applied at the start of that Update, before any request is solved.
//
// Template type "AstarPath" (no fields); the grid is sized in code (GridGraph::SetDimensions).
class AstarPath : public Component
{
public:
    AstarPath() = default;
    ~AstarPath() override;

    // The service requests go to: the most recently enabled one that is still enabled; null if none.
    static AstarPath* active();

    GridGraph& graph() { return m_Graph; }
    const GridGraph& graph() const { return m_Graph; }

    // Re-evaluates the whole grid against every active, enabled NavObstacle of this world, at once.
    // Pending graph updates are dropped (the scan covers them).
    void Scan();
    // Queues a re-evaluation of the nodes in the box (a moved, added or removed obstacle).
    void UpdateGraphs(const Bounds& bounds);
    // Queues an update over the NavObstacles of the object and its children (inactive ones too):
    // where each was last marked and where it is now, so a moved or hidden obstacle frees its old
    // place. Ignored (with a warning) for null, or when the object holds no NavObstacle.
    void AddGraphUpdateObject(SceneObject* object);
    // Applies the queued graph updates now.
    void FlushGraphUpdates();
    int32_t PendingGraphUpdateCount() const { return static_cast<int32_t>(m_PendingUpdates.size()); }
    // Requests waiting to be solved.
    int32_t QueuedRequestCount() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class Seeker;

    struct Request
    {
        uint64_t Id = 0;
        // Null once solved or cancelled.
        Seeker* Owner = nullptr;
        Vector3 Start;
        Vector3 End;
        int32_t Frame = 0;
    };

    void Enqueue(Seeker* owner, uint64_t id, const Vector3& start, const Vector3& end);
    void Cancel(uint64_t id);
    std::vector<Bounds> CollectObstacles() const;
    // Leaves the list of services and hands the queued requests back to their seekers.
    void Withdraw();

    static std::vector<AstarPath*> s_Enabled;

    GridGraph m_Graph;
    std::vector<Bounds> m_PendingUpdates;
    std::vector<Request> m_Queue;
    // The answer handed to each callback, kept so that its points' storage is reused.
    Path m_Answer;
};

} // namespace engine
