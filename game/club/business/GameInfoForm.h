#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"

namespace engine
{
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

// The two-page help popup behind the resource bar's info button. Every opening starts on the first
// page; the page button flips between the two.
//
// Template type "GameInfoForm"; fields "Panel1", "Panel2" (the pages), "PageButton" (button),
// "PageText" (the button's caption) and the animated base's "BtnClose".
class GameInfoForm : public BaseAnimateForm
{
public:
    engine::SceneObject* Panel1 = nullptr;
    engine::SceneObject* Panel2 = nullptr;
    engine::Button* PageButton = nullptr;
    engine::Text* PageText = nullptr;
    int PageIndex = 0;

    void UpdatePage();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void OnPageButtonClicked();
};

} // namespace Pavondel2
