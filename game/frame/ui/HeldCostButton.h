#pragma once

#include <functional>
#include <string>

namespace engine
{
class Button;
class Image;
} // namespace engine

namespace Pavondel2
{

class LongPressButton;

// A button that buys something for coins and fires while held: it greys out while the player cannot
// afford the price and shows its authored sprite again once they can. Shared by the upgrade lines and
// the inner pool's capacity buttons, so they look and behave alike.
class HeldCostButton
{
public:
    // Finds the held button and the image on `button`'s object and makes the held button call `onPress`.
    // Returns false when the object carries no held button (the press is then not bound).
    bool Bind(engine::Button* button, std::function<void()> onPress);

    void ShowAffordable(bool affordable);
    // Both the plain button and its held part, so neither a tap nor a hold gets through when disabled.
    void SetInteractable(bool value);

    engine::Button* GetButton() const { return m_Button; }
    LongPressButton* Held() const { return m_Held; }

private:
    engine::Button* m_Button = nullptr;
    engine::Image* m_Image = nullptr;
    LongPressButton* m_Held = nullptr;
    std::string m_AuthoredAtlas;
    std::string m_AuthoredSprite;
};

} // namespace Pavondel2
