/*
 * Turns an obstacle's local size and offset into a world box, and puts sizes from code and from
 * templates through one check, so the stored size stays finite and non-negative.
 */
#include "engine/pathfinding/NavObstacle.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

#include <cmath>

namespace engine
{

void NavObstacle::SetSize(Vector2 size)
{
    // The negated comparisons also catch NaN, which fails every ordered comparison.
    if (!(size.x >= 0.0f) || !(size.y >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
    {
        Log::Write(LogLevel::Warning, Format("NavObstacle: size {0} x {1} refused.", size.x, size.y));
        return;
    }
    m_Size = size;
}

Bounds NavObstacle::GetWorldBounds() const
{
    const Transform* t = GetTransform();
    const Vector3 scale = t->lossyScale();
    const Vector3 centre = t->TransformPoint(Vector3{m_Offset.x, m_Offset.y, 0.0f});
    // A mirrored object has a negative scale; the absolute value keeps the box's size positive, so
    // 2 at scale -1.5 gives 3.
    return Bounds{centre, Vector3{m_Size.x * std::abs(scale.x), m_Size.y * std::abs(scale.y), 0.0f}};
}

void NavObstacle::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    Vector2 size = m_Size;
    ReadVector2Field(fields, "size", size);
    SetSize(size);
    ReadVector2Field(fields, "offset", m_Offset);
}

} // namespace engine
