#pragma once

#include "engine/assets/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Sprites by name, read from a ".atlas.json" file:
//
//     {
//         "name": "UI",
//         "sprites": [
//             { "name": "U_ButtonYellow", "shape": "roundrect", "size": [240, 96],
//               "fill": "#F2B33D", "outline": "#8A4B12", "outlineWidth": 4, "cornerRadius": 24 },
//             { "name": "U_ButtonYellow_T", "shape": "roundrect", "size": [240, 96],
//               "fill": "#F2B33D", "label": "OK", "labelColor": "#4A2A0C" },
//             { "name": "Logo", "file": "Game/Textures/Logo.png", "rect": [0, 0, 256, 128],
//               "pivot": [0.5, 0] }
//         ]
//     }
//
// A procedural sprite needs "shape" (rect, roundrect, circle, ellipse, capsule, person) and "size"
// (positive width and height); "pivot" defaults to [0.5, 0.5], "fill" to white, "outline" to none,
// "outlineWidth" to 0, "cornerRadius" (roundrect) to a fifth of the shorter side, "labelColor" to
// white. An image sprite needs "file" (a PNG path inside the Assets folder) and "rect" [x, y, width,
// height] in pixels; it takes no colours. Sprite names are unique within an atlas.
//
// A procedural sprite may carry "layers", shapes drawn over it in order (how icons are drawn), each in
// the sprite's pixels from its top-left corner, y down:
//
//     "layers": [
//         { "shape": "roundrect", "box": [30, 40, 80, 60], "fill": "#FFF3D6", "outline": "#4A2A0C",
//           "outlineWidth": 4 },
//         { "shape": "polygon", "points": [[30, 40], [70, 20], [110, 40]], "fill": "#C8553D" },
//         { "shape": "line", "points": [[40, 90], [100, 90]], "width": 6, "fill": "#4A2A0C" },
//         { "shape": "star", "box": [50, 50, 40, 40], "starPoints": 5, "fill": "#F2B33D" }
//     ]
//
// Box shapes (rect, roundrect, circle, ellipse, capsule, person) and "star" need "box" [x, y, width,
// height]; "polygon" needs at least three "points" (any simple polygon), "line" at least two and a
// positive "width" (it is drawn in its fill colour with round ends and joints). "fill", "outline",
// "outlineWidth" and "cornerRadius" default as for sprites; "starPoints" defaults to 5.
class SpriteAtlas
{
public:
    SpriteAtlas() = default;
    SpriteAtlas(std::string name, std::vector<Sprite> sprites);

    // sourceName names the file in messages. Bad JSON or a bad entry raises AssetFormatException
    // naming sourceName, the entry and the fault.
    static SpriteAtlas Parse(std::string_view jsonText, const std::string& sourceName);
    static SpriteAtlas Load(const std::filesystem::path& path);

    const std::string& Name() const { return m_Name; }
    // Null when the atlas has no sprite of that name.
    const Sprite* GetSprite(std::string_view spriteName) const;
    const std::vector<Sprite>& Sprites() const { return m_Sprites; }
    int32_t Count() const { return static_cast<int32_t>(m_Sprites.size()); }

    // A sprite that keeps its atlas alive for as long as it is held; null when absent.
    static std::shared_ptr<const Sprite> ShareSprite(const std::shared_ptr<const SpriteAtlas>& atlas,
                                                     std::string_view spriteName);

private:
    std::string m_Name;
    std::vector<Sprite> m_Sprites;
    std::map<std::string, size_t, std::less<>> m_Index;
};

// Sprites that come in variants (a picture carrying words in one language, and its twin for another)
// are named alike but for a suffix. While a suffix is set, drawing picks the twin of a sprite wherever
// its atlas has one (its name followed by the suffix), and the sprite itself elsewhere.
class SpriteVariants
{
public:
    SpriteVariants() = delete;

    // Empty (the default): every sprite is drawn as named.
    static const std::string& Suffix();
    static void SetSuffix(std::string suffix);
    // The sprite to draw for sprite, from atlas (the sprite's own); a twin is never twinned again.
    static const Sprite* Pick(const SpriteAtlas& atlas, const Sprite& sprite);
};

} // namespace engine
