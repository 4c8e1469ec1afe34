/*
 * Scatters points in a box by growing outward from an anchor: each round picks a random spawn
 * point and tries candidates around it until one is far enough from the points taken so far. An
 * accepted point joins the sampling and becomes a spawn itself; a spawn with no luck is dropped,
 * and the sampling ends when no spawns are left. A grid with at most one point per cell keeps the
 * distance check local. The result is sorted by distance from the anchor, and CachedPlace turns
 * such a list into world positions by index.
 */
#include "game/adventure/SamplingAlgorithm.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

constexpr float TwoPi = 6.28318530718f;

float SquaredDistance(engine::Vector3 a, engine::Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

engine::Vector2 SamplingAlgorithm::GetPivot(Pivot pivot, engine::Vector2 size)
{
    const float w = size.x;
    const float h = size.y;
    switch (pivot)
    {
    case Pivot::TopLeft:
        return {0.0f, h};
    case Pivot::TopCenter:
        return {w / 2.0f, h};
    case Pivot::TopRight:
        return {w, h};
    case Pivot::MiddleLeft:
        return {0.0f, h / 2.0f};
    case Pivot::MiddleCenter:
        return {w / 2.0f, h / 2.0f};
    case Pivot::MiddleRight:
        return {w, h / 2.0f};
    case Pivot::BottomLeft:
        return {0.0f, 0.0f};
    case Pivot::BottomCenter:
        return {w / 2.0f, 0.0f};
    case Pivot::BottomRight:
        return {w, 0.0f};
    }
    return {w, h};
}

bool SamplingAlgorithm::IsValid(engine::Vector3 candidate, engine::Vector2 sampleRegionSize, float cellSize,
                                float radius, const std::vector<engine::Vector3>& points,
                                const std::vector<std::vector<int>>& grid)
{
    // Must come before the cell indices are worked out: it keeps them from being negative or past
    // the grid. Written as a negated "inside" test, it turns down NaN coordinates as well.
    if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
          candidate.y < sampleRegionSize.y))
    {
        return false;
    }
    const int columns = static_cast<int>(grid.size());
    const int rows = columns > 0 ? static_cast<int>(grid.front().size()) : 0;
    const int cx = static_cast<int>(candidate.x / cellSize);
    const int cy = static_cast<int>(candidate.y / cellSize);
    const float limit = radius * radius;
    // A cell is radius / 1.414 wide, so the radius spans about 1.41 cells and a point too close
    // can be at most two cells away. The clamping keeps the window inside the grid at the box's
    // edges.
    for (int x = std::max(0, cx - 2); x <= std::min(cx + 2, columns - 1); ++x)
    {
        for (int y = std::max(0, cy - 2); y <= std::min(cy + 2, rows - 1); ++y)
        {
            const int index = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] - 1;
            if (index >= 0 && SquaredDistance(candidate, points[static_cast<std::size_t>(index)]) < limit)
            {
                return false;
            }
        }
    }
    return true;
}

void SamplingAlgorithm::GeneratePoints(std::vector<engine::Vector3>& points, float radius,
                                       engine::Vector2 sampleRegionSize, Pivot pivot,
                                       int numSamplesBeforeRejection)
{
    const engine::Vector2 anchor = GetPivot(pivot, sampleRegionSize);
    // The anchor is a spawn but not a point of the result. The first points lie between one and
    // two radii from it.
    const engine::Vector3 start{anchor.x, anchor.y, 0.0f};
    if (radius > 0.0f && sampleRegionSize.x > 0.0f && sampleRegionSize.y > 0.0f)
    {
        // This makes a cell's diagonal equal the radius, so two valid points do not share a cell.
        // With radius 0.5 a cell is about 0.354 wide, and a 2 x 1 box gets ceil(5.66) = 6 columns
        // and ceil(2.83) = 3 rows.
        const float cellSize = radius / 1.4142135f;
        const auto columns = static_cast<std::size_t>(std::ceil(sampleRegionSize.x / cellSize));
        const auto rows = static_cast<std::size_t>(std::ceil(sampleRegionSize.y / cellSize));
        std::vector<std::vector<int>> grid(columns, std::vector<int>(rows, 0));
        std::vector<engine::Vector3> sampled;
        std::vector<engine::Vector3> spawns{start};
        engine::Random& random = engine::Random::Shared();
        while (!spawns.empty())
        {
            const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(spawns.size())));
            const engine::Vector3 centre = spawns[pick];
            bool accepted = false;
            for (int i = 0; i < numSamplesBeforeRejection; ++i)
            {
                const float angle = random.Value() * TwoPi;
                const float distance = random.Range(radius, 2.0f * radius);
                const engine::Vector3 candidate{centre.x + std::sin(angle) * distance,
                                                centre.y + std::cos(angle) * distance, 0.0f};
                if (IsValid(candidate, sampleRegionSize, cellSize, radius, sampled, grid))
                {
                    sampled.push_back(candidate);
                    spawns.push_back(candidate);
                    // Stored after the push_back, so the size is the 1-based index of the new
                    // point and 0 can go on meaning an empty cell.
                    grid[static_cast<std::size_t>(candidate.x / cellSize)]
                        [static_cast<std::size_t>(candidate.y / cellSize)] = static_cast<int>(sampled.size());
                    accepted = true;
                    break;
                }
            }
            if (!accepted)
            {
                spawns.erase(spawns.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
        points.insert(points.end(), sampled.begin(), sampled.end());
    }
    // Runs even when the box or radius was unusable and nothing was added. The stable sort keeps
    // points at equal distance in their earlier order.
    std::stable_sort(points.begin(), points.end(),
                     [start](const engine::Vector3& a, const engine::Vector3& b)
                     { return SquaredDistance(a, start) < SquaredDistance(b, start); });
}

std::vector<engine::Vector3> SamplingAlgorithm::GeneratePoints(float radius, engine::Vector2 sampleRegionSize,
                                                               Pivot pivot, int numSamplesBeforeRejection)
{
    std::vector<engine::Vector3> points;
    GeneratePoints(points, radius, sampleRegionSize, pivot, numSamplesBeforeRejection);
    return points;
}

std::optional<engine::Vector3> SamplingAlgorithm::CachedPlace(std::vector<engine::Vector3>& cache,
                                                              size_t index, engine::Vector2 centre,
                                                              engine::Vector2 size, Pivot pivot)
{
    if (cache.empty())
    {
        GeneratePoints(cache, 0.5f, size, pivot, 30);
    }
    else if (index > 0 && index % cache.size() == 0)
    {
        // With 40 cached points, index 40 lands here; if the new sampling adds 38, the list holds
        // 78 and index 40 is a place of its own instead of wrapping to 0.
        GeneratePoints(cache, 0.5f, size, pivot, 30);
    }
    if (cache.empty())
    {
        return std::nullopt;
    }
    const engine::Vector3 point = cache[index % cache.size()];
    // Moves the point from the box's bottom-left origin to world units around the centre: in a 2 x
    // 1 box centred on (5, 3), the point (0.5, 0.25) becomes (4.5, 2.75).
    return engine::Vector3{point.x + centre.x - size.x / 2.0f, point.y + centre.y - size.y / 2.0f, 0.0f};
}

} // namespace Pavondel2
