#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/backends/sdl/ReferenceViewport.h"
#include "engine/core/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{
class Camera;
class HoleMask;
class SpriteRenderer;
class TextMesh;
struct RichTextParse;
} // namespace engine

namespace engine::sdl
{

class SdlFonts;

// How much of a sprite an image shows (all of it unless the image is Filled).
struct SpriteFill
{
    float Amount = 1.0f;
    Image::FillMethod Method = Image::FillMethod::Horizontal;
    int32_t Origin = 0;
    bool Clockwise = true;
};

// A rectangle of the reference screen: origin bottom-left, y up.
struct ReferenceRect
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// A box in target pixels: origin top-left, y down.
struct ShapeBox
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// Triangles (three indices each) covering a simple polygon of either winding; every corner is used.
std::vector<int> TriangulateSimplePolygon(const std::vector<std::pair<float, float>>& points);

// Draws a frame onto one SDL renderer (a window's or a software one). First the world through the
// main camera: sprite renderers and text meshes back to front (sorting order, then hierarchy order),
// then the live particles as dots of their colour and size. Then the UI over it: images as their
// procedural shapes or PNG regions, texts through the fonts, in hierarchy order, tinted by their
// colours. Textures belong to the renderer, so a painter serves that renderer only.
class SdlPainter
{
public:
    // assetsFolder is the "Assets" folder PNG sprites and atlases are found under.
    SdlPainter(SDL_Renderer* renderer, SdlFonts& fonts, std::filesystem::path assetsFolder);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the target (bars included) and draws the world and its visible UI into the viewport.
    void Paint(World& world, const ReferenceViewport& viewport);

    // The sprite an image shows, looking its atlas up by name the first time; null while unknown.
    // While a sprite variant suffix is set, the sprite's twin of that suffix when its atlas has one.
    const Sprite* ResolveSprite(const Image& image);
    const Sprite* ResolveSprite(const SpriteRenderer& renderer);

private:
    struct TextTexture
    {
        SDL_Texture* Texture = nullptr;
        int32_t Width = 0;
        int32_t Height = 0;
        uint64_t LastUsed = 0;
    };

    const Sprite* ResolveNamedSprite(const std::string& atlasName, const std::string& spriteName);
    // The atlas of that name, asked for (or read) the first time; null while unknown.
    const SpriteAtlas* GetAtlas(const std::string& atlasName);
    const Sprite* Variant(const Sprite* sprite);
    void PaintWorld(World& world);
    // sprite: the one resolved for it; world: its corners as GetWorldCorners gives them.
    void PaintSpriteRenderer(const SpriteRenderer& renderer, const Sprite& sprite, const Vector3 (&world)[4],
                             const Camera& camera);
    void PaintTextMesh(const TextMesh& text, const Camera& camera);
    void PaintParticles(const ParticleSystem& system, const Camera& camera);
    void PaintUiParticles(const ParticleSystem& system);
    // The particles in m_ParticleBuffer as dots; toReference maps a particle's position onto the
    // reference screen, referencePerUnit its size.
    void PaintParticleDots(float referencePerUnit, const std::function<Vector2(const Vector3&)>& toReference);
    // A procedural world sprite without a label, drawn from a texture of its shape kept while it is
    // used (most of a scene's sprites repeat at one size: filling their shapes every frame costs
    // far more than copying them).
    void DrawCachedShape(const Sprite& sprite, ReferenceRect rect, const Color& tint);
    // A sprite stretched over any quadrangle (a turned sprite): drawn whole into a layer first.
    void DrawSpriteQuad(const Sprite& sprite, const Vector2 (&corners)[4], const Color& tint);
    // Runs draw with the target set to the cleared layer texture, the viewport moved so the reference
    // rectangle area fills it; restores the target and the viewport after.
    void DrawIntoLayer(SDL_Texture* layer, ReferenceRect area, const std::function<void()>& draw);
    void PaintImage(const Image& image, const DrawnGraphic& drawn);
    // The mask's colour over its rectangle, the hole left clear.
    void PaintHoleMask(const HoleMask& mask, const DrawnGraphic& drawn);
    void PaintText(const Text& text, const DrawnGraphic& drawn);
    // One laid-out line of a text with colour tags; lineBegin is where it starts in rich.plain and
    // scaleX the text's width scale.
    void PaintColouredLine(const std::string& line, size_t lineBegin, const RichTextParse& rich,
                           const Color& plainColor, float groupAlpha, int32_t pixelSize,
                           int32_t referenceSize, float scaleX, Vector2 at);
    void DrawSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint, const SpriteFill& fill);
    void DrawWholeSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint);
    void DrawRadialSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint,
                          const SpriteFill& fill);
    // The sprite's shape, its layers over it, then its label.
    void DrawShape(const Sprite& sprite, ReferenceRect rect, const Color& tint);
    // A box shape in its outline colour with its fill inset by the outline width over it.
    void DrawBoxShape(SpriteShape shape, ShapeBox box, const Color& fill, const Color& line, float outline,
                      float radius);
    // Points in target pixels.
    void FillPolygon(const std::vector<std::pair<float, float>>& points, const Color& color);
    void FillSimplePolygon(const std::vector<std::pair<float, float>>& points, const Color& color);
    void StrokePolyline(const std::vector<std::pair<float, float>>& points, float width, const Color& color,
                        bool closed);
    void FillTriangles(const std::vector<std::pair<float, float>>& points, const std::vector<int>& indices,
                       const Color& color);
    // A sprite's label, centred in its box.
    void DrawLabel(const std::string& label, int32_t referenceSize, ReferenceRect box, const Color& color);
    const TextTexture* GetTextTexture(const std::string& line, int32_t pixelSize);
    SDL_Texture* GetImageTexture(const std::string& file);
    void ForgetUnusedTexts();

    struct ShapeKey
    {
        std::string Atlas;
        std::string Name;
        int32_t Width = 0;
        int32_t Height = 0;
        bool MirrorX = false;
        bool MirrorY = false;
        SpriteShape Shape = SpriteShape::Rect;
        std::array<float, 10> Look{};

        auto operator<=>(const ShapeKey&) const = default;
    };
    std::map<ShapeKey, TextTexture> m_Shapes;

    SDL_Renderer* m_Renderer;
    SdlFonts& m_Fonts;
    // While a mirrored world sprite is drawn: its shapes are mirrored about the box's centre (in
    // target pixels), PNG regions flipped.
    bool m_MirrorX = false;
    bool m_MirrorY = false;
    float m_MirrorCenterX = 0.0f;
    float m_MirrorCenterY = 0.0f;
    std::vector<Particle> m_ParticleBuffer;
    std::filesystem::path m_AssetsFolder;
    ReferenceViewport m_Viewport;
    uint64_t m_Frame = 0;

    using AtlasMap = std::map<std::string, std::shared_ptr<const SpriteAtlas>>;
    std::shared_ptr<AtlasMap> m_Atlases = std::make_shared<AtlasMap>();
    std::set<std::string> m_AtlasesAsked;
    std::map<std::string, SDL_Texture*> m_Images;
    std::set<std::string> m_Reported;
    std::map<std::pair<int32_t, std::string>, TextTexture> m_Texts;
};

} // namespace engine::sdl
