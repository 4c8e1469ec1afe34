#pragma once

#include "engine/app/Application.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/FrameworkDriver.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/SettingHelper.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/ui/FormSetup.h"
#include "support/TestSupport.h"
#include "tests/game/support/ClubStartUp.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Pavondel2::clubtest
{

// The event, resource and table services every service fixture starts from; assets are read under
// assetRoot through the engine's loaders.
inline void RegisterCoreServices(const std::filesystem::path& assetRoot)
{
    using framework::FrameworkEntry;
    GameEntry::Event = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
    GameEntry::Resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
    GameEntry::Resource->SetAssetRoot(assetRoot);
    framework::RegisterEngineAssetLoaders(*GameEntry::Resource);
    GameEntry::DataTable = FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());
}

// The core services over the shipped assets for a test with no service fixture of its own, shut down
// and forgotten when it goes; a member declared before the test's world, so it outlives the world.
struct CoreServices
{
    CoreServices() { RegisterCoreServices(testsupport::SourceDir()); }
    ~CoreServices()
    {
        framework::FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        GameEntry::Clear();
    }
    CoreServices(const CoreServices&) = delete;
    CoreServices& operator=(const CoreServices&) = delete;
};

// The entity service with the three groups the game shows its figures and effects in; false when a
// group is refused.
inline bool RegisterEntityService()
{
    GameEntry::Entity = framework::FrameworkEntry::Register(std::make_unique<framework::EntityComponent>());
    for (const char* group :
         {Constant::Configs::EntityGroupName_Background, Constant::Configs::EntityGroupName_Trainees,
          Constant::Configs::EntityGroupName_Effects})
    {
        if (!GameEntry::Entity->AddEntityGroup(group))
        {
            return false;
        }
    }
    return true;
}

// The sound service with the game's groups, on the engine's null audio device.
inline void RegisterSoundService()
{
    GameEntry::Sound = framework::FrameworkEntry::Register(std::make_unique<framework::SoundComponent>());
    for (const char* group : {"Music", "Sound", "UISound"})
    {
        GameEntry::Sound->AddSoundGroup(group);
    }
}

// The UI service with the game's form groups; forms open only for the UIForm rows a fixture loads.
inline void RegisterUIService()
{
    GameEntry::UI = framework::FrameworkEntry::Register(std::make_unique<framework::UIComponent>());
    SetUpUIGroups(*GameEntry::UI);
}

// The procedure service with no procedures: nothing runs, and code asking for the current one finds none.
inline void RegisterProcedureService()
{
    GameEntry::Procedure =
        framework::FrameworkEntry::Register(std::make_unique<framework::ProcedureComponent>());
}

// Parses text into a new table of rows T; false when the table refuses it.
template <class T> bool ParseTable(const std::string& text)
{
    return GameEntry::DataTable->ParseData(GameEntry::DataTable->CreateDataTable<T>(), text);
}

// The text of a shipped data table (empty when missing), so a fixture reads the real rows, not a copy.
inline std::string ShippedTableText(const std::string& name)
{
    return engine::ReadFileText(testsupport::SourceDir() / ("Assets/Game/DataTables/" + name + ".txt"))
        .value_or("");
}

// The launcher object of a fixture on the engine's frame loop: it drives the framework each frame and
// holds the resource cache.
inline engine::SceneObject* AddFrameworkDriver(engine::World& world)
{
    engine::SceneObject* launcher = world.CreateObject("GameFramework");
    launcher->AddComponent<framework::FrameworkDriver>();
    GameEntry::ResourceCache = launcher->AddComponent<ResourceCacheComponent>();
    return launcher;
}

// The events the analytics back end wrote to a save folder, one JSON object a line.
inline std::vector<std::string> AnalyticsLines(const std::filesystem::path& saveFolder)
{
    std::istringstream in(testsupport::ReadFile(saveFolder / "analytics.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// Shuts down the services of a fixture on the engine's frame loop and forgets them, so the next test
// starts from nothing.
inline void StopFrameLoopServices(std::unique_ptr<engine::Application>& app)
{
    framework::FrameworkEntry::Shutdown();
    // Here the services go before the world's objects, so their pointers go with them: an OnDisable
    // hook run as the world is cleared then finds no service instead of a freed one.
    GameEntry::Clear();
    app.reset();
    engine::World::SetCurrent(nullptr);
    framework::ReferencePool::ClearAll();
    // A test in traditional Chinese leaves no sprite twins to the next one.
    engine::SpriteVariants::SetSuffix({});
    engine::Time::Reset();
}

// The game's services over a world the test steps by hand, reading assets from a fresh folder and
// saving into its "save" folder. Fixtures call SetUp() first, register their components, then
// StartServices(), and add their own tables and asset files.
class ServiceWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        engine::Time::Reset();
    }

    // Core and entity services, the resource cache and the settings; false when an entity group is
    // refused.
    bool StartServices()
    {
        RegisterCoreServices(m_Folder.Path());
        if (!RegisterEntityService())
        {
            return false;
        }
        GameEntry::ResourceCache = m_World.CreateObject("Cache")->AddComponent<ResourceCacheComponent>();
        m_Store = std::make_shared<engine::PreferenceStore>(m_Folder.Path() / "save");
        m_Setting = std::make_unique<framework::SettingComponent>();
        m_Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
        GameEntry::Setting = m_Setting.get();
        return true;
    }

    // Shuts every service and singleton down so the next test starts from nothing.
    void TearDown() override
    {
        // The scene goes first, while the services it unsubscribes from are still there, as in the game.
        m_World.Clear();
        framework::FrameworkEntry::Shutdown();
        GameEntry::Clear();
        GameController::DestroyInstance();
        framework::ReferencePool::ClearAll();
        engine::World::SetCurrent(nullptr);
        engine::SpriteVariants::SetSuffix({});
        m_Setting.reset();
        engine::Time::Reset();
    }

    // Frames in the order the engine runs them: clock, scene updates, framework, sequences.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::Time::BeginFrame(Frame);
            m_World.RunUpdate();
            framework::FrameworkEntry::Update(Frame, Frame);
            m_World.RunSequences();
        }
    }

    // Copies a shipped asset to the same path in the fixture's folder, so the test shows the real file.
    void CopyShipped(const std::string& path)
    {
        m_Folder.Write(path, testsupport::ReadFile(testsupport::SourceDir() / path));
    }

    // Empty templates under Assets/Game named after their paths, for effects that only need to show.
    void WriteBareTemplates(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
        {
            m_Folder.Write(std::string("Assets/Game/") + path + ".json",
                           std::string(R"({"name": ")") + path + R"("})");
        }
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<framework::SettingComponent> m_Setting;
};

} // namespace Pavondel2::clubtest
