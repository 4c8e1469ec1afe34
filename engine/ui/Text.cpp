#include "engine/ui/Text.h"

#include "engine/assets/AssetFields.h"

namespace engine
{

// Dark grey rather than black reads softer on the warm backgrounds.
Text::Text() : Graphic(Color(0.196f, 0.196f, 0.196f, 1.0f)) {}

void Text::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "text", m_Text);
    int32_t size = m_FontSize;
    ReadMember(fields, "fontSize", size);
    SetFontSize(size);
    Color tint = color();
    ReadColorField(fields, "color", tint);
    SetColor(tint);
    ReadNamedField(fields, "alignment", m_Alignment,
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}});
}

} // namespace engine
