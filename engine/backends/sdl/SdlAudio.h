#pragma once

#include "engine/app/IAudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine::sdl
{

// Sound through SDL2_mixer: every file is decoded whole when loaded (wav, ogg, mp3) and each play
// takes a free mixer channel, more channels being added when all are busy.
class SdlAudio final : public IAudioDevice
{
public:
    // The mixer device, or the null one (saying why) when no audio output can be opened.
    static std::unique_ptr<IAudioDevice> Create();

    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Load(const std::string& path, std::string& error) override;
    AudioHandle Play(const std::string& path, const AudioPlayParams& params) override;
    void SetVolume(AudioHandle handle, float volume) override;
    void SetPaused(AudioHandle handle, bool paused) override;
    void Stop(AudioHandle handle, float fadeOutSeconds = 0.0f) override;
    bool IsPlaying(AudioHandle handle) const override;

private:
    SdlAudio() = default;
    // The channel the handle still plays on, or -1.
    int ChannelOf(AudioHandle handle) const;

    std::map<std::string, Mix_Chunk*> m_Chunks;
    // The handle last started on each channel.
    std::vector<AudioHandle> m_ChannelOwners;
    AudioHandle m_LastHandle = InvalidAudioHandle;
};

} // namespace engine::sdl
