/*
 * Keeps a flat grid of walkable and blocked nodes over x and y and finds paths on it with A*.
 * SetDimensions comes first and makes every node walkable; Scan and UpdateGraphs then test node
 * centres against the obstacle boxes. FindPath turns its two points into free nodes, lets Search
 * find the route between them and cuts that route down to its turning points with LineOfSight.
 * Searches write to working arrays kept in the grid, where a stamp per node tells which search
 * wrote it, so a grid can run only one search at a time.
 */
#include "engine/pathfinding/GridGraph.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace engine
{

namespace
{

constexpr float Sqrt2 = 1.41421356f;

// Straight neighbours first; the diagonals follow with the two straight steps they pass between.
struct Step
{
    int32_t dx;
    int32_t dy;
    // In node widths, not world units; Octile has to assume the same costs.
    float cost;
};
constexpr Step Steps[8] = {
    {1, 0, 1.0f},  {-1, 0, 1.0f},  {0, 1, 1.0f},   {0, -1, 1.0f},
    {1, 1, Sqrt2}, {-1, 1, Sqrt2}, {1, -1, Sqrt2}, {-1, -1, Sqrt2},
};

// The cost between two nodes when nothing is in the way: diagonal steps along the shorter side,
// straight ones for the rest. 3 across and 1 up gives 3 + 0.414 = 3.414, which is two straight
// steps and one diagonal. It does not exceed the real cost, which is what lets Search stop as soon
// as it closes the goal.
float Octile(GridCoord a, GridCoord b)
{
    const float dx = static_cast<float>(std::abs(a.x - b.x));
    const float dy = static_cast<float>(std::abs(a.y - b.y));
    return std::max(dx, dy) + (Sqrt2 - 1.0f) * std::min(dx, dy);
}

// The edges count as inside, and z is ignored, so a box blocks nodes whatever its depth.
bool ContainsXY(const Bounds& box, const Vector3& p, float margin)
{
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin && p.y <= hi.y + margin;
}

std::string PointText(const Vector3& p)
{
    return Format("({0}, {1})", p.x, p.y);
}

} // namespace

bool GridGraph::SetDimensions(int32_t width, int32_t depth, float nodeSize)
{
    // The negated comparison refuses NaN too, and the 64-bit product cannot overflow before it
    // meets the limit. A refused size leaves the old grid as it was.
    if (width < 1 || depth < 1 || !(nodeSize > 0.0f) || !std::isfinite(nodeSize) ||
        static_cast<int64_t>(width) * depth > MaxNodeCount)
    {
        Log::Write(LogLevel::Warning,
                   Format("Path grid: size {0} x {1} nodes of {2} refused.", width, depth, nodeSize));
        return false;
    }
    m_Width = width;
    m_Depth = depth;
    m_NodeSize = nodeSize;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(depth);
    // Earlier obstacle marks are lost here; a Scan has to bring them back.
    m_Walkable.assign(count, 1);
    m_G.assign(count, 0.0f);
    m_Parent.assign(count, -1);
    m_Stamp.assign(count, 0);
    m_ClosedStamp.assign(count, 0);
    // The stamps are 0 as well, and Search raises its number before using it, so no node looks
    // visited to the first search.
    m_Search = 0;
    m_LastRoute.clear();
    return true;
}

// Nodes already marked keep their state; the new margin counts from the next Scan or UpdateGraphs.
void GridGraph::SetCollisionMargin(float margin)
{
    if (!(margin >= 0.0f) || !std::isfinite(margin))
    {
        Log::Write(LogLevel::Warning, Format("Path grid: collision margin {0} refused.", margin));
        return;
    }
    m_CollisionMargin = margin;
}

Bounds GridGraph::GetBounds() const
{
    return Bounds{m_Center, Vector3{static_cast<float>(m_Width) * m_NodeSize,
                                    static_cast<float>(m_Depth) * m_NodeSize, 0.0f}};
}

bool GridGraph::IsInside(GridCoord node) const
{
    return node.x >= 0 && node.y >= 0 && node.x < m_Width && node.y < m_Depth;
}

// Nodes outside the grid count as blocked, so Search and LineOfSight can probe past the edge
// without a check of their own.
bool GridGraph::IsWalkable(GridCoord node) const
{
    return IsInside(node) && m_Walkable[static_cast<size_t>(Index(node))] != 0;
}

void GridGraph::SetWalkable(GridCoord node, bool walkable)
{
    if (IsInside(node))
    {
        m_Walkable[static_cast<size_t>(Index(node))] = walkable ? 1 : 0;
    }
}

Vector3 GridGraph::NodePosition(GridCoord node) const
{
    return Vector3{
        m_Center.x + (static_cast<float>(node.x) - static_cast<float>(m_Width - 1) * 0.5f) * m_NodeSize,
        m_Center.y + (static_cast<float>(node.y) - static_cast<float>(m_Depth - 1) * 0.5f) * m_NodeSize,
        m_Center.z};
}

// Measured from the low corner: column n spans n to n + 1, with its centre at n + 0.5. On the same
// 4 columns, x = -1.5 gives 0.5.
Vector2 GridGraph::GridUnits(const Vector3& point) const
{
    return {(point.x - m_Center.x) / m_NodeSize + static_cast<float>(m_Width) * 0.5f,
            (point.y - m_Center.y) / m_NodeSize + static_cast<float>(m_Depth) * 0.5f};
}

std::optional<GridCoord> GridGraph::GetNode(const Vector3& point) const
{
    if (m_Width == 0)
    {
        return std::nullopt;
    }
    const auto [gx, gy] = GridUnits(point);
    // Negated so that NaN fails as well. The test must precede the cast, which would turn -0.5
    // into column 0.
    if (!(gx >= 0.0f) || !(gy >= 0.0f))
    {
        return std::nullopt;
    }
    // The far edge belongs to the last node, so the grid's whole box maps onto nodes.
    if (gx > static_cast<float>(m_Width) || gy > static_cast<float>(m_Depth))
    {
        return std::nullopt;
    }
    // On 4 columns of size 1 around 0, x = 2 gives gx = 4, which is brought back to column 3.
    const GridCoord node{std::min(static_cast<int32_t>(gx), m_Width - 1),
                         std::min(static_cast<int32_t>(gy), m_Depth - 1)};
    return node;
}

// Looks at every node, so its cost grows with the grid. Among equally near nodes the lowest row
// wins, then the lowest column.
std::optional<GridCoord> GridGraph::GetNearestWalkable(const Vector3& point) const
{
    std::optional<GridCoord> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int32_t y = 0; y < m_Depth; ++y)
    {
        for (int32_t x = 0; x < m_Width; ++x)
        {
            if (m_Walkable[static_cast<size_t>(y * m_Width + x)] == 0)
            {
                continue;
            }
            const Vector3 c = NodePosition({x, y});
            const float dx = c.x - point.x;
            const float dy = c.y - point.y;
            const float d = dx * dx + dy * dy;
            if (d < bestDistance)
            {
                bestDistance = d;
                best = GridCoord{x, y};
            }
        }
    }
    return best;
}

