/*
 * Covers the reading of sprite atlases from JSON, the lookup and shared ownership of their
 * sprites, the choice of suffixed variants and the provider that hands out atlases on request.
 * Most tests parse the same small atlas text and compare the result with what the text says or
 * leaves to defaults. The tables of broken input expect an AssetFormatException whose message
 * contains a given piece, so a change of wording in the parser shows up here. The variant suffix
 * and the provider registration are global state, and the tests that set them also undo them.
 */
#include "engine/assets/AssetFields.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteAtlasProvider.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using engine::AssetFormatException;
using engine::Color;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::SpriteShape;
using engine::Vector2;

// One sprite with nearly every drawing field given, one that leaves most to defaults, and one cut
// from an image. The first two names differ only by the suffix "_T", which the variant test relies
// on.
constexpr const char* kAtlas = R"({
    "name": "UI",
    "sprites": [
        { "name": "U_ButtonYellow", "shape": "roundrect", "size": [240, 96], "pivot": [0.5, 0],
          "fill": "#F2B33D", "outline": "#8A4B12", "outlineWidth": 4, "cornerRadius": 24 },
        { "name": "U_ButtonYellow_T", "shape": "roundrect", "size": [240, 100], "label": "OK",
          "labelColor": "#4A2A0C" },
        { "name": "Logo", "file": "Game/Textures/Logo.png", "rect": [8, 16, 256, 128] }
    ]
})";

TEST(SpriteAtlasTest, ProceduralAndImageSpritesAreReadWithTheirDefaults)
{
    // The second argument is the name used in error messages; the atlas takes its own name from
    // the JSON text.
    const SpriteAtlas atlas = SpriteAtlas::Parse(kAtlas, "Assets/Game/SpriteAtlas/UI.atlas.json");
    EXPECT_EQ(atlas.Name(), "UI");
    ASSERT_EQ(atlas.Count(), 3);

    const Sprite* button = atlas.GetSprite("U_ButtonYellow");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->AtlasName, "UI");
    EXPECT_EQ(button->Source, Sprite::Kind::Procedural);
    EXPECT_EQ(button->Shape, SpriteShape::RoundRect);
    EXPECT_EQ(button->Size, Vector2(240, 96));
    EXPECT_EQ(button->Pivot, Vector2(0.5f, 0.0f));
    // Two hex digits make one channel: F2 is 242, B3 is 179 and 3D is 61, each divided by 255.
    // Alpha is 1 when it is not given.
    EXPECT_EQ(button->Fill, Color(242 / 255.0f, 179 / 255.0f, 61 / 255.0f, 1.0f));
    EXPECT_FLOAT_EQ(button->OutlineWidth, 4.0f);
    EXPECT_FLOAT_EQ(button->CornerRadius, 24.0f);
    EXPECT_TRUE(button->Label.empty());

    const Sprite* twin = atlas.GetSprite("U_ButtonYellow_T");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->Label, "OK");
    EXPECT_EQ(twin->Pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(twin->Fill, Color::White());
    EXPECT_EQ(twin->Outline, Color::Clear());
    // Not given in the text, so it is a fifth of the shorter side: 100 / 5 = 20 for a sprite of
    // 240 by 100.
    EXPECT_FLOAT_EQ(twin->CornerRadius, 20.0f);

    const Sprite* logo = atlas.GetSprite("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Source, Sprite::Kind::ImageRegion);
    EXPECT_EQ(logo->File, "Game/Textures/Logo.png");
    EXPECT_EQ(logo->Region, (engine::PixelRect{8, 16, 256, 128}));
    // An image sprite states no size here; it takes the width and height of its rect, not the x
    // and y.
    EXPECT_EQ(logo->Size, Vector2(256, 128));

    EXPECT_EQ(atlas.GetSprite("U_ButtonGreen"), nullptr);
    EXPECT_EQ(atlas.GetSprite(""), nullptr);
}

TEST(SpriteAtlasTest, ASharedSpriteKeepsItsAtlasAlive)
{
    auto atlas = std::make_shared<const SpriteAtlas>(SpriteAtlas::Parse(kAtlas, "UI.atlas.json"));
    // The returned pointer shares ownership of the whole atlas, since the sprite lives inside it.
    // An unknown name or a null atlas gives null instead.
    std::shared_ptr<const Sprite> logo = SpriteAtlas::ShareSprite(atlas, "Logo");
    EXPECT_EQ(SpriteAtlas::ShareSprite(atlas, "Missing"), nullptr);
    EXPECT_EQ(SpriteAtlas::ShareSprite(nullptr, "Logo"), nullptr);
    // A weak pointer watches the atlas without keeping it alive. After atlas is reset, logo is the
    // last owner, so releasing logo must end the atlas too.
    const std::weak_ptr<const SpriteAtlas> watch = atlas;
    atlas.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(logo->Name, "Logo");
    logo.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SpriteAtlasTest, LayersAreReadInOrderWithTheirShapesAndDefaults)
{
    const SpriteAtlas atlas = SpriteAtlas::Parse(R"({"name": "UI", "sprites": [
        { "name": "Icon", "shape": "circle", "size": [100, 100], "layers": [
            { "shape": "roundrect", "box": [10, 20, 50, 30], "fill": "#FF0000", "outline": "#000000",
              "outlineWidth": 2 },
            { "shape": "polygon", "points": [[0, 0], [40, 0], [40, 10], [10, 10], [10, 40], [0, 40]] },
            { "shape": "line", "points": [[5, 5], [95, 95]], "width": 6, "fill": "#00FF00" },
            { "shape": "star", "box": [30, 30, 40, 40], "starPoints": 6 }
        ] }
    ]})",
                                                 "UI.atlas.json");
    const Sprite* icon = atlas.GetSprite("Icon");
    ASSERT_NE(icon, nullptr);
    // The layers keep the order of the text, so the index of each one below is its place in the
    // array. The icon's own shape is separate from them.
    ASSERT_EQ(icon->Layers.size(), 4u);
    const engine::SpriteLayer& box = icon->Layers[0];
    EXPECT_EQ(box.Shape, SpriteShape::RoundRect);
    EXPECT_EQ(box.BoxPosition, Vector2(10, 20));
    EXPECT_EQ(box.BoxSize, Vector2(50, 30));
    EXPECT_EQ(box.Fill, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(box.OutlineWidth, 2.0f);
    // A fifth of the shorter side, as for sprites.
    EXPECT_FLOAT_EQ(box.CornerRadius, 6.0f);
    const engine::SpriteLayer& polygon = icon->Layers[1];
    EXPECT_EQ(polygon.Shape, SpriteShape::Polygon);
    ASSERT_EQ(polygon.Points.size(), 6u);
    // The inner corner of an L. Points are kept as given, so an outline that bends inward is not
    // reduced to its outer corners.
    EXPECT_EQ(polygon.Points[3], Vector2(10, 10));
    EXPECT_EQ(polygon.Fill, Color::White());
    EXPECT_EQ(polygon.Outline, Color::Clear());
    EXPECT_EQ(icon->Layers[2].Shape, SpriteShape::Line);
    EXPECT_FLOAT_EQ(icon->Layers[2].LineWidth, 6.0f);
    EXPECT_EQ(icon->Layers[3].Shape, SpriteShape::Star);
    EXPECT_EQ(icon->Layers[3].StarPoints, 6);
    EXPECT_TRUE(atlas.GetSprite("Icon")->Label.empty());
}

