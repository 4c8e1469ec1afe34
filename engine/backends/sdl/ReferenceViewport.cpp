/*
 * Fits the fixed reference screen into a target and maps points both ways, each mapping undoing
 * the other apart from rounding.
 */
#include "engine/backends/sdl/ReferenceViewport.h"

#include <algorithm>

namespace engine::sdl
{

ReferenceViewport ReferenceViewport::Fit(int32_t targetWidth, int32_t targetHeight)
{
    ReferenceViewport v;
    if (targetWidth <= 0 || targetHeight <= 0)
    {
        return v;
    }
    // The smaller ratio lets both sides fit: a 1920 x 1080 target gives 0.5625, a width of 607.5
    // and X of 656.25.
    v.Scale = std::min(static_cast<float>(targetWidth) / ReferenceWidth,
                       static_cast<float>(targetHeight) / ReferenceHeight);
    v.Width = ReferenceWidth * v.Scale;
    v.Height = ReferenceHeight * v.Scale;
    v.X = (static_cast<float>(targetWidth) - v.Width) * 0.5f;
    v.Y = (static_cast<float>(targetHeight) - v.Height) * 0.5f;
    return v;
}

Vector2 ReferenceViewport::ToReference(Vector2 targetPoint) const
{
    // Nothing is clamped, so points on the bars land outside the reference screen.
    return {(targetPoint.x - X) / Scale, ReferenceHeight - (targetPoint.y - Y) / Scale};
}

Vector2 ReferenceViewport::ToTarget(Vector2 referencePoint) const
{
    return {X + referencePoint.x * Scale, Y + (ReferenceHeight - referencePoint.y) * Scale};
}

} // namespace engine::sdl
