/*
 * Lays out world text in reference pixels and converts the resulting box to world units. Layout
 * gives the lines and the box size, TopLeft places a box of that size around the object's position
 * by the anchor, and bounds combines the two. No layout is kept, so each call to bounds lays the
 * text out again.
 */
#include "engine/render/TextMesh.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine
{

TextLayoutResult TextMesh::Layout(IFontMetrics& metrics) const
{
    TextLayoutSettings settings;
    settings.fontSize = m_FontSize;
    settings.lineSpacing = m_LineSpacing;
    // The layout works from the upper left because the alignment is applied to the lines below and
    // the anchor only in TopLeft.
    settings.alignment = TextAnchor::UpperLeft;
    settings.wrap = m_MaxWidth > 0.0f;
    settings.size = {m_MaxWidth, 0.0f};
    settings.truncate = false;
    TextLayoutResult result = TextLayout::Layout(m_Text, settings, metrics);
    // Lines line up within the widest one.
    const float along = m_Alignment == TextAlignment::Left     ? 0.0f
                        : m_Alignment == TextAlignment::Center ? 0.5f
                                                               : 1.0f;
    for (TextLine& line : result.lines)
    {
        // For a widest line of 200 and a line of 120, Center gives x = 80 * 0.5 = 40 and Right
        // gives 80.
        line.x = (result.width - line.width) * along;
    }
    return result;
}

Vector2 TextMesh::WorldScale() const
{
    const Vector3 scale = GetTransform()->lossyScale();
    return {std::fabs(scale.x), std::fabs(scale.y)};
}

Vector3 TextMesh::TopLeft(Vector2 boxSize) const
{
    const Vector2 scale = WorldScale();
    const float w = boxSize.x / PixelsPerUnit * scale.x;
    const float h = boxSize.y / PixelsPerUnit * scale.y;
    float fx = 0.0f; // anchor's place across the box, from the left
    float fy = 0.0f; // and down from the top
    switch (m_Anchor)
    {
    case TextAnchor::UpperLeft:
        break;
    case TextAnchor::UpperCenter:
        fx = 0.5f;
        break;
    case TextAnchor::UpperRight:
        fx = 1.0f;
        break;
    case TextAnchor::MiddleLeft:
        fy = 0.5f;
        break;
    case TextAnchor::MiddleCenter:
        fx = 0.5f;
        fy = 0.5f;
        break;
    case TextAnchor::MiddleRight:
        fx = 1.0f;
        fy = 0.5f;
        break;
    case TextAnchor::LowerLeft:
        fy = 1.0f;
        break;
    case TextAnchor::LowerCenter:
        fx = 0.5f;
        fy = 1.0f;
        break;
    case TextAnchor::LowerRight:
        fx = 1.0f;
        fy = 1.0f;
        break;
    }
    const Vector3 p = GetTransform()->position();
    // World y points up, so moving the corner above the anchor adds to y. A 200 x 100 box at scale
    // 1 is 2 x 1 units; MiddleCenter at the origin puts its corner at (-1, 0.5). The object's
    // rotation plays no part.
    return {p.x - fx * w, p.y + fy * h, p.z};
}

Bounds TextMesh::bounds() const
{
    const TextLayoutResult layout = Layout();
    const Vector2 box{layout.width, layout.height};
    const Vector2 scale = WorldScale();
    const Vector3 topLeft = TopLeft(box);
    const float w = box.x / PixelsPerUnit * scale.x;
    const float h = box.y / PixelsPerUnit * scale.y;
    // The top-left corner holds the smallest x but the largest y, so the height is taken off for
    // the minimum. The box is flat in z.
    return Bounds::FromMinMax({topLeft.x, topLeft.y - h, topLeft.z}, {topLeft.x + w, topLeft.y, topLeft.z});
}

void TextMesh::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "text", m_Text);
    // Font size and maximum width are read into locals and pass through their setters, so a size
    // of 0 becomes 1 and a negative width becomes 0.
    int32_t size = m_FontSize;
    ReadMember(fields, "fontSize", size);
    SetFontSize(size);
    ReadColorField(fields, "color", m_Color);
    ReadTextAnchorField(fields, "anchor", m_Anchor);
    ReadNamedField(
        fields, "alignment", m_Alignment,
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    ReadMember(fields, "lineSpacing", m_LineSpacing);
    float maxWidth = m_MaxWidth;
    ReadMember(fields, "maxWidth", maxWidth);
    SetMaxWidth(maxWidth);
    DeserializeRenderer(fields);
}

} // namespace engine
