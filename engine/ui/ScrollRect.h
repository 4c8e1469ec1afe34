#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace engine
{

class RectTransform;

// Lets content larger than a viewport be dragged through it. Clamped keeps the content covering the
// viewport (a smaller content stays where its pivot puts it); Unrestricted lets it go anywhere.
// Released with some speed it glides on and slows down (inertia), on unscaled time.
//
// normalizedPosition is (0, 0) with the content's bottom-left corner at the viewport's, (1, 1) with
// its top-right corner at the viewport's; on an axis where the content is not larger than the
// viewport it reads 0.
//
// Template type "ScrollRect"; fields: "content", "viewport" (paths of parts; the viewport defaults
// to the scroll view itself), "horizontal", "vertical", "inertia" (bools), "movementType"
// ("Clamped" or "Unrestricted"), "decelerationRate" (0..1, speed kept after a second).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Clamped,
    };

    using ScrollRectEvent = UIEvent<Vector2>;

    RectTransform* content() const { return m_Content; }
    void SetContent(RectTransform* content) { m_Content = content; }
    // The viewport, else the scroll view's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { m_Viewport = viewport; }

    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool value) { m_Horizontal = value; }
    bool vertical() const { return m_Vertical; }
    void SetVertical(bool value) { m_Vertical = value; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType type) { m_MovementType = type; }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool value) { m_Inertia = value; }
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float rate);

    // Reference pixels per second.
    Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = Vector2(); }
    bool IsDragging() const { return m_Dragging; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // The content's rectangle in the viewport's local space.
    Rect ContentBounds() const;
    // Moves the content back inside the limits (Clamped only).
    void ClampContent();

    // Heard when the content moves, with the normalized position.
    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The offset that brings the content back inside the viewport when moved by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    float GetNormalized(int axis) const;

    RectTransform* m_Content = nullptr;
    RectTransform* m_Viewport = nullptr;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Clamped;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    int32_t m_DragPointer = 0;
    Vector2 m_PointerStartLocal;
    Vector2 m_ContentStartPosition;
    Vector2 m_PreviousPosition;
    bool m_HasPrevious = false;
    ScrollRectEvent m_OnValueChanged;
};

} // namespace engine
