#pragma once

#include "engine/core/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace engine
{

// An axis-aligned box in world units.
struct Bounds
{
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size_) : center(center_), size(size_) {}

    static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max)
    {
        return Bounds{(min + max) * 0.5f, max - min};
    }

    // The smallest box holding every point (the corners of a drawn or turned rectangle); an empty box
    // at the origin for no points.
    static constexpr Bounds Enclosing(std::span<const Vector3> points)
    {
        if (points.empty())
        {
            return {};
        }
        Vector3 low = points.front();
        Vector3 high = points.front();
        for (const Vector3& p : points)
        {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        return FromMinMax(low, high);
    }

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }
    constexpr bool operator==(const Bounds&) const = default;
};

// A plane as normal and distance: a point p lies on the side the normal points to when
// Dot(normal, p) + distance > 0.
struct Plane
{
    Vector3 normal;
    float distance = 0.0f;

    float GetDistanceToPoint(const Vector3& p) const
    {
        return normal.x * p.x + normal.y * p.y + normal.z * p.z + distance;
    }
};

// Left, right, bottom, top, near, far; every normal points into the view.
using FrustumPlanes = std::array<Plane, 6>;

// Whether the box is at least partly on the inner side of every plane. Touching counts as inside, so
// an object on the edge of the view is still drawn.
inline bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds)
{
    const Vector3 e = bounds.extents();
    for (const Plane& plane : planes)
    {
        // The corner furthest along the normal: if even that one is outside, the whole box is.
        const Vector3 corner{bounds.center.x + (plane.normal.x >= 0.0f ? e.x : -e.x),
                             bounds.center.y + (plane.normal.y >= 0.0f ? e.y : -e.y),
                             bounds.center.z + (plane.normal.z >= 0.0f ? e.z : -e.z)};
        if (plane.GetDistanceToPoint(corner) < 0.0f)
        {
            return false;
        }
    }
    return true;
}

} // namespace engine