bool GridGraph::IsBlockedBy(const Vector3& nodeCentre, const std::vector<Bounds>& obstacles) const
{
    for (const Bounds& box : obstacles)
    {
        if (ContainsXY(box, nodeCentre, m_CollisionMargin))
        {
            return true;
        }
    }
    return false;
}

// Overwrites every node, including those set through SetWalkable.
void GridGraph::Scan(const std::vector<Bounds>& obstacles)
{
    for (int32_t y = 0; y < m_Depth; ++y)
    {
        for (int32_t x = 0; x < m_Width; ++x)
        {
            SetWalkable({x, y}, !IsBlockedBy(NodePosition({x, y}), obstacles));
        }
    }
}

// The area picks the nodes to test again, while the obstacles alone decide the result. The list
// must therefore hold all obstacles and not just the changed one, or nodes under the others would
// be freed.
void GridGraph::UpdateGraphs(const Bounds& area, const std::vector<Bounds>& obstacles)
{
    if (m_Width == 0)
    {
        return;
    }
    // Only the nodes of the area's rows and columns need looking at.
    const Vector3 lo = area.min();
    const Vector3 hi = area.max();
    // An obstacle blocks centres up to a margin outside its box, so the area has to reach as far.
    const float m = m_CollisionMargin;
    // Node centres fall on whole numbers here, not on halves as in GridUnits.
    const auto column = [this](float wx)
    { return (wx - m_Center.x) / m_NodeSize + static_cast<float>(m_Width - 1) * 0.5f; };
    const auto row = [this](float wy)
    { return (wy - m_Center.y) / m_NodeSize + static_cast<float>(m_Depth - 1) * 0.5f; };
    // Clamped while still floats, so a huge area cannot overflow the integer casts below. An area
    // over columns 12 to 14 of a 10-column grid gives x0 = 12 and x1 = 9 and is dropped.
    const float x0 = std::max(0.0f, std::floor(column(lo.x - m)));
    const float x1 = std::min(static_cast<float>(m_Width - 1), std::ceil(column(hi.x + m)));
    const float y0 = std::max(0.0f, std::floor(row(lo.y - m)));
    const float y1 = std::min(static_cast<float>(m_Depth - 1), std::ceil(row(hi.y + m)));
    if (!(x0 <= x1) || !(y0 <= y1))
    {
        return;
    }
    for (int32_t y = static_cast<int32_t>(y0); y <= static_cast<int32_t>(y1); ++y)
    {
        for (int32_t x = static_cast<int32_t>(x0); x <= static_cast<int32_t>(x1); ++x)
        {
            const Vector3 c = NodePosition({x, y});
            if (ContainsXY(area, c, m))
            {
                SetWalkable({x, y}, !IsBlockedBy(c, obstacles));
            }
        }
    }
}

