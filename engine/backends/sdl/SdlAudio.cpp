/*
 * Plays decoded sounds on SDL_mixer channels and gives each play a handle of its own, since a
 * channel number is used again once its sound ends. Play loads the file if needed, starts it and
 * writes a new handle into m_ChannelOwners at the channel's index. The volume, pause, stop and
 * query calls go back from handle to channel through ChannelOf and do nothing when that sound is
 * over. Create hands out this device only with the mixer open, which the other methods rely on.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include "engine/backends/sdl/SdlSystem.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine::sdl
{

namespace
{
constexpr int s_FirstChannels = 16;

int MixerVolume(float volume)
{
    // std::clamp lets NaN through and lround of it has no defined result, so a volume that is not
    // finite is silence. 0.5 gives 64 of MIX_MAX_VOLUME's 128.
    if (!std::isfinite(volume))
    {
        volume = 0.0f;
    }
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int Milliseconds(float seconds)
{
    // 0 stands for "no fade" in Play and Stop. 0.25 s gives 250, and the cap of 3600 s gives
    // 3600000, which fits an int.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
    {
        return 0;
    }
    return static_cast<int>(std::lround(std::min(seconds, 3600.0f) * 1000.0f));
}
} // namespace

std::unique_ptr<IAudioDevice> SdlAudio::Create()
{
    std::string error;
    bool opened = SdlSystem::InitAudio(error);
    if (opened && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
    {
        error = Mix_GetError();
        opened = false;
    }
    if (!opened)
    {
        Log::Write(LogLevel::Warning, "No audio output (" + error + "): the game plays silently.");
        return std::make_unique<NullAudioDevice>();
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    // Sized by what the mixer really allocated, so that an index in this table is a channel
    // number.
    audio->m_ChannelOwners.assign(static_cast<size_t>(Mix_AllocateChannels(s_FirstChannels)),
                                  InvalidAudioHandle);
    return audio;
}

SdlAudio::~SdlAudio()
{
    // No channel may still read a chunk when it is freed, and the chunks go while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_Chunks)
    {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

bool SdlAudio::Load(const std::string& path, std::string& error)
{
    if (m_Chunks.count(path) != 0)
    {
        return true;
    }
    if (!IAudioDevice::Load(path, error))
    {
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "cannot open " + path + ": " + SDL_GetError();
        return false;
    }
    // Closed here: asked to close the file itself, the mixer leaks it when it cannot decode it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (chunk == nullptr)
    {
        error = "cannot decode " + path + ": " + Mix_GetError();
        return false;
    }
    // Only a decoded file is kept, so a path that failed is tried afresh at the next Load or Play.
    m_Chunks[path] = chunk;
    return true;
}

AudioHandle SdlAudio::Play(const std::string& path, const AudioPlayParams& params)
{
    std::string error;
    if (!Load(path, error))
    {
        return InvalidAudioHandle;
    }
    Mix_Chunk* chunk = m_Chunks[path];
    // SDL_mixer counts repeats: -1 is endless, 0 plays once.
    const int loops = params.Loop ? -1 : 0;
    const int fade = Milliseconds(params.FadeInSeconds);
    auto start = [&]()
    { return fade > 0 ? Mix_FadeInChannel(-1, chunk, loops, fade) : Mix_PlayChannel(-1, chunk, loops); };
    int channel = start();
    if (channel < 0)
    {
        // Every channel is busy: grow and try once more.
        const int count = Mix_AllocateChannels(static_cast<int>(m_ChannelOwners.size()) * 2);
        m_ChannelOwners.resize(static_cast<size_t>(count), InvalidAudioHandle);
        channel = start();
    }
    if (channel < 0 || channel >= static_cast<int>(m_ChannelOwners.size()))
    {
        Log::Write(LogLevel::Warning, "Cannot play " + path + ": " + Mix_GetError());
        return InvalidAudioHandle;
    }
    Mix_Volume(channel, MixerVolume(params.Volume));
    const AudioHandle handle = ++m_LastHandle;
    m_ChannelOwners[static_cast<size_t>(channel)] = handle;
    return handle;
}

int SdlAudio::ChannelOf(AudioHandle handle) const
{
    // Unused channels hold this same value and would match in the search below.
    if (handle == InvalidAudioHandle)
    {
        return -1;
    }
    for (size_t c = 0; c < m_ChannelOwners.size(); ++c)
    {
        if (m_ChannelOwners[c] == handle)
        {
            // An ended sound leaves its handle in the table, so the mixer is asked too. It counts
            // a paused channel as playing, which is what lets SetPaused resume one.
            return Mix_Playing(static_cast<int>(c)) != 0 ? static_cast<int>(c) : -1;
        }
    }
    return -1;
}

void SdlAudio::SetVolume(AudioHandle handle, float volume)
{
    const int channel = ChannelOf(handle);
    if (channel >= 0)
    {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

void SdlAudio::SetPaused(AudioHandle handle, bool paused)
{
    const int channel = ChannelOf(handle);
    if (channel < 0)
    {
        return;
    }
    if (paused)
    {
        Mix_Pause(channel);
    }
    else
    {
        Mix_Resume(channel);
    }
}

void SdlAudio::Stop(AudioHandle handle, float fadeOutSeconds)
{
    const int channel = ChannelOf(handle);
    if (channel < 0)
    {
        return;
    }
    const int fade = Milliseconds(fadeOutSeconds);
    if (fade > 0)
    {
        Mix_FadeOutChannel(channel, fade);
    }
    else
    {
        Mix_HaltChannel(channel);
    }
}

bool SdlAudio::IsPlaying(AudioHandle handle) const
{
    return ChannelOf(handle) >= 0;
}

} // namespace engine::sdl
