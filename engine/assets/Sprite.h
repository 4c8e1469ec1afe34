#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// How a procedural sprite is drawn. Person is a simple standing figure (head over a rounded body)
// filling the sprite's size. Polygon, Line and Star are for layers only.
enum class SpriteShape
{
    Rect,
    RoundRect,
    Circle,
    Ellipse,
    Capsule,
    Person,
    // Its Points as corners, in order (any simple polygon).
    Polygon,
    // Its Points joined by a stroke of LineWidth, in the fill colour, with round ends.
    Line,
    // StarPoints points filling its box, the first pointing up.
    Star,
};

// One shape drawn over a procedural sprite, after the sprite's own shape and before its label: icons
// are a few of them. Places and sizes are in the sprite's pixels from its top-left corner (y down) and
// scale with the sprite as it is drawn.
struct SpriteLayer
{
    SpriteShape Shape = SpriteShape::Rect;
    // Box shapes and the star: x, y, width, height.
    Vector2 BoxPosition;
    Vector2 BoxSize;
    // Polygon corners and line points.
    std::vector<Vector2> Points;
    Color Fill = Color::White();
    Color Outline = Color::Clear();
    float OutlineWidth = 0.0f;
    float CornerRadius = 0.0f;
    float LineWidth = 0.0f;
    int32_t StarPoints = 5;
};

// A pixel rectangle of an image file, from its top-left corner.
struct PixelRect
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

// One picture of a sprite atlas. There is no drawn art: a sprite is either described (a shape with
// its colours and an optional short label) or a region of a PNG file.
struct Sprite
{
    enum class Kind
    {
        Procedural,
        ImageRegion,
    };

    std::string Name;
    // The atlas it belongs to.
    std::string AtlasName;
    Kind Source = Kind::Procedural;
    // Size in pixels; for an image region, the region's size.
    Vector2 Size;
    // The point of the sprite that sits on its object's position, in fractions of its size from the
    // bottom-left corner.
    Vector2 Pivot{0.5f, 0.5f};

    // Procedural sprites.
    SpriteShape Shape = SpriteShape::Rect;
    Color Fill = Color::White();
    Color Outline = Color::Clear();
    float OutlineWidth = 0.0f;
    // RoundRect only: the radius of its corners in pixels.
    float CornerRadius = 0.0f;
    // Shapes drawn over it, in order.
    std::vector<SpriteLayer> Layers;
    // A short text drawn centred on the shape (the "_T" twins of sprites carrying text).
    std::string Label;
    Color LabelColor = Color::White();

    // Image regions: the PNG file relative to the Assets folder ("Game/Textures/Logo.png").
    std::string File;
    PixelRect Region;
};

} // namespace engine
