/*
 * Draws a World with an SDL renderer: world sprites and texts, world particles, the UI, then the
 * UI's particles. Paint sets m_Frame and m_Viewport, which the other methods read; the viewport's
 * ToTarget turns reference coordinates (y up) into target pixels (y down). Turned sprites, radial
 * fills and cached shapes are first drawn to a texture by DrawIntoLayer, which swaps the viewport
 * meanwhile. Text and shape textures are cached and dropped when unused for a while; image
 * textures stay as long as the painter.
 */
#include "engine/backends/sdl/SdlPainter.h"

#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/SdlSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine::sdl
{

namespace
{
// Bars around the reference screen, and the screen's own background where nothing is drawn.
constexpr SDL_Color s_BarColor{24, 18, 14, 255};
constexpr SDL_Color s_ScreenColor{250, 240, 222, 255};
// Texts not drawn for this many frames give their textures back.
constexpr uint64_t s_TextKeepFrames = 120;

// Rounds to the nearest step, so 0.5 becomes 128. NaN would pass through std::clamp, hence the
// check for finite values.
Uint8 Channel(float value)
{
    if (!std::isfinite(value))
    {
        return 0;
    }
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Alpha is multiplied like the colours: a fill of alpha 0.5 under a tint of alpha 0.5 comes out at
// 0.25.
Color Multiply(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a plain transform puts a thing of that size: its world position is measured from the
// centre of the reference screen, and the pivot (fractions from bottom-left) sits on it.
ReferenceRect PlacedRect(const SceneObject& object, Vector2 size, Vector2 pivot)
{
    const Transform* transform = object.GetTransform();
    const Vector3 position = transform->position();
    const Vector3 scale = transform->lossyScale();
    // A negative scale mirrors, but the size must stay positive. A width of 100 at scale -2 gives
    // 200, and a pivot of 0.5 then puts the left edge 100 before the position.
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    return {ReferenceViewport::ReferenceWidth * 0.5f + position.x - pivot.x * w,
            ReferenceViewport::ReferenceHeight * 0.5f + position.y - pivot.y * h, w, h};
}

// A world point through the camera onto the reference screen.
Vector2 WorldToReference(const Camera& camera, const Vector3& world)
{
    // Divided by the camera's own pixel size first, so that size need not match the reference
    // screen's.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x / camera.pixelWidth() * ReferenceViewport::ReferenceWidth,
            screen.y / camera.pixelHeight() * ReferenceViewport::ReferenceHeight};
}

// Reference pixels a world unit spans on the screen.
float ReferencePixelsPerUnit(const Camera& camera)
{
    // Taken from the height of the view: when it shows 10 units, one unit is a tenth of
    // ReferenceHeight.
    return ReferenceViewport::ReferenceHeight / camera.ViewSize().y;
}

// A particle system of a form: it lives in UI space and is drawn with the UI.
bool IsInCanvas(const ParticleSystem& system)
{
    return system.GetSceneObject()->GetComponentInParent<Canvas>() != nullptr;
}

// Glyph textures beyond this size cost more than they show.
constexpr int32_t s_LargestWorldFont = 400;

// Drops the cached textures no frame has used for a while.
template <class Cache> void ForgetUnused(Cache& cache, uint64_t frame)
{
    // No increment in the header: erase already returns the next entry, and stepping on from there
    // would skip one.
    for (auto it = cache.begin(); it != cache.end();)
    {
        // An entry last used in frame 100 is kept through frame 220 and goes in frame 221.
        // LastUsed is a past or present value of the same counter, so the unsigned difference does
        // not wrap.
        if (frame - it->second.LastUsed > s_TextKeepFrames)
        {
            // A null texture marks a creation that failed. Its entry is erased as well, after
            // which the next use tries again.
            if (it->second.Texture != nullptr)
            {
                SDL_DestroyTexture(it->second.Texture);
            }
            it = cache.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

using Points = std::vector<std::pair<float, float>>;

// Adds segments + 1 points, both ends included: 0 to 90 degrees in 8 segments gives 9 points,
// 11.25 degrees apart. Angle 0 points right and 90 up, since y is subtracted. A full circle
// repeats its first point, which only adds a triangle without area.
void AddArc(Points& points, float cx, float cy, float rx, float ry, float fromDeg, float toDeg, int segments)
{
    for (int i = 0; i <= segments; ++i)
    {
        const float t = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) *
                        std::numbers::pi_v<float> / 180.0f;
        points.emplace_back(cx + rx * std::cos(t), cy - ry * std::sin(t));
    }
}

// Outlines in target pixels (y down) of shapes filling the box.
Points EllipsePoints(float x, float y, float w, float h)
{
    Points points;
    AddArc(points, x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, 0.0f, 360.0f, 48);
    return points;
}

Points RoundRectPoints(float x, float y, float w, float h, float radius)
{
    // A radius above half the shorter side would make the arcs overlap: a box of 100 by 20 gets at
    // most 10. DrawBoxShape may also pass a negative radius after taking off its inset; that
    // becomes a square corner.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // Below half a pixel the rounding would not show, so four points do instead of 36.
    if (radius < 0.5f)
    {
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }
    Points points;
    // The arcs follow one another round the box, from top right over top left and bottom left to
    // bottom right. The straight sides are simply the gaps between the end of one arc and the
    // start of the next.
    AddArc(points, x + w - radius, y + radius, radius, radius, 0.0f, 90.0f, 8);
    AddArc(points, x + radius, y + radius, radius, radius, 90.0f, 180.0f, 8);
    AddArc(points, x + radius, y + h - radius, radius, radius, 180.0f, 270.0f, 8);
    AddArc(points, x + w - radius, y + h - radius, radius, radius, 270.0f, 360.0f, 8);
    return points;
}

// The corners of a star filling the box, its first point straight up.
Points StarPoints(const ShapeBox& box, int32_t count)
{
    Points points;
    const float cx = box.X + box.Width * 0.5f;
    const float cy = box.Y + box.Height * 0.5f;
    const float rx = box.Width * 0.5f;
    const float ry = box.Height * 0.5f;
    // Inner corners at this share of the outer radius: a classic five-pointed star.
    constexpr float inner = 0.45f;
    // Each point of the star has an outer and an inner corner, and fewer than 3 points are raised
    // to 3. A count of 5 gives 10 corners.
    const int corners = std::max(3, static_cast<int>(count)) * 2;
    for (int i = 0; i < corners; ++i)
    {
        // Here the sine is added to y, so -90 degrees is straight up. With 10 corners each step is
        // 180 / 5 = 36 degrees.
        const float t = (-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(corners / 2)) *
                        std::numbers::pi_v<float> / 180.0f;
        const float r = i % 2 == 0 ? 1.0f : inner;
        points.emplace_back(cx + rx * r * std::cos(t), cy + ry * r * std::sin(t));
    }
    return points;
}

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// to a the point b lies, and 0 means that all three are in line.
float Cross(const std::pair<float, float>& o, const std::pair<float, float>& a,
            const std::pair<float, float>& b)
{
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

} // namespace

// Ear clipping: any simple polygon, either winding. A polygon that crosses itself still gets
// triangles for every corner (the rest as a fan), so nothing vanishes.
std::vector<int> TriangulateSimplePolygon(const std::vector<std::pair<float, float>>& points)
{
    // Holds triples of indices into points. From n corners come n - 2 triangles, whether cut as
    // ears or added by the final fan; fewer than 3 corners give none.
    std::vector<int> out;
    const int n = static_cast<int>(points.size());
    if (n < 3)
    {
        return out;
    }
    // The shoelace sum, twice the signed area. Only its sign is used, to learn which way round the
    // corners run.
    float area = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const auto& a = points[static_cast<size_t>(i)];
        const auto& b = points[static_cast<size_t>((i + 1) % n)];
        area += a.first * b.second - b.first * a.second;
    }
    // Multiplied into each Cross below, it makes a positive result mean the inner side for both
    // windings.
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<int> left(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        left[static_cast<size_t>(i)] = i;
    }
    auto at = [&](int i) -> const std::pair<float, float>& { return points[static_cast<size_t>(i)]; };
    size_t guard = 0;
    // Each pass cuts one corner or leaves the loop, so n - 3 passes are enough; the guard is a
    // second bound on top of that.
    while (left.size() > 3 && guard < points.size() * points.size())
    {
        ++guard;
        bool clipped = false;
        const size_t m = left.size();
        for (size_t k = 0; k < m; ++k)
        {
            const int a = left[(k + m - 1) % m];
            const int b = left[k];
            const int c = left[(k + 1) % m];
            // A corner that bends inwards or lies flat cannot be an ear.
            if (Cross(at(a), at(b), at(c)) * winding <= 0.0f)
            {
                continue;
            }
            bool empty = true;
            for (const int p : left)
            {
                // The triangle's own corners are told apart by index. Another corner at the same
                // position still takes part in the test below.
                if (p == a || p == b || p == c)
                {
                    continue;
                }
                // Zero counts as inside, so a corner lying on the triangle's edge blocks the ear
                // too.
                if (Cross(at(a), at(b), at(p)) * winding >= 0.0f &&
                    Cross(at(b), at(c), at(p)) * winding >= 0.0f &&
                    Cross(at(c), at(a), at(p)) * winding >= 0.0f)
                {
                    empty = false;
                    break;
                }
            }
            if (!empty)
            {
                continue;
            }
            // The two neighbours become adjacent once b is gone, so what is left is again a closed
            // outline.
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            // The erase has made m and the positions stale; the search starts over with the
            // shorter list.
            break;
        }
        // Happens when no corner passes the tests, as with outlines that cross themselves or lie
        // flat. The fan below takes what is left.
        if (!clipped)
        {
            break;
        }
    }
    // In the usual case three corners are left and this adds the last triangle. A square gives one
    // ear and one triangle here, 6 indices in all.
    for (size_t k = 1; k + 1 < left.size(); ++k)
    {
        out.insert(out.end(), {left[0], left[k], left[k + 1]});
    }
    return out;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlFonts& fonts, std::filesystem::path assetsFolder)
    : m_Renderer(renderer), m_Fonts(fonts), m_AssetsFolder(std::move(assetsFolder))
{
    // Filled rectangles and geometry without a texture blend by this mode. Without it the dimmed
    // pieces of PaintHoleMask would replace the picture under them rather than darken it.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

// The renderer must still exist at this point: destroying an SDL renderer frees its textures too,
// and these calls would then work on freed ones.
SdlPainter::~SdlPainter()
{
    for (auto& [file, texture] : m_Images)
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
    }
    for (auto& [key, text] : m_Texts)
    {
        if (text.Texture != nullptr)
        {
            SDL_DestroyTexture(text.Texture);
        }
    }
    for (auto& [key, shape] : m_Shapes)
    {
        if (shape.Texture != nullptr)
        {
            SDL_DestroyTexture(shape.Texture);
        }
    }
}

void SdlPainter::Paint(World& world, const ReferenceViewport& viewport)
{
    // Raised before anything is drawn. The caches stamp their entries with this number and
    // ForgetUnusedTexts compares against it at the end, so whatever this frame used stays.
    ++m_Frame;
    m_Viewport = viewport;
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, s_BarColor.r, s_BarColor.g, s_BarColor.b, s_BarColor.a);
    SDL_RenderClear(m_Renderer);
    // The whole target has just been cleared to the bar colour; filling only the viewport leaves
    // that colour around it as the bars.
    const SDL_FRect screen{viewport.X, viewport.Y, viewport.Width, viewport.Height};
    SDL_SetRenderDrawColor(m_Renderer, s_ScreenColor.r, s_ScreenColor.g, s_ScreenColor.b, s_ScreenColor.a);
    SDL_RenderFillRectF(m_Renderer, &screen);

    PaintWorld(world);
    // Drawn in the order received, later ones over earlier ones. A graphic that is none of these
    // three types is passed over.
    for (const DrawnGraphic& drawn : ui::CollectGraphics(world))
    {
        if (const auto* image = dynamic_cast<const Image*>(drawn.graphic))
        {
            PaintImage(*image, drawn);
        }
        else if (const auto* text = dynamic_cast<const Text*>(drawn.graphic))
        {
            PaintText(*text, drawn);
        }
        else if (const auto* mask = dynamic_cast<const HoleMask*>(drawn.graphic))
        {
            PaintHoleMask(*mask, drawn);
        }
    }
    // Particles of a form fly over the whole UI (rewards heading for a counter).
    for (const ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>())
    {
        if (IsInCanvas(*system) && system->enabled() && system->GetSceneObject()->ActiveInHierarchy() &&
            system->particleCount() > 0)
        {
            PaintUiParticles(*system);
        }
    }
    // Comes last, when each texture this frame needed has its new stamp.
    ForgetUnusedTexts();
}

const Sprite* SdlPainter::ResolveSprite(const Image& image)
{
    const Sprite* sprite = image.sprite();
    // A sprite set directly goes before the atlas and sprite names. Whichever is found is then
    // exchanged for its variant, if one is in use.
    return Variant(sprite != nullptr ? sprite : ResolveNamedSprite(image.atlasName(), image.spriteName()));
}

const Sprite* SdlPainter::ResolveSprite(const SpriteRenderer& renderer)
{
    const Sprite* sprite = renderer.sprite();
    return Variant(sprite != nullptr ? sprite
                                     : ResolveNamedSprite(renderer.atlasName(), renderer.spriteName()));
}

const Sprite* SdlPainter::Variant(const Sprite* sprite)
{
    // Tested before GetAtlas, so that no atlas is requested merely because a sprite was drawn
    // while no variant is in use.
    if (sprite == nullptr || SpriteVariants::Suffix().empty())
    {
        return sprite;
    }
    const SpriteAtlas* atlas = GetAtlas(sprite->AtlasName);
    return atlas != nullptr ? SpriteVariants::Pick(*atlas, *sprite) : sprite;
}

const SpriteAtlas* SdlPainter::GetAtlas(const std::string& atlasName)
{
    if (atlasName.empty())
    {
        return nullptr;
    }
    // insert reports true only for a new name, so each atlas is requested once and its file read
    // at most once. If both bring nothing, later calls return null without touching the disk,
    // unless the provider's answer still arrives.
    if (m_AtlasesAsked.insert(atlasName).second)
    {
        // The game's resource cache answers when it is running (a later answer reaches only a
        // painter that still exists); one that does not answer at once, or no cache at all (a bare
        // screenshot), leaves the atlas file to be read from its usual place now.
        std::weak_ptr<AtlasMap> store = m_Atlases;
        SpriteAtlasProvider::RequestAtlas(atlasName,
                                          [store, atlasName](std::shared_ptr<const SpriteAtlas> atlas)
                                          {
                                              if (const std::shared_ptr<AtlasMap> atlases = store.lock();
                                                  atlases != nullptr && atlas != nullptr)
                                              {
                                                  (*atlases)[atlasName] = std::move(atlas);
                                              }
                                          });
        // The provider may have answered within the call above; the file is read only when it has
        // not.
        if (m_Atlases->count(atlasName) == 0)
        {
            const std::filesystem::path file =
                m_AssetsFolder / "Game" / "SpriteAtlas" / (atlasName + ".atlas.json");
            // An atlas that is missing or cannot be parsed costs a warning and its sprites, not
            // the whole frame.
            try
            {
                (*m_Atlases)[atlasName] = std::make_shared<SpriteAtlas>(SpriteAtlas::Load(file));
            }
            catch (const std::exception& e)
            {
                Log::Write(LogLevel::Warning, std::string("Cannot read the sprite atlas: ") + e.what());
            }
        }
    }
    // The map shares ownership of the atlas, and a late answer replaces the entry. Pointers to the
    // atlas or its sprites are therefore meant for use at once, not for keeping.
    const auto it = m_Atlases->find(atlasName);
    return it == m_Atlases->end() ? nullptr : it->second.get();
}

const Sprite* SdlPainter::ResolveNamedSprite(const std::string& atlasName, const std::string& spriteName)
{
    if (spriteName.empty())
    {
        return nullptr;
    }
    const SpriteAtlas* atlas = GetAtlas(atlasName);
    if (atlas == nullptr)
    {
        return nullptr;
    }
    const Sprite* sprite = atlas->GetSprite(spriteName);
    // This runs for each use in each frame, so m_Reported limits the warning to one per atlas and
    // sprite. The insert is reached only when the sprite is missing.
    if (sprite == nullptr && m_Reported.insert(atlasName + "/" + spriteName).second)
    {
        Log::Write(LogLevel::Warning,
                   "The atlas " + atlasName + " has no sprite " + spriteName + ": it is not drawn.");
    }
    return sprite;
}

void SdlPainter::PaintWorld(World& world)
{
    const Camera* camera = render::FindMainCamera(world);
    // Without a main camera the world is left out; Paint still draws the UI.
    if (camera == nullptr)
    {
        return;
    }
    const FrustumPlanes planes = camera->CalculateFrustumPlanes();
    for (Renderer* renderer : render::CollectRenderers(world))
    {
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer))
        {
            // Culled with the sprite actually drawn (the painter may know it before the renderer does).
            const Sprite* shown = ResolveSprite(*sprite);
            Vector3 corners[4];
            if (shown != nullptr)
            {
                sprite->GetWorldCorners(*shown, corners);
            }
            // corners is filled only when there is a sprite, and the short circuit keeps it from
            // being read otherwise.
            const bool visible = shown != nullptr && TestPlanesAABB(planes, Bounds::Enclosing(corners));
            // Set for hidden sprites as well, or one that left the view would keep its flag from
            // the last frame it was seen.
            sprite->SetVisibleInLastFrame(visible);
            if (visible)
            {
                PaintSpriteRenderer(*sprite, *shown, corners, *camera);
            }
        }
        else if (auto* text = dynamic_cast<TextMesh*>(renderer))
        {
            // An empty text counts as not visible, wherever it stands.
            const bool visible = !text->text().empty() && TestPlanesAABB(planes, text->bounds());
            text->SetVisibleInLastFrame(visible);
            if (visible)
            {
                PaintTextMesh(*text, *camera);
            }
        }
    }
    // Particles go over the world's sprites, under the UI.
    for (const ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>())
    {
        if (!IsInCanvas(*system) && system->enabled() && system->particleCount() > 0)
        {
            // No culling of the system as a whole: PaintParticleDots skips the dots outside the
            // viewport one by one.
            PaintParticles(*system, *camera);
        }
    }
}

void SdlPainter::PaintSpriteRenderer(const SpriteRenderer& renderer, const Sprite& sprite,
                                     const Vector3 (&world)[4], const Camera& camera)
{
    const Color tint = renderer.color();
    if (tint.a <= 0.0f)
    {
        return;
    }
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i)
    {
        corners[i] = WorldToReference(camera, world[i]);
    }
    // Brings the angle into -180 to 180, so 359.995 becomes -0.005 and still counts as upright,
    // while 270 becomes -90 and counts as turned.
    const float turn = std::remainder(renderer.GetTransform()->WorldRotationZ(), 360.0f);
    // A turned sprite takes a detour over a texture made for this one draw; an upright one is
    // drawn directly or from the cache. The mirror flags stay false on this path, and the corners
    // alone place the picture.
    if (std::fabs(turn) > 0.01f)
    {
        DrawSpriteQuad(sprite, corners, tint);
        return;
    }
    // Smallest and largest of all four, so the rectangle has a positive size in whatever order the
    // corners come.
    const float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const float right = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float top = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const ReferenceRect rect{left, bottom, right - left, top - bottom};
    m_MirrorX = renderer.IsMirroredX();
    m_MirrorY = renderer.IsMirroredY();
    // In target pixels, because FillTriangles mirrors points that have already gone through
    // ToTarget.
    const Vector2 centre = m_Viewport.ToTarget({left + rect.Width * 0.5f, bottom + rect.Height * 0.5f});
    m_MirrorCenterX = centre.x;
    m_MirrorCenterY = centre.y;
    // ShapeKey does not hold the label, so a sprite with one is drawn afresh each time.
    if (sprite.Source == Sprite::Kind::Procedural && sprite.Label.empty())
    {
        DrawCachedShape(sprite, rect, tint);
    }
    else
    {
        DrawSprite(sprite, rect, tint, SpriteFill{});
    }
    // The flags are shared state read by later draws; left set, the UI's images and shapes would
    // come out mirrored too.
    m_MirrorX = false;
    m_MirrorY = false;
}

