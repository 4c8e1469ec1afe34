#pragma once

#include "engine/core/Vector.h"

#include <optional>
#include <vector>

namespace Pavondel2
{

// Poisson-disc sampling: points scattered in a box [0, w) x [0, h) (origin at the bottom-left) so that
// no two of one sampling lie closer than a radius, ordered from an anchor of the box outward. Groups
// that wait or gather (the inner rooms' figures, the adventure areas' crowds) stand on these points.
class SamplingAlgorithm
{
public:
    SamplingAlgorithm() = delete;

    enum class Pivot
    {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    // The anchor of a box of that size; an unknown pivot gives the top-right corner.
    static engine::Vector2 GetPivot(Pivot pivot, engine::Vector2 size);

    // Appends a new sampling to `points` (earlier points stay) and sorts the whole list by distance
    // from the anchor, nearest first. A sampling knows only its own points, so an appended one may
    // come closer than the radius to earlier ones.
    static void GeneratePoints(std::vector<engine::Vector3>& points, float radius,
                               engine::Vector2 sampleRegionSize, Pivot pivot, int numSamplesBeforeRejection);
    static std::vector<engine::Vector3> GeneratePoints(float radius, engine::Vector2 sampleRegionSize,
                                                       Pivot pivot, int numSamplesBeforeRejection);

    // Place `index` of a box centred on `centre`, from `cache` (sampled with radius 0.5 and 30 tries
    // when empty; a further sampling appended whenever a positive index reaches a multiple of the
    // count). Null when the box holds no point (a box not larger than the radius).
    static std::optional<engine::Vector3> CachedPlace(std::vector<engine::Vector3>& cache, size_t index,
                                                      engine::Vector2 centre, engine::Vector2 size,
                                                      Pivot pivot);

    // The candidate lies in the box and no point of the grid's 5 x 5 cells around it is closer than
    // the radius. Grid cells hold 0 (empty) or a 1-based index into points; grid[column][row].
    static bool IsValid(engine::Vector3 candidate, engine::Vector2 sampleRegionSize, float cellSize,
                        float radius, const std::vector<engine::Vector3>& points,
                        const std::vector<std::vector<int>>& grid);
};

} // namespace Pavondel2
