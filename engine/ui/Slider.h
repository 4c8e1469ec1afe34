#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along the slider. The fill
// rectangle is stretched from the start to the value, the handle sits at the value (both by their
// anchors, inside their parent rectangle, which is also the area pressed positions are read in).
//
// Template type "Slider"; fields: "minValue", "maxValue", "value" (numbers), "wholeNumbers" (bool),
// "direction" ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), "fillRect" and
// "handleRect" (paths of parts), and those of every control.
class Slider : public Selectable, public IDragHandler
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    using SliderEvent = UIEvent<float>;

    float minValue() const { return m_MinValue; }
    void SetMinValue(float value);
    float maxValue() const { return m_MaxValue; }
    void SetMaxValue(float value);
    // Values are rounded to whole numbers (halves to even).
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return m_Value; }
    // Clamped to the range (and rounded for whole numbers); onValueChanged hears a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    Direction direction() const { return m_Direction; }
    void SetDirection(Direction direction);
    RectTransform* fillRect() const { return m_FillRect; }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return m_HandleRect; }
    void SetHandleRect(RectTransform* rect);

    SliderEvent& onValueChanged() { return m_OnValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Value = 0.0f;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    RectTransform* m_FillRect = nullptr;
    RectTransform* m_HandleRect = nullptr;
    SliderEvent m_OnValueChanged;
};

} // namespace engine
