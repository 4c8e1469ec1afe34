#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{

class Canvas;
class RectTransform;

// Base of the UI's visible parts: something drawn in a colour that tints it. Graphics are drawn
// (and hit by pointers) inside the rectangle of their object's RectTransform.
class Graphic : public Component
{
public:
    Color color() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    // Whether pointers can hit it (EventSystem raycasts).
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool value) { m_RaycastTarget = value; }

    // Null when the object's transform is a plain one.
    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it, or null.
    Canvas* canvas() const;

protected:
    explicit Graphic(const Color& color) : m_Color(color) {}

    // The fields every graphic reads: "color" ("#RRGGBB[AA]") and "raycastTarget" (bool).
    void DeserializeGraphic(const JsonValue& fields);

private:
    Color m_Color;
    bool m_RaycastTarget = true;
};

} // namespace engine
