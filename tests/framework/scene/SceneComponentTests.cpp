/*
 * Loads and unloads scenes described in JSON and checks the objects in the world, the state
 * queries and the events. A request goes from the scene component to the resource component, waits
 * for the atlases that the scene's images name, and then adds the scene's objects to the current
 * world. Calls only mark a scene as loading or unloading; the work is done in a later frame, and
 * the events follow one frame after that. The fixture collects the events as text lines, so their
 * order can be compared as a whole.
 */
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"

#include <any>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using framework::EventComponent;
using framework::FrameworkEntry;
using framework::LoadSceneFailureEventArgs;
using framework::LoadSceneSuccessEventArgs;
using framework::SceneComponent;
using framework::UnloadSceneSuccessEventArgs;

constexpr const char* kSplash = "Assets/Game/Scenes/Splash.scene.json";
constexpr const char* kMain = "Assets/Game/Scenes/Main.scene.json";

// What the scene events said, as "Kind name data" lines (and the error of failures).
struct Heard
{
    std::vector<std::string> Lines;
    std::vector<std::string> Errors;
};

std::string DataText(const std::any& data)
{
    // The pointer form of the cast gives null for empty data or another type instead of throwing,
    // so a call without user data is written as "-".
    const auto* text = std::any_cast<std::string>(&data);
    return text != nullptr ? *text : "-";
}

class SceneComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        // The world is reached through a static pointer, so it is set before a scene can be loaded
        // into it.
        engine::World::SetCurrent(&m_World);
        m_Events = FrameworkEntry::Register(std::make_unique<EventComponent>());
        m_Resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        m_Resource->SetAssetRoot(m_Folder.Path());
        // Without these loaders the resource component would not turn a .scene.json file into a
        // scene template.
        framework::RegisterEngineAssetLoaders(*m_Resource);
        m_Scene = FrameworkEntry::Register(std::make_unique<SceneComponent>());

        // This scene has two top objects, so unloading has to remove more than one root.
        m_Folder.Write(kSplash, R"({"name": "Splash", "children": [
            {"name": "SplashForm", "children": [
                {"name": "ImgProgress", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]},
                {"name": "TxtProgress", "components": [{"type": "Text", "fields": {"text": "0%"}}]}]},
            {"name": "Backdrop"}]})");
        m_Folder.Write(kMain, R"({"name": "Main", "children": [{"name": "Club"}]})");

        // The events are subscribed under the fixture's own pointer, and each handler casts to the
        // type that belongs to the event id it was subscribed with.
        m_Events->Subscribe(LoadSceneSuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args = static_cast<const LoadSceneSuccessEventArgs&>(e);
                                m_Heard.Lines.push_back("Loaded " + args.SceneAssetName() + " " +
                                                        DataText(args.UserData()));
                            });
        m_Events->Subscribe(LoadSceneFailureEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args = static_cast<const LoadSceneFailureEventArgs&>(e);
                                m_Heard.Lines.push_back("Failed " + args.SceneAssetName() + " " +
                                                        DataText(args.UserData()));
                                m_Heard.Errors.push_back(args.ErrorMessage());
                            });
        m_Events->Subscribe(UnloadSceneSuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args = static_cast<const UnloadSceneSuccessEventArgs&>(e);
                                m_Heard.Lines.push_back("Unloaded " + args.SceneAssetName() + " " +
                                                        DataText(args.UserData()));
                            });
    }

    void TearDown() override
    {
        // The base teardown runs while the world still exists. The static pointer is reset at the
        // end because the world is a member and dies with the fixture.
        FrameworkTest::TearDown();
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }

    // A frame as the engine runs it: the framework's update, then the end-of-frame freeing.
    void Frame()
    {
        Step();
        // Destroyed objects stay in memory until this flush, so it has to follow the update for
        // the tests to see them gone.
        m_World.FlushDestroyed();
    }

    framework_test::TempFolder m_Folder;
    engine::World m_World;
    EventComponent* m_Events = nullptr;
    framework::ResourceComponent* m_Resource = nullptr;
    SceneComponent* m_Scene = nullptr;
    Heard m_Heard;
};

