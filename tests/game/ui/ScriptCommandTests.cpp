/*
 * Drives the game's forms through short text scripts, as an automated player would. A runner is
 * given the game's commands, loads a script and is then stepped, with a game frame after each step
 * so that the command's effect is there for the next one. Errors come at two moments: wording that
 * cannot be right is refused while loading, and a form or part that is absent, hidden or covered
 * fails while running. The tests check both the final status and the error text.
 */
#include "FormTestSupport.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/host/ScriptRunner.h"
#include "game/frame/Constant.h"
#include "game/frame/ScriptCommands.h"
#include "game/frame/SoundExtension.h"
#include "game/guide/GuideForm.h"

#include <string>

namespace Pavondel2::formtest
{
namespace
{

// Keeps one runner with the commands registered, for tests that play a script through. Tests that
// go through several scripts or go on after a failure make their own runners.
class ScriptCommandTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Must come before any Load, because loading already checks the commands and their
        // arguments.
        RegisterScriptCommands(m_Runner);
    }

    // Runs the script to its end, a frame after each step; the final status.
    framework::ScriptStatus Run(const std::string& script)
    {
        std::string error;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. A script that fails to load is reported here, and the caller's status check
        // follows.
        EXPECT_TRUE(m_Runner.Load(script, error)) << error;
        // No time has passed before the first step; from then on each step is told the length of
        // the frame just run.
        float delta = 0.0f;
        // At most 600 steps, 20 s of game time, so a script that waits for something that never
        // comes ends the loop and returns its unfinished status.
        for (int i = 0; i < 600 && !m_Runner.IsFinished(); ++i)
        {
            m_Runner.Step(delta);
            delta = 1.0f / 30.0f;
            Frame(delta);
        }
        return m_Runner.Status();
    }

    // A member, so that a test can still read the error text after Run has returned.
    framework::ScriptRunner m_Runner;
};

TEST_F(ScriptCommandTest, ScriptedTapsSwitchMusicOffAndTheLanguage)
{
    // The language button comes before the language line because a tap on a part that is not shown
    // fails. The last two frames let the choice take effect before the checks.
    const framework::ScriptStatus status = Run("open SettingForm\n"
                                               "tap SettingForm/BtnMusicOff\n"
                                               "tap SettingForm/LanguageButton\n"
                                               "tap SettingForm/LanguagePanel/LangItem1\n"
                                               "frames 2\n");
    ASSERT_EQ(status, framework::ScriptStatus::Done) << m_Runner.Error();
    EXPECT_TRUE(SoundExtension::IsMuted("Music"));
    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese Traditional");
    EXPECT_EQ(GameEntry::Setting->GetString(Constant::Setting::Language), "Chinese Traditional");
}

TEST_F(ScriptCommandTest, OpeningAFormAlreadyOpenIsDoneAtOnce)
{
    // The repeated open must neither fail nor wait for a second copy of the form.
    ASSERT_EQ(Run("open MessageForm\nopen SettingForm\nopen SettingForm\n"), framework::ScriptStatus::Done)
        << m_Runner.Error();
    EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::SettingForm));
}

