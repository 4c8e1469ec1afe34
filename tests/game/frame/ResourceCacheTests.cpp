/*
 * Checks how the resource cache shares loads, answers its callers and lets go of what it holds,
 * using a real ResourceComponent on a temporary asset folder. A request for something not yet
 * cached waits until Frame() updates the framework, while a cached one is answered inside the
 * call; most tests turn on that difference. Record() makes callbacks that append to m_Answers, so
 * a test can compare the order, names, pointers and errors of the answers. SetUp writes one
 * template and one atlas, and other assets are missing unless a test writes them. The last test is
 * separate and compares built asset paths with fixed strings.
 */
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{
using engine::Sprite;
using engine::SpriteAtlas;
using engine::Template;

constexpr const char* kHand = "Assets/Game/UI/U_GuideHand.json";
constexpr const char* kUIAtlas = "Assets/Game/SpriteAtlas/UI.atlas.json";
// SetUp writes no file for this atlas, so loading it fails until a test creates one.
constexpr const char* kRoleAtlas = "Assets/Game/SpriteAtlas/Role.atlas.json";

// One answer of a cache callback.
struct Answer
{
    // Tells apart the requests of one test, since several may ask for the same asset.
    std::string Tag;
    std::string AssetName;
    // An untyped pointer lets templates, atlases and sprites share one struct. It serves for
    // comparing identity and does not keep the asset alive.
    const void* Asset = nullptr;
    std::string Error;
};

class ResourceCacheTest : public ::testing::Test
{
protected:
    // The current world, the resource service with its loaders and GameEntry::Resource are in
    // place before the cache component is added, so nothing it does on creation meets a missing
    // service. The files can come last because no asset is requested until a test body runs.
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        // Ownership passes to FrameworkEntry, so m_Resource is a plain pointer that is valid until
        // FrameworkEntry::Shutdown().
        m_Resource = framework::FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        m_Resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*m_Resource);
        GameEntry::Resource = m_Resource;
        m_Launcher = m_World.CreateObject("GameFramework");
        m_Cache = m_Launcher->AddComponent<ResourceCacheComponent>();

        m_Folder.Write(kHand, R"({"name": "U_GuideHand", "children": [{"name": "Hand"}]})");
        m_Folder.Write(kUIAtlas, R"({"name": "UI", "sprites": [
            {"name": "U_ButtonGrey1", "shape": "roundrect", "size": [200, 80], "fill": "#B5A89A"}]})");
    }

    // The world is cleared first, because the cache releases its assets through the resource
    // service when it is destroyed and so needs that service alive. The current world is reset
    // last, before the member m_World goes away.
    void TearDown() override
    {
        m_World.Clear();
        GameEntry::Resource = nullptr;
        framework::FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        engine::World::SetCurrent(nullptr);
    }

    // Updates the framework services but not the world. One call is enough to finish the loads
    // these tests have started.
    static void Frame() { framework::FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f); }

    // The tag is copied into the callback, but the fixture is captured by pointer, so a callback
    // must not run after the test has ended. The shared pointer is dropped on return, which leaves
    // the cache to keep the asset alive.
    template <class T> ResourceCacheComponent::LoadAssetCallback<T> Record(std::string tag)
    {
        return [this, tag](const std::string& name, std::shared_ptr<const T> asset, const std::string& error)
        {
            m_Answers.push_back(Answer{tag, name, asset.get(), error});
        };
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
    framework::ResourceComponent* m_Resource = nullptr;
    engine::SceneObject* m_Launcher = nullptr;
    ResourceCacheComponent* m_Cache = nullptr;
    std::vector<Answer> m_Answers;
};

TEST_F(ResourceCacheTest, TwoRequestsForOneTemplateStartOneLoadAndAreAnsweredInOrder)
{
    m_Cache->LoadPrefab(kHand, Record<Template>("first"));
    m_Cache->LoadPrefab(kHand, Record<Template>("second"));
    // The second request joins the load already under way instead of starting another.
    EXPECT_EQ(m_Resource->LoadingAssetCount(), 1);
    EXPECT_TRUE(m_Answers.empty());
    EXPECT_FALSE(m_Cache->HasCachedPrefab(kHand));

    Frame();
    ASSERT_EQ(m_Answers.size(), 2u);
    EXPECT_EQ(m_Answers[0].Tag, "first");
    EXPECT_EQ(m_Answers[1].Tag, "second");
    for (const Answer& a : m_Answers)
    {
        EXPECT_EQ(a.AssetName, kHand);
        // Both callers receive the very object the cache keeps, not copies of it.
        EXPECT_EQ(a.Asset, m_Cache->GetCachedPrefab(kHand).get());
        EXPECT_EQ(a.Error, "");
    }
    ASSERT_TRUE(m_Cache->HasCachedPrefab(kHand));
    EXPECT_EQ(m_Cache->GetCachedPrefab(kHand)->Root().Name, "U_GuideHand");
    EXPECT_EQ(m_Cache->CachedPrefabs().size(), 1u);

    // From the cache: inside the call, without a new load.
    m_Cache->LoadPrefab(kHand, Record<Template>("third"));
    ASSERT_EQ(m_Answers.size(), 3u);
    EXPECT_EQ(m_Answers[2].AssetName, kHand);
    EXPECT_EQ(m_Resource->LoadingAssetCount(), 0);
}