TEST_F(SceneComponentTest, ASceneLoadsInALaterFrameAndTheEventFollows)
{
    m_Scene->LoadScene(kSplash, 0, std::string("splash"));
    // The state changes within the call, although nothing is in the world yet.
    EXPECT_TRUE(m_Scene->SceneIsLoading(kSplash));
    EXPECT_FALSE(m_Scene->SceneIsLoaded(kSplash));
    EXPECT_EQ(m_World.RootCount(), 0);

    Frame();
    EXPECT_FALSE(m_Scene->SceneIsLoading(kSplash));
    EXPECT_TRUE(m_Scene->SceneIsLoaded(kSplash));
    // Paths start at the scene's top objects; the name of the scene itself is not part of them.
    ASSERT_NE(m_World.Find("SplashForm/ImgProgress"), nullptr);
    EXPECT_NE(m_World.Find("SplashForm/ImgProgress")->GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(m_World.Find("SplashForm/TxtProgress")->GetComponent<engine::Text>()->text(), "0%");
    EXPECT_NE(m_World.Find("Backdrop"), nullptr);
    // The scene is complete before its event is heard: the event is only queued in this frame.
    EXPECT_TRUE(m_Heard.Lines.empty());

    Frame();
    EXPECT_EQ(m_Heard.Lines, (std::vector<std::string>{"Loaded " + std::string(kSplash) + " splash"}));
}

TEST_F(SceneComponentTest, ScenesLoadSideBySideAndAreListedInTheOrderTheyArrived)
{
    m_Scene->LoadScene(kMain, 0);
    Frame();
    m_Scene->LoadScene(kSplash, 0);
    Frame();
    Frame();
    // The order is that of arrival, so the second scene goes to the end and the first stays in the
    // world.
    EXPECT_EQ(m_Scene->GetLoadedSceneAssetNames(), (std::vector<std::string>{kMain, kSplash}));
    EXPECT_NE(m_World.Find("Club"), nullptr);
    EXPECT_NE(m_World.Find("SplashForm"), nullptr);
}

TEST_F(SceneComponentTest, UnloadingDestroysTheScenesRootsInALaterFrame)
{
    m_Scene->LoadScene(kSplash, 0);
    m_Scene->LoadScene(kMain, 0);
    Frame();
    // The second frame hands out the two load events, which are then cleared so that only the
    // unload is compared below.
    Frame();
    m_Heard.Lines.clear();

    m_Scene->UnloadScene(kSplash, std::string("bye"));
    EXPECT_TRUE(m_Scene->SceneIsUnloading(kSplash));
    // Until the next frame the objects are still there, and only the state tells that they are
    // about to go.
    EXPECT_NE(m_World.Find("SplashForm"), nullptr);

    Frame();
    EXPECT_FALSE(m_Scene->SceneIsUnloading(kSplash));
    EXPECT_FALSE(m_Scene->SceneIsLoaded(kSplash));
    EXPECT_EQ(m_World.Find("SplashForm"), nullptr);
    EXPECT_EQ(m_World.Find("Backdrop"), nullptr);
    EXPECT_NE(m_World.Find("Club"), nullptr);
    // The other scene keeps its object: unloading touches only the roots that came with the named
    // scene.
    EXPECT_EQ(m_World.RootCount(), 1);
    Frame();
    EXPECT_EQ(m_Heard.Lines, (std::vector<std::string>{"Unloaded " + std::string(kSplash) + " bye"}));

    // It can be loaded again, and again only in a later frame.
    m_Scene->LoadScene(kSplash, 0);
    // The scene file was loaded before, but even so nothing appears within the call.
    EXPECT_EQ(m_World.Find("SplashForm"), nullptr);
    Frame();
    EXPECT_NE(m_World.Find("SplashForm"), nullptr);
}

TEST_F(SceneComponentTest, AnAlreadyCachedSceneStillArrivesInALaterFrame)
{
    // Puts the scene into the resource cache beforehand. The resource component answers a cached
    // asset inside LoadAsset, so this is the case where a scene could appear too early.
    m_Resource->LoadAsset(
        kMain, 0,
        framework::LoadAssetCallbacks(
            [](const std::string&, std::shared_ptr<const framework::Asset>, float, const std::any&) {}));
    Frame();
    ASSERT_TRUE(m_Resource->IsAssetCached(kMain));

    m_Scene->LoadScene(kMain, 0);
    // Although the asset is at hand, the scene is still marked as loading and the world is
    // unchanged.
    EXPECT_TRUE(m_Scene->SceneIsLoading(kMain));
    EXPECT_EQ(m_World.Find("Club"), nullptr);
    Frame();
    EXPECT_TRUE(m_Scene->SceneIsLoaded(kMain));
    EXPECT_NE(m_World.Find("Club"), nullptr);
}

TEST_F(SceneComponentTest, AMissingOrDamagedSceneFailsWithTheResourceMessage)
{
    m_Folder.Write("Assets/Game/Scenes/Broken.scene.json", R"({"name": "Broken", "children": [)");
    m_Scene->LoadScene("Assets/Game/Scenes/Nowhere.scene.json", 0, std::string("a"));
    m_Scene->LoadScene("Assets/Game/Scenes/Broken.scene.json", 0, std::string("b"));
    // The first frame fails both loads and the second hands out their events, in request order.
    Frame();
    Frame();
    EXPECT_EQ(m_Heard.Lines, (std::vector<std::string>{"Failed Assets/Game/Scenes/Nowhere.scene.json a",
                                                       "Failed Assets/Game/Scenes/Broken.scene.json b"}));
    ASSERT_EQ(m_Heard.Errors.size(), 2u);
    // The resource component's own message is passed on, so a missing file and a damaged one can
    // be told apart.
    EXPECT_NE(m_Heard.Errors[0].find("does not exist"), std::string::npos) << m_Heard.Errors[0];
    EXPECT_NE(m_Heard.Errors[1].find("Can not parse template 'Assets/Game/Scenes/Broken.scene.json'"),
              std::string::npos)
        << m_Heard.Errors[1];
    EXPECT_TRUE(m_Scene->GetLoadedSceneAssetNames().empty());
    // A failed scene returns to the state of one that was never asked for and leaves no objects
    // behind.
    EXPECT_FALSE(m_Scene->SceneIsLoading("Assets/Game/Scenes/Broken.scene.json"));
    EXPECT_EQ(m_World.RootCount(), 0);
}

TEST_F(SceneComponentTest, LoadingTwiceOrUnloadingWhatIsNotLoadedOnlyWarns)
{
    framework_test::LogCapture log;
    m_Scene->LoadScene(kSplash, 0);
    m_Scene->LoadScene(kSplash, 0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "Scene asset '" + std::string(kSplash) + "' is being loaded."),
        1);
    // A scene that is still loading cannot be unloaded; the call gives the same warning as a
    // second load, and the load goes on.
    m_Scene->UnloadScene(kSplash);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "Scene asset '" + std::string(kSplash) + "' is being loaded."),
        2);
    Frame();
    m_Scene->LoadScene(kSplash, 0);
    EXPECT_TRUE(log.HasWarning("Scene asset '" + std::string(kSplash) + "' is already loaded."));
    m_Scene->UnloadScene(kMain);
    EXPECT_TRUE(log.HasWarning("Scene asset '" + std::string(kMain) + "' is not loaded yet."));
    // The first of these calls starts the unload. The second and the load after it are both
    // refused with a warning, which makes the count of 2.
    m_Scene->UnloadScene(kSplash);
    m_Scene->UnloadScene(kSplash);
    m_Scene->LoadScene(kSplash, 0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "Scene asset '" + std::string(kSplash) + "' is being unloaded."),
        2);
    // This frame hands out the load event and unloads the scene; the next one hands out the unload
    // event.
    Frame();
    Frame();
    // One load and one unload happened, nothing more.
    EXPECT_EQ(m_Heard.Lines, (std::vector<std::string>{"Loaded " + std::string(kSplash) + " -",
                                                       "Unloaded " + std::string(kSplash) + " -"}));
    EXPECT_EQ(m_World.RootCount(), 0);
}