// Both nodes must lie inside the grid, as their indexes are used unchecked. The route includes
// both ends; it is left empty when there is no way through.
bool GridGraph::Search(GridCoord from, GridCoord to, std::vector<GridCoord>& route) const
{
    route.clear();
    // A new number makes the marks of all earlier searches stale at once, without clearing the
    // arrays.
    if (++m_Search == 0)
    {
        // The stamp wrapped: old stamps could read as fresh.
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
        std::fill(m_ClosedStamp.begin(), m_ClosedStamp.end(), 0u);
        m_Search = 1;
    }
    // A binary heap of the nodes to look at, its storage kept between searches.
    std::vector<OpenNode>& open = m_Open;
    open.clear();
    // The standard heap functions keep the largest entry in front; std::greater turns that round,
    // so the smallest is taken first.
    const auto push = [&open](OpenNode node)
    {
        open.push_back(node);
        std::push_heap(open.begin(), open.end(), std::greater<OpenNode>());
    };
    const int32_t start = Index(from);
    const int32_t goal = Index(to);
    m_G[static_cast<size_t>(start)] = 0.0f;
    m_Parent[static_cast<size_t>(start)] = -1;
    m_Stamp[static_cast<size_t>(start)] = m_Search;
    push({Octile(from, to), Octile(from, to), start});
    while (!open.empty())
    {
        std::pop_heap(open.begin(), open.end(), std::greater<OpenNode>());
        const OpenNode top = open.back();
        open.pop_back();
        const size_t i = static_cast<size_t>(top.index);
        // A node is pushed again each time a cheaper way to it turns up; its outdated entries
        // surface later and are skipped here.
        if (m_ClosedStamp[i] == m_Search)
        {
            continue;
        }
        m_ClosedStamp[i] = m_Search;
        if (top.index == goal)
        {
            // Follows the parents back to the start, whose parent of -1 ends the loop. That yields
            // the route goal first, hence the reversal.
            for (int32_t at = goal; at >= 0; at = m_Parent[static_cast<size_t>(at)])
            {
                route.push_back({at % m_Width, at / m_Width});
            }
            std::reverse(route.begin(), route.end());
            return true;
        }
        const GridCoord here{top.index % m_Width, top.index / m_Width};
        const float g = m_G[i];
        for (const Step& s : Steps)
        {
            const GridCoord next{here.x + s.dx, here.y + s.dy};
            if (!IsWalkable(next))
            {
                continue;
            }
            // A diagonal step needs both squares beside it free, so a route does not cut past a
            // blocked corner. LineOfSight keeps the same rule.
            if (s.dx != 0 && s.dy != 0 &&
                (!IsWalkable({here.x + s.dx, here.y}) || !IsWalkable({here.x, here.y + s.dy})))
            {
                continue;
            }
            const size_t n = static_cast<size_t>(Index(next));
            if (m_ClosedStamp[n] == m_Search)
            {
                continue;
            }
            const float ng = g + s.cost;
            // m_G means something only under the current stamp; otherwise it is left from an
            // earlier search. At equal cost the parent found first stays.
            if (m_Stamp[n] == m_Search && m_G[n] <= ng)
            {
                continue;
            }
            m_Stamp[n] = m_Search;
            m_G[n] = ng;
            m_Parent[n] = top.index;
            const float h = Octile(next, to);
            push({ng + h, h, static_cast<int32_t>(n)});
        }
    }
    return false;
}

