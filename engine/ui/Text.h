#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine
{

// Where a text sits in its rectangle.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or block of text on a UI object.
//
// Template type "Text"; fields: "text", "fontSize" (pixels, from 1), "color" ("#RRGGBB[AA]"),
// "alignment" (a TextAnchor name such as "MiddleCenter").
class Text : public Graphic
{
public:
    static constexpr int32_t DefaultFontSize = 32;

    Text();

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    int32_t fontSize() const { return m_FontSize; }
    // At least 1.
    void SetFontSize(int32_t size) { m_FontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { m_Alignment = alignment; }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    std::string m_Text;
    int32_t m_FontSize = DefaultFontSize;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
};

} // namespace engine
