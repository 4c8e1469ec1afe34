#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"

namespace engine
{
class Button;
class Image;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRMap;

// The popup that unlocks a club from the map (the club's Map row is the user data). Confirming checks
// the unlock rule once more, unlocks the club, makes its first adventure map current and asks for the
// switch; the close button unlocks nothing.
//
// Template type "ConfirmForm"; fields "ConfirmButton", "NameText", "Icon" and the animated base's
// "BtnClose".
class ConfirmForm : public BaseAnimateForm
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    const DRMap* Map() const { return m_Map; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // True when the club was unlocked and the switch asked for.
    bool Confirm();

    engine::Button* ConfirmButton = nullptr;
    engine::Text* NameText = nullptr;
    engine::Image* Icon = nullptr;

private:
    const DRMap* m_Map = nullptr;
};

} // namespace Pavondel2