TEST_F(ScriptCommandTest, AnUnknownFormOrAMalformedTapStopsTheScriptWhenItIsRead)
{
    struct Case
    {
        const char* Script;
        const char* Says;
    };
    // Both commands look up the form's name on loading, and a tap also needs a part after the
    // slash: "SettingForm" and "SettingForm/" are both refused.
    const Case cases[] = {
        {"open NoSuchForm\n", "unknown form 'NoSuchForm'"},
        {"open Undefined\n", "unknown form 'Undefined'"},
        {"tap NoSuchForm/BtnClose\n", "unknown form 'NoSuchForm'"},
        {"tap SettingForm\n", "expected FORM/NAME"},
        {"tap SettingForm/\n", "expected FORM/NAME"},
        {"open\n", ""},
    };
    for (const Case& c : cases)
    {
        // A fresh runner for each script, so nothing from a refused one reaches the next.
        framework::ScriptRunner runner;
        RegisterScriptCommands(runner);
        std::string error;
        EXPECT_FALSE(runner.Load(c.Script, error)) << c.Script;
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        // Each script has its mistake on the first line, and the message must say so.
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST_F(ScriptCommandTest, ATapOnAFormNotOpenOrAPartNotThereFailsNamingIt)
{
    struct Case
    {
        const char* Script;
        const char* Says;
    };
    // These scripts are well formed, so they load and fail at the tap. A part may be given as a
    // path, which must match: BtnMusicOff exists but not under ItemCont. LangItem1 exists too, but
    // its panel is closed until the language button is pressed.
    const Case cases[] = {
        {"tap SettingForm/BtnMusicOff\n", "form 'SettingForm' is not open"},
        {"open SettingForm\ntap SettingForm/BtnNothing\n", "form 'SettingForm' has no part 'BtnNothing'"},
        {"open SettingForm\ntap SettingForm/ItemCont/BtnMusicOff\n", "has no part 'ItemCont/BtnMusicOff'"},
        {"open SettingForm\ntap SettingForm/LangItem1\n",
         "part 'LangItem1' of form 'SettingForm' is not shown"},
    };
    for (const Case& c : cases)
    {
        framework::ScriptRunner runner;
        RegisterScriptCommands(runner);
        std::string error;
        ASSERT_TRUE(runner.Load(c.Script, error)) << error;
        for (int i = 0; i < 120 && !runner.IsFinished(); ++i)
        {
            runner.Step(1.0f / 30.0f);
            Frame();
        }
        EXPECT_EQ(runner.Status(), framework::ScriptStatus::Failed) << c.Script;
        EXPECT_NE(runner.Error().find(c.Says), std::string::npos) << runner.Error();
        // Closes what the script opened, so the next case does not find its form already up.
        GameEntry::UI->CloseAllLoadedUIForms();
        Frame();
    }
}

TEST_F(ScriptCommandTest, ATapLandsOnWhatLiesInFrontOfThePart)
{
    // The covering check depends on what a touch would hit, so this test puts an event system into
    // the world before its first tap.
    m_App->GetWorld().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    // The tutorial's overlay, fresh, takes every touch: the part under it cannot be pressed.
    EXPECT_EQ(Run("open SettingForm\nopen GuideForm\ntap SettingForm/BtnMusicOff\n"),
              framework::ScriptStatus::Failed);
    EXPECT_NE(m_Runner.Error().find("part 'BtnMusicOff' of form 'SettingForm' is covered by 'ImgMask'"),
              std::string::npos)
        << m_Runner.Error();

    // With a hole over it, it can.
    auto* guide = dynamic_cast<GuideForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::GuideForm));
    ASSERT_NE(guide, nullptr);
    // Looked up by name under the settings form, to get the rectangle the hole is to be cut
    // around.
    auto* part = engine::ui::FindInTree(
        *UIExtension::GetUIForm(*GameEntry::UI, UIFormId::SettingForm)->GetSceneObject(), "BtnMusicOff");
    ASSERT_NE(part, nullptr);
    guide->HitRect(*dynamic_cast<engine::RectTransform*>(part->GetTransform()));
    // The shared runner has ended in failure, so the same tap is tried again with a new one while
    // both forms stay open.
    framework::ScriptRunner runner;
    RegisterScriptCommands(runner);
    std::string error;
    ASSERT_TRUE(runner.Load("tap SettingForm/BtnMusicOff\n", error)) << error;
    for (int i = 0; i < 30 && !runner.IsFinished(); ++i)
    {
        runner.Step(1.0f / 30.0f);
        Frame();
    }
    EXPECT_EQ(runner.Status(), framework::ScriptStatus::Done) << runner.Error();
}

} // namespace
} // namespace Pavondel2::formtest