TEST_F(SceneComponentTest, ARootDestroyedByOthersIsNotTouchedAgainOnUnload)
{
    m_Scene->LoadScene(kSplash, 0);
    Frame();
    engine::World::Destroy(m_World.Find("Backdrop"));
    // The flush really frees the object, so the unload has to notice that this root is gone and
    // destroy only "SplashForm".
    m_World.FlushDestroyed();
    m_Scene->UnloadScene(kSplash);
    Frame();
    EXPECT_EQ(m_World.RootCount(), 0);
    EXPECT_FALSE(m_Scene->SceneIsLoaded(kSplash));
}

TEST_F(SceneComponentTest, BadArgumentsAndAMissingWorldAreReported)
{
    // An empty name is an error of the caller and throws at once, while a missing world is
    // reported later through the failure event.
    EXPECT_THROW(m_Scene->LoadScene("", 0), framework::GameFrameworkException);
    EXPECT_THROW(m_Scene->UnloadScene(""), framework::GameFrameworkException);
    engine::World::SetCurrent(nullptr);
    m_Scene->LoadScene(kMain, 0);
    Frame();
    Frame();
    ASSERT_EQ(m_Heard.Errors.size(), 1u);
    EXPECT_EQ(m_Heard.Errors[0], "There is no world to load scene '" + std::string(kMain) + "' into.");
}

