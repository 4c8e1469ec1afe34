/*
 * Drives the plain button, the image and the press-and-hold part of one object as a unit. Bind
 * looks them up and has to come first; the other calls skip a part that was not found.
 * ShowAffordable changes only the look and SetInteractable only the input, so neither implies the
 * other.
 */
#include "game/frame/ui/HeldCostButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/ui/LongPressButton.h"

namespace Pavondel2
{

namespace
{
constexpr const char* GreyButtonAtlas = "UI";
constexpr const char* GreyButtonSprite = "U_ButtonGrey1";
} // namespace

bool HeldCostButton::Bind(engine::Button* button, std::function<void()> onPress)
{
    m_Button = button;
    m_Image = button != nullptr ? button->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    m_Held = button != nullptr ? button->GetSceneObject()->GetComponent<LongPressButton>() : nullptr;
    if (m_Image != nullptr)
    {
        // Read while the image still shows its authored sprite, since ShowAffordable(true)
        // restores whatever is stored here.
        m_AuthoredAtlas = m_Image->atlasName();
        m_AuthoredSprite = m_Image->spriteName();
    }
    if (m_Held == nullptr)
    {
        return false;
    }
    // Binding again replaces the action, so one firing does not buy twice.
    m_Held->onLongPress.RemoveAllListeners();
    m_Held->onLongPress.AddListener(std::move(onPress));
    return true;
}

void HeldCostButton::ShowAffordable(bool affordable)
{
    if (m_Image == nullptr)
    {
        return;
    }
    if (affordable)
    {
        m_Image->SetSprite(m_AuthoredAtlas, m_AuthoredSprite);
    }
    else
    {
        m_Image->SetSprite(GreyButtonAtlas, GreyButtonSprite);
    }
}

void HeldCostButton::SetInteractable(bool value)
{
    if (m_Button != nullptr)
    {
        m_Button->SetInteractable(value);
    }
    if (m_Held != nullptr)
    {
        m_Held->Interactable = value;
    }
}

} // namespace Pavondel2
