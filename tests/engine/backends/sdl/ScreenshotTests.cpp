/*
 * Draws small worlds to a PNG with the software path of WriteScreenshot, reads the file back and
 * checks single pixels or counts of dark ones. Tests build objects under a canvas through Panel or
 * ImagePanel, call Shoot, make sure the Picture loaded and then sample it. The temporary folder
 * serves as both the output folder and the assets root, so atlases and textures must be written
 * into it before Shoot. Expected points are worked out by hand from each object's centre and size
 * on the 1080 x 1920 reference screen.
 */
#include "engine/assets/SpriteAtlas.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/SdlPainter.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using engine::Color;
using engine::Vector2;

// A written PNG, read back; pixels are addressed in reference pixels (y up), as the UI places them.
class Picture
{
public:
    // Reads the whole file into memory, so the picture stays valid when a later shot overwrites
    // the file. If the load or the conversion fails the surface stays null, which is why tests
    // assert Loaded() before they ask for a size or a pixel.
    explicit Picture(const std::filesystem::path& file)
    {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str()))
        {
            // RGBA32 puts the bytes in the order r, g, b, a on any machine, which At relies on
            // when it reads them by index.
            m_Surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture()
    {
        if (m_Surface != nullptr)
        {
            SDL_FreeSurface(m_Surface);
        }
    }
    bool Loaded() const { return m_Surface != nullptr; }
    int Width() const { return m_Surface->w; }
    int Height() const { return m_Surface->h; }
    // The point must lie inside the picture, as the address is computed without a range check.
    // Fractions are cut off, so 220.7 reads column 220.
    SDL_Color At(float x, float y) const
    {
        const int px = static_cast<int>(x);
        // Rows are stored from the top down, so y is turned over: in a picture 1920 high, y 0 is
        // row 1919 and y 1500 is row 419.
        const int py = m_Surface->h - 1 - static_cast<int>(y);
        // Rows are stepped by pitch, which counts bytes and may include padding beyond width * 4.
        const auto* row = static_cast<const Uint8*>(m_Surface->pixels) + py * m_Surface->pitch;
        const Uint8* p = row + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in the box darker than the given level on every channel.
    int DarkPixels(float x, float y, float w, float h, int level) const
    {
        int count = 0;
        // The far edges are left out: a box at x 10 of width 4 covers columns 10 to 13. Boxes that
        // share an edge therefore count no pixel twice.
        for (float yy = y; yy < y + h; yy += 1.0f)
        {
            for (float xx = x; xx < x + w; xx += 1.0f)
            {
                const SDL_Color c = At(xx, yy);
                // The comparison is strict and needs all three channels, so pure red never counts
                // as dark at level 80: its red is 255.
                count += c.r < level && c.g < level && c.b < level;
            }
        }
        return count;
    }

private:
    SDL_Surface* m_Surface = nullptr;
};

// Allows 8 levels of difference per channel, enough for rounding and blending. Alpha is not
// compared.
bool Near(SDL_Color c, int r, int g, int b)
{
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

// The size is the sprite's own. The rectangle it is shown in is set apart from it, and tests use
// the two to check scaling.
std::shared_ptr<engine::Sprite> Shape(engine::SpriteShape shape, Vector2 size, Color fill)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->Name = "Test";
    sprite->Shape = shape;
    sprite->Size = size;
    sprite->Fill = fill;
    return sprite;
}

class ScreenshotTest : public ::testing::Test
{
protected:
    // Gives each test a canvas with nothing under it. Objects made without this parent are placed
    // as plain transforms instead.
    ScreenshotTest()
    {
        m_Canvas = m_World.CreateObject("Canvas");
        m_Canvas->AddComponent<engine::RectTransform>();
        m_Canvas->AddComponent<engine::Canvas>();
    }

    // A UI rectangle centred at that reference point, under the canvas.
    engine::SceneObject* Panel(const char* name, Vector2 centre, Vector2 size)
    {
        engine::SceneObject* object = m_World.CreateObject(name, m_Canvas->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        // With both anchors on the canvas's bottom-left corner the anchored position is measured
        // from there, and the size delta is the full size rather than an addition to a stretched
        // one.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return object;
    }

    engine::Image* ImagePanel(const char* name, Vector2 centre, Vector2 size, Color fill)
    {
        auto* image = Panel(name, centre, size)->AddComponent<engine::Image>();
        image->SetSprite(Shape(engine::SpriteShape::Rect, size, fill));
        return image;
    }

    // May be called more than once in a test. The file name is the same each time, and the
    // returned picture no longer needs the file. A failed write is noted with its error text but
    // doesn't stop the test here; the caller's Loaded() check does.
    Picture Shoot()
    {
        const std::filesystem::path file = m_Folder.Path() / "shot.png";
        std::string error;
        m_Fonts.Open("", error);
        EXPECT_TRUE(engine::sdl::WriteScreenshot(m_World, file, m_Fonts, m_Folder.Path(), error)) << error;
        return Picture(file);
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
    engine::sdl::SdlFonts m_Fonts;
    engine::SceneObject* m_Canvas = nullptr;
};

TEST_F(ScreenshotTest, ImagesLandWhereTheirRectanglesAreInDrawOrder)
{
    // Red spans x 200 to 400 and blue 280 to 480, so they overlap from 280 to 400. The samples
    // below take red alone at 220, the overlap at 300 and blue alone at 470.
    ImagePanel("Red", {300.0f, 1500.0f}, {200.0f, 100.0f}, Color{1.0f, 0.0f, 0.0f});
    // Later siblings are drawn on top; a half-transparent group lets the red through.
    engine::Image* over = ImagePanel("Blue", {380.0f, 1500.0f}, {200.0f, 100.0f}, Color{0.0f, 0.0f, 1.0f});
    engine::SceneObject* hidden =
        ImagePanel("Hidden", {800.0f, 300.0f}, {100.0f, 100.0f}, Color{0.0f, 1.0f, 0.0f})->GetSceneObject();
    // Alpha 0 must leave no trace: the middle of this panel has to match the background.
    hidden->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    (void)over;

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 1080);
    EXPECT_EQ(picture.Height(), 1920);
    EXPECT_TRUE(Near(picture.At(220.0f, 1500.0f), 255, 0, 0));
    EXPECT_TRUE(Near(picture.At(300.0f, 1500.0f), 0, 0, 255));
    EXPECT_TRUE(Near(picture.At(470.0f, 1500.0f), 0, 0, 255));
    // Outside every rectangle: the screen's background.
    const SDL_Color background = picture.At(600.0f, 1500.0f);
    EXPECT_FALSE(Near(background, 255, 0, 0));
    EXPECT_FALSE(Near(background, 0, 0, 255));
    // Five pixels left of red's edge at 200, which catches a rectangle placed or sized slightly
    // wrong.
    EXPECT_TRUE(Near(picture.At(195.0f, 1500.0f), background.r, background.g, background.b));
    EXPECT_TRUE(Near(picture.At(800.0f, 300.0f), background.r, background.g, background.b));
}

// A form's particles sit in UI space and are drawn over the form's images, with no camera at all.
TEST_F(ScreenshotTest, ParticlesOfAFormAreDrawnOverItAtTheirUiPosition)
{
    ImagePanel("Panel", {540.0f, 960.0f}, {600.0f, 600.0f}, Color{0.0f, 0.0f, 1.0f});
    engine::SceneObject* object = Panel("Particles", {400.0f, 1100.0f}, {10.0f, 10.0f});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    std::vector<engine::Particle> live(3);
    // Positions are left at their default, so all three dots should sit on the object's own point.
    // The lifetimes are set so that the particles count as alive when drawn.
    for (engine::Particle& p : live)
    {
        p.remainingLifetime = 10.0f;
        p.startLifetime = 10.0f;
        p.startSize = 40.0f;
        p.startColor = Color{1.0f, 0.0f, 0.0f};
    }
    particles->SetParticles(live);
    ASSERT_EQ(particles->particleCount(), 3);

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(Near(picture.At(400.0f, 1100.0f), 255, 0, 0)) << "over the blue panel";
    // A size of 40 reaches 20 pixels from the centre at x 400, so x 440 is well clear of the dot
    // and must show the panel, which spans 240 to 840.
    EXPECT_TRUE(Near(picture.At(440.0f, 1100.0f), 0, 0, 255)) << "a dot of its size only";
}

TEST_F(ScreenshotTest, AHoleMaskDimsAllButItsHoleWithoutSeams)
{
    // White under the mask makes dimmed and clear pixels easy to tell apart: 55 against 255, with
    // the level 128 between them.
    ImagePanel("White", {540.0f, 960.0f}, {1080.0f, 1920.0f}, Color{1.0f, 1.0f, 1.0f});
    engine::SceneObject* object = Panel("Mask", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    auto* mask = object->AddComponent<engine::HoleMask>();
    // Edges off the pixel grid, as a hole over a world object has them.
    mask->SetHole(engine::Rect(300.4f, 800.6f, 200.3f, 100.7f));

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(Near(picture.At(400.0f, 850.0f), 255, 255, 255));
    // Black at 200/255 over white.
    EXPECT_TRUE(Near(picture.At(100.0f, 100.0f), 55, 55, 55));
    EXPECT_TRUE(Near(picture.At(900.0f, 1800.0f), 55, 55, 55));
    // Every pixel outside the hole (two lines off its edges left out) is dimmed: no seam where the
    // pieces meet; none inside it is.
    struct Band
    {
        float x, y, w, h;
    };
    // Four bands surround the hole: below, above, left and right. The left one stops at 298, more
    // than two pixels short of 300.4, and the right one starts at 503, past 500.7. A single bright
    // pixel makes the count fall short of width * height.
    for (const Band& band :
         {Band{0, 0, 1080, 798}, Band{0, 904, 1080, 1016}, Band{0, 798, 298, 106}, Band{503, 798, 577, 106}})
    {
        EXPECT_EQ(picture.DarkPixels(band.x, band.y, band.w, band.h, 128), static_cast<int>(band.w * band.h))
            << band.x << "," << band.y;
    }
    // The same margin kept inside the hole: x 303 to 498 and y 803 to 898.
    EXPECT_EQ(picture.DarkPixels(303.0f, 803.0f, 195.0f, 95.0f, 128), 0);
}

// Each case names one point that must be filled and one that must be cut away, so a fill that
// covers everything, nothing or the wrong side fails.
TEST_F(ScreenshotTest, FilledImagesShowTheirShare)
{
    struct Case
    {
        const char* name;
        engine::Image::FillMethod method;
        int origin;
        Vector2 shown;
        Vector2 cut;
    };
    // Each image is 200 x 200 centred at (x, 1000); points are offsets from its centre.
    const Case cases[] = {
        {"left half", engine::Image::FillMethod::Horizontal, 0, {-50, 0}, {50, 0}},
        {"right half", engine::Image::FillMethod::Horizontal, 1, {50, 0}, {-50, 0}},
        {"bottom half", engine::Image::FillMethod::Vertical, 0, {0, -50}, {0, 50}},
        {"quarter from the bottom, clockwise", engine::Image::FillMethod::Radial360, 0, {-50, -50}, {50, 50}},
    };
    // Centres run 150, 410, 670, 930. The step of 260 leaves gaps of 60 between images, and the
    // last one ends at 1030, inside the screen's 1080.
    float x = 150.0f;
    for (const Case& c : cases)
    {
        engine::Image* image = ImagePanel(c.name, {x, 1000.0f}, {200.0f, 200.0f}, Color{0.0f, 0.5f, 0.0f});
        image->SetType(engine::Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.method == engine::Image::FillMethod::Radial360 ? 0.25f : 0.5f);
        x += 260.0f;
    }
    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // Walks the same centres again, so the start and step must match those of the loop that placed
    // the images.
    x = 150.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Half green is 127.5 of 255; the tolerance in Near takes either rounding.
        EXPECT_TRUE(Near(picture.At(x + c.shown.x, 1000.0f + c.shown.y), 0, 128, 0));
        EXPECT_FALSE(Near(picture.At(x + c.cut.x, 1000.0f + c.cut.y), 0, 128, 0));
        x += 260.0f;
    }
}

TEST_F(ScreenshotTest, LayersAreDrawnOverTheShapeAndScaleWithIt)
{
    auto icon = Shape(engine::SpriteShape::Rect, {200.0f, 200.0f}, Color{0.0f, 0.0f, 1.0f});
    engine::SpriteLayer notch; // an L: a fan from its middle would fill the notch too
    notch.Shape = engine::SpriteShape::Polygon;
    // Layer points are in the sprite's own pixels, y down from its top-left corner. The notch is
    // the part beyond 40 on both axes, so (70, 70) lies in it.
    notch.Points = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
    notch.Fill = Color{1.0f, 0.0f, 0.0f};
    engine::SpriteLayer line;
    line.Shape = engine::SpriteShape::Line;
    line.Points = {{120, 20}, {180, 20}};
    line.LineWidth = 10.0f;
    line.Fill = Color{0.0f, 1.0f, 0.0f};
    engine::SpriteLayer star;
    star.Shape = engine::SpriteShape::Star;
    star.BoxPosition = {100, 100};
    star.BoxSize = {100, 100};
    star.Fill = Color{1.0f, 1.0f, 0.0f};
    engine::SpriteLayer ring; // an outline around nothing: the shape under it shows through
    ring.Shape = engine::SpriteShape::Circle;
    ring.BoxPosition = {10, 110};
    ring.BoxSize = {80, 80};
    ring.Fill = Color::Clear();
    ring.Outline = Color::Black();
    ring.OutlineWidth = 8.0f;
    // Layers are listed in drawing order, over the blue base shape. Any sample that misses them
    // all must come back blue.
    icon->Layers = {notch, line, star, ring};
    // Shown at twice its size, centred on (540, 960).
    Panel("Icon", {540.0f, 960.0f}, {400.0f, 400.0f})->AddComponent<engine::Image>()->SetSprite(icon);

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // A sprite pixel (x, y from the top-left) on the screen.
    auto at = [&](float x, float y) { return picture.At(340.0f + 2.0f * x, 1160.0f - 2.0f * y); };
    EXPECT_TRUE(Near(at(20, 80), 255, 0, 0));
    EXPECT_TRUE(Near(at(80, 20), 255, 0, 0));
    // In the notch of the L, where the base must still show.
    EXPECT_TRUE(Near(at(70, 70), 0, 0, 255));
    EXPECT_TRUE(Near(at(150, 20), 0, 255, 0));
    // The line is 10 wide around y 20, so it ends at 25. A sample at 32 catches a width that was
    // scaled twice.
    EXPECT_TRUE(Near(at(150, 32), 0, 0, 255));
    EXPECT_TRUE(Near(at(150, 150), 255, 255, 0));
    // Close under the top of the star's box at y 100, where its upper tip is. The next two samples
    // are near box corners, which a star leaves empty.
    EXPECT_TRUE(Near(at(150, 103), 255, 255, 0));
    EXPECT_TRUE(Near(at(105, 105), 0, 0, 255));
    EXPECT_TRUE(Near(at(190, 190), 0, 0, 255));
    // The ring's box starts at x 10, so x 14 is within its 8 wide outline, while its centre (50,
    // 150) has a clear fill.
    EXPECT_TRUE(Near(at(14, 150), 0, 0, 0));
    EXPECT_TRUE(Near(at(50, 150), 0, 0, 255));
}

// Checks the triangles by number and total area, with no picture involved. A simple polygon of n
// points splits into n - 2 triangles, so the six-point L gives 4 triangles and 12 indices.
TEST(TriangulateTest, TrianglesCoverASimplePolygonOfEitherWindingExactly)
{
    using Points = std::vector<std::pair<float, float>>;
    // The L is a 100 x 40 bar plus a 40 x 60 leg: 4000 + 2400 = 6400.
    const Points l = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
    const Points reversed(l.rbegin(), l.rend());
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case
    {
        const char* name;
        Points points;
        float area;
    };
    for (const Case& c :
         {Case{"L", l, 6400.0f}, Case{"L reversed", reversed, 6400.0f}, Case{"square", square, 100.0f}})
    {
        SCOPED_TRACE(c.name);
        const std::vector<int> indices = engine::sdl::TriangulateSimplePolygon(c.points);
        ASSERT_EQ(indices.size(), (c.points.size() - 2) * 3);
        float area = 0.0f;
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            const auto& a = c.points[static_cast<size_t>(indices[i])];
            const auto& b = c.points[static_cast<size_t>(indices[i + 1])];
            const auto& d = c.points[static_cast<size_t>(indices[i + 2])];
            // Half the cross product of two edges. The absolute value makes winding irrelevant and
            // stops triangles of opposite winding from cancelling out, so surplus area can't hide
            // in the sum. For the square, each of the two triangles adds 50.
            area += std::fabs((b.first - a.first) * (d.second - a.second) -
                              (b.second - a.second) * (d.first - a.first)) *
                    0.5f;
        }
        EXPECT_FLOAT_EQ(area, c.area);
    }
    // Fewer than three points enclose nothing and must give no indices.
    EXPECT_TRUE(engine::sdl::TriangulateSimplePolygon({{0, 0}, {1, 1}}).empty());
}

TEST_F(ScreenshotTest, ChineseTextIsDrawnInsideItsRectangle)
{
    // DarkPixels needs a light ground, so the black text gets a white panel of its own size, x 140
    // to 940 and y 760 to 1160.
    ImagePanel("Panel", {540.0f, 960.0f}, {800.0f, 400.0f}, Color::White());
    auto* text = Panel("Text", {540.0f, 960.0f}, {800.0f, 400.0f})->AddComponent<engine::Text>();
    text->SetText("设置 音乐 语言");
    text->SetFontSize(80);
    text->SetColor(Color::Black());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // Ink in the middle band where the centred line sits, none in the panel's top strip.
    EXPECT_GT(picture.DarkPixels(200.0f, 910.0f, 680.0f, 100.0f, 80), 2000);
    EXPECT_EQ(picture.DarkPixels(200.0f, 1100.0f, 680.0f, 50.0f, 80), 0);
    // The text is centred: about as much ink on either side of the middle.
    const int left = picture.DarkPixels(140.0f, 900.0f, 400.0f, 120.0f, 80);
    const int right = picture.DarkPixels(540.0f, 900.0f, 400.0f, 120.0f, 80);
    EXPECT_NEAR(static_cast<double>(left) / right, 1.0, 0.35);
}

// A form shrinking away scales its texts with their rectangles: at half scale the line keeps
// to the middle of its halved box and carries about a quarter of the ink.
TEST_F(ScreenshotTest, AScaledTextIsDrawnAtItsScale)
{
    // Both texts have the same 800 x 200 box, font size and words, so any difference in ink comes
    // from the scale.
    auto write = [&](const char* name, Vector2 centre, float scale)
    {
        engine::SceneObject* object = Panel(name, centre, {800.0f, 200.0f});
        object->GetTransform()->SetLocalScale({scale, scale, 1.0f});
        auto* text = object->AddComponent<engine::Text>();
        text->SetText("设置音乐语言");
        text->SetFontSize(80);
        text->SetColor(Color::Black());
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
    };
    write("Whole", {540.0f, 1400.0f}, 1.0f);
    write("Half", {540.0f, 600.0f}, 0.5f);

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // No panel lies behind these texts. Counting works because the background is not dark by this
    // measure, as the zero counts below also need.
    const int whole = picture.DarkPixels(100.0f, 1300.0f, 880.0f, 200.0f, 80);
    const int half = picture.DarkPixels(100.0f, 500.0f, 880.0f, 200.0f, 80);
    ASSERT_GT(whole, 2000);
    // Ink is an area, so half the scale on both axes gives 0.5 * 0.5 = 0.25 of it. The margin
    // covers strokes that thin out or blur when small.
    EXPECT_NEAR(static_cast<double>(half) / whole, 0.25, 0.1);
    // Nothing outside the halved box (400 x 100 around the centre).
    EXPECT_EQ(picture.DarkPixels(100.0f, 500.0f, 230.0f, 200.0f, 80), 0);
    EXPECT_EQ(picture.DarkPixels(750.0f, 500.0f, 230.0f, 200.0f, 80), 0);
}

TEST_F(ScreenshotTest, ColourTagsColourTheirCharactersAndAreNotDrawn)
{
    ImagePanel("Panel", {540.0f, 960.0f}, {1000.0f, 200.0f}, Color::White());
    auto* text = Panel("Text", {540.0f, 960.0f}, {1000.0f, 200.0f})->AddComponent<engine::Text>();
    text->SetText("<color=#FF0000>红红红</color>黑黑黑");
    text->SetFontSize(80);
    text->SetColor(Color::Black());
    text->SetAlignment(engine::TextAnchor::MiddleLeft);

    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // From the panel's left edge (x 40): three red characters, then three black, 80 px each.
    auto redPixels = [&](float x, float w)
    {
        int count = 0;
        for (float yy = 920.0f; yy < 1000.0f; yy += 1.0f)
        {
            for (float xx = x; xx < x + w; xx += 1.0f)
            {
                const SDL_Color c = picture.At(xx, yy);
                count += c.r > 180 && c.g < 90 && c.b < 90;
            }
        }
        return count;
    };
    // Red must be in the first 240 pixels and nowhere after them, and black the other way round.
    // Tags measured as text would push the characters along and break these bounds.
    EXPECT_GT(redPixels(40.0f, 240.0f), 500);
    EXPECT_EQ(redPixels(280.0f, 400.0f), 0);
    EXPECT_GT(picture.DarkPixels(280.0f, 920.0f, 240.0f, 80.0f, 80), 500);
    EXPECT_EQ(picture.DarkPixels(40.0f, 920.0f, 240.0f, 80.0f, 80), 0);
    // The tags take no room: nothing is drawn past the six characters.
    EXPECT_EQ(picture.DarkPixels(560.0f, 900.0f, 460.0f, 120.0f, 200), 0);
}

TEST_F(ScreenshotTest, PlainTransformsAreMeasuredFromTheScreenCentre)
{
    // Made without the canvas as parent, and with no camera in the world. Its place is then the
    // centre plus its position: 540 + 100 = 640 and 960 - 200 = 760.
    engine::SceneObject* object = m_World.CreateObject("World object");
    object->GetTransform()->SetLocalPosition({100.0f, -200.0f, 0.0f});
    object->AddComponent<engine::Image>()->SetSprite(
        Shape(engine::SpriteShape::Circle, {120.0f, 120.0f}, Color{1.0f, 0.0f, 0.0f}));
    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(Near(picture.At(640.0f, 760.0f), 255, 0, 0));
    // A circle leaves its box's corners empty.
    EXPECT_FALSE(Near(picture.At(585.0f, 705.0f), 255, 0, 0));
}

TEST_F(ScreenshotTest, AtlasesByNameAndPngRegionsAreReadFromTheAssets)
{
    // A 4 x 2 picture, green on its left half and blue on its right; the sprite is the right half.
    const std::filesystem::path textures = m_Folder.Path() / "Game" / "Textures";
    std::filesystem::create_directories(textures);
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(png, nullptr);
    const SDL_Rect left{0, 0, 2, 2};
    const SDL_Rect right{2, 0, 2, 2};
    SDL_FillRect(png, &left, SDL_MapRGBA(png->format, 0, 255, 0, 255));
    SDL_FillRect(png, &right, SDL_MapRGBA(png->format, 0, 0, 255, 255));
    // IMG_SavePNG returns 0 on success. The surface isn't needed once the file is written.
    ASSERT_EQ(IMG_SavePNG(png, (textures / "t.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    std::filesystem::create_directories(m_Folder.Path() / "Game" / "SpriteAtlas");
    // The stream is a temporary, so it closes at the end of this statement and the atlas is on
    // disk before anything reads it. The rect is x, y, width, height in the picture's pixels.
    std::ofstream(m_Folder.Path() / "Game" / "SpriteAtlas" / "T.atlas.json")
        << R"({ "name": "T", "sprites": [ { "name": "Half", "file": "Game/Textures/t.png", "rect": [2, 0, 2, 2] } ] })";

    auto named = [&](const char* name, Vector2 centre, const char* sprite) {
        Panel(name, centre, {200.0f, 200.0f})->AddComponent<engine::Image>()->SetSprite("T", sprite);
    };
    named("Region", {300.0f, 1000.0f}, "Half");
    named("Missing", {700.0f, 1000.0f}, "Nope");
    // A second image with the same missing name, so that a warning given per image would be
    // counted twice below.
    named("Missing too", {700.0f, 600.0f}, "Nope");

    // Has to be in place before the shot, since drawing is when the missing sprite is looked up.
    testsupport::LogCapture log;
    const Picture picture = Shoot();
    ASSERT_TRUE(picture.Loaded());
    // The region is stretched to x 200 to 400. Sampling near both sides shows that the green
    // neighbour in the file doesn't creep in at the left.
    EXPECT_TRUE(Near(picture.At(220.0f, 1000.0f), 0, 0, 255));
    EXPECT_TRUE(Near(picture.At(380.0f, 1000.0f), 0, 0, 255));
    const SDL_Color background = picture.At(700.0f, 1000.0f);
    EXPECT_FALSE(Near(background, 0, 0, 255));
    EXPECT_FALSE(Near(background, 0, 255, 0));
    // A sprite the atlas lacks is said once, however often it is drawn.
    int said = 0;
    for (const std::string& line : log.At(engine::LogLevel::Warning))
    {
        said += line.find("Nope") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

TEST_F(ScreenshotTest, WithASuffixSetTheTwinOfASpriteIsDrawn)
{
    std::filesystem::create_directories(m_Folder.Path() / "Game" / "SpriteAtlas");
    // The twin of a name is that name with the suffix added: "Sign" has "Sign_T", while "Plain"
    // has none and must be drawn as it is.
    std::ofstream(m_Folder.Path() / "Game" / "SpriteAtlas" / "T.atlas.json") << R"({ "name": "T", "sprites": [
        { "name": "Sign", "shape": "rect", "size": [10, 10], "fill": "#FF0000" },
        { "name": "Sign_T", "shape": "rect", "size": [10, 10], "fill": "#0000FF" },
        { "name": "Plain", "shape": "rect", "size": [10, 10], "fill": "#00FF00" } ] })";
    Panel("Named", {300.0f, 1000.0f}, {200.0f, 200.0f})
        ->AddComponent<engine::Image>()
        ->SetSprite("T", "Sign");
    Panel("No twin", {700.0f, 1000.0f}, {200.0f, 200.0f})
        ->AddComponent<engine::Image>()
        ->SetSprite("T", "Plain");
    // A sprite handed over as loaded finds its twin through its atlas too.
    auto loaded = Shape(engine::SpriteShape::Rect, {10.0f, 10.0f}, Color{1.0f, 0.0f, 0.0f});
    // The atlas and sprite names are what lead to the twin. The sprite's own fill is red, so blue
    // at its place proves that the twin was drawn instead.
    loaded->AtlasName = "T";
    loaded->Name = "Sign";
    Panel("Loaded", {300.0f, 500.0f}, {200.0f, 200.0f})->AddComponent<engine::Image>()->SetSprite(loaded);

    // Set after the images got their sprites and changed between two shots of the same world, so
    // the choice must be made on drawing and not kept from the first shot.
    engine::SpriteVariants::SetSuffix("_T");
    const Picture twins = Shoot();
    // The suffix is static and would carry over into other tests. It is put back before the first
    // assertion that could end this test early.
    engine::SpriteVariants::SetSuffix("");
    const Picture plain = Shoot();
    ASSERT_TRUE(twins.Loaded() && plain.Loaded());
    EXPECT_TRUE(Near(twins.At(300.0f, 1000.0f), 0, 0, 255));
    EXPECT_TRUE(Near(twins.At(300.0f, 500.0f), 0, 0, 255));
    EXPECT_TRUE(Near(twins.At(700.0f, 1000.0f), 0, 255, 0));
    EXPECT_TRUE(Near(plain.At(300.0f, 1000.0f), 255, 0, 0));
    EXPECT_TRUE(Near(plain.At(300.0f, 500.0f), 255, 0, 0));
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReported)
{
    std::string error;
    const std::filesystem::path blocked = m_Folder.Path() / "file";
    // A plain file stands where the path needs a folder, so the write has to fail.
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(
        engine::sdl::WriteScreenshot(m_World, blocked / "shot.png", m_Fonts, m_Folder.Path(), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}
} // namespace
