#pragma once

#include "engine/host/HostActivity.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine
{

// Plays the host activity where there is none: keeps the rewarded video the game asked for until an
// answer comes (a script's or the desktop's), reports time in the background, and appends analytics
// events to a JSON-lines file, one object a line: {"event":NAME,"properties":{...}}.
class StandInHostActivity : public HostActivity
{
public:
    // An empty path keeps no analytics file.
    explicit StandInHostActivity(std::filesystem::path analyticsFile = {});

    void Call(const std::string& method, const std::vector<std::string>& args) override;

    // A rewarded video was asked for ("showRewardedVideoAd" after "rewardTovarGame") and not answered.
    bool HasPendingVideo() const { return m_VideoShowing; }
    // The purpose the game gave with the pending (or last) request.
    const std::string& PendingVideoPurpose() const { return m_VideoPurpose; }
    // Answers the pending video: "OnRewardVideoCompleted" or "OnVideoFailed" to the receiver the game
    // named. False when no video is pending.
    bool AnswerVideo(bool completed);
    // "BackgroundBonus" with the seconds as text, to the receiver the game last named.
    bool ReportBackground(double seconds);

    const std::filesystem::path& AnalyticsFile() const { return m_AnalyticsFile; }
    int AnalyticsEventCount() const { return m_AnalyticsEvents; }

    // The receiver's object name given with the last video request; empty (every receiver) before.
    const std::string& Receiver() const { return m_Receiver; }

protected:
    // Hooks for the desktop: a video starts showing / was answered.
    virtual void OnVideoStarted() {}
    virtual void OnVideoEnded() {}

private:
    void AppendAnalytics(const std::string& eventName, const std::string& jsonText);

    std::filesystem::path m_AnalyticsFile;
    std::string m_Receiver;
    std::string m_CompletedMessage = "OnRewardVideoCompleted";
    std::string m_VideoPurpose;
    bool m_VideoShowing = false;
    int m_AnalyticsEvents = 0;
    bool m_AnalyticsWriteFailed = false;
};

} // namespace engine
