#pragma once

#include "engine/assets/Template.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/Constant.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class SceneObject;
class Text;
class Toggle;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class LanguageItem;

// The player's settings: music, sound and vibration on or off, and the language.
//
// Template type "SettingForm"; fields name the parts "BtnMusicOn", "BtnMusicOff", "BtnSoundOn",
// "BtnSoundOff", "BtnVibrateOn", "BtnVibrateOff" (toggles), "LanguageButton",
// "LanguagePanelCloseButton" (buttons), "LanguageText" (text), "LanguagePanel", "ItemCont" (objects),
// "BtnClose"; "LangItemPrefab" holds the template of one language line itself (a node as in a
// template file), so the form carries its own list item.
class SettingForm : public BaseAnimateForm
{
public:
    static constexpr std::array<const char*, 2> LanguageList = {Constant::Language::ChineseSimplified,
                                                                Constant::Language::ChineseTraditional};
    static constexpr std::array<const char*, 2> LanguageTerms = {"Language_ChineseSimple",
                                                                 "Language_ChineseTraditional"};

    engine::Toggle* BtnMusicOn = nullptr;
    engine::Toggle* BtnMusicOff = nullptr;
    engine::Toggle* BtnSoundOn = nullptr;
    engine::Toggle* BtnSoundOff = nullptr;
    engine::Toggle* BtnVibrateOn = nullptr;
    engine::Toggle* BtnVibrateOff = nullptr;
    engine::Button* LanguageButton = nullptr;
    engine::Text* LanguageText = nullptr;
    engine::SceneObject* LanguagePanel = nullptr;
    engine::Button* LanguagePanelCloseButton = nullptr;
    std::optional<engine::Template> LangItemPrefab;
    engine::Transform* ItemCont = nullptr;

    const std::vector<LanguageItem*>& LangItems() const { return m_LangItems; }
    int CurIndex() const { return m_CurIndex; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void OnMusicChanged(bool value);
    void OnSoundChanged(bool value);
    void OnVibrateChanged(bool value);
    void OnLanguageItem(const framework::GameEventArgs& e);
    void ShowLanguagePanel(bool show);

    std::vector<LanguageItem*> m_LangItems;
    int m_CurIndex = 0;
};

} // namespace Pavondel2
