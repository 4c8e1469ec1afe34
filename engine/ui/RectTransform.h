#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Transform.h"
#include "engine/text/Json.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine
{

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// UI space is the reference screen in pixels, 1080 x 1920, origin at the bottom-left corner, y up.
// A root canvas covers it exactly, so world positions of UI objects are reference screen pixels.
//
// The anchors (fractions of the parent's rectangle) say where the corners of the rectangle are
// pinned; sizeDelta is how much bigger the rectangle is than the space between the anchors; the
// pivot (fractions of the own rectangle) is the point that sits at anchoredPosition, measured from
// the anchors' reference point (the anchor box at the pivot's fractions). Local position and
// anchoredPosition are two views of the same value: moving the local position (a tween, code)
// moves anchoredPosition with it. When a rectangle changes size or pivot, the children's
// anchoredPositions are kept, so they follow their anchors.
//
// A RectTransform whose parent is not one (or that has no parent) takes the reference screen,
// (0, 0, 1080, 1920) in its parent's space, as its parent rectangle.
//
// Template type "RectTransform"; fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition",
// "sizeDelta" ([x, y] each; defaults: anchors and pivot [0.5, 0.5], position [0, 0], size
// [100, 100]). The node's own "position" is replaced by anchoredPosition (its z is kept).
class RectTransform : public Transform
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    static constexpr Vector2 ReferenceSize{1080.0f, 1920.0f};

    RectTransform();

    Vector2 anchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 size);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // The corners' offsets from their anchors (bottom-left and top-right).
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in its own local space: the pivot is at (0, 0).
    Rect rect() const;
    // The parent's rectangle in the parent's local space.
    Rect ParentRect() const;
    // Makes the rectangle that size along the axis, anchors unchanged (sizeDelta takes the rest).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The bounds of the world corners on the reference screen (y up, origin bottom-left).
    Rect GetScreenRect() const;
    // Whether the screen point lies in the (possibly rotated) rectangle; edges included.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A reference screen point in this rectangle's local space (the pivot is at (0, 0)).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    // The anchors' reference point in the parent's local space.
    Vector2 AnchorReference() const;
    // Runs change, keeping the anchoredPosition of this rectangle and of every rectangle below it.
    template <class F> void ChangeKeepingLayout(F&& change);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
};

} // namespace engine
