/*
 * Loads the atlases and scenes that ship with the game and checks that they agree with each other
 * and with the image files on disk. The atlases are read into a map by name; the scene test then
 * walks each node tree and looks up the sprites its Image components name. A mistake in the data
 * thus fails here with the scene, node and sprite in the message.
 */
#include "engine/assets/AssetExtensions.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
using engine::SpriteAtlas;
using engine::Template;
using engine::TemplateNode;

const std::filesystem::path& GameAssets()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::filesystem::path s_Path = testsupport::SourceDir() / "Assets" / "Game";
    return s_Path;
}

std::map<std::string, SpriteAtlas> LoadAtlases()
{
    std::map<std::string, SpriteAtlas> atlases;
    // Each name is both the file name without its extension and the key in the map; the first test
    // checks that the atlas carries the same name inside.
    for (const char* name : {"UI", "Scene", "Role", "Adventure", "Battle"})
    {
        atlases[name] =
            SpriteAtlas::Load(GameAssets() / "SpriteAtlas" /
                              (std::string(name) + std::string(engine::AssetExtension::SpriteAtlas)));
    }
    return atlases;
}

// Looks at direct children only and returns the first match, or null. The pointer leads into the
// node's own list, so the Template must outlive it.
const TemplateNode* Child(const TemplateNode& node, const std::string& name)
{
    for (const TemplateNode& child : node.Children)
    {
        if (child.Name == name)
        {
            return &child;
        }
    }
    return nullptr;
}

bool HasComponent(const TemplateNode& node, const std::string& type)
{
    for (const auto& component : node.Components)
    {
        if (component.Type == type)
        {
            return true;
        }
    }
    return false;
}

TEST(ShippedAssetsTest, TheFiveAtlasesLoadUnderTheirOwnNames)
{
    const auto atlases = LoadAtlases();
    for (const auto& [name, atlas] : atlases)
    {
        EXPECT_EQ(atlas.Name(), name);
        EXPECT_GT(atlas.Count(), 0) << name;
        for (const engine::Sprite& sprite : atlas.Sprites())
        {
            // Image regions must point at a file that is there.
            if (sprite.Source == engine::Sprite::Kind::ImageRegion)
            {
                // File is relative to Assets, not to Assets/Game. The path is joined accordingly,
                // and a directory of that name would not pass.
                EXPECT_TRUE(
                    std::filesystem::is_regular_file(testsupport::SourceDir() / "Assets" / sprite.File))
                    << name << "/" << sprite.Name << ": " << sprite.File;
            }
        }
    }
    // Names the game's code asks for by text.
    EXPECT_NE(atlases.at("UI").GetSprite("U_ButtonGrey1"), nullptr);
    EXPECT_NE(atlases.at("UI").GetSprite("U_Win_T"), nullptr);
    EXPECT_NE(atlases.at("Scene").GetSprite("Target1_B"), nullptr);
    EXPECT_NE(atlases.at("Role").GetSprite("GC_Jade"), nullptr);
    EXPECT_NE(atlases.at("Adventure").GetSprite("P_PeachFlower"), nullptr);
    EXPECT_NE(atlases.at("Battle").GetSprite("3"), nullptr);
}

TEST(ShippedAssetsTest, TheScenesParseAndEveryImageNamesASpriteThatExists)
{
    const auto atlases = LoadAtlases();
    for (const char* name : {"Splash", "Main"})
    {
        const Template scene = Template::Load(
            GameAssets() / "Scenes" / (std::string(name) + std::string(engine::AssetExtension::Scene)));
        EXPECT_EQ(scene.Root().Name, name);
        // A std::function, because the lambda has to call itself by name to go down the tree.
        std::function<void(const TemplateNode&)> check = [&](const TemplateNode& node)
        {
            for (const auto& component : node.Components)
            {
                // An Image without a sprite field is allowed and is not looked up.
                if (component.Type != "Image" || !component.Fields.contains("sprite"))
                {
                    continue;
                }
                const std::string atlas = component.Fields.value("atlas", std::string());
                const std::string sprite = component.Fields.value("sprite", std::string());
                // Guards the at() below, which throws for an unknown key. Inside the lambda ASSERT
                // returns from this call only: the rest of this node and its children are skipped,
                // while its siblings are still checked.
                ASSERT_EQ(atlases.count(atlas), 1u)
                    << name << "/" << node.Name << " names atlas '" << atlas << "'";
                EXPECT_NE(atlases.at(atlas).GetSprite(sprite), nullptr)
                    << name << "/" << node.Name << " names sprite '" << sprite << "'";
            }
            for (const TemplateNode& child : node.Children)
            {
                check(child);
            }
        };
        check(scene.Root());
    }
}

TEST(ShippedAssetsTest, TheSplashSceneHoldsTheFormAndItsTwoParts)
{
    const Template splash = Template::Load(GameAssets() / "Scenes" / "Splash.scene.json");
    const TemplateNode* form = Child(splash.Root(), "SplashForm");
    ASSERT_NE(form, nullptr);
    // Without this check the loop at the end would pass without comparing anything if the form had
    // no such component.
    ASSERT_TRUE(HasComponent(*form, "SplashForm"));
    const TemplateNode* image = Child(*form, "ImgProgress");
    const TemplateNode* text = Child(*form, "TxtProgress");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(HasComponent(*image, "Image"));
    EXPECT_TRUE(HasComponent(*text, "Text"));
    for (const auto& component : form->Components)
    {
        if (component.Type == "SplashForm")
        {
            // The paths start at the form, below the root, and match the two children found above.
            EXPECT_EQ(component.Fields.value("ImgProgress", std::string()), "SplashForm/ImgProgress");
            EXPECT_EQ(component.Fields.value("TxtProgress", std::string()), "SplashForm/TxtProgress");
        }
    }
}

} // namespace
