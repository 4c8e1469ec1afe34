#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// How one sound is played.
struct PlaySoundParams
{
    int Priority = 0;
    bool Loop = false;
    float VolumeInSoundGroup = 1.0f;
    float FadeInSeconds = 0.0f;
    float SpatialBlend = 0.0f;
    float MaxDistance = 100.0f;
};

// A named group of sounds sharing one mute flag and one volume.
class SoundGroup
{
public:
    explicit SoundGroup(std::string name) : m_Name(std::move(name)) {}
    const std::string& Name() const { return m_Name; }
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    float Volume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }

private:
    std::string m_Name;
    bool m_Mute = false;
    float m_Volume = 1.0f;
};

// Sounds played in groups with volumes and mutes. Each play gets a serial id that stops it again.
class SoundComponent : public FrameworkComponent
{
public:
    struct PlayingSound
    {
        int SerialId = 0;
        std::string AssetName;
        std::string GroupName;
        PlaySoundParams Params;
    };

    SoundGroup* AddSoundGroup(const std::string& soundGroupName);
    bool HasSoundGroup(const std::string& soundGroupName) const;
    SoundGroup* GetSoundGroup(const std::string& soundGroupName);
    std::vector<std::string> GetSoundGroupNames() const;

    // The serial id of the new sound, or nothing when the group does not exist (logged).
    std::optional<int> PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, int priority,
                                 const PlaySoundParams& params);
    bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
    void StopAllLoadingSounds();
    void StopAllLoadedSounds(float fadeOutSeconds = 0.0f);
    bool IsPlaying(int serialId) const;
    const std::vector<PlayingSound>& PlayingSounds() const { return m_Playing; }

    void Shutdown() override;

private:
    std::map<std::string, std::unique_ptr<SoundGroup>> m_Groups;
    std::vector<PlayingSound> m_Playing;
    int m_Serial = 0;
};

} // namespace framework
