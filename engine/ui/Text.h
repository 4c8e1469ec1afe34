#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

enum class HorizontalWrapMode
{
    Wrap,
    Overflow,
};

enum class VerticalWrapMode
{
    Truncate,
    Overflow,
};

// Reads a TextAnchor by its name ("UpperLeft" ... "LowerRight"), as ReadNamedField does.
void ReadTextAnchorField(const JsonValue& object, std::string_view key, TextAnchor& out);

// A line or block of text on a UI object, laid out in its rectangle (there is no best fit: the
// font size is what it says).
//
// Template type "Text"; fields: "text", "fontSize" (pixels, from 1), "color" ("#RRGGBB[AA]"),
// "raycastTarget" (bool), "alignment" (a TextAnchor name such as "MiddleCenter"), "lineSpacing"
// (number), "horizontalOverflow" ("Wrap" or "Overflow"), "verticalOverflow" ("Truncate" or
// "Overflow"), "richText" (bool, default true: colour tags, see RichText, colour the text and are not
// shown).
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
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { m_HorizontalOverflow = mode; }
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { m_VerticalOverflow = mode; }
    bool richText() const { return m_RichText; }
    void SetRichText(bool rich) { m_RichText = rich; }
    // The text as shown: without its colour tags when rich text is on.
    std::string ShownText() const;

    // The settings for laying out this text in its rectangle (a zero size without a RectTransform).
    TextLayoutSettings LayoutSettings() const;
    // Lays the text out in its rectangle with the given metrics.
    TextLayoutResult Layout(IFontMetrics& metrics = IFontMetrics::Current()) const;
    // Width and height the whole text needs when only new lines break it.
    Vector2 PreferredSize(IFontMetrics& metrics = IFontMetrics::Current()) const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    std::string m_Text;
    int32_t m_FontSize = DefaultFontSize;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    float m_LineSpacing = 1.0f;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    bool m_RichText = true;
};

} // namespace engine
