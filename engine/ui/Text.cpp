/*
 * Turns a text component's fields into input for TextLayout and returns the result. LayoutSettings
 * gathers font, alignment and rectangle, and ShownText strips the colour tags; both Layout and
 * PreferredSize build on these two. Nothing is cached, so each call parses and lays out afresh
 * from the current fields.
 */
#include "engine/ui/Text.h"

#include "engine/assets/AssetFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine
{

void ReadTextAnchorField(const JsonValue& object, std::string_view key, TextAnchor& out)
{
    ReadNamedField(object, key, out,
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

// Dark grey rather than black reads softer on the warm backgrounds.
Text::Text() : Graphic(Color(0.196f, 0.196f, 0.196f, 1.0f)) {}

TextLayoutSettings Text::LayoutSettings() const
{
    TextLayoutSettings settings;
    settings.fontSize = m_FontSize;
    settings.lineSpacing = m_LineSpacing;
    settings.alignment = m_Alignment;
    // Without a rectangle there is nothing to wrap or cut to.
    const RectTransform* rect = rectTransform();
    if (rect != nullptr)
    {
        settings.size = rect->rect().size();
    }
    // Both modes need a rectangle. With a size of zero, truncation would otherwise cut a text of
    // several lines down to its first.
    settings.wrap = rect != nullptr && m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    settings.truncate = rect != nullptr && m_VerticalOverflow == VerticalWrapMode::Truncate;
    return settings;
}

std::string Text::ShownText() const
{
    // Layout must see the plain text, or the tags would take up width and shift the line breaks.
    return m_RichText ? RichText::Parse(m_Text).plain : m_Text;
}

TextLayoutResult Text::Layout(IFontMetrics& metrics) const
{
    return TextLayout::Layout(ShownText(), LayoutSettings(), metrics);
}

Vector2 Text::PreferredSize(IFontMetrics& metrics) const
{
    TextLayoutSettings settings = LayoutSettings();
    // With wrapping off the rectangle's width no longer breaks lines, and with truncation off no
    // line is dropped from the height. Alignment stays set but affects only line positions, which
    // are not used here.
    settings.wrap = false;
    settings.truncate = false;
    const TextLayoutResult result = TextLayout::Layout(ShownText(), settings, metrics);
    return {result.width, result.height};
}

void Text::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "text", m_Text);
    // Read into a local so that the value passes through SetFontSize, which raises 0 or a negative
    // size to 1.
    int32_t size = m_FontSize;
    ReadMember(fields, "fontSize", size);
    SetFontSize(size);
    DeserializeGraphic(fields);
    ReadTextAnchorField(fields, "alignment", m_Alignment);
    ReadMember(fields, "lineSpacing", m_LineSpacing);
    ReadMember(fields, "richText", m_RichText);
    ReadNamedField(fields, "horizontalOverflow", m_HorizontalOverflow,
                   {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    ReadNamedField(fields, "verticalOverflow", m_VerticalOverflow,
                   {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

} // namespace engine
