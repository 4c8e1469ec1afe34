#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

class Graphic;

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Disabled,
};

// Base of the controls a pointer works (buttons, toggles, sliders). A control is interactable when
// its own flag says so and no CanvasGroup above it forbids it; one that is not ignores pointers and
// shows its target graphic greyed.
//
// Fields every control reads: "interactable" (bool), "targetGraphic" (path of a part with a Graphic).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool IsInteractable() const;

    // The graphic that shows the state (the object's own one unless a template names another).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { m_TargetGraphic = graphic; }

    SelectionState currentSelectionState() const;
    // The tint the renderer multiplies the target graphic's colour by in the current state.
    Color StateTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;

    void DeserializeSelectable(const JsonValue& fields, TemplateReferences& refs);
    void OnDisable() override;

private:
    Graphic* m_TargetGraphic = nullptr;
    bool m_Interactable = true;
    bool m_PointerDown = false;
    bool m_PointerInside = false;
};

} // namespace engine