bool GridGraph::LineOfSight(const Vector3& a, const Vector3& b) const
{
    // Walk every node square the segment touches (grid units, origin at the grid's low corner); where
    // it passes exactly through a corner, both squares beside the corner must be free too.
    const auto [ax, ay] = GridUnits(a);
    const auto [bx, by] = GridUnits(b);
    const std::optional<GridCoord> first = GetNode(a);
    const std::optional<GridCoord> last = GetNode(b);
    if (!first || !last)
    {
        return false;
    }
    GridCoord at = *first;
    const float dx = bx - ax;
    const float dy = by - ay;
    const int32_t stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    const int32_t stepY = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
    const float inf = std::numeric_limits<float>::infinity();
    // Positions on the segment run from 0 at a to 1 at b. tDelta is the stretch between two grid
    // lines, tMax the place of the next line. From gx 0.5 to 2.5, tDeltaX is 0.5 and tMaxX starts
    // at 0.25, so lines are crossed at 0.25 and 0.75. An axis without movement gets infinity, so
    // its line does not come up before the end.
    const float tDeltaX = stepX != 0 ? 1.0f / std::abs(dx) : inf;
    const float tDeltaY = stepY != 0 ? 1.0f / std::abs(dy) : inf;
    float tMaxX = stepX > 0   ? (static_cast<float>(at.x + 1) - ax) * tDeltaX
                  : stepX < 0 ? (ax - static_cast<float>(at.x)) * tDeltaX
                              : inf;
    float tMaxY = stepY > 0   ? (static_cast<float>(at.y + 1) - ay) * tDeltaY
                  : stepY < 0 ? (ay - static_cast<float>(at.y)) * tDeltaY
                              : inf;
    constexpr float Epsilon = 1e-5f;
    // Bounded by the squares between the two ends, so rounding can never loop for ever.
    const int32_t maxSteps = std::abs(last->x - first->x) + std::abs(last->y - first->y) + 2;
    for (int32_t n = 0; n <= maxSteps; ++n)
    {
        if (!IsWalkable(at))
        {
            return false;
        }
        if (at == *last)
        {
            return true;
        }
        // Both lines at once means a corner. An axis that does not move cannot get here, as the
        // difference is then infinite or NaN.
        if (std::abs(tMaxX - tMaxY) < Epsilon)
        {
            // The next line lies beyond the end, so the segment ends in the square just found
            // free. The same holds in the branches below.
            if (tMaxX > 1.0f)
            {
                return true;
            }
            if (!IsWalkable({at.x + stepX, at.y}) || !IsWalkable({at.x, at.y + stepY}))
            {
                return false;
            }
            at.x += stepX;
            at.y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        }
        else if (tMaxX < tMaxY)
        {
            if (tMaxX > 1.0f)
            {
                return true;
            }
            at.x += stepX;
            tMaxX += tDeltaX;
        }
        else
        {
            if (tMaxY > 1.0f)
            {
                return true;
            }
            at.y += stepY;
            tMaxY += tDeltaY;
        }
    }
    // Reached when the steps ran out; only arrival in the last square counts as sight.
    return IsWalkable(at) && at == *last;
}

