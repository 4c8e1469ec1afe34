/*
 * Repeats an action by polling: the pointer handlers set or clear a pressed flag, and Update does
 * the timing while it is set. Each accepted press starts the timer from zero.
 */
#include "game/frame/ui/LongPressButton.h"

#include "engine/core/Time.h"

namespace Pavondel2
{

void LongPressButton::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& /*refs*/)
{
    Interval = fields.value("interval", Interval);
    CallEventFirstPress = fields.value("callEventFirstPress", CallEventFirstPress);
    Interactable = fields.value("interactable", Interactable);
}

void LongPressButton::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (!Interactable)
    {
        return;
    }
    if (CallEventFirstPress)
    {
        // On a fresh press the listeners run before the flag is set, so IsPressed() is still false
        // for them.
        onLongPress.Invoke();
    }
    m_Timer = 0.0f;
    m_IsPressed = true;
}

void LongPressButton::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    m_IsPressed = false;
}

void LongPressButton::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    m_IsPressed = false;
}

void LongPressButton::OnDisable()
{
    m_IsPressed = false;
}

void LongPressButton::Update()
{
    // Switching Interactable off only pauses a hold: flag and timer stay, and switching it on
    // again resumes.
    if (!Interactable || !m_IsPressed)
    {
        return;
    }
    // The frame that crosses the interval only adds its time; the next one fires.
    if (m_Timer < Interval)
    {
        // With Interval 0.1 and frames of 0.04 s, three frames bring the timer to 0.12 and the
        // fourth fires, about 0.16 s per round.
        m_Timer += engine::Time::deltaTime();
    }
    else
    {
        onLongPress.Invoke();
        m_Timer = 0.0f;
    }
}

} // namespace Pavondel2