TEST(SpriteVariantsTest, ASuffixPicksTheTwinWhereTheAtlasHasOne)
{
    const SpriteAtlas atlas = SpriteAtlas::Parse(kAtlas, "UI.atlas.json");
    // References into the atlas. The checks below compare addresses, so they prove that Pick
    // returns the atlas's own sprite and not an equal copy.
    const Sprite& button = *atlas.GetSprite("U_ButtonYellow");
    const Sprite& logo = *atlas.GetSprite("Logo");
    const Sprite& twin = *atlas.GetSprite("U_ButtonYellow_T");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, button), &button);
    engine::SpriteVariants::SetSuffix("_T");
    EXPECT_EQ(engine::SpriteVariants::Suffix(), "_T");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, button), &twin);
    // No twin: the sprite itself; a twin stays itself.
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, logo), &logo);
    // The atlas has no "U_ButtonYellow_T_T", so a sprite that already carries the suffix is
    // returned as it is.
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, twin), &twin);
    // The suffix is shared by all callers and would otherwise stay set for tests that run later in
    // the same process.
    engine::SpriteVariants::SetSuffix("");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, button), &button);
}

// A piece of JSON that must be refused and the text its error must contain. In the first table
// Sprite is a single entry of the "sprites" array; in the second it is the text of a whole atlas.
struct BrokenEntry
{
    const char* Sprite;
    const char* Expected;
};

