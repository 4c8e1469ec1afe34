#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

namespace engine
{

// One playing sound as the device knows it; 0 is never a valid handle.
using AudioHandle = int32_t;
constexpr AudioHandle InvalidAudioHandle = 0;

struct AudioPlayParams
{
    bool Loop = false;
    // 0..1; out-of-range values are clamped by the device.
    float Volume = 1.0f;
    // Seconds of real time; 0 starts at full volume.
    float FadeInSeconds = 0.0f;
};

// The sound output. Sounds are files (wav, ogg, mp3) loaded by path and played each on a channel of
// their own; the device mixes them. Stepped once per frame.
class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    virtual void Update() {}

    // Devices that do not override these (test doubles) play nothing.

    // Loads (and caches) the file; false with a reason when it is missing or cannot be decoded.
    // Loading a path again answers from the cache.
    virtual bool Load(const std::string& path, std::string& error)
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
        {
            error = "file not found: " + path;
            return false;
        }
        return true;
    }
    // Plays a loaded (or loads, then plays) file; InvalidAudioHandle when it cannot be played.
    virtual AudioHandle Play(const std::string& path, const AudioPlayParams& params)
    {
        (void)path;
        (void)params;
        return InvalidAudioHandle;
    }
    // 0..1; unknown or finished handles are ignored by these calls.
    virtual void SetVolume(AudioHandle handle, float volume)
    {
        (void)handle;
        (void)volume;
    }
    virtual void SetPaused(AudioHandle handle, bool paused)
    {
        (void)handle;
        (void)paused;
    }
    // Stops at once, or fades out over that many seconds of real time and then stops.
    virtual void Stop(AudioHandle handle, float fadeOutSeconds = 0.0f)
    {
        (void)handle;
        (void)fadeOutSeconds;
    }
    // True until the sound ends (a loop ends only when stopped); false for unknown handles.
    virtual bool IsPlaying(AudioHandle handle) const
    {
        (void)handle;
        return false;
    }
};

// Headless: nothing is heard. Loads check that the file is there, so a missing sound is reported the
// same way as with a real device; one-shot sounds end at once, loops play until they are stopped.
class NullAudioDevice final : public IAudioDevice
{
public:
    AudioHandle Play(const std::string& path, const AudioPlayParams& params) override
    {
        std::string error;
        if (!Load(path, error))
        {
            return InvalidAudioHandle;
        }
        const AudioHandle handle = ++m_LastHandle;
        if (params.Loop)
        {
            m_Loops.insert(handle);
        }
        return handle;
    }
    void Stop(AudioHandle handle, float fadeOutSeconds = 0.0f) override
    {
        (void)fadeOutSeconds;
        m_Loops.erase(handle);
    }
    bool IsPlaying(AudioHandle handle) const override { return m_Loops.count(handle) != 0; }

private:
    AudioHandle m_LastHandle = InvalidAudioHandle;
    std::unordered_set<AudioHandle> m_Loops;
};

} // namespace engine
