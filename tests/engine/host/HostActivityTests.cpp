#include "engine/app/Application.h"
#include "engine/host/DesktopHostActivity.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// The defaulted comparison lets whole lists of messages be compared at once, including their order
// and number.
struct Received
{
    std::string Message;
    std::string Text;
    bool operator==(const Received&) const = default;
};

class Receiver final : public engine::Component, public engine::IHostMessageReceiver
{
public:
    void OnHostMessage(const std::string& message, const std::string& text) override
    {
        Messages.push_back({message, text});
    }
    std::vector<Received> Messages;
};

std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::istringstream in(testsupport::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The receiver belongs to the world, so the fixture only borrows it. Input is static and must be
// reset, or a key pressed in one test could carry over to the next.
class HostActivityTest : public ::testing::Test
{
protected:
    HostActivityTest() { m_Receiver = m_App.GetWorld().CreateObject("Bridge")->AddComponent<Receiver>(); }
    ~HostActivityTest() override { engine::Input::Reset(); }

    // The first call names the object, the message for success and the text to send back, and the
    // second shows the video. "Bridge" must match the object made in the constructor.
    void AskForVideo(engine::HostActivity& host, const std::string& purpose)
    {
        host.Call("rewardTovarGame", {"Bridge", "OnRewardVideoCompleted", purpose});
        host.Call("showRewardedVideoAd", {});
    }

    engine::Application m_App;
    Receiver* m_Receiver = nullptr;
    testsupport::TempFolder m_Folder;
};

TEST_F(HostActivityTest, AScriptedAnswerGoesOnceToTheNamedReceiver)
{
    engine::StandInHostActivity host;
    // Without a pending video an answer is refused, and the first answer uses up the request, so
    // the third call below fails too.
    EXPECT_FALSE(host.AnswerVideo(true));
    AskForVideo(host, "Windfall");
    EXPECT_TRUE(host.HasPendingVideo());
    EXPECT_TRUE(host.AnswerVideo(true));
    EXPECT_FALSE(host.AnswerVideo(false));
    AskForVideo(host, "Remedy");
    EXPECT_TRUE(host.AnswerVideo(false));
    EXPECT_TRUE(host.ReportBackground(700));
    EXPECT_EQ(m_Receiver->Messages, (std::vector<Received>{{"OnRewardVideoCompleted", "Windfall"},
                                                           {"OnVideoFailed", "Remedy"},
                                                           {"BackgroundBonus", "700"}}));
}

TEST_F(HostActivityTest, BackgroundTimeBeforeAnyRequestReachesEveryReceiver)
{
    // No request has named an object yet, so the message must find the receiver by itself.
    engine::StandInHostActivity host;
    EXPECT_TRUE(host.ReportBackground(5.5));
    EXPECT_EQ(m_Receiver->Messages, (std::vector<Received>{{"BackgroundBonus", "5.5"}}));
}

TEST_F(HostActivityTest, AnalyticsAreAppendedOneObjectALineAndBadTextIsKeptAsText)
{
    const std::filesystem::path file = m_Folder.Path() / "analytics.jsonl";
    testsupport::LogCapture log;
    {
        engine::StandInHostActivity host(file);
        host.Call("customEvent", {"QZ_Map", R"({"QZ_mapid":"2","QZ_time":12})"});
    }
    engine::StandInHostActivity host(file);
    host.Call("customEvent", {"QZ_Task", "not json"});
    // With its properties missing, the event writes no line. Text that isn't JSON is still
    // written, as a string, and two warnings are expected in all.
    host.Call("customEvent", {"QZ_Task"});
    EXPECT_EQ(Lines(file), (std::vector<std::string>{
                               R"({"event":"QZ_Map","properties":{"QZ_mapid":"2","QZ_time":12}})",
                               R"({"event":"QZ_Task","properties":"not json"})",
                           }));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(HostActivityTest, TheDesktopVideoCountsDownToCompletedAndEscapeFails)
{
    engine::DesktopHostActivity host(m_App.GetWorld(), {}, 1.0f);
    AskForVideo(host, "DoubleIncome");
    engine::SceneObject* overlay = m_App.GetWorld().Find("HostActivity/RewardedVideo");
    ASSERT_NE(overlay, nullptr);
    // 20 steps of 1/30 second make about 0.67 of the 1 second video. The 15 below bring it to
    // about 1.17, well past the end, so rounding in the sum can't decide the result.
    for (int i = 0; i < 20; ++i)
    {
        m_App.Step(1.0f / 30.0f);
    }
    EXPECT_TRUE(host.HasPendingVideo());
    EXPECT_GT(host.VideoSecondsLeft(), 0.0f);
    for (int i = 0; i < 15; ++i)
    {
        m_App.Step(1.0f / 30.0f);
    }
    EXPECT_FALSE(host.HasPendingVideo());
    // The overlay is switched off when the video ends but not destroyed, as the pointer is still
    // used here.
    EXPECT_FALSE(overlay->ActiveSelf());

    AskForVideo(host, "Remedy");
    m_App.Step(1.0f / 30.0f);
    // The key is pressed between two steps, and the next step has to see it and fail the video
    // long before its time is up.
    engine::Input::Writer().PressKey(engine::Key::Escape);
    m_App.Step(1.0f / 30.0f);
    EXPECT_FALSE(host.HasPendingVideo());
    EXPECT_EQ(m_Receiver->Messages, (std::vector<Received>{{"OnRewardVideoCompleted", "DoubleIncome"},
                                                           {"OnVideoFailed", "Remedy"}}));
}

TEST_F(HostActivityTest, TheDesktopReportsTheSecondsAwayWhenFocusComesBack)
{
    engine::DesktopHostActivity host(m_App.GetWorld(), {});
    // Half a second with focus must not count. The four steps without it make 4 * 0.5 = 2 seconds,
    // and counting this one too would give 2.5.
    m_App.Step(0.5f);
    m_App.SetFocus(false);
    for (int i = 0; i < 4; ++i)
    {
        m_App.Step(0.5f);
    }
    m_App.SetFocus(true);
    // The report comes from SetFocus itself, with no further step, and there must be exactly one
    // before the first entry is read.
    ASSERT_EQ(m_Receiver->Messages.size(), 1u);
    EXPECT_EQ(m_Receiver->Messages[0], (Received{"BackgroundBonus", "2"}));
}

} // namespace
