#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <optional>

namespace engine
{

// A box that walkers go around: the path grid blocks the nodes under it when it is scanned or updated
// over it. The box is size x offset in the object's local space, scaled by the object's world scale
// (rotation is not taken into account).
//
// Template type "NavObstacle"; fields: "size" [w, h] (both at least 0), "offset" [x, y].
class NavObstacle : public Component
{
public:
    Vector2 size() const { return m_Size; }
    // Negative or non-finite sizes are refused with a warning.
    void SetSize(Vector2 size);
    Vector2 offset() const { return m_Offset; }
    void SetOffset(Vector2 offset) { m_Offset = offset; }

    // The box in world units, at the object's current place.
    Bounds GetWorldBounds() const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    friend class AstarPath;

    Vector2 m_Size{1.0f, 1.0f};
    Vector2 m_Offset;
    // Where the grid last took this obstacle into account, so moving it can clear its old place.
    std::optional<Bounds> m_MarkedBounds;
};

} // namespace engine
