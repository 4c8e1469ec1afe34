#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

namespace engine
{
class Button;
class Text;
} // namespace engine

namespace Pavondel2
{

// The resource bar at the top of the club: the current club's coins and the player's jade, and the
// button to the game's help pages.
//
// Template type "SourceBarForm"; fields "TxtCoin", "TxtJadeCoin" (texts) and "InfoButton" (button).
class SourceBarForm : public UGuiForm
{
public:
    engine::Text* TxtCoin = nullptr;
    engine::Text* TxtJadeCoin = nullptr;
    engine::Button* InfoButton = nullptr;

    void UpdateCoin();
    void UpdateJadeCoin();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void OnInfoButtonClicked();
};

} // namespace Pavondel2
