#pragma once

#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/pathfinding/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine
{

// A node of the grid by column (x, to the right) and row (y, upwards).
struct GridCoord
{
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const GridCoord&) const = default;
};

// A rectangular grid of square nodes in the x-y plane, centred on a world point. Each node is walkable
// or not; walkers move between the 8 neighbours of a node, and never diagonally past a blocked node
// (no corner cutting). A node is blocked when its centre lies inside an obstacle's box, grown on each
// side by the collision margin.
class GridGraph
{
public:
    static constexpr float DefaultNodeSize = 0.5f;
    // Keeps a bad size from the level data from allocating without bound.
    static constexpr int64_t MaxNodeCount = 4'000'000;

    GridGraph() = default;

    // Resizes the grid; every node becomes walkable until the next scan. A width or depth below 1, a
    // node size that is not positive and finite, or more than MaxNodeCount nodes are refused with a
    // warning (false), leaving the grid as it was.
    bool SetDimensions(int32_t width, int32_t depth, float nodeSize = DefaultNodeSize);
    // Moves the grid; the walkable flags stay with their nodes until the next scan.
    void SetCenter(const Vector3& center) { m_Center = center; }
    // Negative or non-finite margins are refused with a warning.
    void SetCollisionMargin(float margin);

    Vector3 center() const { return m_Center; }
    int32_t width() const { return m_Width; }
    int32_t depth() const { return m_Depth; }
    float nodeSize() const { return m_NodeSize; }
    float collisionMargin() const { return m_CollisionMargin; }
    int32_t NodeCount() const { return m_Width * m_Depth; }
    // The area the nodes cover.
    Bounds GetBounds() const;

    bool IsInside(GridCoord node) const;
    // False outside the grid.
    bool IsWalkable(GridCoord node) const;
    // Ignored outside the grid.
    void SetWalkable(GridCoord node, bool walkable);
    // The node's centre, at the grid's depth (z).
    Vector3 NodePosition(GridCoord node) const;
    // The node whose square holds the point (x and y only); nothing outside the grid.
    std::optional<GridCoord> GetNode(const Vector3& point) const;
    // The walkable node whose centre is nearest to the point (inside the grid or not); nothing when no
    // node is walkable. Ties go to the lower row, then the lower column.
    std::optional<GridCoord> GetNearestWalkable(const Vector3& point) const;

    // Re-evaluates every node against the obstacles' boxes.
    void Scan(const std::vector<Bounds>& obstacles);
    // Re-evaluates only the nodes whose centre lies in the area (grown by the collision margin, so the
    // box of a moved or removed obstacle covers every node it could have blocked).
    void UpdateGraphs(const Bounds& area, const std::vector<Bounds>& obstacles);

    // A* from start to end over the walkable nodes. A start or end in a blocked node goes from or to
    // the nearest walkable node; a start outside the grid starts from the nearest walkable node; an
    // end outside the grid, or one that cannot be reached, is an error.
    Path FindPath(const Vector3& start, const Vector3& end) const;
    // The same into `path`, whose storage is reused (the path service answers every request with one).
    void FindPath(const Vector3& start, const Vector3& end, Path& path) const;
    // The node route of the last FindPath (empty after an error); for tests and tools.
    const std::vector<GridCoord>& LastNodeRoute() const { return m_LastRoute; }

private:
    int32_t Index(GridCoord node) const { return node.y * m_Width + node.x; }
    // The point in node widths from the grid's low corner (x, y only).
    Vector2 GridUnits(const Vector3& point) const;
    bool IsBlockedBy(const Vector3& nodeCentre, const std::vector<Bounds>& obstacles) const;
    bool Search(GridCoord from, GridCoord to, std::vector<GridCoord>& route) const;
    // Whether a walker can go straight from a to b through walkable nodes only.
    bool LineOfSight(const Vector3& a, const Vector3& b) const;

    Vector3 m_Center;
    int32_t m_Width = 0;
    int32_t m_Depth = 0;
    float m_NodeSize = DefaultNodeSize;
    float m_CollisionMargin = 0.0f;
    std::vector<uint8_t> m_Walkable;

    // Search scratch, kept between searches so a request neither allocates nor clears per-node arrays.
    // Entries count as fresh when their stamp is the current search's.
    mutable std::vector<float> m_G;
    mutable std::vector<int32_t> m_Parent;
    mutable std::vector<uint32_t> m_Stamp;
    mutable std::vector<uint32_t> m_ClosedStamp;
    mutable uint32_t m_Search = 0;
    struct OpenNode
    {
        float f;
        float h;
        int32_t index;
        // The lowest f first; among equals the one nearer the goal, then the lower index.
        bool operator>(const OpenNode& o) const
        {
            if (f != o.f)
            {
                return f > o.f;
            }
            if (h != o.h)
            {
                return h > o.h;
            }
            return index > o.index;
        }
    };
    mutable std::vector<OpenNode> m_Open;
    mutable std::vector<Vector3> m_Points;
    mutable std::vector<GridCoord> m_LastRoute;
};

} // namespace engine
