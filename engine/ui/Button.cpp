/*
 * Turns a left click on an active, enabled and interactable button into a call of its onClick
 * listeners.
 */
#include "engine/ui/Button.h"

namespace engine
{

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    m_OnClick.Invoke();
}

void Button::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    DeserializeSelectable(fields, refs);
}

} // namespace engine
