#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine
{

class SceneObject;

// Where a sprite stretched from a to b sits: centred between them, as long as the distance, turned
// by the angle (degrees, counter-clockwise from +x) of b seen from a.
struct LineSegment
{
    Vector3 Center;
    float Length = 0.0f;
    float AngleDegrees = 0.0f;
};
LineSegment SegmentBetween(const Vector3& a, const Vector3& b);

// A line through world points drawn as one stretched, rotated sprite per segment (child objects of
// its own, reused from one call to the next). Meant for a plain sprite such as a white square
// tinted by the colour; the width is in the object's local units.
class SpriteLine : public Component
{
public:
    void SetSprite(std::string atlasName, std::string spriteName);
    void SetColor(const Color& color);
    void SetWidth(float width) { m_Width = width; }
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }

    // Fewer than two points draw nothing.
    void SetPositions(const std::vector<Vector3>& points);
    // The segments drawn by the last SetPositions.
    int32_t segmentCount() const { return m_Shown; }
    SceneObject* segment(int32_t index) const;

private:
    std::string m_AtlasName;
    std::string m_SpriteName;
    Color m_Color;
    float m_Width = 0.1f;
    int32_t m_SortingOrder = 0;
    int32_t m_Shown = 0;
    std::vector<SceneObject*> m_Segments;
};

} // namespace engine
