#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

// Calls its listeners when clicked with the left button (or a touch) while interactable.
//
// Template type "Button"; fields: those of every control ("interactable", "targetGraphic").
class Button : public Selectable, public IPointerClickHandler
{
public:
    using ButtonClickedEvent = UIEvent<>;

    ButtonClickedEvent& onClick() { return m_OnClick; }

    void OnPointerClick(PointerEventData& eventData) override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    ButtonClickedEvent m_OnClick;
};

} // namespace engine