void SdlPainter::DrawCachedShape(const Sprite& sprite, ReferenceRect rect, const Color& tint)
{
    const Vector2 topLeft = m_Viewport.ToTarget({rect.X, rect.Y + rect.Height});
    const float w = rect.Width * m_Viewport.Scale;
    const float h = rect.Height * m_Viewport.Scale;
    // Rounded up so that the last part of a pixel is not cut off: a width of 40.2 gets a texture
    // 41 wide.
    const int tw = static_cast<int>(std::ceil(w));
    const int th = static_cast<int>(std::ceil(h));
    if (tw <= 0 || th <= 0 || tint.a <= 0.0f)
    {
        return;
    }
    // A shape this large is drawn directly each time instead of holding a texture of its size in
    // the cache.
    if (tw > 2048 || th > 2048)
    {
        DrawShape(sprite, rect, tint);
        return;
    }
    // Holds what changes the picture: pixel size, mirroring, shape, colours, outline and corners.
    // Position and tint are left out, so one texture serves a sprite that moves or fades and all
    // its equals.
    ShapeKey key{sprite.AtlasName,
                 sprite.Name,
                 tw,
                 th,
                 m_MirrorX,
                 m_MirrorY,
                 sprite.Shape,
                 {sprite.Fill.r, sprite.Fill.g, sprite.Fill.b, sprite.Fill.a, sprite.Outline.r,
                  sprite.Outline.g, sprite.Outline.b, sprite.Outline.a, sprite.OutlineWidth,
                  sprite.CornerRadius}};
    auto it = m_Shapes.find(key);
    if (it == m_Shapes.end())
    {
        TextTexture made;
        made.Width = tw;
        made.Height = th;
        // The target access is what allows SDL to draw into this texture.
        made.Texture =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (made.Texture != nullptr)
        {
            // Drawn untinted once; the tint is a colour mod at each copy (the same product per channel).
            const float savedX = m_MirrorCenterX;
            const float savedY = m_MirrorCenterY;
            // Inside the texture the box starts at 0,0, so a shape of 40 by 20 pixels is mirrored
            // about 20,10. The values for the screen are put back afterwards.
            m_MirrorCenterX = w * 0.5f;
            m_MirrorCenterY = h * 0.5f;
            const ReferenceRect area{0.0f, 0.0f, rect.Width, rect.Height};
            DrawIntoLayer(made.Texture, area, [&] { DrawShape(sprite, area, Color::White()); });
            m_MirrorCenterX = savedX;
            m_MirrorCenterY = savedY;
        }
        // Stored even when the texture could not be made. The shape is then drawn directly,
        // without a new attempt in each frame it is used.
        it = m_Shapes.emplace(std::move(key), made).first;
    }
    it->second.LastUsed = m_Frame;
    if (it->second.Texture == nullptr)
    {
        DrawShape(sprite, rect, tint);
        return;
    }
    // Set before each copy, since sprites of different tints share the texture and the modulation
    // stays with it.
    SDL_SetTextureColorMod(it->second.Texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(it->second.Texture, Channel(tint.a));
    // Copied at the texture's own whole size rather than at w by h, so that its pixels are not
    // rescaled.
    const SDL_FRect target{topLeft.x, topLeft.y, static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(m_Renderer, it->second.Texture, nullptr, &target);
}

void SdlPainter::DrawSpriteQuad(const Sprite& sprite, const Vector2 (&corners)[4], const Color& tint)
{
    // corners: the sprite's bottom-left, bottom-right, top-right and top-left, in reference pixels.
    const float w = Vector2::Distance(corners[0], corners[1]);
    // Lengths of the sides, not of the box around the turned sprite: a square of 100 turned by 45
    // degrees still gets a layer of 100 by 100, not one of about 141.
    const float h = Vector2::Distance(corners[0], corners[3]);
    const int tw = static_cast<int>(std::ceil(w * m_Viewport.Scale));
    const int th = static_cast<int>(std::ceil(h * m_Viewport.Scale));
    // A sprite with an empty side, or with one over 4096 pixels, is not drawn on this path.
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096)
    {
        return;
    }
    // Made for this one draw and destroyed at the end; unlike the upright shapes, nothing is kept
    // between frames.
    SDL_Texture* layer =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (layer == nullptr)
    {
        return;
    }
    const ReferenceRect area{0.0f, 0.0f, w, h};
    DrawIntoLayer(layer, area, [&] { DrawWholeSprite(sprite, area, tint); });

    // The tint is already in the layer's pixels; white vertices leave them as they are.
    const SDL_Color white{255, 255, 255, 255};
    const Vector2 bl = m_Viewport.ToTarget(corners[0]);
    const Vector2 br = m_Viewport.ToTarget(corners[1]);
    const Vector2 tr = m_Viewport.ToTarget(corners[2]);
    const Vector2 tl = m_Viewport.ToTarget(corners[3]);
    // Texture coordinates count downwards from the top, so the top-left corner takes 0,0 and the
    // bottom-left one 0,1. That alone turns the upright layer into the sprite's position.
    const SDL_Vertex vertices[4] = {{{tl.x, tl.y}, white, {0.0f, 0.0f}},
                                    {{tr.x, tr.y}, white, {1.0f, 0.0f}},
                                    {{br.x, br.y}, white, {1.0f, 1.0f}},
                                    {{bl.x, bl.y}, white, {0.0f, 1.0f}}};
    // Two triangles that share the diagonal from top left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_Renderer, layer, vertices, 4, indices, 6);
    SDL_DestroyTexture(layer);
}

void SdlPainter::PaintTextMesh(const TextMesh& text, const Camera& camera)
{
    Color color = text.color();
    if (color.a <= 0.0f)
    {
        return;
    }
    // Laid out at the text's own font size with the real font's widths; the scale to the screen is
    // applied afterwards, line by line.
    const TextLayoutResult layout = text.Layout(m_Fonts);
    const Vector2 scale = text.WorldScale();
    // Layout pixels (reference pixels at scale 1) to reference pixels on the screen.
    const float perUnit = ReferencePixelsPerUnit(camera) / TextMesh::PixelsPerUnit;
    const float fx = scale.x * perUnit;
    const float fy = scale.y * perUnit;
    // Glyphs are rendered at their final size on the target instead of being enlarged from a
    // smaller one. A font size of 36 with fy 0.5 and a viewport scale of 2 gives 36 pixels.
    const int32_t pixelSize =
        static_cast<int32_t>(std::lround(static_cast<float>(text.fontSize()) * fy * m_Viewport.Scale));
    // A size that rounds to 0 or less would show nothing, and one above the limit is left out.
    if (pixelSize < 1 || pixelSize > s_LargestWorldFont)
    {
        return;
    }
    const Vector2 topLeft = WorldToReference(camera, text.TopLeft({layout.width, layout.height}));
    for (const TextLine& line : layout.lines)
    {
        if (line.text.empty())
        {
            continue;
        }
        const TextTexture* t = GetTextTexture(line.text, pixelSize);
        if (t == nullptr)
        {
            continue;
        }
        // line.top counts downwards from the top of the text while reference y goes up, hence the
        // minus.
        const Vector2 at = m_Viewport.ToTarget({topLeft.x + line.x * fx, topLeft.y - line.top * fy});
        // The width the layout reserved, in target pixels. If it is 100 and the texture is 96
        // wide, the line starts 2 pixels further right and stays centred.
        const float measured = line.width * fx * m_Viewport.Scale;
        const SDL_FRect target{std::round(at.x + (measured - static_cast<float>(t->Width)) * 0.5f),
                               std::round(at.y), static_cast<float>(t->Width), static_cast<float>(t->Height)};
        // The texture is shared by all texts with this line and size, so the colour is set again
        // before each copy.
        SDL_SetTextureColorMod(t->Texture, Channel(color.r), Channel(color.g), Channel(color.b));
        SDL_SetTextureAlphaMod(t->Texture, Channel(color.a));
        SDL_RenderCopyF(m_Renderer, t->Texture, nullptr, &target);
    }
}

void SdlPainter::PaintParticles(const ParticleSystem& system, const Camera& camera)
{
    // The buffer is a member used for each system in turn, which saves an allocation per system.
    // It must be filled right before PaintParticleDots, which reads it.
    system.GetWorldParticles(m_ParticleBuffer);
    PaintParticleDots(ReferencePixelsPerUnit(camera),
                      [&camera](const Vector3& world) { return WorldToReference(camera, world); });
}

void SdlPainter::PaintUiParticles(const ParticleSystem& system)
{
    // Under a canvas, world positions and sizes are reference pixels already.
    system.GetWorldParticles(m_ParticleBuffer);
    PaintParticleDots(1.0f, [](const Vector3& world) { return Vector2{world.x, world.y}; });
}

void SdlPainter::PaintParticleDots(float referencePerUnit,
                                   const std::function<Vector2(const Vector3&)>& toReference)
{
    // Target pixels per world unit. startSize is a diameter, so at 20 pixels per unit a size of
    // 0.5 gives a radius of 5.
    const float perUnit = referencePerUnit * m_Viewport.Scale;
    Points points;
    for (const Particle& particle : m_ParticleBuffer)
    {
        const Color color = particle.startColor;
        if (color.a <= 0.0f)
        {
            continue;
        }
        const Vector2 centre = m_Viewport.ToTarget(toReference(particle.position));
        // At least a couple of pixels, so a tiny particle still shows.
        const float radius = std::max(1.5f, std::fabs(particle.startSize) * perUnit * 0.5f);
        // Skips a dot only when it lies wholly outside the viewport; one that touches the edge is
        // still drawn.
        if (centre.x + radius < m_Viewport.X || centre.x - radius > m_Viewport.X + m_Viewport.Width ||
            centre.y + radius < m_Viewport.Y || centre.y - radius > m_Viewport.Y + m_Viewport.Height)
        {
            continue;
        }
        points.clear();
        // A small dot looks round with 8 sides already, and there can be many of them.
        AddArc(points, centre.x, centre.y, radius, radius, 0.0f, 360.0f, radius < 6.0f ? 8 : 16);
        FillPolygon(points, color);
    }
}

void SdlPainter::PaintHoleMask(const HoleMask& mask, const DrawnGraphic& drawn)
{
    Color tint = mask.color();
    tint.a *= drawn.groupAlpha;
    if (tint.a <= 0.0f)
    {
        return;
    }
    SDL_SetRenderDrawColor(m_Renderer, Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a));
    for (const Rect& piece : mask.DimmedRects())
    {
        // Whole pixels, so neighbouring pieces meet without a seam.
        const Vector2 a = m_Viewport.ToTarget({piece.xMin(), piece.yMax()});
        const Vector2 b = m_Viewport.ToTarget({piece.xMax(), piece.yMin()});
        // The edges are rounded, not the width. With edges at 10.4 and 20.6 this piece covers 10
        // to 21, and a neighbour that begins at 20.6 also begins at 21. Rounding the width of 10.2
        // to 10 would leave a bare column between them.
        const SDL_Rect target{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                              static_cast<int>(std::lround(b.x) - std::lround(a.x)),
                              static_cast<int>(std::lround(b.y) - std::lround(a.y))};
        // A piece thinner than a pixel may round to nothing.
        if (target.w > 0 && target.h > 0)
        {
            SDL_RenderFillRect(m_Renderer, &target);
        }
    }
}