TEST(SpriteAtlasTest, ABadEntryFailsTheAtlasNamingTheFileAndTheEntry)
{
    // Grouped by what is wrong: required fields and their ranges, fields that belong to the other
    // kind of sprite, image paths, then layers. The paths cover a parent step at the start and in
    // the middle, an absolute path, a backslash, an empty segment and a wrong extension. The
    // doubled backslash is JSON escaping within a raw string, so the parser sees one. The layer
    // entry with two layers puts the fault in the second, to show that the message counts layers
    // from 0 and names the right one.
    const std::vector<BrokenEntry> cases = {
        {R"({"name": "A", "shape": "star", "size": [1, 1]})",
         "sprite 0 'A': JSON member 'shape' holds 'star'"},
        {R"({"name": "A", "shape": "rect"})", "a procedural sprite needs a 'shape' and a 'size'"},
        {R"({"name": "A", "shape": "rect", "size": [0, 4]})", "'size' should be a positive width and height"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "fill": "orange"})",
         "is not a colour of the form"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "outlineWidth": -1})", "should not be negative"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "rect": [0, 0, 1, 1]})",
         "'rect' belongs to image"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "colour": "#FFFFFF"})", "unknown key 'colour'"},
        {R"({"shape": "rect", "size": [4, 4]})", "sprite 0: a sprite needs a non-empty text 'name'"},
        {R"({"name": "A", "file": "Game/A.png", "rect": [0, 0, 0, 4]})",
         "'rect' should be [x, y, width, height]"},
        {R"({"name": "A", "file": "Game/A.png", "rect": [0, 0, 4, 4], "fill": "#FFFFFF"})",
         "an image sprite takes no 'fill'"},
        // Image files must stay inside the Assets folder.
        {R"({"name": "A", "file": "../secret.png", "rect": [0, 0, 4, 4]})", "inside the Assets folder"},
        {R"({"name": "A", "file": "Game/../../x.png", "rect": [0, 0, 4, 4]})", "inside the Assets folder"},
        {R"({"name": "A", "file": "/etc/x.png", "rect": [0, 0, 4, 4]})", "inside the Assets folder"},
        {R"({"name": "A", "file": "Game\\x.png", "rect": [0, 0, 4, 4]})", "inside the Assets folder"},
        {R"({"name": "A", "file": "Game//x.png", "rect": [0, 0, 4, 4]})", "inside the Assets folder"},
        {R"({"name": "A", "file": "Game/x.jpg", "rect": [0, 0, 4, 4]})", "a .png path"},
        // Layers.
        {R"({"name": "A", "file": "Game/A.png", "rect": [0, 0, 4, 4], "layers": []})",
         "an image sprite takes no 'layers'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": {}})", "'layers' should be an array"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"box": [0, 0, 1, 1]}]})",
         "sprite 0 'A': layer 0: a layer needs a 'shape'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "circle"}]})",
         "layer 0: this layer needs a 'box'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "star", "box": [0, 0, 0, 1]}]})",
         "with a positive size"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "circle", "box": [0, 0, 1, 1]},
            {"shape": "polygon", "points": [[0, 0], [1, 1]]}]})",
         "layer 1: this layer needs 'points' with at least 3"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "line", "points": [[0, 0], [1]]}]})",
         "a point should be [x, y]"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "line", "points": [[0, 0], [1, 1]]}]})",
         "a line layer needs a positive 'width'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4],
            "layers": [{"shape": "polygon", "box": [0, 0, 1, 1], "points": [[0, 0], [1, 0], [1, 1]]}]})",
         "takes 'points', not a 'box'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "rect", "box": [0, 0, 1, 1], "width": 2}]})",
         "only a line layer takes a 'width'"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "star", "box": [0, 0, 1, 1], "starPoints": 2}]})",
         "'starPoints' should be at least 3"},
        {R"({"name": "A", "shape": "rect", "size": [4, 4], "layers": [{"shape": "rect", "box": [0, 0, 1, 1], "colour": "#FFFFFF"}]})",
         "a layer has no field 'colour'"},
    };
    for (const BrokenEntry& c : cases)
    {
        // Each entry is placed alone in an atlas that is otherwise valid, so it is sprite 0 and
        // the only possible cause of the error.
        const std::string text = std::string(R"({"name": "UI", "sprites": [)") + c.Sprite + "]}";
        try
        {
            SpriteAtlas::Parse(text, "Assets/Game/SpriteAtlas/UI.atlas.json");
            // Runs only when the broken text was accepted. It does not throw, so the handler below
            // is not entered and the loop goes on with the next case.
            ADD_FAILURE() << "parsed: " << c.Sprite;
        }
        catch (const AssetFormatException& e)
        {
            const std::string message = e.what();
            // Besides the fault itself, each message has to name the file, so that a bad entry can
            // be found among several atlases.
            EXPECT_NE(message.find("Sprite atlas 'Assets/Game/SpriteAtlas/UI.atlas.json'"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Sprite << "\n  gave: " << message;
        }
    }
}

TEST(SpriteAtlasTest, ADamagedAtlasFileFails)
{
    // Faults of the atlas as a whole: text cut off in the middle, a missing name or list, an
    // unknown key and a repeated sprite name. In the last case the second entry is blamed, hence
    // sprite 1, even though its shape differs.
    const std::vector<BrokenEntry> cases = {
        {R"({"name": "UI", "sprites": [)", "Can not parse sprite atlas 'UI.atlas.json': Invalid JSON text"},
        {R"({"sprites": []})", "the atlas needs a non-empty text 'name'"},
        {R"({"name": "UI"})", "the atlas needs an array 'sprites'"},
        {R"({"name": "UI", "sprites": [], "extra": 1})", "unknown key 'extra'"},
        {R"({"name": "UI", "sprites": [{"name": "A", "shape": "rect", "size": [1, 1]},
                                      {"name": "A", "shape": "circle", "size": [1, 1]}]})",
         "sprite 1: the name 'A' is used twice"},
    };
    for (const BrokenEntry& c : cases)
    {
        try
        {
            SpriteAtlas::Parse(c.Sprite, "UI.atlas.json");
            ADD_FAILURE() << "parsed: " << c.Sprite;
        }
        catch (const AssetFormatException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
}

TEST(AssetFieldsTest, HexColoursAndSafePaths)
{
    EXPECT_EQ(engine::ParseHexColor("#FF0000"), Color(1, 0, 0, 1));
    // Lower-case digits are accepted, and a fourth pair gives the alpha: hex 80 is 128, so 128 /
    // 255.
    EXPECT_EQ(engine::ParseHexColor("#00ff0080"), Color(0, 1, 0, 128 / 255.0f));
    // A colour is '#' followed by six or eight hex digits. These lack the '#', have four, seven or
    // nine digits, or use a letter beyond F.
    for (const char* bad : {"", "FF0000", "#FF00", "#FF00000", "#GG0000", "#FF0000FF0"})
    {
        EXPECT_FALSE(engine::ParseHexColor(bad).has_value()) << bad;
    }
    EXPECT_TRUE(engine::IsSafeAssetPath("Game/Textures/Role.png"));
    // A "." segment is refused even though it would not leave the folder, as are a leading or
    // trailing slash, ".." at any place and a drive letter.
    for (const char* bad :
         {"", "/Game/a.png", "./a.png", "Game/./a.png", "..", "Game/..", "C:/a.png", "Game/"})
    {
        EXPECT_FALSE(engine::IsSafeAssetPath(bad)) << bad;
    }
}

TEST(SpriteAtlasProviderTest, RequestsGoToTheRegisteredProviderOnly)
{
    std::vector<std::string> asked;
    std::shared_ptr<const SpriteAtlas> answer;
    auto callback = [&answer](std::shared_ptr<const SpriteAtlas> atlas) { answer = std::move(atlas); };

    EXPECT_FALSE(engine::SpriteAtlasProvider::HasProvider());
    // With nobody registered the request is turned down by returning false.
    EXPECT_FALSE(engine::SpriteAtlasProvider::RequestAtlas("UI", callback));

    // Only the addresses serve as keys. Both hold the same value, so a match by value would let
    // the wrong owner unregister below.
    const int owner = 0;
    const int other = 0;
    auto atlas = std::make_shared<const SpriteAtlas>(SpriteAtlas::Parse(kAtlas, "UI.atlas.json"));
    // The provider answers at once, within RequestAtlas, which is why answer can be checked right
    // after the call. It holds the atlas by value but asked by reference, so it must be
    // unregistered before this test returns.
    engine::SpriteAtlasProvider::Register(
        &owner,
        [&asked, atlas](const std::string& name, engine::SpriteAtlasProvider::AtlasCallback cb)
        {
            asked.push_back(name);
            cb(name == "UI" ? atlas : nullptr);
        });
    EXPECT_TRUE(engine::SpriteAtlasProvider::RequestAtlas("UI", callback));
    EXPECT_EQ(answer, atlas);
    // The result says that a provider took the request, not that the atlas exists: the call
    // returns true although the callback receives null.
    EXPECT_TRUE(engine::SpriteAtlasProvider::RequestAtlas("Battle", callback));
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"UI", "Battle"}));
    // Without a finder nothing is held: every atlas goes through a request.
    EXPECT_EQ(engine::SpriteAtlasProvider::FindHeld("UI"), nullptr);

    // Only the owner takes its registration away.
    EXPECT_FALSE(engine::SpriteAtlasProvider::Unregister(&other));
    EXPECT_TRUE(engine::SpriteAtlasProvider::HasProvider());
    EXPECT_TRUE(engine::SpriteAtlasProvider::Unregister(&owner));
    EXPECT_FALSE(engine::SpriteAtlasProvider::HasProvider());
}

} // namespace
