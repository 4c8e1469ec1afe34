/*
 * Checks what a launch sets up and what survives to the next one, how build information is read,
 * and how settings are written as text. StartUpTest launches and stops the game repeatedly on one
 * save folder with a chosen date, so that a later launch finds what an earlier one saved.
 * SavedConventionsTest needs no launch: it puts an in-memory store behind GameEntry::Setting and
 * looks at the raw strings.
 */
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/base/BaseComponent.h"
#include "framework/core/ReferencePool.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/frame/BuildDataComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/task/TaskComponent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

class StartUpTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Stop();
        engine::Clock::ResetToSystem();
        engine::Time::Reset();
    }

    // One launch of the game on the save folder, on the given day, up to its first frame.
    void Launch(const engine::DateTime& now)
    {
        // Ends any earlier launch first, so that its settings reach the folder before the new
        // launch reads them.
        Stop();
        engine::Clock::Set(std::make_shared<engine::ManualClock>(now));
        m_World = std::make_unique<engine::World>();
        engine::World::SetCurrent(m_World.get());
        Launcher::Build(*m_World, LaunchSettings{m_Folder.Path(), testsupport::SourceDir()});
        m_World->RunUpdate();
    }

    // Does nothing without a running world, so tests may call it before TearDown calls it again.
    // The quit broadcast has to come before the world is destroyed, because the settings are saved
    // on quitting; the launcher's services follow the world.
    void Stop()
    {
        if (m_World)
        {
            m_World->BroadcastApplicationQuit();
            m_World.reset();
            engine::World::SetCurrent(nullptr);
            Launcher::Shutdown();
            framework::ReferencePool::ClearAll();
        }
    }

    // Opens a new store on the folder and so sees what was written to disk, not the running game's
    // values. Call it after Stop().
    std::string StoredRegDate() { return engine::PreferenceStore(m_Folder.Path()).GetString("RegDate"); }

    testsupport::TempFolder m_Folder;
    std::unique_ptr<engine::World> m_World;
};

TEST_F(StartUpTest, TheFirstStartFillsTheRegistryAndSetsThirtyFramesASecond)
{
    // Half a minute before midnight, so a date taken even slightly late would read 2026-03-05.
    Launch(engine::DateTime::FromParts(2026, 3, 4, 23, 59, 30));
    EXPECT_NE(GameEntry::Base, nullptr);
    EXPECT_NE(GameEntry::DataTable, nullptr);
    EXPECT_NE(GameEntry::Event, nullptr);
    EXPECT_NE(GameEntry::Setting, nullptr);
    EXPECT_NE(GameEntry::UI, nullptr);
    EXPECT_NE(GameEntry::WebRequest, nullptr);
    EXPECT_NE(GameEntry::BuildData, nullptr);
    EXPECT_NE(GameEntry::Task, nullptr);
    EXPECT_NE(GameEntry::ResourceCache, nullptr);
    EXPECT_NE(GameEntry::MoveCamera, nullptr);
    EXPECT_EQ(GameEntry::Base->FrameRate(), 30);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(SettingExtension::GetRegDate(), "2026-03-04");
}

TEST_F(StartUpTest, TheRegistrationDateIsKeptOnLaterDaysAndRepairedWhenEmpty)
{
    Launch(engine::DateTime::FromParts(2026, 3, 4, 10, 0, 0));
    Stop();
    EXPECT_EQ(StoredRegDate(), "2026-03-04") << "the date reaches the file when the game quits";

    Launch(engine::DateTime::FromParts(2026, 5, 1, 10, 0, 0));
    EXPECT_EQ(SettingExtension::GetRegDate(), "2026-03-04");
    // An empty text counts as no date at all, so the next launch must write its own day,
    // 2026-06-07, in place of the original.
    GameEntry::Setting->SetString("RegDate", "");
    Stop();

    Launch(engine::DateTime::FromParts(2026, 6, 7, 10, 0, 0));
    Stop();
    EXPECT_EQ(StoredRegDate(), "2026-06-07");
}

