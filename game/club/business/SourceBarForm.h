#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

namespace engine
{
class Text;
}

namespace Pavondel2
{

// The resource bar at the top of the club: the current club's coins and the player's jade.
//
// Template type "SourceBarForm"; fields "TxtCoin" and "TxtJadeCoin" name its texts.
class SourceBarForm : public UGuiForm
{
public:
    engine::Text* TxtCoin = nullptr;
    engine::Text* TxtJadeCoin = nullptr;

    void UpdateCoin();
    void UpdateJadeCoin();

    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
};

} // namespace Pavondel2
