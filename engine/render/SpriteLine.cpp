/*
 * Draws a line through a list of points as one stretched sprite per neighbouring pair, each on a
 * child object. SetPositions adds children when there are too few, places those in use and
 * deactivates the rest for later reuse. m_Shown counts the children in use, while m_Segments holds
 * all of them, hidden ones included.
 */
#include "engine/render/SpriteLine.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <cmath>
#include <numbers>

namespace engine
{

// Length and angle come from x and y only, while the centre averages z as well. From (0, 0) to (3,
// 3) the centre is (1.5, 1.5), the length about 4.24 and the angle 45 degrees; coinciding points
// give length 0 and angle 0.
LineSegment SegmentBetween(const Vector3& a, const Vector3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    LineSegment s;
    s.Center = (a + b) * 0.5f;
    s.Length = std::sqrt(dx * dx + dy * dy);
    s.AngleDegrees = s.Length > 0.0f ? std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float> : 0.0f;
    return s;
}

void SpriteLine::SetSprite(std::string atlasName, std::string spriteName)
{
    m_AtlasName = std::move(atlasName);
    m_SpriteName = std::move(spriteName);
    // Hidden segments are updated too, because SetPositions sets sprite and colour only on
    // creation; a reused one would otherwise reappear with its old look.
    for (SceneObject* o : m_Segments)
    {
        o->GetComponent<SpriteRenderer>()->SetSprite(m_AtlasName, m_SpriteName);
    }
}

void SpriteLine::SetColor(const Color& color)
{
    m_Color = color;
    for (SceneObject* o : m_Segments)
    {
        o->GetComponent<SpriteRenderer>()->SetColor(m_Color);
    }
}

SceneObject* SpriteLine::segment(int32_t index) const
{
    // Checked against m_Shown and not the number of children, so a hidden segment is not handed
    // out.
    return index >= 0 && index < m_Shown ? m_Segments[static_cast<std::size_t>(index)] : nullptr;
}

void SpriteLine::SetPositions(const std::vector<Vector3>& points)
{
    Transform* own = GetTransform();
    // Four points need three segments; an empty list or a single point needs none, which hides the
    // whole line.
    const int32_t count = points.size() >= 2 ? static_cast<int32_t>(points.size()) - 1 : 0;
    while (static_cast<int32_t>(m_Segments.size()) < count)
    {
        SceneObject* o = GetSceneObject()->GetWorld()->CreateObject("Segment", own);
        auto* renderer = o->AddComponent<SpriteRenderer>();
        renderer->SetSprite(m_AtlasName, m_SpriteName);
        renderer->SetColor(m_Color);
        m_Segments.push_back(o);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(m_Segments.size()); ++i)
    {
        SceneObject* o = m_Segments[static_cast<std::size_t>(i)];
        o->SetActive(i < count);
        if (i >= count)
        {
            continue;
        }
        // In this object's space, so that the width follows its scale like any child sprite.
        const LineSegment s =
            SegmentBetween(own->InverseTransformPoint(points[static_cast<std::size_t>(i)]),
                           own->InverseTransformPoint(points[static_cast<std::size_t>(i) + 1]));
        o->GetTransform()->SetLocalPosition(s.Center);
        o->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, s.AngleDegrees});
        auto* renderer = o->GetComponent<SpriteRenderer>();
        // Size and sorting order are set again on every call, so reused children pick up the
        // current width and order along with new ones.
        renderer->SetDrawSize({s.Length, m_Width});
        renderer->SetSortingOrder(m_SortingOrder);
    }
    m_Shown = count;
}

} // namespace engine