Path GridGraph::FindPath(const Vector3& start, const Vector3& end) const
{
    Path path;
    FindPath(start, end, path);
    return path;
}

// Refills the caller's path in place. The end point must lie in the grid, though it may be
// blocked; the start may even lie outside. After a failure the path has its error set, a reason
// and no points.
void GridGraph::FindPath(const Vector3& start, const Vector3& end, Path& path) const
{
    path.error = false;
    path.errorLog.clear();
    path.vectorPath.clear();
    m_LastRoute.clear();
    const auto fail = [&path](std::string why)
    {
        path.error = true;
        path.errorLog = std::move(why);
        path.vectorPath.clear();
    };
    if (NodeCount() == 0)
    {
        fail("The path grid has no nodes: size it and scan it first.");
        return;
    }
    const std::optional<GridCoord> endNode = GetNode(end);
    if (!endNode)
    {
        fail(Format("The end point {0} is outside the path grid.", PointText(end)));
        return;
    }
    const std::optional<GridCoord> startNode = GetNode(start);
    const bool startFree = startNode && IsWalkable(*startNode);
    const bool endFree = IsWalkable(*endNode);
    // A start outside the grid or in a blocked node joins the route at the nearest walkable node.
    const std::optional<GridCoord> from = startFree ? startNode : GetNearestWalkable(start);
    const std::optional<GridCoord> to = endFree ? endNode : GetNearestWalkable(end);
    if (!from || !to)
    {
        fail("The path grid has no walkable node.");
        return;
    }
    // The last route's storage serves this one.
    std::vector<GridCoord> route = std::move(m_LastRoute);
    if (!Search(*from, *to, route))
    {
        fail(Format("No walk leads from {0} to {1}.", PointText(start), PointText(end)));
        return;
    }

    // Where the walker stands, the route's node centres (at the walker's depth), and the end point
    // itself when it is free (else the free node nearest to it ends the walk).
    std::vector<Vector3>& points = m_Points;
    points.clear();
    points.push_back(start);
    for (const GridCoord& node : route)
    {
        Vector3 c = NodePosition(node);
        c.z = start.z;
        points.push_back(c);
    }
    if (endFree)
    {
        points.push_back(end);
    }

    // Keep only the points where the walk has to turn: a point is dropped when the walker can go
    // straight from the last kept point to the one after it.
    path.vectorPath.push_back(points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        // If p0 sees p2 but not p3, p1 is dropped, p2 is kept and the next test looks from p2. A
        // start outside the grid or in a blocked node sees nothing, so the first node centre stays
        // in the path.
        if (!LineOfSight(path.vectorPath.back(), points[i + 1]))
        {
            path.vectorPath.push_back(points[i]);
        }
    }
    // The loop stops short of the last point, so it is added here without a test.
    if (points.size() > 1)
    {
        path.vectorPath.push_back(points.back());
    }
    // After a success this holds the uncut node route; a failed call leaves it empty.
    m_LastRoute = std::move(route);
}

} // namespace engine