void SdlPainter::PaintImage(const Image& image, const DrawnGraphic& drawn)
{
    const Sprite* sprite = ResolveSprite(image);
    if (sprite == nullptr)
    {
        return;
    }
    ReferenceRect rect;
    if (drawn.rectTransform != nullptr)
    {
        const Rect screen = drawn.rectTransform->GetScreenRect();
        rect = {screen.x, screen.y, screen.width, screen.height};
        // Checked for zero because the sizes are divided by below; a sprite without a size simply
        // fills the rectangle.
        if (image.preserveAspect() && sprite->Size.x > 0.0f && sprite->Size.y > 0.0f && rect.Width > 0.0f &&
            rect.Height > 0.0f)
        {
            // The largest box of the sprite's shape inside the rectangle, centred.
            const float scale = std::min(rect.Width / sprite->Size.x, rect.Height / sprite->Size.y);
            // For a sprite of 50 by 50 in a rectangle of 200 by 100 the scale is the smaller of 4
            // and 2. It is drawn at 100 by 100 and moved 50 to the right.
            const float w = sprite->Size.x * scale;
            const float h = sprite->Size.y * scale;
            rect = {rect.X + (rect.Width - w) * 0.5f, rect.Y + (rect.Height - h) * 0.5f, w, h};
        }
    }
    else
    {
        // Without a RectTransform the image takes the sprite's own size and sits on its pivot,
        // scaled by the plain transform.
        rect = PlacedRect(*image.GetSceneObject(), sprite->Size, sprite->Pivot);
    }
    Color tint = image.color();
    // The groups above an image fade it through this factor; it multiplies the image's own alpha.
    tint.a *= drawn.groupAlpha;
    SpriteFill fill;
    if (image.type() == Image::Type::Filled)
    {
        fill.Amount = image.fillAmount();
        fill.Method = image.fillMethod();
        fill.Origin = image.fillOrigin();
        fill.Clockwise = image.fillClockwise();
    }
    DrawSprite(*sprite, rect, tint, fill);
}

