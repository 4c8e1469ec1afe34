#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <string>

namespace engine
{
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

// One line of the settings form's language list. A tap fires LanguageItemArgs with its Index.
//
// Template type "LanguageItem"; fields "LangText", "CheckMark", "ImageStatus" (parts) and "OnImage",
// "OffImage" (sprite names of the "UI" atlas). The line's button is the one on its own object.
class LanguageItem : public engine::Component
{
public:
    engine::Text* LangText = nullptr;
    engine::SceneObject* CheckMark = nullptr;
    engine::Image* ImageStatus = nullptr;
    std::string OnImage;
    std::string OffImage;
    int Index = 0;

    void SetData(int index, const std::string& text);
    void SetCheck(bool check);

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnEnable() override;

private:
    void OnClicked();
};

} // namespace Pavondel2