TEST_F(SceneComponentTest, ASceneWaitsForTheAtlasesItsImagesDrawFromAndReportsEachStep)
{
    constexpr const char* kClub = "Assets/Game/Scenes/Club.scene.json";
    // Three images name two different atlases, so "UI" counts once and the total is 2. The scene
    // file itself is one more part, which makes three steps of progress: 33, 67 and 100 percent.
    m_Folder.Write(kClub, R"({"name": "Club", "children": [
        {"name": "Sign", "components": [{"type": "Image", "fields": {"atlas": "UI", "sprite": "U_Sign"}}]},
        {"name": "Door", "components": [{"type": "Image", "fields": {"atlas": "Role", "sprite": "R_Door"}}]},
        {"name": "Flag", "components": [{"type": "Image", "fields": {"atlas": "UI", "sprite": "U_Flag"}}]}]})");
    // Rounding to whole percent keeps the expected lines free of float noise: 66.67 becomes 67.
    auto percent = [](float progress) { return std::to_string(std::lround(progress * 100.0f)); };
    m_Events->Subscribe(framework::LoadSceneUpdateEventArgs::EventId(), this,
                        [this, percent](const void*, const framework::GameEventArgs& e)
                        {
                            const auto& args = static_cast<const framework::LoadSceneUpdateEventArgs&>(e);
                            m_Heard.Lines.push_back("Update " + percent(args.Progress()) + " " +
                                                    DataText(args.UserData()));
                        });
    m_Events->Subscribe(framework::LoadSceneDependencyAssetEventArgs::EventId(), this,
                        [this](const void*, const framework::GameEventArgs& e)
                        {
                            const auto& args =
                                static_cast<const framework::LoadSceneDependencyAssetEventArgs&>(e);
                            m_Heard.Lines.push_back("Dependency " + args.DependencyAssetName() + " " +
                                                    std::to_string(args.LoadedCount()) + "/" +
                                                    std::to_string(args.TotalCount()));
                        });
    // "UI" is at hand, "Role" comes when the test says.
    std::map<std::string, engine::SpriteAtlasProvider::AtlasCallback> pending;
    // Takes the provider off even when a failed ASSERT leaves the test early. It is declared after
    // the map and so is destroyed before it, which matters because the provider writes to the map.
    struct Unregister
    {
        const void* Owner;
        ~Unregister() { engine::SpriteAtlasProvider::Unregister(Owner); }
    } unregister{this};
    engine::SpriteAtlasProvider::Register(
        this,
        [&pending](const std::string& name, engine::SpriteAtlasProvider::AtlasCallback callback)
        {
            if (name == "UI")
            {
                // Answers inside the request and without an atlas; the scene counts this as
                // arrived all the same.
                callback(nullptr);
            }
            else
            {
                pending[name] = std::move(callback);
            }
        });

    m_Scene->LoadScene(kClub, 0, std::string("club"));
    // The first frame reads the file and asks for both atlases, and the second hands out the
    // events. The scene then stays loading for as long as "Role" has not answered.
    Frame();
    Frame();
    EXPECT_TRUE(m_Scene->SceneIsLoading(kClub));
    // No part of the scene is shown early, although one of its atlases has arrived.
    EXPECT_EQ(m_World.RootCount(), 0);
    // Checked before the call below, because indexing a map with a missing key would insert an
    // empty callback.
    ASSERT_EQ(pending.count("Role"), 1u);
    EXPECT_EQ(m_Heard.Lines,
              (std::vector<std::string>{"Update 33 club", "Dependency UI 1/2", "Update 67 club"}));

    // The last answer finishes the scene within this very call, without waiting for a frame; only
    // its events need one.
    pending["Role"](nullptr);
    EXPECT_TRUE(m_Scene->SceneIsLoaded(kClub));
    EXPECT_NE(m_World.Find("Door"), nullptr);
    Frame();
    EXPECT_EQ(m_Heard.Lines,
              (std::vector<std::string>{"Update 33 club", "Dependency UI 1/2", "Update 67 club",
                                        "Dependency Role 2/2", "Update 100 club",
                                        "Loaded " + std::string(kClub) + " club"}));

    // Without a provider nothing is waited for.
    engine::SpriteAtlasProvider::Unregister(this);
    // The scene must be fully unloaded before it can be loaded again. The second frame also clears
    // the unload event out of the queue, so it does not mix with the lines compared below.
    m_Scene->UnloadScene(kClub);
    Frame();
    Frame();
    m_Heard.Lines.clear();
    m_Scene->LoadScene(kClub, 0, std::string("again"));
    Frame();
    // One frame is enough this time, since the file and both dependencies are dealt with in the
    // same update.
    EXPECT_TRUE(m_Scene->SceneIsLoaded(kClub));
    Frame();
    EXPECT_EQ(m_Heard.Lines,
              (std::vector<std::string>{"Update 33 again", "Dependency UI 1/2", "Update 67 again",
                                        "Dependency Role 2/2", "Update 100 again",
                                        "Loaded " + std::string(kClub) + " again"}));
}

} // namespace
