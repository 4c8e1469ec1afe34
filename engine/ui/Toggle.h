#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine
{

class Graphic;
class ToggleGroup;

// An on/off control; a click flips it. Its graphic (a check mark) is enabled while it is on. In a
// group, turning one on turns the others off, and unless the group allows it the one that is on
// can not be switched off by a click.
//
// Template type "Toggle"; fields: "isOn" (bool), "graphic" (path of a part with a Graphic),
// "group" (path of a part with a ToggleGroup), and those of every control.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    using ToggleEvent = UIEvent<bool>;

    ~Toggle() override;

    bool isOn() const { return m_IsOn; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return m_Group; }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return m_Graphic; }
    void SetGraphic(Graphic* graphic);

    ToggleEvent& onValueChanged() { return m_OnValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void UpdateGraphic();

    ToggleGroup* m_Group = nullptr;
    Graphic* m_Graphic = nullptr;
    ToggleEvent m_OnValueChanged;
    bool m_IsOn = false;
    bool m_Registered = false;
};

// Keeps at most one of its toggles on.
//
// Template type "ToggleGroup"; fields: "allowSwitchOff" (bool).
class ToggleGroup : public Component
{
public:
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without allowSwitchOff, a group with toggles has one on: the first registered when none is.
    void EnsureValidState();
    const std::vector<Toggle*>& Toggles() const { return m_Toggles; }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void Start() override;

private:
    std::vector<Toggle*> m_Toggles;
    bool m_AllowSwitchOff = false;
};

} // namespace engine