void SdlPainter::DrawSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint,
                            const SpriteFill& fill)
{
    // Written as a negated comparison so that a fill amount of NaN is turned away as well.
    if (rect.Width <= 0.0f || rect.Height <= 0.0f || tint.a <= 0.0f || !(fill.Amount > 0.0f))
    {
        return;
    }
    // A full sprite needs neither clip nor layer, whatever the fill method.
    if (fill.Amount >= 1.0f)
    {
        DrawWholeSprite(sprite, rect, tint);
        return;
    }
    // A pie cannot be cut with a clip rectangle, so it has a method of its own.
    if (fill.Method == Image::FillMethod::Radial360)
    {
        DrawRadialSprite(sprite, rect, tint, fill);
        return;
    }
    // The kept part of the rectangle, in reference space.
    ReferenceRect kept = rect;
    if (fill.Method == Image::FillMethod::Horizontal)
    {
        kept.Width = rect.Width * fill.Amount;
        // An even origin keeps the left part, an odd one the right. A width of 200 at amount 0.25
        // keeps 50, and with origin 1 they begin 150 from the left edge.
        if (fill.Origin % 2 == 1)
        {
            kept.X = rect.X + rect.Width - kept.Width;
        }
    }
    else
    {
        kept.Height = rect.Height * fill.Amount;
        // Reference y goes up, so an even origin keeps the bottom part and an odd one the top.
        if (fill.Origin % 2 == 1)
        {
            kept.Y = rect.Y + rect.Height - kept.Height;
        }
    }
    // The kept part's top left and bottom right in target pixels; y turns over on the way, which
    // is why the upper edge comes first.
    const Vector2 a = m_Viewport.ToTarget({kept.X, kept.Y + kept.Height});
    const Vector2 b = m_Viewport.ToTarget({kept.X + kept.Width, kept.Y});
    const SDL_Rect clip{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                        static_cast<int>(std::lround(b.x) - std::lround(a.x)),
                        static_cast<int>(std::lround(b.y) - std::lround(a.y))};
    if (clip.w <= 0 || clip.h <= 0)
    {
        return;
    }
    // The sprite is drawn at its full size under the clip, so a filling bar uncovers its picture
    // instead of squeezing it.
    SDL_RenderSetClipRect(m_Renderer, &clip);
    DrawWholeSprite(sprite, rect, tint);
    // The clip is renderer state and would cut everything drawn afterwards. It is cleared rather
    // than restored, since the callers here set none.
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

void SdlPainter::DrawWholeSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint)
{
    if (sprite.Source == Sprite::Kind::ImageRegion)
    {
        // When the image could not be read the sprite is left out; GetImageTexture has logged the
        // reason.
        if (SDL_Texture* texture = GetImageTexture(sprite.File))
        {
            const Vector2 topLeft = m_Viewport.ToTarget({rect.X, rect.Y + rect.Height});
            const SDL_Rect source{sprite.Region.X, sprite.Region.Y, sprite.Region.Width,
                                  sprite.Region.Height};
            const SDL_FRect target{topLeft.x, topLeft.y, rect.Width * m_Viewport.Scale,
                                   rect.Height * m_Viewport.Scale};
            SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
            SDL_SetTextureAlphaMod(texture, Channel(tint.a));
            // Images are mirrored by SDL's flip within their own rectangle. Shapes have no such
            // flag and are mirrored point by point in FillTriangles.
            const int flip = (m_MirrorX ? SDL_FLIP_HORIZONTAL : 0) | (m_MirrorY ? SDL_FLIP_VERTICAL : 0);
            // A region without width or height means the whole image.
            SDL_RenderCopyExF(m_Renderer, texture, source.w > 0 && source.h > 0 ? &source : nullptr, &target,
                              0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
    }
    else
    {
        DrawShape(sprite, rect, tint);
    }
}

void SdlPainter::DrawIntoLayer(SDL_Texture* layer, ReferenceRect area, const std::function<void()>& draw)
{
    // The earlier target is put back at the end, not simply the window, so this also works while
    // the frame itself goes into a texture.
    SDL_Texture* previousTarget = SDL_GetRenderTarget(m_Renderer);
    const ReferenceViewport saved = m_Viewport;
    SDL_SetRenderTarget(m_Renderer, layer);
    // Cleared to full transparency: a new texture's content is undefined, and the parts the sprite
    // does not cover must stay see-through.
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_Renderer);
    // Shifts the viewport so that the left edge of the area falls on pixel 0. With the area at X
    // 100 and scale 2 the offset is -200, and 100 * 2 - 200 = 0. The scale stays the same, so
    // sizes match those on the screen.
    m_Viewport.X = -area.X * saved.Scale;
    // The same for the upper edge: ToTarget counts down from ReferenceHeight, so the distance from
    // there to the area's top is taken off.
    m_Viewport.Y = -(ReferenceViewport::ReferenceHeight - area.Y - area.Height) * saved.Scale;
    draw();
    // Restored before the caller goes on, because it places the finished layer with the real
    // viewport.
    m_Viewport = saved;
    SDL_SetRenderTarget(m_Renderer, previousTarget);
    // Lets the transparent parts of the layer show what is already there when it is copied.
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
}

void SdlPainter::DrawRadialSprite(const Sprite& sprite, ReferenceRect rect, const Color& tint,
                                  const SpriteFill& fill)
{
    // The whole sprite goes to a texture of its own, which is then drawn as a pie of that share.
    const int w = std::max(1, static_cast<int>(std::ceil(rect.Width * m_Viewport.Scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(rect.Height * m_Viewport.Scale)));
    SDL_Texture* layer =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (layer == nullptr)
    {
        return;
    }
    // The tint goes into the layer here, so the pie itself is drawn with white vertices.
    DrawIntoLayer(layer, rect, [&] { DrawWholeSprite(sprite, rect, tint); });

    const Vector2 topLeft = m_Viewport.ToTarget({rect.X, rect.Y + rect.Height});
    const float tw = rect.Width * m_Viewport.Scale;
    const float th = rect.Height * m_Viewport.Scale;
    const float cx = topLeft.x + tw * 0.5f;
    const float cy = topLeft.y + th * 0.5f;
    // Angles in screen terms (y up): the origin's side, then round clockwise or against it.
    static constexpr float s_OriginAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Origin 0 is the bottom, 1 the right, 2 the top and 3 the left; an origin of 5 is read as 1.
    const float start = s_OriginAngles[fill.Origin % 4];
    // Angles grow against the clock, so clockwise is negative. From the top, an amount of 0.25
    // clockwise runs from 90 down to 0 degrees, the upper right quarter.
    const float sweep = 360.0f * fill.Amount * (fill.Clockwise ? -1.0f : 1.0f);
    // About one step per degree, so a quarter has 90 steps; a tiny share still gets 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep))));
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertices;
    // The first vertex is the centre, shared by all triangles of the pie.
    vertices.push_back({{cx, cy}, white, {0.5f, 0.5f}});
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) *
                            std::numbers::pi_v<float> / 180.0f;
        const float dx = std::cos(angle);
        // Where dx or dy is nearly 0 the ray does not meet that pair of sides; the huge value
        // below avoids the division and leaves the choice to the other pair.
        const float dy = std::sin(angle);
        // Where the ray from the centre leaves the rectangle.
        const float reach = std::min(std::fabs(dx) > 1e-6f ? 0.5f / std::fabs(dx) : 1e9f,
                                     std::fabs(dy) > 1e-6f ? 0.5f / std::fabs(dy) : 1e9f);
        // At 0 degrees the reach is 0.5 and the ray ends at 1, 0.5, the middle of the right side.
        // At 45 degrees the reach is 0.707 and it ends in the upper right corner at 1, 0. The
        // angles are taken in a unit square, so 45 degrees meets the corner of a wide rectangle
        // too.
        const float u = 0.5f + dx * reach;
        const float v = 0.5f - dy * reach;
        vertices.push_back({{topLeft.x + u * tw, topLeft.y + v * th}, white, {u, v}});
    }
    std::vector<int> indices;
    // Each triangle joins the centre to two neighbouring rim vertices, one triangle per step.
    for (int i = 1; i < static_cast<int>(vertices.size()) - 1; ++i)
    {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_RenderGeometry(m_Renderer, layer, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_DestroyTexture(layer);
}

void SdlPainter::DrawShape(const Sprite& sprite, ReferenceRect rect, const Color& tint)
{
    const Vector2 topLeft = m_Viewport.ToTarget({rect.X, rect.Y + rect.Height});
    const float x = topLeft.x;
    const float y = topLeft.y;
    const float w = rect.Width * m_Viewport.Scale;
    const float h = rect.Height * m_Viewport.Scale;
    // Outlines and corners keep their size when a sprite is stretched over a bigger rectangle (a
    // wide button stays a button) and shrink with it when it is shown smaller (an icon).
    float shrink = 1.0f;
    if (sprite.Size.x > 0.0f && sprite.Size.y > 0.0f)
    {
        // A sprite of 100 by 50 shown at 300 by 50 keeps a factor of 1, since the smallest of 1, 3
        // and 1 counts. Shown at 50 by 25 it gets 0.5, and its outline is halved.
        shrink = std::min({1.0f, rect.Width / sprite.Size.x, rect.Height / sprite.Size.y});
    }
    const float scaleToTarget = m_Viewport.Scale * shrink;
    DrawBoxShape(sprite.Shape, {x, y, w, h}, Multiply(sprite.Fill, tint), Multiply(sprite.Outline, tint),
                 std::max(0.0f, sprite.OutlineWidth * scaleToTarget), sprite.CornerRadius * scaleToTarget);

    // Layer positions are given in the sprite's own size, so without one they cannot be scaled and
    // are not drawn.
    if (!sprite.Layers.empty() && sprite.Size.x > 0.0f && sprite.Size.y > 0.0f)
    {
        // Layers are the icon: they scale with the sprite as drawn, widths too.
        const float sx = w / sprite.Size.x;
        const float sy = h / sprite.Size.y;
        // Line widths take the smaller factor so that they are equally thick in both directions;
        // factors of 2 and 1 give 1.
        const float widths = std::min(sx, sy);
        for (const SpriteLayer& layer : sprite.Layers)
        {
            const Color fill = Multiply(layer.Fill, tint);
            const Color line = Multiply(layer.Outline, tint);
            const float outline = layer.OutlineWidth * widths;
            if (layer.Shape == SpriteShape::Polygon || layer.Shape == SpriteShape::Line)
            {
                Points points;
                for (const Vector2& p : layer.Points)
                {
                    // Layer points count from the sprite's top-left corner with y downwards, like
                    // the target, so they need no turning over.
                    points.emplace_back(x + p.x * sx, y + p.y * sy);
                }
                if (layer.Shape == SpriteShape::Line)
                {
                    // A line takes its fill colour and its LineWidth; the layer's outline plays no
                    // part in it.
                    StrokePolyline(points, layer.LineWidth * widths, fill, false);
                    continue;
                }
                // A polygon layer may bend inwards, where a fan from the centre could spill over
                // the edge, so it goes through the ear clipping.
                FillSimplePolygon(points, fill);
                if (outline > 0.0f)
                {
                    StrokePolyline(points, outline, line, true);
                }
                continue;
            }
            // BoxPosition is the top-left corner of the layer's box, again with y downwards.
            const ShapeBox box{x + layer.BoxPosition.x * sx, y + layer.BoxPosition.y * sy,
                               layer.BoxSize.x * sx, layer.BoxSize.y * sy};
            if (layer.Shape == SpriteShape::Star)
            {
                const Points star = StarPoints(box, layer.StarPoints);
                FillPolygon(star, fill);
                if (outline > 0.0f)
                {
                    StrokePolyline(star, outline, line, true);
                }
                continue;
            }
            DrawBoxShape(layer.Shape, box, fill, line, outline, layer.CornerRadius * widths);
        }
    }

    if (!sprite.Label.empty())
    {
        // Big enough to read, small enough to stay inside the shape.
        int32_t size = static_cast<int32_t>(std::lround(rect.Height * 0.42f));
        const float room = rect.Width * 0.86f;
        // A flat rectangle can round the size to 0, which is measured and drawn as 1.
        const float width = m_Fonts.Measure(sprite.Label, std::max(1, size));
        if (width > room && width > 0.0f)
        {
            // Text width grows about in step with the size: at size 42, a width of 172 with room
            // for 86 gives 21. Rounded down so that it does not exceed the room.
            size = static_cast<int32_t>(std::floor(static_cast<float>(size) * room / width));
        }
        // Only the tint's alpha reaches the label: it fades with the sprite but keeps its own
        // colour on a tinted shape.
        DrawLabel(sprite.Label, std::max(1, size), rect,
                  Multiply(sprite.LabelColor, Color{1.0f, 1.0f, 1.0f, tint.a}));
    }
}

void SdlPainter::DrawBoxShape(SpriteShape shape, ShapeBox box, const Color& fill, const Color& line,
                              float outline, float radius)
{
    // A fully transparent outline counts as none, and the fill then covers the whole box instead
    // of being inset.
    const bool hasOutline = outline > 0.0f && line.a > 0.0f;
    // One part of the shape: drawn in the outline colour, then its fill inset by the outline width. A
    // fill that lets things through gets its outline as a ring, so the outline does not show through.
    auto part = [&](auto makePoints, float px, float py, float pw, float ph)
    {
        if (hasOutline && fill.a < 1.0f)
        {
            // A stroke spreads to both sides of its path, so the path runs half a width inside the
            // edge. In a box 100 wide with an outline of 4 it runs 2 inside, the ring covers 0 to
            // 4, and the fill takes the 92 in the middle.
            const float half = outline * 0.5f;
            StrokePolyline(makePoints(px + half, py + half, std::max(0.0f, pw - outline),
                                      std::max(0.0f, ph - outline), half),
                           outline, line, true);
            // The last argument tells makePoints how far in this outline lies, so that rounded
            // corners shrink along. A radius of 10 becomes 6 inside an outline of 4, and both
            // curves keep the same centre.
            FillPolygon(makePoints(px + outline, py + outline, std::max(0.0f, pw - 2 * outline),
                                   std::max(0.0f, ph - 2 * outline), outline),
                        fill);
        }
        else if (hasOutline)
        {
            // An opaque fill hides what is under it, so two filled shapes are enough here and no
            // ring has to be stroked.
            FillPolygon(makePoints(px, py, pw, ph, 0.0f), line);
            // In a box narrower than two outlines the inner size is held at 0. The fill then has
            // no area and only the outline's colour shows.
            FillPolygon(makePoints(px + outline, py + outline, std::max(0.0f, pw - 2 * outline),
                                   std::max(0.0f, ph - 2 * outline), outline),
                        fill);
        }
        else
        {
            FillPolygon(makePoints(px, py, pw, ph, 0.0f), fill);
        }
    };
    // Takes the inset only to match the signature: an ellipse follows its smaller box and has no
    // corner radius.
    auto ellipse = [](float px, float py, float pw, float ph, float)
    { return EllipsePoints(px, py, pw, ph); };
    auto rounded = [](float r)
    {
        // The result may be negative when the outline is wider than the radius; RoundRectPoints
        // turns that into square corners.
        return [r](float px, float py, float pw, float ph, float inset)
        { return RoundRectPoints(px, py, pw, ph, r - inset); };
    };

    const float x = box.X;
    const float y = box.Y;
    const float w = box.Width;
    const float h = box.Height;
    switch (shape)
    {
    case SpriteShape::Rect:
        part(rounded(0.0f), x, y, w, h);
        break;
    case SpriteShape::RoundRect:
        part(rounded(radius), x, y, w, h);
        break;
    case SpriteShape::Circle:
    {
        // The shorter side is the diameter: in a box of 100 by 60 the circle is 60 wide and begins
        // 20 from the left.
        const float d = std::min(w, h);
        part(ellipse, x + (w - d) * 0.5f, y + (h - d) * 0.5f, d, d);
        break;
    }
    case SpriteShape::Ellipse:
        part(ellipse, x, y, w, h);
        break;
    case SpriteShape::Capsule:
        // Half the shorter side as the radius makes the short ends full half circles.
        part(rounded(std::min(w, h) * 0.5f), x, y, w, h);
        break;
    case SpriteShape::Person:
    {
        // A rounded body under a round head, filling the box.
        const float head = std::min(w * 0.5f, h * 0.34f);
        // The body begins a little above the head's lower edge so that the two overlap. In a box
        // of 100 by 100 the head is 34 high and the body starts at 31.28.
        const float bodyTop = y + head * 0.92f;
        const float bodyWidth = w * 0.82f;
        part(rounded(bodyWidth * 0.42f), x + (w - bodyWidth) * 0.5f, bodyTop, bodyWidth, y + h - bodyTop);
        // Drawn after the body, so the head and its outline lie on top where they overlap.
        part(ellipse, x + (w - head) * 0.5f, y, head, head);
        break;
    }
    case SpriteShape::Star:
    case SpriteShape::Polygon:
    case SpriteShape::Line:
        // Layer shapes; the atlas gives no sprite of its own one of them.
        break;
    }
}

void SdlPainter::FillPolygon(const std::vector<std::pair<float, float>>& points, const Color& color)
{
    if (points.size() < 3 || color.a <= 0.0f)
    {
        return;
    }
    // A fan from the centre: right for the convex shapes and the stars drawn with it.
    float cx = 0.0f;
    float cy = 0.0f;
    // The mean of the corners serves as the centre; for the regular shapes and stars it is at or
    // close to their middle.
    for (const auto& [px, py] : points)
    {
        cx += px;
        cy += py;
    }
    cx /= static_cast<float>(points.size());
    cy /= static_cast<float>(points.size());
    Points fan;
    fan.reserve(points.size() + 1);
    fan.emplace_back(cx, cy);
    fan.insert(fan.end(), points.begin(), points.end());
    std::vector<int> indices;
    indices.reserve(points.size() * 3);
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i)
    {
        // Vertex 0 is the centre, so corner i is vertex 1 + i. The remainder leads the last corner
        // back to the first and closes the shape; a square gives 4 triangles.
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % n);
    }
    FillTriangles(fan, indices, color);
}

