/*
 * Folds pointer callbacks and the interactable checks into one selection state and its tint. The
 * pointer handlers only record whether the left button is down and whether the pointer is inside.
 * The state is worked out from those flags at each query, so a changed flag or CanvasGroup needs
 * no refresh here.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{

bool Selectable::IsInteractable() const
{
    return m_Interactable && CanvasGroup::IsInteractable(*GetSceneObject());
}

Graphic* Selectable::targetGraphic() const
{
    return m_TargetGraphic != nullptr ? m_TargetGraphic : GetSceneObject()->GetComponent<Graphic>();
}

SelectionState Selectable::currentSelectionState() const
{
    // The tests run from strongest to weakest: disabled hides a press, and a press hides the
    // highlight. With the button still down, leaving gives Normal and coming back gives Pressed
    // again.
    if (!IsInteractable())
    {
        return SelectionState::Disabled;
    }
    if (m_PointerDown && m_PointerInside)
    {
        return SelectionState::Pressed;
    }
    if (m_PointerInside)
    {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

Color Selectable::StateTint() const
{
    switch (currentSelectionState())
    {
    case SelectionState::Highlighted:
        return {0.96f, 0.96f, 0.96f, 1.0f};
    case SelectionState::Pressed:
        return {0.78f, 0.78f, 0.78f, 1.0f};
    case SelectionState::Disabled:
        return {0.78f, 0.78f, 0.78f, 0.5f};
    default:
        return Color::White();
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        m_PointerDown = true;
    }
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        m_PointerDown = false;
    }
}

void Selectable::OnPointerEnter(PointerEventData& eventData)
{
    (void)eventData;
    m_PointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData& eventData)
{
    (void)eventData;
    m_PointerInside = false;
}

void Selectable::OnDisable()
{
    // A press or hover left set here would still colour the control when it is enabled again.
    m_PointerDown = false;
    m_PointerInside = false;
}

void Selectable::DeserializeSelectable(const JsonValue& fields, TemplateReferences& refs)
{
    ReadMember(fields, "interactable", m_Interactable);
    refs.Bind(fields, "targetGraphic", m_TargetGraphic);
}

} // namespace engine
