/*
 * Turns what scene components go through into text lines that a test can compare with an expected
 * order. Recorder writes the hooks it receives to a Journal it only refers to, while EngineTest
 * owns that journal and also collects log messages. The fixture resets the engine's global time,
 * clock, input and log state both before and after a test. A fixture that overrides SetUp or
 * TearDown has to call the base versions, and the journal must outlive the recorders, because
 * their destructors still write to it.
 */
#pragma once

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace enginetest
{

// What happened, in order, as "tag.Hook" lines.
struct Journal
{
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    // The lines that start with prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
        {
            // Searching backwards from position 0 can only match at the very start, so "R." finds
            // "R.Start" but not "xR.Start".
            if (l.rfind(prefix, 0) == 0)
            {
                out.push_back(l);
            }
        }
        return out;
    }
    // Compares whole lines: "tick" does not count "tick@1".
    size_t Count(const std::string& line) const
    {
        size_t n = 0;
        for (const auto& l : lines)
        {
            n += l == line ? 1 : 0;
        }
        return n;
    }
};

// Writes each hook it receives to the journal; optional actions run inside the hooks.
class Recorder : public engine::Component
{
public:
    using Action = std::function<void(Recorder&)>;

    // The Awake action comes in here, unlike the other actions, because Awake runs before
    // AddComponent returns and a caller could not set a member in time.
    Recorder(Journal& journal, std::string tag, Action onAwake = {})
        : m_Journal(journal), m_Tag(std::move(tag)), m_OnAwake(std::move(onAwake))
    {
    }
    ~Recorder() override { m_Journal.Add(m_Tag + ".Freed"); }

    const std::string& Tag() const { return m_Tag; }

    Action onEnable;
    Action onStart;
    Action onUpdate;
    Action onLateUpdate;
    Action onDisable;
    Action onDestroy;

protected:
    void Awake() override { Hook("Awake", m_OnAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool focus) override { m_Journal.Add(m_Tag + ".Focus" + (focus ? "1" : "0")); }
    void OnApplicationPause(bool paused) override { m_Journal.Add(m_Tag + ".Pause" + (paused ? "1" : "0")); }
    void OnApplicationQuit() override { m_Journal.Add(m_Tag + ".Quit"); }

private:
    void Hook(const char* name, const Action& action)
    {
        // The line is written before the action runs, so whatever the action causes is journaled
        // after the hook that caused it.
        m_Journal.Add(m_Tag + "." + name);
        if (action)
        {
            action(*this);
        }
    }

    Journal& m_Journal;
    std::string m_Tag;
    Action m_OnAwake;
};

// Fresh global state for each test: time from zero, the system clock, no input, log captured.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Clock::ResetToSystem();
        engine::Input::Reset();
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        // The sink holds this fixture's pointer, so TearDown must take it out before the fixture
        // dies. The text is copied because a string_view does not own its characters.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text)
                             { logged.emplace_back(level, std::string(text)); });
    }

    void TearDown() override
    {
        engine::Log::ResetSink();
        engine::Log::SetMinLevel(engine::LogLevel::Info);
        engine::Time::Reset();
        engine::Clock::ResetToSystem();
        engine::Input::Reset();
    }

    size_t LoggedAt(engine::LogLevel level, const std::string& containing) const
    {
        size_t n = 0;
        for (const auto& [l, text] : logged)
        {
            n += (l == level && text.find(containing) != std::string::npos) ? 1 : 0;
        }
        return n;
    }

    // Thirty steps make one second, which lets tests turn waiting times into frame numbers.
    static constexpr float Frame = 1.0f / 30.0f;

    std::vector<std::pair<engine::LogLevel, std::string>> logged;
    Journal journal;
};

} // namespace enginetest
