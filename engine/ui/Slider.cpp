/*
 * Keeps one number inside a range and mirrors it in the anchors of a fill and a handle. Pointer
 * positions become a 0..1 fraction, then a value, and reach the same Set as values given by code.
 * Set clamps, stores, redraws and only then notifies, so a listener reads a slider that is already
 * up to date. Loading fields bypasses Set and stays silent; OnEnable places the parts afterwards.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Slider::SetMinValue(float value)
{
    m_MinValue = value;
    Set(m_Value, true);
    // Set redraws only when the value changes, but a new limit moves the fraction even if the
    // value stays: 5 in 0..10 is at 0.5, and with a minimum of 4 it is at about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    m_MaxValue = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value)
{
    m_WholeNumbers = value;
    Set(m_Value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    // NaN fails every comparison and would pass through std::clamp unchanged, so it is replaced by
    // the minimum first.
    if (std::isnan(value))
    {
        value = m_MinValue;
    }
    // A reversed range still clamps between its two ends.
    float clamped = std::clamp(value, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
    if (m_WholeNumbers)
    {
        clamped = static_cast<float>(Mathf::RoundToEven(clamped));
    }
    return clamped;
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // Compared after clamping, so dragging past an end, or within one whole-number step, raises no
    // repeated events.
    if (clamped == m_Value)
    {
        return;
    }
    m_Value = clamped;
    UpdateVisuals();
    if (notify)
    {
        m_OnValueChanged.Invoke(m_Value);
    }
}

float Slider::normalizedValue() const
{
    if (m_MaxValue == m_MinValue)
    {
        return 0.0f;
    }
    // A reversed range works too, as both differences are negative: 7 with a minimum of 10 and a
    // maximum of 0 gives -3 / -10 = 0.3.
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    const float t = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    SetValue(m_MinValue + (m_MaxValue - m_MinValue) * t);
}

void Slider::SetDirection(Direction direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    m_FillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    m_HandleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const bool vertical = m_Direction == Direction::BottomToTop || m_Direction == Direction::TopToBottom;
    const bool reversed = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    const float t = normalizedValue();
    // Takes the vector by value and replaces only the coordinate along the slider, so the anchors
    // across it keep their setting.
    const auto axisValue = [&](Vector2 v, float value)
    {
        (vertical ? v.y : v.x) = value;
        return v;
    };
    if (m_FillRect != nullptr)
    {
        // The fill grows from the starting end: at t = 0.25 its anchors span 0 to 0.25, or 0.75 to
        // 1 when reversed. The handle gets the same anchor for both ends, 0.25 or 0.75.
        const Vector2 min = m_FillRect->anchorMin();
        const Vector2 max = m_FillRect->anchorMax();
        m_FillRect->SetAnchorMin(axisValue(min, reversed ? 1.0f - t : 0.0f));
        m_FillRect->SetAnchorMax(axisValue(max, reversed ? 1.0f : t));
    }
    if (m_HandleRect != nullptr)
    {
        const float at = reversed ? 1.0f - t : t;
        m_HandleRect->SetAnchorMin(axisValue(m_HandleRect->anchorMin(), at));
        m_HandleRect->SetAnchorMax(axisValue(m_HandleRect->anchorMax(), at));
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData)
{
    // The area the fill or handle moves in; the slider's own rectangle when there is neither.
    const RectTransform* area = dynamic_cast<const RectTransform*>(GetTransform());
    // The fill takes precedence over the handle. Its parent is measured rather than the part
    // itself, whose own rectangle changes with the value.
    const RectTransform* moving = m_FillRect != nullptr ? m_FillRect : m_HandleRect;
    if (moving != nullptr)
    {
        if (const auto* parent = dynamic_cast<const RectTransform*>(moving->Parent()))
        {
            area = parent;
        }
    }
    if (area == nullptr)
    {
        return;
    }
    const Rect rect = area->rect();
    const Vector2 local = area->ScreenToLocalPoint(eventData.position);
    const bool vertical = m_Direction == Direction::BottomToTop || m_Direction == Direction::TopToBottom;
    const bool reversed = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    const float length = vertical ? rect.height : rect.width;
    if (length <= 0.0f)
    {
        return;
    }
    // Subtracting the rectangle's near edge makes the position independent of the local origin:
    // with x = -50 and width 200, a local x of 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // Positions beyond the area stick to its ends.
    float t = vertical ? (local.y - rect.y) / length : (local.x - rect.x) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // The base runs before the checks, so the press is recorded even when the value may not
    // change.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    SetFromPointer(eventData);
}

// The fill and handle are linked after the fields are read, so they are placed once awake.
void Slider::OnEnable()
{
    UpdateVisuals();
}

void Slider::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    DeserializeSelectable(fields, refs);
    ReadMember(fields, "minValue", m_MinValue);
    ReadMember(fields, "maxValue", m_MaxValue);
    ReadMember(fields, "wholeNumbers", m_WholeNumbers);
    // The limits and the rounding flag must be read before this point, because ClampValue uses
    // them: a value of 0 in a range of 5..10 is stored as 5.
    float value = m_Value;
    ReadMember(fields, "value", value);
    m_Value = ClampValue(value);
    ReadNamedField(fields, "direction", m_Direction,
                   {{"LeftToRight", Direction::LeftToRight},
                    {"RightToLeft", Direction::RightToLeft},
                    {"BottomToTop", Direction::BottomToTop},
                    {"TopToBottom", Direction::TopToBottom}});
    refs.Bind(fields, "fillRect", m_FillRect);
    refs.Bind(fields, "handleRect", m_HandleRect);
}

} // namespace engine
