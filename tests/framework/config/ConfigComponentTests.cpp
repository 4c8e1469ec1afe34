/*
 * Feeds tab-separated config text to ConfigComponent and checks the values, defaults and failures
 * that come out. The fixture registers the event, resource and config services, with the asset
 * root in a temporary folder. A read goes through a file there and two framework updates, after
 * which an event handler has left one line in m_Results and the caller's data in m_UserData for
 * the test to inspect.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/config/ConfigComponent.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::ConfigComponent;
using framework::EventComponent;
using framework::FrameworkEntry;
using framework::GameEventArgs;
using framework::LoadConfigFailureEventArgs;
using framework::LoadConfigSuccessEventArgs;

class ConfigComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        m_Events = FrameworkEntry::Register(std::make_unique<EventComponent>());
        FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>())
            ->SetAssetRoot(m_Folder.Path());
        m_Config = FrameworkEntry::Register(std::make_unique<ConfigComponent>());
        // Both handlers capture the fixture, so they must not run once it is gone; TearDown shuts
        // the registry down while it still exists.
        m_Events->Subscribe(LoadConfigSuccessEventArgs::EventId(), this,
                            [this](const void*, const GameEventArgs& e)
                            {
                                // The cast holds because the handler is subscribed under the id of
                                // this very event type.
                                const auto& ne = static_cast<const LoadConfigSuccessEventArgs&>(e);
                                m_Results.push_back("ok " + ne.ConfigAssetName());
                                m_UserData = ne.UserData();
                            });
        m_Events->Subscribe(LoadConfigFailureEventArgs::EventId(), this,
                            [this](const void*, const GameEventArgs& e)
                            {
                                const auto& ne = static_cast<const LoadConfigFailureEventArgs&>(e);
                                m_Results.push_back("failed " + ne.ErrorMessage());
                                m_UserData = ne.UserData();
                            });
    }

    // Writes the config and reads it through the service, two updates: load, then the event.
    void Read(const std::string& text, const std::string& assetName = "Assets/Game/Configs/DefaultConfig.txt")
    {
        m_Folder.Write(assetName, text);
        // The user data is made a std::string because a literal would be stored as const char* and
        // the any_cast to std::string would throw.
        m_Config->ReadData(assetName, 0, std::string("preload"));
        Step();
        Step();
    }

    framework_test::TempFolder m_Folder;
    EventComponent* m_Events = nullptr;
    ConfigComponent* m_Config = nullptr;
    std::vector<std::string> m_Results;
    std::any m_UserData;
};

TEST_F(ConfigComponentTest, ReadsNameTypeAndValueColumns)
{
    // The leading tab leaves the first cell empty, so the name is the second cell. The header and
    // the blank line are skipped, a fifth cell is ignored, and the last line needs no line break.
    Read("#\tName\tType\tValue\r\n"
         "\r\n"
         "\tScene.Main\tint\t2\tthe first scene\r\n"
         "\tGame.Speed\tfloat\t1.5\r\n"
         "\tSound.On\tbool\tTRUE\r\n"
         "\tTitle\tstring\tMartial Club");

    EXPECT_EQ(m_Results, (std::vector<std::string>{"ok Assets/Game/Configs/DefaultConfig.txt"}));
    EXPECT_EQ(std::any_cast<std::string>(m_UserData), "preload");
    EXPECT_EQ(m_Config->Count(), 4);
    EXPECT_EQ(m_Config->GetInt("Scene.Main"), 2);
    EXPECT_FLOAT_EQ(m_Config->GetFloat("Game.Speed"), 1.5f);
    EXPECT_TRUE(m_Config->GetBool("Sound.On"));
    EXPECT_EQ(m_Config->GetString("Title"), "Martial Club");
    // An entry typed int can still be read as a string and gives its text.
    EXPECT_EQ(m_Config->GetString("Scene.Main"), "2");
}

TEST_F(ConfigComponentTest, DefaultsAndWrongTypes)
{
    framework_test::LogCapture log;
    ASSERT_TRUE(m_Config->AddConfig("Title", "Club"));
    // The first value stays: a repeated name or an empty one is refused with false, and the
    // messages below still quote 'Club'.
    EXPECT_FALSE(m_Config->AddConfig("Title", "Other"));
    EXPECT_FALSE(m_Config->AddConfig("", "x"));

    EXPECT_EQ(m_Config->GetInt("Missing", 4), 4);
    EXPECT_EQ(m_Config->GetString("Missing", "none"), "none");
    EXPECT_TRUE(log.Lines().empty()); // a read with a default expects the name may be absent

    // Without a default the missing name gives 0 and logs the first of the three warnings expected
    // below.
    EXPECT_EQ(m_Config->GetInt("Missing"), 0);
    // A value that does not parse also falls back to the default, but it warns even though a
    // default was passed.
    EXPECT_EQ(m_Config->GetInt("Title", 9), 9);
    EXPECT_FALSE(m_Config->GetBool("Title"));
    EXPECT_EQ(log.At(engine::LogLevel::Warning),
              (std::vector<std::string>{"Config 'Missing' is not exist.",
                                        "Config 'Title' value 'Club' is not a int.",
                                        "Config 'Title' value 'Club' is not a bool."}));

    EXPECT_TRUE(m_Config->RemoveConfig("Title"));
    EXPECT_FALSE(m_Config->HasConfig("Title"));
    EXPECT_FALSE(m_Config->RemoveConfig("Title"));
}

TEST_F(ConfigComponentTest, ABadLineFailsTheWholeRead)
{
    struct Case
    {
        const char* Name;
        std::string Text;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"too few cells", "\tA\tint\t1\n\tB\tint\n",
         "at line 2: a config line needs a name, a type and a value."},
        {"empty name", "\t\tint\t1\n", "at line 1: the config name is empty."},
        {"repeated name", "\tA\tint\t1\n\n\tA\tint\t2", "at line 3: config 'A' is already exist."},
    };
    framework_test::LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The cases share one fixture, so the previous result has to go before the size is
        // checked.
        m_Results.clear();
        const std::string assetName = std::string("Assets/Game/Configs/") + c.Name + ".txt";
        Read(c.Text, assetName);
        ASSERT_EQ(m_Results.size(), 1u);
        EXPECT_NE(m_Results[0].find("'" + assetName + "'"), std::string::npos) << m_Results[0];
        EXPECT_NE(m_Results[0].find(c.Expected), std::string::npos) << m_Results[0];
        // Two of the cases read A successfully before the bad line, so a count of 0 shows that
        // entries already read are dropped too.
        EXPECT_EQ(m_Config->Count(), 0);
    }
}

TEST_F(ConfigComponentTest, AMissingAssetFails)
{
    framework_test::LogCapture log;
    // No such file was written, so the load itself fails, yet the user data still arrives with the
    // failure event.
    m_Config->ReadData("Assets/Game/Configs/Nothing.txt", 0, 1);
    Step();
    Step();
    ASSERT_EQ(m_Results.size(), 1u);
    EXPECT_NE(m_Results[0].find("Nothing.txt"), std::string::npos);
    EXPECT_EQ(std::any_cast<int>(m_UserData), 1);
    // An empty asset name throws from the call itself.
    EXPECT_THROW(m_Config->ReadData("", 0), framework::GameFrameworkException);
}

} // namespace
