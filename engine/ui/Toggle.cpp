/*
 * Switches on/off controls and keeps those sharing a group exclusive. Clicks, direct setters and
 * the group itself all end in Toggle::Set, which stores the value, lets the group switch the
 * others off, refreshes the graphic and then tells the listeners. Toggle and group point at each
 * other: a toggle joins the group's list when enabled and leaves it when disabled, and
 * m_Registered records whether it is in the list.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine
{

Toggle::~Toggle()
{
    // Only a registered toggle may be sure its group still exists (the group clears it when it goes).
    if (m_Group != nullptr && m_Registered)
    {
        m_Group->UnregisterToggle(*this);
    }
}

void Toggle::SetIsOn(bool value)
{
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
    // An unchanged value stops here, so listeners hear real changes only.
    if (m_IsOn == value)
    {
        return;
    }
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on. With A on, turning B on stores B, switches A off with its event, then sends B's event.
    // The nested Set(false) on A does not call the group back, so there is no loop.
    m_IsOn = value;
    // Only toggles taking part (enabled on an active object) switch their group's others off.
    if (m_Group != nullptr && m_IsOn && IsActiveAndEnabled())
    {
        m_Group->NotifyToggleOn(*this, notify);
    }
    UpdateGraphic();
    if (notify)
    {
        m_OnValueChanged.Invoke(m_IsOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (group == m_Group)
    {
        return;
    }
    if (m_Group != nullptr)
    {
        m_Group->UnregisterToggle(*this);
    }
    m_Group = group;
    // An inactive toggle just keeps the pointer and joins the list in OnEnable. One that joins
    // while on switches the others off.
    if (m_Group != nullptr && IsActiveAndEnabled())
    {
        m_Group->RegisterToggle(*this);
        if (m_IsOn)
        {
            m_Group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_Graphic = graphic;
    UpdateGraphic();
}

void Toggle::UpdateGraphic()
{
    if (m_Graphic != nullptr && !m_Graphic->IsDestroyed())
    {
        m_Graphic->SetEnabled(m_IsOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    // In a group that must keep one on, the one that is on stays on.
    if (m_IsOn && m_Group != nullptr && !m_Group->allowSwitchOff())
    {
        return;
    }
    SetIsOn(!m_IsOn);
}

void Toggle::OnEnable()
{
    if (m_Group != nullptr)
    {
        m_Group->RegisterToggle(*this);
        if (m_IsOn)
        {
            m_Group->NotifyToggleOn(*this);
        }
    }
    UpdateGraphic();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    // m_Group is kept so OnEnable can join again. Until then the toggle does not count in
    // AnyTogglesOn.
    if (m_Group != nullptr)
    {
        m_Group->UnregisterToggle(*this);
    }
}

void Toggle::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    DeserializeSelectable(fields, refs);
    // Written straight to the field, so reading a template fires no event; group and graphic catch
    // up in OnEnable.
    ReadMember(fields, "isOn", m_IsOn);
    refs.Bind(fields, "graphic", m_Graphic);
    refs.Bind(fields, "group", m_Group);
}

ToggleGroup::~ToggleGroup()
{
    for (Toggle* toggle : m_Toggles)
    {
        toggle->m_Group = nullptr;
        toggle->m_Registered = false;
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    // Listing a toggle twice would repeat it in ActiveToggles.
    if (std::find(m_Toggles.begin(), m_Toggles.end(), &toggle) == m_Toggles.end())
    {
        m_Toggles.push_back(&toggle);
    }
    toggle.m_Registered = true;
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    m_Toggles.erase(std::remove(m_Toggles.begin(), m_Toggles.end(), &toggle), m_Toggles.end());
    toggle.m_Registered = false;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback)
{
    // A copy: listeners hearing a toggle go off may change the group.
    const std::vector<Toggle*> toggles = m_Toggles;
    for (Toggle* other : toggles)
    {
        if (other != &toggle && other->m_IsOn)
        {
            other->Set(false, sendCallback);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* toggle : m_Toggles)
    {
        if (toggle->isOn())
        {
            out.push_back(toggle);
        }
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    for (Toggle* toggle : m_Toggles)
    {
        if (toggle->isOn())
        {
            return toggle;
        }
    }
    return nullptr;
}

// Does not look at m_AllowSwitchOff, so it can leave the group with none on; clicks and
// EnsureValidState are what honour that setting.
void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const std::vector<Toggle*> toggles = m_Toggles;
    for (Toggle* toggle : toggles)
    {
        toggle->Set(false, sendCallback);
    }
}

void ToggleGroup::EnsureValidState()
{
    if (!m_AllowSwitchOff && !AnyTogglesOn() && !m_Toggles.empty())
    {
        m_Toggles.front()->SetIsOn(true);
    }
}

void ToggleGroup::Start()
{
    EnsureValidState();
}

void ToggleGroup::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "allowSwitchOff", m_AllowSwitchOff);
}

} // namespace engine
