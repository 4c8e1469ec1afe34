/*
 * Moves a content rectangle inside a viewport by drag, by inertia or by normalized position. The
 * limits come from one chain: ContentBounds measures the content in the viewport's space,
 * AdjustedBounds pads it to at least the view's size, and CalculateOffset returns the correction
 * that brings a planned move back inside. The drag handlers set the position directly, while
 * LateUpdate measures the drag's velocity and, once the drag has ended, uses it up as a glide.
 * Listeners are told after the content has moved.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Slack in viewport units, so that rounding noise neither triggers corrections nor counts as
// hidden content.
constexpr float s_Epsilon = 0.001f;

float& Axis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// This overload also accepts temporaries such as view.size(), and returns a copy so that nothing
// refers to them afterwards.
float Axis(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform* ScrollRect::viewport() const
{
    return m_Viewport != nullptr ? m_Viewport : dynamic_cast<RectTransform*>(GetTransform());
}

void ScrollRect::SetDecelerationRate(float rate)
{
    // The rate is the share of velocity kept per second: 0 stops a glide at once, 1 never slows
    // it. NaN is caught first because std::clamp would pass it through.
    m_DecelerationRate = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f);
}

Rect ScrollRect::ContentBounds() const
{
    const RectTransform* view = viewport();
    if (m_Content == nullptr || view == nullptr)
    {
        return {};
    }
    const auto corners = m_Content->GetWorldCorners();
    Vector2 min = view->InverseTransformPoint(corners[0]).XY();
    Vector2 max = min;
    // Taking the extremes of all four corners gives an upright box even when the content is
    // rotated against the viewport.
    for (const Vector3& corner : corners)
    {
        const Vector2 p = view->InverseTransformPoint(corner).XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

namespace
{
// A content smaller than the view is treated as the view's size, placed by the content's pivot.
Rect AdjustedBounds(Rect content, const Rect& view, Vector2 pivot)
{
    for (int axis = 0; axis < 2; ++axis)
    {
        // The missing size is split by the pivot: a content 300 high at y 50 with pivot y 1, in a
        // view 400 high, gets y -50 and height 400. Its top stays at 350, so a short content
        // aligns by its top.
        const float excess = Axis(view.size(), axis) - Axis(content.size(), axis);
        if (excess <= 0.0f)
        {
            continue;
        }
        if (axis == 0)
        {
            content.x -= excess * pivot.x;
            content.width = view.width;
        }
        else
        {
            content.y -= excess * pivot.y;
            content.height = view.height;
        }
    }
    return content;
}
} // namespace

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    const RectTransform* view = viewport();
    if (m_MovementType == MovementType::Unrestricted || m_Content == nullptr || view == nullptr)
    {
        return offset;
    }
    const Rect viewBounds = view->rect();
    const Rect content = AdjustedBounds(ContentBounds(), viewBounds, m_Content->pivot());
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? m_Horizontal : m_Vertical))
        {
            continue;
        }
        const float min = Axis(content.min(), axis) + Axis(delta, axis);
        const float max = Axis(content.max(), axis) + Axis(delta, axis);
        const float minOffset = Axis(viewBounds.min(), axis) - min;
        const float maxOffset = Axis(viewBounds.max(), axis) - max;
        // A content edge pulled inside the view is pushed back to the view's edge. With a view
        // from 0 to 400 and a content from -600 to 400, a delta of -50 puts the content's top at
        // 350, so the offset is +50 and cancels the move. Padded bounds are never smaller than the
        // view, so the two cases don't compete.
        if (minOffset < -s_Epsilon)
        {
            Axis(offset, axis) = minOffset;
        }
        else if (maxOffset > s_Epsilon)
        {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    if (m_Content == nullptr)
    {
        return;
    }
    const Vector2 current = m_Content->anchoredPosition();
    if (!m_Horizontal)
    {
        position.x = current.x;
    }
    if (!m_Vertical)
    {
        position.y = current.y;
    }
    // Without this check, listeners would be called for moves that a switched-off axis has
    // cancelled.
    if (position == current)
    {
        return;
    }
    m_Content->SetAnchoredPosition(position);
    m_OnValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ClampContent()
{
    if (m_Content == nullptr)
    {
        return;
    }
    const Vector2 offset = CalculateOffset(Vector2());
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        SetContentAnchoredPosition(m_Content->anchoredPosition() + offset);
    }
}

float ScrollRect::GetNormalized(int axis) const
{
    const RectTransform* view = viewport();
    if (m_Content == nullptr || view == nullptr)
    {
        return 0.0f;
    }
    const Rect viewBounds = view->rect();
    const Rect content = AdjustedBounds(ContentBounds(), viewBounds, m_Content->pivot());
    const float hidden = Axis(content.size(), axis) - Axis(viewBounds.size(), axis);
    if (hidden <= s_Epsilon)
    {
        return 0.0f;
    }
    // 0 means the bottom or left edges meet, 1 the top or right ones. A content of 1000 in a view
    // of 400 hides 600; with its lower edge 150 below the view's, the result is 0.25.
    return (Axis(viewBounds.min(), axis) - Axis(content.min(), axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value)
{
    const RectTransform* view = viewport();
    if (m_Content == nullptr || view == nullptr || std::isnan(value))
    {
        return;
    }
    const Rect viewBounds = view->rect();
    const Rect content = AdjustedBounds(ContentBounds(), viewBounds, m_Content->pivot());
    const float hidden = Axis(content.size(), axis) - Axis(viewBounds.size(), axis);
    // The inverse of GetNormalized: 0.25 of 600 hidden puts the content's lower edge 150 below the
    // view's. The value isn't clamped, and switched-off axes can still be set this way. A content
    // that fits has nothing hidden and is placed by its pivot.
    const float wantedMin = Axis(viewBounds.min(), axis) - value * hidden;
    Vector2 position = m_Content->anchoredPosition();
    Axis(position, axis) += wantedMin - Axis(content.min(), axis);
    // Setting a position is not a throw: it stops any glide.
    Axis(m_Velocity, axis) = 0.0f;
    if (position != m_Content->anchoredPosition())
    {
        m_Content->SetAnchoredPosition(position);
        m_OnValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const
{
    return {GetNormalized(0), GetNormalized(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const
{
    return GetNormalized(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalized(0, value);
}

float ScrollRect::verticalNormalizedPosition() const
{
    return GetNormalized(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalized(1, value);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    const RectTransform* view = viewport();
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || m_Content == nullptr ||
        view == nullptr)
    {
        return;
    }
    m_Dragging = true;
    m_DragPointer = eventData.pointerId;
    m_Velocity = Vector2();
    // From where the press was, so the content stays under the finger despite the drag threshold.
    m_PointerStartLocal = view->ScreenToLocalPoint(eventData.pressPosition);
    m_ContentStartPosition = m_Content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    const RectTransform* view = viewport();
    if (!m_Dragging || eventData.pointerId != m_DragPointer || m_Content == nullptr || view == nullptr)
    {
        return;
    }
    const Vector2 local = view->ScreenToLocalPoint(eventData.position);
    // Computed from the start of the drag rather than added up per event, so after being held at
    // an edge the content lines up with the finger again.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
    if (!m_Horizontal)
    {
        position.x = m_Content->anchoredPosition().x;
    }
    if (!m_Vertical)
    {
        position.y = m_Content->anchoredPosition().y;
    }
    // CalculateOffset measures from where the content is now, so it needs the move relative to the
    // current position, not to the drag's start.
    position += CalculateOffset(position - m_Content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.pointerId == m_DragPointer)
    {
        m_Dragging = false;
    }
}

void ScrollRect::LateUpdate()
{
    if (m_Content == nullptr)
    {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const Vector2 position = m_Content->anchoredPosition();
    if (!m_Dragging)
    {
        const bool moving = m_Velocity.x != 0.0f || m_Velocity.y != 0.0f;
        if (m_Inertia && moving && dt > 0.0f)
        {
            // The power makes the slowdown independent of frame rate: at a rate of 0.25, two steps
            // of 0.5 s each keep half, the same as one step of 1 s.
            const float keep = std::pow(m_DecelerationRate, dt);
            m_Velocity = m_Velocity * keep;
            if (std::fabs(m_Velocity.x) < 1.0f)
            {
                m_Velocity.x = 0.0f;
            }
            if (std::fabs(m_Velocity.y) < 1.0f)
            {
                m_Velocity.y = 0.0f;
            }
            const Vector2 step = m_Velocity * dt;
            const Vector2 offset = CalculateOffset(step);
            // Hitting an edge ends the glide on that axis.
            if (offset.x != 0.0f)
            {
                m_Velocity.x = 0.0f;
            }
            if (offset.y != 0.0f)
            {
                m_Velocity.y = 0.0f;
            }
            SetContentAnchoredPosition(position + step + offset);
        }
        else
        {
            if (!m_Inertia)
            {
                m_Velocity = Vector2();
            }
            // Content that changed size may have left the limits.
            ClampContent();
        }
    }
    if (m_Dragging && m_Inertia && dt > 0.0f && m_HasPrevious)
    {
        const Vector2 measured = (position - m_PreviousPosition) / dt;
        // Blending smooths uneven pointer input: at 0.02 s a fifth of the measured velocity is
        // taken over, from 0.1 s on all of it. A finger held still measures 0, so the velocity
        // fades before release.
        const float t = std::min(1.0f, dt * 10.0f);
        m_Velocity = m_Velocity + (measured - m_Velocity) * t;
    }
    // Read again after the glide or clamp above, so the next measurement covers only later
    // movement.
    m_PreviousPosition = m_Content->anchoredPosition();
    m_HasPrevious = true;
}

void ScrollRect::OnDisable()
{
    // A drag can't continue across a disable. Dropping the previous position keeps movement made
    // meanwhile from being measured as one frame's velocity.
    m_Dragging = false;
    m_Velocity = Vector2();
    m_HasPrevious = false;
}

void ScrollRect::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    refs.Bind(fields, "content", m_Content);
    refs.Bind(fields, "viewport", m_Viewport);
    ReadMember(fields, "horizontal", m_Horizontal);
    ReadMember(fields, "vertical", m_Vertical);
    ReadMember(fields, "inertia", m_Inertia);
    ReadNamedField(fields, "movementType", m_MovementType,
                   {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}});
    // Read through a local so that the setter's limits also apply to template values.
    float rate = m_DecelerationRate;
    ReadMember(fields, "decelerationRate", rate);
    SetDecelerationRate(rate);
}

} // namespace engine