void SdlPainter::FillSimplePolygon(const std::vector<std::pair<float, float>>& points, const Color& color)
{
    if (points.size() < 3 || color.a <= 0.0f)
    {
        return;
    }
    // The triangles use the outline's own corners only, with no centre point, which is what makes
    // this right for shapes that bend inwards.
    FillTriangles(points, TriangulateSimplePolygon(points), color);
}

void SdlPainter::StrokePolyline(const std::vector<std::pair<float, float>>& points, float width,
                                const Color& color, bool closed)
{
    if (points.size() < 2 || !(width > 0.0f) || color.a <= 0.0f)
    {
        return;
    }
    // Each segment is a band of the width; the joints and ends are round, so no corner gapes.
    const float half = width * 0.5f;
    // A closed outline has one more segment, from the last point back to the first: 4 points give
    // 4 segments instead of 3.
    const size_t segments = closed ? points.size() : points.size() - 1;
    Points band;
    std::vector<int> indices;
    for (size_t i = 0; i < segments; ++i)
    {
        const auto [ax, ay] = points[i];
        const auto [bx, by] = points[(i + 1) % points.size()];
        const float dx = bx - ax;
        const float dy = by - ay;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Two equal points give no direction, and the division below would be by zero. The disc at
        // that point is still drawn.
        if (length <= 0.0f)
        {
            continue;
        }
        // The segment's normal, half the width long. From 0,0 to 10,0 with a width of 4 it is 0,2,
        // so the band reaches from y -2 to y 2.
        const float nx = -dy / length * half;
        const float ny = dx / length * half;
        // All bands go into one vertex list and one draw call, so each quad's indices are counted
        // from its own first vertex.
        const int first = static_cast<int>(band.size());
        band.emplace_back(ax + nx, ay + ny);
        band.emplace_back(bx + nx, by + ny);
        band.emplace_back(bx - nx, by - ny);
        band.emplace_back(ax - nx, ay - ny);
        for (int k : {0, 1, 2, 0, 2, 3})
        {
            indices.push_back(first + k);
        }
    }
    FillTriangles(band, indices, color);
    Points disc;
    for (const auto& [px, py] : points)
    {
        disc.clear();
        AddArc(disc, px, py, half, half, 0.0f, 360.0f, half < 4.0f ? 8 : 16);
        FillPolygon(disc, color);
    }
}