TEST(BuildData, TheBuildInformationIsParsedOrItsAbsenceLogged)
{
    struct Case
    {
        std::optional<std::string> text;
        bool parsed;
        engine::LogLevel level;
        const char* message;
    };
    // Absent and empty text are treated alike, with an Info line, while text that does not parse
    // gives a Warning. The level and message of the first case are not used, since a successful
    // parse must log nothing.
    const Case cases[] = {
        {R"({"GameVersion":"1.2","InternalGameVersion":7,"CheckVersionUrl":"u"})", true,
         engine::LogLevel::Info, ""},
        {std::nullopt, false, engine::LogLevel::Info, "Build info can not be found or empty."},
        {std::string(), false, engine::LogLevel::Info, "Build info can not be found or empty."},
        {std::string("{not json"), false, engine::LogLevel::Warning, "Parse build info failure."},
    };
    for (const Case& c : cases)
    {
        engine::World world;
        auto* data = world.CreateObject("Launcher")->AddComponent<BuildDataComponent>();
        data->BindBuildInfoText(c.text);
        testsupport::LogCapture log;
        data->InitBuildInfo();
        EXPECT_EQ(data->GetBuildInfo() != nullptr, c.parsed) << c.text.value_or("(none)");
        if (c.parsed)
        {
            EXPECT_EQ(data->GetBuildInfo()->GameVersion, "1.2");
            EXPECT_EQ(data->GetBuildInfo()->InternalGameVersion, 7);
            EXPECT_TRUE(log.Lines().empty());
        }
        else
        {
            EXPECT_EQ(log.Count(c.level, c.message), 1) << c.text.value_or("(none)");
        }
    }
}

class SavedConventionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is shared with the setting helper, which lets a test read the exact text that
        // was saved or plant a damaged one.
        m_Store = std::make_shared<engine::PreferenceStore>(engine::PreferenceStore::InMemory());
        m_Setting.SetHelper(std::make_unique<SettingHelper>(m_Store));
        // Points at a member of the fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        GameEntry::Setting = &m_Setting;
    }
    void TearDown() override { GameEntry::Setting = nullptr; }

    std::shared_ptr<engine::PreferenceStore> m_Store;
    framework::SettingComponent m_Setting;
};

TEST_F(SavedConventionsTest, DoublesAreSavedAsTwoDecimalTexts)
{
    // Zeros at the end are dropped and large values are written without an exponent. 2.675 is the
    // delicate case: its nearest double lies slightly below it, so plain rounding of the binary
    // value would give 2.67 instead of 2.68.
    const std::pair<double, const char*> cases[] = {
        {2.3456, "2.35"}, {0, "0"},         {2.675, "2.68"}, {1e20, "100000000000000000000"},
        {-12.5, "-12.5"}, {1234.0, "1234"},
    };
    for (const auto& [value, text] : cases)
    {
        SettingExtension::SetDouble("CoinCount_1", value);
        EXPECT_EQ(m_Store->GetString("CoinCount_1"), text);
    }
    SettingExtension::SetDouble("JadeCoin", 2.3456);
    // The rounding happens on saving, so the digits beyond the second decimal are lost for good.
    EXPECT_DOUBLE_EQ(SettingExtension::GetDouble("JadeCoin"), 2.35);
    EXPECT_EQ(SettingExtension::GetDouble("Absent"), 0.0);
}

TEST_F(SavedConventionsTest, DateTimesAreSavedToTheSecondAndAbsentMeansNotSet)
{
    // The added 0.75 seconds must be cut off, not rounded up to 08:05:10.
    const auto when = engine::DateTime::FromParts(2026, 12, 27, 8, 5, 9).AddSeconds(0.75);
    SettingExtension::SetDateTime("Start", when);
    EXPECT_EQ(m_Store->GetString("Start"), "2026-12-27 08:05:09");
    EXPECT_EQ(SettingExtension::GetDateTime("Start"), engine::DateTime::FromParts(2026, 12, 27, 8, 5, 9));
    EXPECT_EQ(SettingExtension::GetDateTime("Never"), engine::DateTime::MinValue());
}

} // namespace
} // namespace Pavondel2

namespace Pavondel2
{
namespace
{

// Text that cannot be read is moved to the same key with "_Damaged" added, and the getter returns
// its value for an absent key: 0.0 or MinValue(). For example, "12,5x" under CoinCount_1 ends up
// under CoinCount_1_Damaged, so the player's original text is not lost.
TEST_F(SavedConventionsTest, UnreadableNumberAndDateTextsAreSetAsideNotThrown)
{
    m_Store->SetString("CoinCount_1", "12,5x");
    m_Store->SetString("TreasureStartTime", "yesterday");
    testsupport::LogCapture log;
    EXPECT_EQ(SettingExtension::GetDouble("CoinCount_1"), 0.0);
    EXPECT_EQ(SettingExtension::GetDateTime("TreasureStartTime"), engine::DateTime::MinValue());
    EXPECT_EQ(m_Store->GetString("CoinCount_1_Damaged"), "12,5x");
    EXPECT_EQ(m_Store->GetString("TreasureStartTime_Damaged"), "yesterday");
    EXPECT_FALSE(m_Store->HasKey("CoinCount_1"));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2u);
    // Once set aside, the key is simply absent: no second warning.
    EXPECT_EQ(SettingExtension::GetDouble("CoinCount_1"), 0.0);
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2u);
}

} // namespace
} // namespace Pavondel2
