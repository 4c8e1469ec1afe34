#include "engine/physics/BoxCollider2D.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine
{

void BoxCollider2D::SetSize(Vector2 size)
{
    // NaN reads as 0: such a box contains nothing.
    const auto clean = [](float v) { return std::isnan(v) ? 0.0f : std::fabs(v); };
    m_Size = {clean(size.x), clean(size.y)};
}

Bounds BoxCollider2D::bounds() const
{
    const Transform* transform = GetTransform();
    const Vector2 half = m_Size * 0.5f;
    const Vector3 corners[4] = {
        transform->TransformPoint({m_Offset.x - half.x, m_Offset.y - half.y, 0.0f}),
        transform->TransformPoint({m_Offset.x + half.x, m_Offset.y - half.y, 0.0f}),
        transform->TransformPoint({m_Offset.x + half.x, m_Offset.y + half.y, 0.0f}),
        transform->TransformPoint({m_Offset.x - half.x, m_Offset.y + half.y, 0.0f}),
    };
    return Bounds::Enclosing(corners);
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const
{
    if (!IsActiveAndEnabled())
    {
        return false;
    }
    const Transform* transform = GetTransform();
    const Vector3 scale = transform->lossyScale();
    // A flattened object has no area to hit (and its inverse transform would divide by zero).
    if (scale.x == 0.0f || scale.y == 0.0f)
    {
        return false;
    }
    const Vector3 z = transform->position();
    const Vector3 local = transform->InverseTransformPoint({worldPoint.x, worldPoint.y, z.z});
    // A small tolerance keeps points on an edge inside after the round trip through the transform.
    constexpr float slack = 1e-5f;
    return std::fabs(local.x - m_Offset.x) <= m_Size.x * 0.5f + slack &&
           std::fabs(local.y - m_Offset.y) <= m_Size.y * 0.5f + slack;
}

void BoxCollider2D::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    Vector2 size = m_Size;
    ReadVector2Field(fields, "size", size);
    SetSize(size);
    ReadVector2Field(fields, "offset", m_Offset);
    ReadMember(fields, "isTrigger", m_IsTrigger);
    bool enabledFlag = enabled();
    ReadMember(fields, "enabled", enabledFlag);
    if (enabledFlag != enabled())
    {
        SetEnabled(enabledFlag);
    }
}

} // namespace engine
