#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRSculpture;

// The popup of a statue won by a chapter's first pass: the statue with its glow and name; a tap on
// the statue unveils it (once per opening: the unlock line shows, a short vibration and the unlock
// sound), the confirm button closes. The statue was saved before the popup opened; it changes
// nothing. User data: the DRSculpture row (const DRSculpture*).
//
// Template type "NewTreasureForm"; fields "BtnTreasure" (with its Image), "ImgLight", "TxtName",
// "PanelUnlock", "BtnConfirm".
class NewTreasureForm : public UGuiForm
{
public:
    engine::Button* BtnTreasure = nullptr;
    engine::Image* ImgLight = nullptr;
    engine::Text* TxtName = nullptr;
    engine::SceneObject* PanelUnlock = nullptr;
    engine::Button* BtnConfirm = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // The vibration and the sound of the statue's unveiling.
    void PlayUnlockSound();

private:
    engine::Image* m_ImgStatue = nullptr;
};

} // namespace Pavondel2
