#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

namespace engine::sdl
{

// The game is laid out on a 1080 x 1920 portrait reference screen. A target of any size shows the
// whole of it, scaled uniformly and centred, with bars on the sides that do not fit (letterboxing).
// Reference points have their origin at the bottom-left corner with y up; target pixels have theirs
// at the top-left with y down.
struct ReferenceViewport
{
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    // Target pixels of the reference screen's top-left corner and its scaled size.
    float X = 0.0f;
    float Y = 0.0f;
    float Width = ReferenceWidth;
    float Height = ReferenceHeight;
    // Target pixels per reference pixel.
    float Scale = 1.0f;

    // A target with no area gets the unscaled reference, so nothing divides by zero.
    static ReferenceViewport Fit(int32_t targetWidth, int32_t targetHeight);

    Vector2 ToReference(Vector2 targetPoint) const;
    Vector2 ToTarget(Vector2 referencePoint) const;
};

} // namespace engine::sdl
