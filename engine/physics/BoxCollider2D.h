#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{

// A rectangle of the world that pointers and point queries hit: size and offset in the object's
// local units, so it moves, scales and turns with its object. A disabled collider, or one on an
// inactive object, is never hit. Triggers are hit like the others (the flag is kept for templates).
//
// Template type "BoxCollider2D"; fields: "size" [w, h] (default [1, 1]; negative parts read as
// positive), "offset" [x, y], "isTrigger" (bool), "enabled" (bool).
class BoxCollider2D : public Component
{
public:
    Vector2 size() const { return m_Size; }
    void SetSize(Vector2 size);
    Vector2 offset() const { return m_Offset; }
    void SetOffset(Vector2 offset) { m_Offset = offset; }
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger) { m_IsTrigger = trigger; }

    // The world box around the (possibly turned) rectangle; depth is a point at the object's z.
    Bounds bounds() const;
    // Whether the world point (x, y) lies inside the rectangle, edges included. False when the
    // collider is disabled or its object inactive.
    bool OverlapPoint(Vector2 worldPoint) const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    Vector2 m_Size{1.0f, 1.0f};
    Vector2 m_Offset;
    bool m_IsTrigger = false;
};

} // namespace engine