TEST_F(ResourceCacheTest, ATemplateNeverLoadedIsNotCachedAndAFailedOneIsLoggedAndAnswered)
{
    EXPECT_EQ(m_Cache->GetCachedPrefab("Assets/Game/UI/Never.json"), nullptr);
    EXPECT_FALSE(m_Cache->HasCachedPrefab("Assets/Game/UI/Never.json"));

    testsupport::LogCapture log;
    const std::string missing = "Assets/Game/UI/Missing.json";
    m_Cache->LoadPrefab(missing, Record<Template>("a"));
    // An empty callback between two real ones: it must be skipped without disturbing its
    // neighbours, so three requests give two answers.
    m_Cache->LoadPrefab(missing, {});
    m_Cache->LoadPrefab(missing, Record<Template>("b"));
    Frame();
    ASSERT_EQ(m_Answers.size(), 2u);
    EXPECT_EQ(m_Answers[0].Tag, "a");
    EXPECT_EQ(m_Answers[1].Tag, "b");
    EXPECT_EQ(m_Answers[1].Asset, nullptr);
    EXPECT_NE(m_Answers[1].Error.find("does not exist"), std::string::npos);
    const auto debug = log.At(engine::LogLevel::Debug);
    // The three requests shared one load, so its failure is logged once. The line ends with the
    // asset name again because that is the user data of the load.
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0], "AssetName:" + missing + " status:NotExist error:" + m_Answers[0].Error +
                            " userdata:" + missing);
    EXPECT_FALSE(m_Cache->HasCachedPrefab(missing));
}

TEST_F(ResourceCacheTest, RemovingATemplateCanAlsoDropTheResourceServicesCopy)
{
    m_Cache->LoadPrefab(kHand, {});
    Frame();
    // With false only the cache forgets the template, and the resource service keeps its copy.
    m_Cache->RemoveCachedPrefab(kHand, false);
    EXPECT_FALSE(m_Cache->HasCachedPrefab(kHand));
    EXPECT_TRUE(m_Resource->IsAssetCached(kHand));

    m_Cache->LoadPrefab(kHand, {});
    // No Frame() is needed here: the service still had the asset, so the request was met inside
    // the call.
    EXPECT_TRUE(m_Cache->HasCachedPrefab(kHand));
    m_Cache->RemoveCachedPrefab(kHand, true);
    EXPECT_FALSE(m_Resource->IsAssetCached(kHand));
}

TEST_F(ResourceCacheTest, AnAtlasAnswersWithItsPathAfterALoadAndWithItsNameFromTheCache)
{
    m_Cache->LoadSpriteAtlas("UI");
    m_Cache->LoadSpriteAtlas("UI", Record<SpriteAtlas>("loaded"));
    EXPECT_EQ(m_Resource->LoadingAssetCount(), 1);
    EXPECT_TRUE(m_Answers.empty());
    Frame();
    ASSERT_EQ(m_Answers.size(), 1u);
    // The name handed to the callback depends on the route: the full path after a load, but the
    // short name "UI" when the atlas was already cached, as checked below. A callback that uses
    // this name has to cope with both.
    EXPECT_EQ(m_Answers[0].AssetName, kUIAtlas);
    EXPECT_EQ(m_Answers[0].Error, "");
    ASSERT_EQ(m_Cache->CachedSpriteAtlas().count(kUIAtlas), 1u);
    EXPECT_EQ(m_Answers[0].Asset, m_Cache->CachedSpriteAtlas().at(kUIAtlas).get());

    m_Cache->LoadSpriteAtlas("UI", Record<SpriteAtlas>("cached"));
    ASSERT_EQ(m_Answers.size(), 2u);
    EXPECT_EQ(m_Answers[1].AssetName, "UI");
    EXPECT_EQ(m_Answers[1].Asset, m_Answers[0].Asset);
}

