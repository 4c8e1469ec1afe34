#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace Pavondel2
{

// A button that fires once on press and then every Interval seconds while held (the upgrade
// buttons, the plus and minus buttons). Releasing, leaving the button or disabling it stops it.
//
// Template type "LongPressButton"; fields "interval" (seconds, default 0.1), "callEventFirstPress"
// (default true), "interactable" (default true).
class LongPressButton : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler
{
public:
    float Interval = 0.1f;
    // What the button does; bound by code.
    engine::UIEvent<> onLongPress;
    bool CallEventFirstPress = true;
    bool Interactable = true;

    bool IsPressed() const { return m_IsPressed; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool m_IsPressed = false;
    // Seconds since the last firing.
    float m_Timer = 0.0f;
};

} // namespace Pavondel2
