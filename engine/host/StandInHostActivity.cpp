/*
 * Answers the game's host calls by method name and keeps the state of one rewarded video. The game
 * first names the receiver, message and purpose, then asks for the video, which stays pending
 * until AnswerVideo sends the result back. Custom events take a separate path and become lines of
 * the analytics file, or log entries when no file is set.
 */
#include "engine/host/StandInHostActivity.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine
{

StandInHostActivity::StandInHostActivity(std::filesystem::path analyticsFile)
    : m_AnalyticsFile(std::move(analyticsFile))
{
}

void StandInHostActivity::Call(const std::string& method, const std::vector<std::string>& args)
{
    // Accepted without effect, so they don't reach the unknown-method log line at the end.
    if (method == "initAds" || method == "showBanner" || method == "closeBanner")
    {
        return;
    }
    if (method == "rewardTovarGame")
    {
        // (receiver object, its completion message, the video's purpose)
        if (args.size() != 3 || args[0].empty())
        {
            Log::Write(LogLevel::Warning,
                       "The host call 'rewardTovarGame' needs a receiver, a message and a purpose.");
            // A malformed request leaves the receiver, message and purpose of the earlier one in
            // place.
            return;
        }
        // This only records where the answer goes; the video starts with the separate
        // 'showRewardedVideoAd' call.
        m_Receiver = args[0];
        m_CompletedMessage = args[1].empty() ? std::string("OnRewardVideoCompleted") : args[1];
        m_VideoPurpose = args[2];
        return;
    }
    if (method == "showRewardedVideoAd")
    {
        // Set before the hook, so HasPendingVideo is already true inside OnVideoStarted.
        m_VideoShowing = true;
        Log::Write(LogLevel::Info, "The host shows a rewarded video for '" + m_VideoPurpose + "'.");
        OnVideoStarted();
        return;
    }
    if (method == "customEvent")
    {
        if (args.size() != 2)
        {
            Log::Write(LogLevel::Warning,
                       "The host call 'customEvent' needs an event name and its properties.");
            return;
        }
        AppendAnalytics(args[0], args[1]);
        return;
    }
    Log::Write(LogLevel::Debug, "The host has no method '" + method + "'.");
}

bool StandInHostActivity::AnswerVideo(bool completed)
{
    if (!m_VideoShowing)
    {
        return false;
    }
    // Cleared before the hook and the message: a receiver may ask for its next video from inside
    // the handler, and that request must not be wiped out afterwards.
    m_VideoShowing = false;
    OnVideoEnded();
    SendMessage(m_Receiver, completed ? m_CompletedMessage : std::string("OnVideoFailed"), m_VideoPurpose);
    // True means a video was pending, not that a receiver got the message.
    return true;
}

bool StandInHostActivity::ReportBackground(double seconds)
{
    return SendMessage(m_Receiver, "BackgroundBonus", ToText(seconds));
}

void StandInHostActivity::AppendAnalytics(const std::string& eventName, const std::string& jsonText)
{
    // Counts events passed in, including those that are only logged or fail to be written.
    ++m_AnalyticsEvents;
    if (m_AnalyticsFile.empty())
    {
        Log::Write(LogLevel::Debug, "Analytics event " + eventName + " " + jsonText);
        return;
    }
    nlohmann::ordered_json line;
    line["event"] = eventName;
    // The game's text is kept as it stands; something that is not JSON goes in as a string.
    nlohmann::ordered_json properties = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    // With exceptions turned off, parse returns a discarded value for malformed text. Any valid
    // JSON passes, so the text 5 is stored as a number.
    if (properties.is_discarded())
    {
        Log::Write(LogLevel::Warning, "Analytics event '" + eventName + "' carries no JSON object.");
        properties = jsonText;
    }
    line["properties"] = std::move(properties);

    // Opened in append mode for each event, so earlier lines stay; binary mode keeps the line end
    // a single '\n' on every platform.
    std::ofstream out(m_AnalyticsFile, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // Flushed now so that a failed write shows in the stream state tested next.
    out.flush();
    if (!out && !m_AnalyticsWriteFailed)
    {
        // Once per run: a full disk should not flood the log.
        m_AnalyticsWriteFailed = true;
        Log::Write(LogLevel::Warning,
                   "Analytics could not be written to '" + m_AnalyticsFile.string() + "'.");
    }
}

} // namespace engine