void SdlPainter::FillTriangles(const std::vector<std::pair<float, float>>& points,
                               const std::vector<int>& indices, const Color& color)
{
    if (indices.empty() || color.a <= 0.0f)
    {
        return;
    }
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    // Shapes pass through here whatever drew them, so the mirroring is done in this one place.
    // With the centre at 50, a point at 30 moves to 70.
    for (const auto& [px, py] : points)
    {
        // A mirrored world sprite's shapes are mirrored about its box's centre.
        vertices.push_back(
            {{m_MirrorX ? 2.0f * m_MirrorCenterX - px : px, m_MirrorY ? 2.0f * m_MirrorCenterY - py : py},
             c,
             {0.0f, 0.0f}});
    }
    SDL_RenderGeometry(m_Renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlPainter::PaintText(const Text& text, const DrawnGraphic& drawn)
{
    if (text.text().empty())
    {
        return;
    }
    Color color = text.color();
    color.a *= drawn.groupAlpha;
    if (color.a <= 0.0f)
    {
        return;
    }
    // Laid out in reference pixels with the real font's widths.
    const TextLayoutResult layout = text.Layout(m_Fonts);
    Vector2 topLeft;
    if (drawn.rectTransform != nullptr)
    {
        const Rect screen = drawn.rectTransform->GetScreenRect();
        // A Rect starts at its bottom left and y goes up, so the top edge is y plus the height;
        // lines are placed downwards from there.
        topLeft = {screen.x, screen.y + screen.height};
    }
    else
    {
        // Without a rectangle the text lies around its position (a box of no size).
        const ReferenceRect at = PlacedRect(*text.GetSceneObject(), {}, {});
        // With no size and no pivot, PlacedRect gives just the position on the reference screen.
        topLeft = {at.X, at.Y};
    }
    // Laid out at the rectangle's own size; a scaled text (a form growing in or shrinking away)
    // is drawn at its scale, as its rectangle is.
    const Vector3 scale = text.GetSceneObject()->GetTransform()->lossyScale();
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    // The glyph size follows the vertical scale alone; the horizontal one moves the lines and
    // their pieces but does not stretch the glyphs.
    const float pixels = static_cast<float>(text.fontSize()) * sy * m_Viewport.Scale;
    if (pixels < 1.0f)
    {
        return;
    }
    const auto pixelSize = static_cast<int32_t>(std::lround(pixels));
    // Parsed again here because the layout's lines carry no colours. With rich text off there are
    // no spans, and each line takes the single-colour path.
    const RichTextParse rich = text.richText() ? RichText::Parse(text.text()) : RichTextParse{};
    // Where the next line starts in the shown text; lines come in order, only blanks between them.
    size_t cursor = 0;
    for (const TextLine& line : layout.lines)
    {
        if (line.text.empty())
        {
            continue;
        }
        const Vector2 at = m_Viewport.ToTarget({topLeft.x + line.x * sx, topLeft.y - line.top * sy});
        size_t lineBegin = std::string::npos;
        if (!rich.spans.empty())
        {
            // The search starts after the previous line, so when two lines read the same each
            // finds its own place and its own colours.
            lineBegin = rich.plain.find(line.text, cursor);
        }
        // Reached without spans, and also when the line is not found as written in the plain text;
        // it is then drawn whole in the text's own colour.
        if (lineBegin == std::string::npos)
        {
            const TextTexture* t = GetTextTexture(line.text, pixelSize);
            if (t == nullptr)
            {
                continue;
            }
            // The line's own box is centred on the measured one, so small metric differences at
            // this size do not shift centred texts.
            const float measured = line.width * sx * m_Viewport.Scale;
            const SDL_FRect target{std::round(at.x + (measured - static_cast<float>(t->Width)) * 0.5f),
                                   std::round(at.y), static_cast<float>(t->Width),
                                   static_cast<float>(t->Height)};
            SDL_SetTextureColorMod(t->Texture, Channel(color.r), Channel(color.g), Channel(color.b));
            SDL_SetTextureAlphaMod(t->Texture, Channel(color.a));
            SDL_RenderCopyF(m_Renderer, t->Texture, nullptr, &target);
            continue;
        }
        cursor = lineBegin + line.text.size();
        PaintColouredLine(line.text, lineBegin, rich, color, drawn.groupAlpha, pixelSize, text.fontSize(), sx,
                          at);
    }
}

void SdlPainter::PaintColouredLine(const std::string& line, size_t lineBegin, const RichTextParse& rich,
                                   const Color& plainColor, float groupAlpha, int32_t pixelSize,
                                   int32_t referenceSize, float scaleX, Vector2 at)
{
    // The line in pieces of one colour each, placed one after another by their measured widths.
    const size_t lineEnd = lineBegin + line.size();
    // Start of the next piece; it only moves forward, so the spans have to come in ascending
    // order. In "Get 5 gold" with a span over the 5, the pieces are "Get ", "5" and " gold".
    size_t from = lineBegin;
    float x = 0.0f;
    auto paint = [&](size_t end, Color color)
    {
        // Nothing to paint, for instance when a span begins right at the start of the line or
        // continues from the line before.
        if (end <= from)
        {
            return;
        }
        const std::string piece = rich.plain.substr(from, end - from);
        from = end;
        // The step to the next piece uses the widths at the layout's font size, not the texture's
        // width, so the pieces together fill the width the layout gave the line.
        const float width = m_Fonts.Measure(piece, referenceSize) * scaleX * m_Viewport.Scale;
        const TextTexture* t = GetTextTexture(piece, pixelSize);
        if (t != nullptr)
        {
            const SDL_FRect target{std::round(at.x + x), std::round(at.y), static_cast<float>(t->Width),
                                   static_cast<float>(t->Height)};
            SDL_SetTextureColorMod(t->Texture, Channel(color.r), Channel(color.g), Channel(color.b));
            SDL_SetTextureAlphaMod(t->Texture, Channel(color.a));
            SDL_RenderCopyF(m_Renderer, t->Texture, nullptr, &target);
        }
        // Moves on even when a piece has no texture, so the ones after it stay in place.
        x += width;
    };
    for (const RichTextSpan& span : rich.spans)
    {
        // Passes over spans that end before the part still to be painted or begin after this line.
        if (span.end <= from || span.begin >= lineEnd)
        {
            continue;
        }
        // The plain text before the span comes first. Both ends are cut at the end of the line, as
        // a span may go on into the next one.
        paint(std::min(span.begin, lineEnd), plainColor);
        Color spanColor = span.color;
        // The group's alpha has to be applied here, because a span brings its own colour;
        // plainColor already contains it.
        spanColor.a *= groupAlpha;
        paint(std::min(span.end, lineEnd), spanColor);
    }
    // Whatever follows the last span, or the whole line when no span touches it.
    paint(lineEnd, plainColor);
}

void SdlPainter::DrawLabel(const std::string& label, int32_t referenceSize, ReferenceRect box,
                           const Color& color)
{
    // The size was chosen in reference pixels and is turned into target pixels here; at a small
    // viewport scale it stays at least 1.
    const int32_t pixelSize =
        std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(referenceSize) * m_Viewport.Scale)));
    const TextTexture* t = GetTextTexture(label, pixelSize);
    if (t == nullptr)
    {
        return;
    }
    const Vector2 centre = m_Viewport.ToTarget({box.X + box.Width * 0.5f, box.Y + box.Height * 0.5f});
    const SDL_FRect target{std::round(centre.x - static_cast<float>(t->Width) * 0.5f),
                           std::round(centre.y - static_cast<float>(t->Height) * 0.5f),
                           static_cast<float>(t->Width), static_cast<float>(t->Height)};
    SDL_SetTextureColorMod(t->Texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(t->Texture, Channel(color.a));
    SDL_RenderCopyF(m_Renderer, t->Texture, nullptr, &target);
}

