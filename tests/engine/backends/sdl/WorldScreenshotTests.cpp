/*
 * Draws worlds seen through an orthographic camera to a PNG and checks pixels at places worked out
 * from world positions. The fixture sets up the camera; tests add sprites with Put, call Take and
 * sample the Shot it returns. With the camera at its first setting, world (x, y) lands on
 * reference pixel (540 + 100x, 960 + 100y), and the expected points below come from that. Take can
 * be called again after the world or camera changes.
 */
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using engine::Color;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

// A written PNG read back, addressed in reference pixels (y up).
class Shot
{
public:
    explicit Shot(const std::filesystem::path& file)
    {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str()))
        {
            // A fixed byte order, r, g, b, a, lets At read the channels by index whatever format
            // the file had.
            m_Surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot()
    {
        if (m_Surface != nullptr)
        {
            SDL_FreeSurface(m_Surface);
        }
    }
    // The destructor frees the surface, so a copy would free it a second time. Shots are passed
    // around by unique_ptr instead.
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Loaded() const { return m_Surface != nullptr; }
    // The point must be inside the picture. The y axis is turned over because rows are stored from
    // the top.
    SDL_Color At(float x, float y) const
    {
        const int px = static_cast<int>(x);
        const int py = m_Surface->h - 1 - static_cast<int>(y);
        const auto* p = static_cast<const Uint8*>(m_Surface->pixels) + py * m_Surface->pitch + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int DarkPixels(float x, float y, float w, float h) const
    {
        int count = 0;
        for (float yy = y; yy < y + h; yy += 1.0f)
        {
            for (float xx = x; xx < x + w; xx += 1.0f)
            {
                const SDL_Color c = At(xx, yy);
                // All three channels have to be under 80, so coloured sprites and light floors
                // don't count, while black text does.
                count += c.r < 80 && c.g < 80 && c.b < 80;
            }
        }
        return count;
    }

private:
    SDL_Surface* m_Surface = nullptr;
};

bool Near(SDL_Color c, int r, int g, int b)
{
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

constexpr Color Red{1, 0, 0};
constexpr Color Blue{0, 0, 1};
constexpr Color Green{0, 1, 0};

// The club's camera (1 unit = 100 reference pixels, origin at the screen's centre) over an empty world.
class WorldShotTest : public ::testing::Test
{
protected:
    WorldShotTest()
    {
        engine::SceneObject* camera = m_World.CreateObject("Main Camera");
        camera->GetTransform()->SetLocalPosition({0, 0, -10});
        m_Camera = camera->AddComponent<engine::Camera>();
        // The size is half the height of the view in units: 2 * 9.6 = 19.2 units over 1920 pixels
        // gives 100 pixels a unit.
        m_Camera->SetOrthographicSize(9.6f);
    }

    // The size is in pixels, so a 100 x 100 box is one unit wide in the world.
    std::shared_ptr<const engine::Sprite> Box(Vector2 size, Color fill, Vector2 pivot = {0.5f, 0.5f})
    {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->Name = "Box";
        sprite->Shape = engine::SpriteShape::Rect;
        sprite->Size = size;
        sprite->Fill = fill;
        sprite->Pivot = pivot;
        return sprite;
    }

    SpriteRenderer* Put(const char* name, Vector3 position, std::shared_ptr<const engine::Sprite> sprite,
                        int32_t sortingOrder = 0)
    {
        engine::SceneObject* object = m_World.CreateObject(name);
        object->GetTransform()->SetLocalPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(std::move(sprite));
        renderer->SetSortingOrder(sortingOrder);
        return renderer;
    }

    std::unique_ptr<Shot> Take()
    {
        // Each shot gets a file of its own, numbered by the counter.
        const std::filesystem::path file = m_Folder.Path() / ("shot" + std::to_string(m_Shots++) + ".png");
        std::string error;
        m_Fonts.Open("", error);
        EXPECT_TRUE(engine::sdl::WriteScreenshot(m_World, file, m_Fonts, m_Folder.Path(), error)) << error;
        auto shot = std::make_unique<Shot>(file);
        EXPECT_TRUE(shot->Loaded());
        return shot;
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
    engine::sdl::SdlFonts m_Fonts;
    engine::Camera* m_Camera = nullptr;
    int m_Shots = 0;
};

TEST_F(WorldShotTest, ASpriteIsDrawnWhereTheCameraSeesIt)
{
    SpriteRenderer* box = Put("Box", {2, 3, 0}, Box({100, 100}, Red));
    // At x 20, far outside the view, which reaches 5.4 units to either side.
    SpriteRenderer* away = Put("Away", {20, 0, 0}, Box({100, 100}, Blue));
    {
        const auto shot = Take();
        // The middle of the box: 540 + 200 = 740 and 960 + 300 = 1260. It spans 690 to 790 across,
        // so the next sample is just inside its lower left corner and x 800 is past its right
        // side.
        EXPECT_TRUE(Near(shot->At(740, 1260), 255, 0, 0));
        EXPECT_TRUE(Near(shot->At(695, 1215), 255, 0, 0));
        EXPECT_FALSE(Near(shot->At(800, 1260), 255, 0, 0));
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(away->isVisible());
    }
    // The camera pans right by one unit and zooms out to twice the view: the box moves left and shrinks.
    m_Camera->GetTransform()->SetLocalPosition({1, 0, -10});
    // Now 50 pixels a unit. The box is 1 unit right of the camera and 3 above it, so its middle is
    // (540 + 50, 960 + 150) = (590, 1110). It is 50 wide and ends at 615, which leaves x 620
    // empty.
    m_Camera->SetOrthographicSize(19.2f);
    const auto shot = Take();
    EXPECT_TRUE(Near(shot->At(590, 1110), 255, 0, 0));
    EXPECT_FALSE(Near(shot->At(740, 1260), 255, 0, 0));
    EXPECT_FALSE(Near(shot->At(590 + 30, 1110), 255, 0, 0));
}

TEST_F(WorldShotTest, SortingOrderThenHierarchyDecidesWhatIsInFront)
{
    // Blue is made first but sorts higher; of the equal greens, the later one is in front.
    Put("Blue", {-2, 0, 0}, Box({200, 200}, Blue), 1);
    Put("Red", {-2, 0, 0}, Box({200, 200}, Red), 0);
    Put("Dark green", {2, 0, 0}, Box({200, 200}, Color{0, 0.5f, 0}), 3);
    Put("Green", {2, 0, 0}, Box({200, 200}, Green), 3);
    SpriteRenderer* off = Put("Off", {0, -4, 0}, Box({200, 200}, Red), 9);
    // It has the highest order of all and nothing near it, so it would surely be seen if disabled
    // renderers were drawn.
    off->SetEnabled(false);
    const auto shot = Take();
    EXPECT_TRUE(Near(shot->At(340, 960), 0, 0, 255));
    EXPECT_TRUE(Near(shot->At(740, 960), 0, 255, 0));
    EXPECT_FALSE(Near(shot->At(540, 560), 255, 0, 0));
}

TEST_F(WorldShotTest, MirroredAndTurnedSpritesShowTheirPictureTheRightWayRound)
{
    // A 100 x 100 picture, red on its left half and blue on its right, drawn from an atlas by name.
    const std::filesystem::path textures = m_Folder.Path() / "Game" / "Textures";
    std::filesystem::create_directories(textures);
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(png, nullptr);
    const SDL_Rect left{0, 0, 50, 100};
    const SDL_Rect right{50, 0, 50, 100};
    SDL_FillRect(png, &left, SDL_MapRGBA(png->format, 255, 0, 0, 255));
    SDL_FillRect(png, &right, SDL_MapRGBA(png->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(png, (textures / "halves.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    std::filesystem::create_directories(m_Folder.Path() / "Game" / "SpriteAtlas");
    // The temporary stream closes with this statement, so the atlas is complete before the shot
    // reads it.
    std::ofstream(m_Folder.Path() / "Game" / "SpriteAtlas" / "W.atlas.json")
        << R"({ "name": "W", "sprites": [ { "name": "Halves", "file": "Game/Textures/halves.png", "rect": [0, 0, 100, 100] } ] })";

    auto named = [&](const char* name, Vector3 position)
    {
        engine::SceneObject* object = m_World.CreateObject(name);
        object->GetTransform()->SetLocalPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite("W", "Halves");
        return renderer;
    };
    // The four centres land on x 240, 440, 640 and 840. Each picture reaches 50 pixels to either
    // side, and the samples take one point in each half.
    named("Plain", {-3, 0, 0});
    // A negative x scale and SetFlipX must give the same result: blue on the left and red on the
    // right.
    named("Facing left", {-1, 0, 0})->GetTransform()->SetLocalScale({-1, 1, 1});
    named("Flipped", {1, 0, 0})->SetFlipX(true);
    // A quarter turn anticlockwise puts the left half at the bottom.
    named("Turned", {3, 0, 0})->GetTransform()->SetLocalEulerAngles({0, 0, 90});

    const auto shot = Take();
    EXPECT_TRUE(Near(shot->At(220, 960), 255, 0, 0));
    EXPECT_TRUE(Near(shot->At(280, 960), 0, 0, 255));
    EXPECT_TRUE(Near(shot->At(420, 960), 0, 0, 255));
    EXPECT_TRUE(Near(shot->At(480, 960), 255, 0, 0));
    EXPECT_TRUE(Near(shot->At(620, 960), 0, 0, 255));
    EXPECT_TRUE(Near(shot->At(680, 960), 255, 0, 0));
    // Turned, the halves lie one above the other, so the samples differ in y around 960: red 25
    // below, blue 25 above.
    EXPECT_TRUE(Near(shot->At(840, 935), 255, 0, 0));
    EXPECT_TRUE(Near(shot->At(840, 985), 0, 0, 255));
}

TEST_F(WorldShotTest, UiTextMeshesAndParticlesJoinTheWorld)
{
    // Fills the whole view with light grey from behind everything else, so dark pixels can come
    // from the text alone.
    Put("Floor", {0, 0, 0}, Box({1080, 1920}, Color{0.9f, 0.9f, 0.9f}), -100);
    // A UI panel covers the world under it.
    Put("Covered", {-3, 6, 0}, Box({100, 100}, Red));
    engine::SceneObject* canvas = m_World.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = m_World.CreateObject("Panel", canvas->GetTransform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta({300, 300});
    rect->SetAnchoredPosition({240, 1560});
    panel->AddComponent<engine::Image>()->SetSprite(Box({300, 300}, Blue));

    auto* text = m_World.CreateObject("Name")->AddComponent<engine::TextMesh>();
    // Puts the text's middle at pixel (540, 460), the centre of the band where ink is counted. The
    // band at y 560 to 640 must stay free of it.
    text->GetTransform()->SetLocalPosition({0, -5, 0});
    text->SetText("WWWW");
    text->SetFontSize(60);
    text->SetColor(Color::Black());

    auto* particles = m_World.CreateObject("Coins")->AddComponent<engine::ParticleSystem>();
    // In world space the particle's position is used as it stands: (-2, -3) is pixel (340, 660),
    // and a size of 0.3 units is 30 pixels.
    particles->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    engine::Particle coin;
    coin.position = {-2, -3, 0};
    coin.startSize = 0.3f;
    coin.startColor = Green;
    coin.remainingLifetime = 5.0f;
    particles->SetParticles({coin});
    ASSERT_EQ(particles->particleCount(), 1);

    const auto shot = Take();
    EXPECT_TRUE(Near(shot->At(240, 1560), 0, 0, 255));
    EXPECT_TRUE(Near(shot->At(340, 660), 0, 255, 0));
    EXPECT_GT(shot->DarkPixels(400, 420, 280, 80), 300);
    EXPECT_EQ(shot->DarkPixels(400, 560, 280, 80), 0);
}

} // namespace
