#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/text/Json.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>

namespace engine
{

// How the lines of a text mesh line up with each other.
enum class TextAlignment
{
    Left,
    Center,
    Right,
};

// Text drawn in the world (labels over characters and objects). Lines break at new lines and, with a
// maxWidth, where a line would grow wider than that (as UI texts wrap). fontSize and maxWidth are in
// reference pixels at world scale 1 (a unit is 100 reference pixels), so the text grows and shrinks
// with its object; a negative world x scale does not mirror it (text always reads left to right).
// anchor says which point of the text's box sits on the object's position.
//
// Template type "TextMesh"; fields: "text", "fontSize" (from 1), "color" ("#RRGGBB[AA]"), "anchor"
// (a TextAnchor name such as "MiddleCenter"), "alignment" ("Left", "Center", "Right"), "lineSpacing",
// "maxWidth" (0 for none), and the Renderer fields ("enabled", "sortingOrder", "sortingLayerName").
class TextMesh : public Renderer
{
public:
    static constexpr int32_t DefaultFontSize = 32;
    static constexpr float PixelsPerUnit = 100.0f;

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    int32_t fontSize() const { return m_FontSize; }
    // At least 1.
    void SetFontSize(int32_t size) { m_FontSize = size < 1 ? 1 : size; }
    Color color() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    TextAnchor anchor() const { return m_Anchor; }
    void SetAnchor(TextAnchor anchor) { m_Anchor = anchor; }
    TextAlignment alignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    // 0: lines break at new lines only.
    float maxWidth() const { return m_MaxWidth; }
    void SetMaxWidth(float width) { m_MaxWidth = width > 0.0f ? width : 0.0f; }

    // The lines laid out in reference pixels at scale 1 (x of each line within the text's box).
    TextLayoutResult Layout(IFontMetrics& metrics = IFontMetrics::Current()) const;
    // The absolute world scale the text is drawn at (x and y).
    Vector2 WorldScale() const;
    // The world point of the text box's top-left corner, for a box of the given reference size.
    Vector3 TopLeft(Vector2 boxSize) const;

    Bounds bounds() const override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    std::string m_Text;
    int32_t m_FontSize = DefaultFontSize;
    Color m_Color = Color::White();
    TextAnchor m_Anchor = TextAnchor::MiddleCenter;
    TextAlignment m_Alignment = TextAlignment::Center;
    float m_LineSpacing = 1.0f;
    float m_MaxWidth = 0.0f;
};

} // namespace engine