const SdlPainter::TextTexture* SdlPainter::GetTextTexture(const std::string& line, int32_t pixelSize)
{
    // Size and text alone make up the key. The colour is not part of it, so texts of different
    // colours share a texture.
    const auto key = std::make_pair(pixelSize, line);
    auto it = m_Texts.find(key);
    if (it == m_Texts.end())
    {
        TTF_Font* font = m_Fonts.Get(pixelSize);
        // Without a font nothing is stored, so the text appears as soon as one can be had.
        if (font == nullptr)
        {
            return nullptr;
        }
        // Rendered white once and tinted when drawn, so a colour change costs nothing.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        TextTexture made;
        if (surface != nullptr)
        {
            made.Texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
            made.Width = surface->w;
            made.Height = surface->h;
            SDL_FreeSurface(surface);
            if (made.Texture != nullptr)
            {
                SDL_SetTextureBlendMode(made.Texture, SDL_BLENDMODE_BLEND);
            }
        }
        // Stored even when the rendering failed, so that a text in use does not try again in each
        // frame.
        it = m_Texts.emplace(key, made).first;
    }
    it->second.LastUsed = m_Frame;
    // The pointer is for use within the frame: ForgetUnusedTexts may erase the entry in a later
    // one.
    return it->second.Texture != nullptr ? &it->second : nullptr;
}

SDL_Texture* SdlPainter::GetImageTexture(const std::string& file)
{
    auto it = m_Images.find(file);
    if (it != m_Images.end())
    {
        // May be null for a file that failed before, which keeps both the attempt and the warning
        // to one per file.
        return it->second;
    }
    SDL_Texture* texture = nullptr;
    std::string error;
    // SDL_image is asked for only when the first image is needed. If that fails, error already
    // holds the reason for the warning below.
    if (SdlSystem::InitImages(error))
    {
        const std::string path = (m_AssetsFolder / file).string();
        texture = IMG_LoadTexture(m_Renderer, path.c_str());
        if (texture == nullptr)
        {
            error = IMG_GetError();
        }
    }
    if (texture == nullptr)
    {
        Log::Write(LogLevel::Warning, "Cannot read the image " + file + " (" + error + "): it is not drawn.");
    }
    else
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Kept for as long as the painter lives, null included; ForgetUnusedTexts does not touch the
    // images.
    m_Images[file] = texture;
    return texture;
}

void SdlPainter::ForgetUnusedTexts()
{
    ForgetUnused(m_Shapes, m_Frame);
    ForgetUnused(m_Texts, m_Frame);
}

} // namespace engine::sdl
