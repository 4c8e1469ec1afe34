#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/text/Json.h"

#include <memory>
#include <string>

namespace engine
{

// A sprite drawn in the world at its object's position: the sprite's pivot sits on the position, and
// it is drawn at PixelsPerUnit sprite pixels to a world unit, times the object's world scale. A
// negative x (or y) world scale mirrors it, as flipX (flipY) does; both together cancel out. The
// colour multiplies the sprite's colours, alpha included.
//
// The sprite is given by atlas and name or as a loaded sprite. A name is looked up through the
// atlas provider (the one ui::Image uses) when one is registered, and the answer is kept; until then
// the renderer has no size and its bounds are a point at its position.
//
// A draw size other than zero stretches the sprite over that many local units instead of its own
// size (a box that grows with what it holds); a procedural sprite keeps its outline and corners.
//
// Template type "SpriteRenderer"; fields: "atlas", "sprite" (names), "color" ("#RRGGBB[AA]"),
// "flipX", "flipY" (bool), "drawSize" ([width, height] in local units), and the Renderer fields
// ("enabled", "sortingOrder", "sortingLayerName").
class SpriteRenderer : public Renderer
{
public:
    static constexpr float PixelsPerUnit = 100.0f;

    SpriteRenderer();
    ~SpriteRenderer() override;

    const std::string& atlasName() const { return m_AtlasName; }
    const std::string& spriteName() const { return m_SpriteName; }
    // The sprite, or null while it is known only by name (or there is none).
    const Sprite* sprite() const { return m_Sprite.get(); }
    const std::shared_ptr<const Sprite>& sharedSprite() const { return m_Sprite; }

    // By name; a loaded sprite is dropped and the atlas is asked for the new one.
    void SetSprite(std::string atlasName, std::string spriteName);
    // A loaded sprite (its names are taken from it); null leaves the renderer without a sprite.
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Color color() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    bool flipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; }
    bool flipY() const { return m_FlipY; }
    void SetFlipY(bool flip) { m_FlipY = flip; }

    // Zero (the default): the sprite's own size. Negative parts count as zero.
    Vector2 drawSize() const { return m_DrawSize; }
    void SetDrawSize(Vector2 size);

    // The drawn size in world units: the draw size, else the sprite's pixels / PixelsPerUnit, times
    // the absolute world scale; zero without a sprite.
    Vector2 size() const;
    // Whether it is drawn mirrored: flipX against the sign of the world x scale (likewise y).
    bool IsMirroredX() const;
    bool IsMirroredY() const;

    // The world corners of the drawn sprite: bottom-left, bottom-right, top-right, top-left of the
    // sprite as authored (so after mirroring "left" may lie to the right). All at the position when
    // there is no sprite.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The same for another sprite drawn the way this renderer draws (a painter that found the
    // sprite by name itself).
    void GetWorldCorners(const Sprite& sprite, Vector3 (&corners)[4]) const;

    Bounds bounds() const override;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    void RequestSprite();
    // Local units the sprite spans.
    Vector2 LocalSize(const Sprite& sprite) const;

    std::string m_AtlasName;
    std::string m_SpriteName;
    std::shared_ptr<const Sprite> m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
    Vector2 m_DrawSize;
    // Lets an atlas answer that arrives after this renderer is gone be ignored.
    std::shared_ptr<bool> m_Alive;
};

} // namespace engine