TEST_F(ResourceCacheTest, SpritesComeByNameAndAMissingOneIsNullWithoutError)
{
    std::shared_ptr<const Sprite> grey;
    // Both sprite requests wait for the same UI atlas. This callback keeps the shared pointer
    // itself instead of using Record(), so m_Answers later holds just the answer for the missing
    // sprite.
    m_Cache->LoadSpriteFromUI(
        "U_ButtonGrey1", [&grey](const std::string&, std::shared_ptr<const Sprite> sprite, const std::string&)
        { grey = std::move(sprite); });
    m_Cache->LoadSpriteFromUI("U_NoSuchSprite", Record<Sprite>("missing"));
    Frame();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->Name, "U_ButtonGrey1");
    EXPECT_EQ(grey->AtlasName, "UI");
    ASSERT_EQ(m_Answers.size(), 1u);
    EXPECT_EQ(m_Answers[0].AssetName, "U_NoSuchSprite");
    EXPECT_EQ(m_Answers[0].Asset, nullptr);
    // The atlas loaded properly, so an unknown sprite name is not reported as an error. A caller
    // has to test the sprite for null and cannot rely on the error text.
    EXPECT_EQ(m_Answers[0].Error, "");

    // From the cached atlas the answer comes inside the call.
    m_Cache->LoadSpriteFromSpriteAtlas("U_ButtonGrey1", "UI", Record<Sprite>("again"));
    ASSERT_EQ(m_Answers.size(), 2u);
    // The same sprite object comes back, not a new one cut from the atlas.
    EXPECT_EQ(m_Answers[1].Asset, grey.get());
}

TEST_F(ResourceCacheTest, AFailedAtlasAnswersEveryWaitingSpriteAndALaterRequestLoadsAgain)
{
    m_Cache->LoadSpriteFromRole("R_Head1", Record<Sprite>("head"));
    m_Cache->LoadSpriteFromRole("R_Body1", Record<Sprite>("body"));
    Frame();
    ASSERT_EQ(m_Answers.size(), 2u);
    for (const Answer& a : m_Answers)
    {
        EXPECT_EQ(a.Asset, nullptr);
        EXPECT_NE(a.Error.find("does not exist"), std::string::npos) << a.Error;
    }
    // Sprite requests are answered with the sprite's name, even though it was the atlas that
    // failed.
    EXPECT_EQ(m_Answers[0].AssetName, "R_Head1");
    EXPECT_EQ(m_Answers[1].AssetName, "R_Body1");
    // A failed load leaves no entry behind. That is why the retry below, made once the file
    // exists, starts a new load instead of repeating the old error.
    EXPECT_TRUE(m_Cache->CachedSpriteAtlas().empty());

    m_Folder.Write(kRoleAtlas, R"({"name": "Role", "sprites": [
        {"name": "R_Head1", "shape": "circle", "size": [60, 60], "fill": "#F1C27D"}]})");
    m_Cache->LoadSpriteFromRole("R_Head1", Record<Sprite>("retry"));
    EXPECT_EQ(m_Resource->LoadingAssetCount(), 1);
    Frame();
    ASSERT_EQ(m_Answers.size(), 3u);
    EXPECT_NE(m_Answers[2].Asset, nullptr);
    EXPECT_EQ(m_Answers[2].Error, "");
}

TEST_F(ResourceCacheTest, ARequestThatCannotBeMadeLeavesNobodyWaiting)
{
    testsupport::LogCapture log;
    // The resource service refuses a nameless asset on the spot.
    const std::string refused = "Can not load '': Asset name is invalid.";
    m_Cache->LoadPrefab("", Record<Template>("lost"));
    Frame();
    // A request refused on the spot is logged as a warning, but its callback is not called,
    // neither at once nor in a later frame.
    EXPECT_TRUE(m_Answers.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, refused), 1);

    // Nothing was left waiting, so the next request is made (and refused) on its own.
    m_Cache->LoadPrefab("", Record<Template>("lost again"));
    Frame();
    EXPECT_TRUE(m_Answers.empty());
    // If the first request had left an entry waiting, the second would have joined it and no new
    // warning would appear. Two warnings show that the service was asked both times.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, refused), 2);
    EXPECT_EQ(m_Resource->LoadingAssetCount(), 0);
}

TEST_F(ResourceCacheTest, ADamagedAtlasFailsWithTheParsersMessage)
{
    // The sprite's name is a number where text is expected, so the file is found and is valid JSON
    // but fails as an atlas.
    m_Folder.Write("Assets/Game/SpriteAtlas/Battle.atlas.json",
                   R"({"name": "Battle", "sprites": [{"name": 3}]})");
    m_Cache->LoadSpriteFromBattle("B_Flag", Record<Sprite>("flag"));
    Frame();
    ASSERT_EQ(m_Answers.size(), 1u);
    EXPECT_EQ(m_Answers[0].Asset, nullptr);
    EXPECT_NE(m_Answers[0].Error.find("Sprite atlas 'Assets/Game/SpriteAtlas/Battle.atlas.json'"),
              std::string::npos)
        << m_Answers[0].Error;
}

