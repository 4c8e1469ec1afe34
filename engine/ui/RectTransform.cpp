/*
 * Lays out a rectangle from anchors, pivot and size delta, relative to its parent's rectangle.
 * Only the local position is stored in the transform; the rectangle and the anchored position are
 * worked out from it and the layout fields on each call, up through the parents. A change to those
 * fields would therefore shift anchored positions here and below, so the setters go through
 * ChangeKeepingLayout. Pointer and screen queries build on the world corners, whose x and y are
 * read as screen pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine
{

namespace
{
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t)
{
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 Multiply(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

// Which side of the edge a -> b the point lies on.
float Cross(Vector2 a, Vector2 b, Vector2 p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Goes on below plain transforms too, so rectangles nested under them are also found.
void CollectRects(Transform& transform, std::vector<RectTransform*>& out)
{
    for (int32_t i = 0; i < transform.ChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (auto* rect = dynamic_cast<RectTransform*>(child))
        {
            out.push_back(rect);
        }
        CollectRects(*child, out);
    }
}
} // namespace

RectTransform::RectTransform() = default;

template <class F> void RectTransform::ChangeKeepingLayout(F&& change)
{
    // Parents come before their children, so each is re-placed in an already re-laid-out parent.
    std::vector<RectTransform*> rects{this};
    CollectRects(*this, rects);
    std::vector<Vector2> kept;
    kept.reserve(rects.size());
    // Must be read before the change: anchoredPosition is derived from the fields about to be
    // altered.
    for (RectTransform* rect : rects)
    {
        kept.push_back(rect->anchoredPosition());
    }
    change();
    for (size_t i = 0; i < rects.size(); ++i)
    {
        rects[i]->SetAnchoredPosition(kept[i]);
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    ChangeKeepingLayout([&] { m_AnchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor)
{
    ChangeKeepingLayout([&] { m_AnchorMax = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot)
{
    ChangeKeepingLayout([&] { m_Pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size)
{
    ChangeKeepingLayout([&] { m_SizeDelta = size; });
}

// In the parent's local space, with the origin at its pivot. Without a RectTransform parent the
// reference screen stands in, with its origin at the bottom-left corner.
Rect RectTransform::ParentRect() const
{
    if (const auto* parent = dynamic_cast<const RectTransform*>(Parent()))
    {
        return parent->rect();
    }
    return {0.0f, 0.0f, ReferenceSize.x, ReferenceSize.y};
}

Rect RectTransform::rect() const
{
    const Rect parent = ParentRect();
    // The anchors give a share of the parent and the delta is added: a parent 200 wide, anchors 0
    // to 1 and a delta of -20 make 180, and a pivot of 0.5 puts x at -90.
    const Vector2 size = Multiply(parent.size(), m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

// The point between the anchors at the pivot's fraction. With anchors 0.25 and 0.75, pivot 0.5 and
// a parent spanning -100..100, that is 0.
Vector2 RectTransform::AnchorReference() const
{
    const Rect parent = ParentRect();
    return parent.min() + Multiply(parent.size(), Lerp(m_AnchorMin, m_AnchorMax, m_Pivot));
}

Vector2 RectTransform::anchoredPosition() const
{
    return localPosition().XY() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    const Vector2 local = AnchorReference() + position;
    SetLocalPosition(Vector3(local.x, local.y, localPosition().z));
}

// The corners sit at anchor + offset; with the pivot at anchoredPosition the corners follow from
// the rectangle's size.
Vector2 RectTransform::offsetMin() const
{
    return anchoredPosition() - Multiply(m_SizeDelta, m_Pivot);
}

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition() + Multiply(m_SizeDelta, Vector2(1.0f, 1.0f) - m_Pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    const Vector2 change = offset - offsetMin();
    // Moves the pivot by its share of the change so the opposite corner stays put. With pivot 0.5,
    // delta 100 and position 0, raising the minimum offset from -50 to -30 gives delta 80 and
    // position 10, and the maximum offset is still 50.
    const Vector2 position = anchoredPosition() + Multiply(change, Vector2(1.0f, 1.0f) - m_Pivot);
    ChangeKeepingLayout([&] { m_SizeDelta = m_SizeDelta - change; });
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    const Vector2 change = offset - offsetMax();
    const Vector2 position = anchoredPosition() + Multiply(change, m_Pivot);
    ChangeKeepingLayout([&] { m_SizeDelta = m_SizeDelta + change; });
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect parent = ParentRect();
    Vector2 delta = m_SizeDelta;
    if (axis == Axis::Horizontal)
    {
        // Solves the size formula of rect() for the delta: 100 wanted in a parent 300 wide with
        // anchors 0 and 0.5 gives 100 - 150 = -50.
        delta.x = size - parent.width * (m_AnchorMax.x - m_AnchorMin.x);
    }
    else
    {
        delta.y = size - parent.height * (m_AnchorMax.y - m_AnchorMin.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    const Rect r = rect();
    // Goes round the outline, from the minimum corner up and across; ContainsScreenPoint needs
    // neighbours in the array to share an edge.
    return {
        TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f)), TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f)),
        TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)), TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f))};
}

// The axis-aligned box around the corners, so a square of side 100 turned by 45 degrees gives
// about 141 by 141.
Rect RectTransform::GetScreenRect() const
{
    const auto corners = GetWorldCorners();
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vector3& c : corners)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const
{
    const auto corners = GetWorldCorners();
    // Inside a convex quad: on the same side of all four edges (either winding, as a negative scale
    // mirrors it).
    bool anyNegative = false;
    bool anyPositive = false;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const float side = Cross(corners[i].XY(), corners[(i + 1) % corners.size()].XY(), screenPoint);
        // A point exactly on an edge gives 0, which sets neither flag, so edges count as inside.
        anyNegative = anyNegative || side < 0.0f;
        anyPositive = anyPositive || side > 0.0f;
    }
    if (anyNegative && anyPositive)
    {
        return false;
    }
    // A flattened rectangle (zero size or scale) has no inside.
    const Rect bounds = GetScreenRect();
    // With all corners on one spot every cross product is 0 and the sign test alone would accept
    // any point.
    return bounds.width > 0.0f && bounds.height > 0.0f && bounds.Contains(screenPoint);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const
{
    // Uses this element's own world depth. The result is relative to the pivot, the same space as
    // rect().
    return InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, position().z)).XY();
}

void RectTransform::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    Vector2 anchorMin = m_AnchorMin;
    Vector2 anchorMax = m_AnchorMax;
    Vector2 pivot = m_Pivot;
    Vector2 size = m_SizeDelta;
    Vector2 position;
    ReadVector2Field(fields, "anchorMin", anchorMin);
    ReadVector2Field(fields, "anchorMax", anchorMax);
    ReadVector2Field(fields, "pivot", pivot);
    ReadVector2Field(fields, "sizeDelta", size);
    ReadVector2Field(fields, "anchoredPosition", position);
    // Stored directly, without the setters, so elements below are not re-placed. The position
    // comes last because it is measured from the anchors and pivot set here.
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_Pivot = pivot;
    m_SizeDelta = size;
    SetAnchoredPosition(position);
}

} // namespace engine
