/*
 * Starts the game through its real launcher, changes settings by script, shuts it down and starts
 * it again on the same save folder. What the second start shows can therefore come only from what
 * the first one saved. Launch and Stop form a pair around the global world, services and reference
 * pool, and Stop must clear these before another start.
 */
#include "FormTestSupport.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIComponents.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/host/ScriptRunner.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/rows/DRUIForm.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/ScriptCommands.h"
#include "game/frame/ui/FormSetup.h"
#include "game/frame/ui/SettingForm.h"

#include <gtest/gtest.h>

namespace Pavondel2::formtest
{
namespace
{

// The real launcher on a save folder: what a player's settings do across two starts of the game.
class SettingsRoundTripTest : public ::testing::Test
{
protected:
    // Also shuts the game down when an assertion has ended the test early.
    void TearDown() override { Stop(); }

    void Launch()
    {
        // Ends a game still running, so two sets of services never exist side by side.
        Stop();
        engine::RegisterUIComponents();
        engine::RegisterTweenComponents();
        RegisterFormComponents();
        m_App = std::make_unique<engine::Application>();
        engine::World::SetCurrent(&m_App->GetWorld());
        // The save folder belongs to the fixture and outlives each start, which is what carries
        // the settings over.
        Launcher::Build(m_App->GetWorld(), LaunchSettings{m_Save.Path(), testsupport::SourceDir()});
        // The first frame starts the game and its launch procedure.
        m_App->Step(1.0f / 30.0f);
        SetUpUIGroups(*GameEntry::UI);
        // Both dictionaries are read because the test switches between the languages. A file that
        // cannot be read counts as empty text here and shows up later as a wrong label.
        for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
        {
            GameEntry::Localization->ParseData(engine::ReadFileText(DictionaryPath(language)).value_or(""));
        }
    }

    // Does nothing when no game is running, so Launch and TearDown can call it without asking.
    void Stop()
    {
        if (!m_App)
        {
            return;
        }
        // The world goes before the services its objects still reach.
        m_App->GetWorld().BroadcastApplicationQuit();
        m_App.reset();
        engine::World::SetCurrent(nullptr);
        Launcher::Shutdown();
        // The pool is shared by the whole process; clearing it last keeps objects of this start
        // out of the next.
        framework::ReferencePool::ClearAll();
    }

    framework::ScriptStatus Run(const std::string& script)
    {
        framework::ScriptRunner runner;
        RegisterScriptCommands(runner);
        std::string error;
        EXPECT_TRUE(runner.Load(script, error)) << error;
        // Up to 900 steps, 30 s of game time, each followed by a full step of the application.
        for (int i = 0; i < 900 && !runner.IsFinished(); ++i)
        {
            runner.Step(1.0f / 30.0f);
            m_App->Step(1.0f / 30.0f);
        }
        // Puts the runner's own message into the test output, where the caller would show just a
        // status.
        EXPECT_EQ(runner.Error(), "");
        return runner.Status();
    }

    // The launcher's start-up logs every table it reads.
    testsupport::LogCapture m_Log;
    testsupport::TempFolder m_Save;
    // Declared after the save folder, so it is destroyed before it.
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(SettingsRoundTripTest, MusicOffAndTraditionalChineseSurviveARestart)
{
    {
        // Past the opening story and the first tutorial steps, whose forms would lie over the settings.
        engine::PreferenceStore store(m_Save.Path());
        store.SetInt("Story_1", 1);
        store.SetInt("StepId", 5);
        // The launcher reads these values from the file, so they must be written before it starts.
        ASSERT_TRUE(store.Save());
    }
    Launch();
    ASSERT_EQ(Run("open SettingForm\n"
                  "tap SettingForm/BtnMusicOff\n"
                  "tap SettingForm/LanguageButton\n"
                  "tap SettingForm/LangItem1\n"
                  "frames 2\n"),
              framework::ScriptStatus::Done);
    Stop();

    {
        // Read while no game is running: these are the values on disk that the next start will
        // find.
        engine::PreferenceStore store(m_Save.Path());
        EXPECT_EQ(store.GetInt(Constant::Setting::MusicMuted), 1);
        EXPECT_EQ(store.GetString(Constant::Setting::Language), "Chinese Traditional");
    }

    Launch();
    // Checked before any form is opened, so the start itself must have applied the stored mute.
    EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->Mute());
    EXPECT_FALSE(GameEntry::Sound->GetSoundGroup("Sound")->Mute());
    // The group keeps its volume while muted, so unmuting has a level to return to.
    EXPECT_FLOAT_EQ(GameEntry::Sound->GetSoundGroup("Music")->Volume(), 0.3f);
    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese Traditional");
    ASSERT_EQ(Run("open SettingForm\n"), framework::ScriptStatus::Done);
    auto* form = dynamic_cast<SettingForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::SettingForm));
    ASSERT_NE(form, nullptr);
    // The form, newly built in this second start, must agree with the stored choices.
    EXPECT_TRUE(form->BtnMusicOff->isOn());
    EXPECT_EQ(form->LanguageText->text(), "繁體中文");
}

} // namespace
} // namespace Pavondel2::formtest