TEST_F(ResourceCacheTest, WhileEnabledTheCacheAnswersTheEnginesAtlasRequests)
{
    ASSERT_TRUE(engine::SpriteAtlasProvider::HasProvider());
    std::vector<std::shared_ptr<const SpriteAtlas>> got;
    auto keep = [&got](std::shared_ptr<const SpriteAtlas> atlas) { got.push_back(std::move(atlas)); };
    // True means the request was accepted, not that the atlas exists: Adventure has no file here
    // and is later answered with null.
    EXPECT_TRUE(engine::SpriteAtlasProvider::RequestAtlas("UI", keep));
    EXPECT_TRUE(engine::SpriteAtlasProvider::RequestAtlas("Adventure", keep));
    EXPECT_TRUE(got.empty());
    Frame();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->Name(), "UI");
    EXPECT_EQ(got[1], nullptr);

    // The provider registration follows the enabled state, so it disappears on disabling and
    // returns on enabling.
    m_Cache->SetEnabled(false);
    EXPECT_FALSE(engine::SpriteAtlasProvider::HasProvider());
    m_Cache->SetEnabled(true);
    EXPECT_TRUE(engine::SpriteAtlasProvider::HasProvider());
}

TEST_F(ResourceCacheTest, DestroyingTheCacheLetsGoOfEverythingAndAnswersNobodyLater)
{
    m_Cache->LoadPrefab(kHand, {});
    m_Cache->LoadSpriteAtlas("UI");
    Frame();
    ASSERT_TRUE(m_Resource->IsAssetCached(kUIAtlas));
    // Left pending on purpose, so that the cache is destroyed between the request and its answer.
    m_Cache->LoadSpriteFromRole("R_Head1", Record<Sprite>("late"));

    engine::World::DestroyImmediate(m_Launcher);
    EXPECT_FALSE(engine::SpriteAtlasProvider::HasProvider());
    // Destroying the cache also drops the resource service's copies, as RemoveCachedPrefab does
    // when its second argument is true.
    EXPECT_FALSE(m_Resource->IsAssetCached(kHand));
    EXPECT_FALSE(m_Resource->IsAssetCached(kUIAtlas));
    // Gives the pending load its chance to finish. The Role atlas has no file, but a failed load
    // would be answered too, so a callback kept by mistake would show up in m_Answers.
    Frame();
    EXPECT_TRUE(m_Answers.empty());
}

TEST(AssetUtilityTest, EveryPathIsBuiltUnderAssetsGame)
{
    // The flag selects the .bytes file in place of .txt or .xml, and the language becomes a folder
    // of the dictionary path but plays no part in the font path. Upper and lower case count, as in
    // ".TTF", because the strings are compared exactly and some file systems distinguish them too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {AssetUtility::GetConfigAsset("DefaultConfig"), "Assets/Game/Configs/DefaultConfig.txt"},
        {AssetUtility::GetConfigAsset("DefaultConfig", true), "Assets/Game/Configs/DefaultConfig.bytes"},
        {AssetUtility::GetDataTableAsset("Map"), "Assets/Game/DataTables/Map.txt"},
        {AssetUtility::GetDictionaryAsset("Default", false, "English"),
         "Assets/Game/Localization/English/Dictionaries/Default.xml"},
        {AssetUtility::GetDictionaryAsset("Default", true, "Chinese-Simplified"),
         "Assets/Game/Localization/Chinese-Simplified/Dictionaries/Default.bytes"},
        {AssetUtility::GetFontAsset("MainFont"), "Assets/Game/Localization/Fonts/MainFont.TTF"},
        {AssetUtility::GetSceneAsset("Main"), "Assets/Game/Scenes/Main.scene.json"},
        {AssetUtility::GetMusicAsset("Bgm1"), "Assets/Game/Music/Bgm1.mp3"},
        {AssetUtility::GetSoundAsset("Coin"), "Assets/Game/Sound/Coin.mp3"},
        {AssetUtility::GetUISoundAsset("Click"), "Assets/Game/UI/UISounds/Click.wav"},
        {AssetUtility::GetEntityAsset("Chief"), "Assets/Game/Entities/Chief.json"},
        {AssetUtility::GetEffectAssets("EffectCoin"), "Assets/Game/Effect/EffectCoin.json"},
        {AssetUtility::GetUIFormAsset("GameForm"), "Assets/Game/UI/GameForm.json"},
        {AssetUtility::GetUIItemAssets("TaskItem"), "Assets/Game/UIItem/TaskItem.json"},
        {AssetUtility::GetAnimationAssets("Trainee"), "Assets/Game/Animations/Trainee.anim.json"},
        {AssetUtility::GetSpriteAltasAsset("UI"), "Assets/Game/SpriteAtlas/UI.atlas.json"},
    };
    for (const auto& [built, expected] : cases)
    {
        EXPECT_EQ(built, expected);
    }
}

} // namespace
} // namespace Pavondel2
