#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/Button.h"

#include <string>

namespace engine
{
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRBuild;

// One arena kind on the build form: its name, icon and price, and a buy button that the form binds.
// A kind the club has already built shows PanelUnlocked and cannot be pressed; an unbuilt one turns
// grey while the coins are short, yet stays pressable (the form then offers the remedy).
//
// Template type "BuildItem" (made from "Item_Build"); fields: the bound parts below by path.
class BuildItem : public engine::Component
{
public:
    engine::Text* TxtTitle = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Button* BtnBuy = nullptr;
    engine::Text* TxtCoin = nullptr;
    engine::SceneObject* PanelUnlocked = nullptr;

    // Once, after the form made the item.
    void OnInit();
    // Shows the row and follows the coins until OnHide.
    void OnShow(const DRBuild& build);
    void OnHide();
    void UpdateUI();
    // The club has an arena of the row's kind.
    bool IsBuilt() const;

    // Where the tutorial's hand points: the buy button's right edge at its height.
    engine::Vector3 GetTouchPosition() const;

    const DRBuild* Build() const { return m_Build; }
    engine::Button* BuyButton() const { return BtnBuy; }
    engine::Button::ButtonClickedEvent& OnBuy() { return BtnBuy->onClick(); }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::Image* m_ImgBuy = nullptr;
    std::string m_SpriteBuyAtlas;
    std::string m_SpriteBuy;
    const DRBuild* m_Build = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
