/*
 * Provides the fixtures that run real forms in a stepped application. FormFixture builds the
 * application, registers the services, loads tables and dictionaries, and then lets tests advance
 * time through Frame, Frames and FramesUntil. TestTemplateFixture overrides AssetRoot so that the
 * same SetUp reads from a temporary folder mixing shipped files with a test's own templates. SetUp
 * calls AssetRoot, so templates must be written before it; after it, Open, Part and Object reach
 * forms and their children.
 */
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FindInTree.h"
#include "engine/ui/UIComponents.h"
#include "framework/core/FrameworkDriver.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/SettingHelper.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRSound.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRUIForm.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/ui/FormSetup.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Pavondel2::formtest
{

inline std::filesystem::path DictionaryPath(const std::string& language)
{
    return testsupport::SourceDir() / "Assets/Game/Localization" / language / "Dictionaries/Default.xml";
}

// The services a form needs, on the shipped assets: the UI service with the game's groups, the form,
// sound, book and quest tables, both dictionaries, the settings store in a fresh folder, the resource
// cache, and the null devices of the engine's frame loop.
class FormFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Time is static state and would otherwise carry over from the previous test. The
        // component types are registered next because templates name them as text, such as
        // "Canvas".
        engine::Time::Reset();
        engine::RegisterUIComponents();
        engine::RegisterTweenComponents();
        RegisterFormComponents();

        m_App = std::make_unique<engine::Application>();
        engine::World::SetCurrent(&m_App->GetWorld());

        using framework::FrameworkEntry;
        // AssetRoot is virtual: a derived fixture's folder is built during this call, with the
        // templates written so far.
        clubtest::RegisterCoreServices(AssetRoot());
        m_Store = std::make_shared<engine::PreferenceStore>(m_Save.Path());
        GameEntry::Setting = FrameworkEntry::Register(std::make_unique<framework::SettingComponent>());
        GameEntry::Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
        clubtest::RegisterSoundService();
        clubtest::RegisterProcedureService();
        GameEntry::Localization =
            FrameworkEntry::Register(std::make_unique<framework::LocalizationComponent>());
        GameEntry::Localization->SetLanguage("Chinese-Simplified");
        // Both languages are loaded, so a test can switch without reading a file. A dictionary
        // that cannot be read becomes empty text here.
        for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
        {
            GameEntry::Localization->ParseData(engine::ReadFileText(DictionaryPath(language)).value_or(""));
        }
        GameEntry::UI = FrameworkEntry::Register(std::make_unique<framework::UIComponent>());

        // Opening a form by id looks up its row in the form table, so the tables must be in place
        // before a test calls Open.
        LoadTable<DRUIForm>("UIForm");
        LoadTable<DRSound>("Sound");
        LoadTable<DRBook>("Book");
        LoadTable<DRTask>("Task");

        m_Launcher = clubtest::AddFrameworkDriver(m_App->GetWorld());
        SetUpUIGroups(*GameEntry::UI);
    }

    void TearDown() override
    {
        // Scene objects get the quit message while the services still exist; the frame loop and
        // its services are stopped after it.
        m_App->GetWorld().BroadcastApplicationQuit();
        clubtest::StopFrameLoopServices(m_App);
    }

    // Where assets are read from; fixtures that add their own templates override it.
    virtual std::filesystem::path AssetRoot() const { return testsupport::SourceDir(); }

    template <class T> void LoadTable(const std::string& name)
    {
        ASSERT_TRUE(clubtest::ParseTable<T>(clubtest::ShippedTableText(name))) << name;
    }

    void Frame(float seconds = 1.0f / 30.0f) { m_App->Step(seconds); }
    void Frames(int count, float seconds = 1.0f / 30.0f)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(seconds);
        }
    }
    // Steps frames until the condition holds; false after maxFrames.
    template <class F> bool FramesUntil(F condition, int maxFrames = 300, float seconds = 1.0f / 30.0f)
    {
        // The condition is tested before a step, so one that already holds costs no frame. The
        // last test after the loop covers the effect of the final frame.
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
            {
                return true;
            }
            Frame(seconds);
        }
        return condition();
    }

    // Opens a form by id and steps until it is open; null when it did not open.
    template <class T> T* Open(UIFormId id, const std::any& userData = {})
    {
        // A single-instance form that is already open or loading is refused as well and also gives
        // null.
        if (!UIExtension::OpenUIForm(*GameEntry::UI, id, userData))
        {
            return nullptr;
        }
        // The result of the wait is not needed: with no form after 60 frames, GetUIForm and so the
        // cast give null.
        FramesUntil([id] { return UIExtension::HasUIForm(*GameEntry::UI, id); }, 60);
        return dynamic_cast<T*>(UIExtension::GetUIForm(*GameEntry::UI, id));
    }

    template <class T> static T* Part(engine::Component& form, const std::string& path)
    {
        return engine::ui::FindComponentInTree<T>(*form.GetSceneObject(), path);
    }
    static engine::SceneObject* Object(engine::Component& form, const std::string& path)
    {
        return engine::ui::FindInTree(*form.GetSceneObject(), path);
    }

    // Members are destroyed in reverse order, so the application and the store go before the
    // folder the store was given.
    testsupport::TempFolder m_Save;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<engine::Application> m_App;
    engine::SceneObject* m_Launcher = nullptr;
};

// The shipped assets with test templates beside them: a fresh asset root whose UI folder links every
// shipped template and holds the ones a test writes (WriteTemplate, before SetUp).
class TestTemplateFixture : public FormFixture
{
protected:
    void WriteTemplate(const std::string& name, const std::string& json)
    {
        m_Assets.Write("Assets/Game/UI/" + name + ".json", json);
    }

    std::filesystem::path AssetRoot() const override
    {
        namespace fs = std::filesystem;
        const fs::path root = m_Assets.Path();
        const fs::path source = testsupport::SourceDir() / "Assets/Game";
        fs::create_directories(root / "Assets/Game/UI");
        // These two folders are linked whole, while the UI folder is a real one whose files are
        // linked one by one, so that test templates can lie beside them.
        for (const char* folder : {"SpriteAtlas", "Localization"})
        {
            if (!fs::exists(root / "Assets/Game" / folder))
            {
                fs::create_directory_symlink(source / folder, root / "Assets/Game" / folder);
            }
        }
        for (const auto& entry : fs::directory_iterator(source / "UI"))
        {
            const fs::path link = root / "Assets/Game/UI" / entry.path().filename();
            // A template the test wrote under a shipped name is kept and hides the shipped one.
            // The check also lets AssetRoot be called again without trying to create the same link
            // twice.
            if (!fs::exists(link))
            {
                fs::create_symlink(entry.path(), link);
            }
        }
        return root;
    }

    testsupport::TempFolder m_Assets;
};

} // namespace Pavondel2::formtest
