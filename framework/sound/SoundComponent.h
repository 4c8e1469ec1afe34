#pragma once

#include "engine/app/IAudioDevice.h"
#include "framework/core/FrameworkComponent.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace framework
{

class EntityLogic;
class SoundComponent;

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

// A named group of sounds sharing one mute flag and one volume. Changes reach the sounds of the
// group that are playing at once.
class SoundGroup
{
public:
    explicit SoundGroup(std::string name, SoundComponent* owner = nullptr)
        : m_Name(std::move(name)), m_Owner(owner)
    {
    }
    const std::string& Name() const { return m_Name; }
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    float Volume() const { return m_Volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);

private:
    std::string m_Name;
    SoundComponent* m_Owner = nullptr;
    bool m_Mute = false;
    float m_Volume = 1.0f;
};

// Sounds played in groups with volumes and mutes. Each play gets a serial id that stops it again.
//
// Sounds go to an engine::IAudioDevice: the one set here, else the running Application's, else a
// null device. A sound is heard at group volume × volume in group (0 while the group is muted) ×
// its fade. Fades in and out run on real time, so game speed does not stretch them. A sound file
// that cannot be loaded is logged once per path and plays as silence: a loop stays "playing" until
// stopped, a one-shot ends at the next update. A sound bound to an entity belongs to it: it ends,
// fading or not, at the first update after the entity is hidden or destroyed.
class SoundComponent : public FrameworkComponent
{
public:
    struct PlayingSound
    {
        int SerialId = 0;
        std::string AssetName;
        std::string GroupName;
        PlaySoundParams Params;
        engine::AudioHandle Handle = engine::InvalidAudioHandle;
        // 0..1, the fade's share of the volume.
        float Fade = 1.0f;
        float FadeSeconds = 0.0f;
        float FadeElapsed = 0.0f;
        // Where a fade-out started from (a fade-in may not have finished).
        float FadeFrom = 1.0f;
        // The device volume last sent.
        float SentVolume = -1.0f;
        // The entity the sound belongs to (0 and null for none). The pointer is only compared with
        // what the entity service shows under the id, never followed on its own.
        int BindingEntityId = 0;
        const EntityLogic* BindingEntity = nullptr;
    };

    SoundComponent();
    ~SoundComponent() override;

    // Null goes back to the application's device (or the null device).
    void SetAudioDevice(engine::IAudioDevice* device) { m_Device = device; }
    engine::IAudioDevice& AudioDevice();

    SoundGroup* AddSoundGroup(const std::string& soundGroupName);
    bool HasSoundGroup(const std::string& soundGroupName) const;
    SoundGroup* GetSoundGroup(const std::string& soundGroupName);
    std::vector<std::string> GetSoundGroupNames() const;

    // The serial id of the new sound, or nothing when the group does not exist (logged) or the
    // binding entity, when one is given, is not shown. The asset name is turned into a file through
    // the resource service's asset root when there is one.
    std::optional<int> PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                 int priority, const PlaySoundParams& params,
                                 const EntityLogic* bindingEntity = nullptr);
    // Fades out over that many seconds of real time, then stops. False for an id not playing.
    bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
    // Sounds start inside PlaySound, so none is ever loading; kept for the callers that stop both.
    void StopAllLoadingSounds();
    void StopAllLoadedSounds(float fadeOutSeconds = 0.0f);
    // Playing and not stopping.
    bool IsPlaying(int serialId) const;
    const std::vector<PlayingSound>& PlayingSounds() const { return m_Playing; }
    // The volume the sound is heard at now, or nothing when it is not playing.
    std::optional<float> GetEffectiveVolume(int serialId) const;

    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

private:
    friend class SoundGroup;

    float EffectiveVolume(const PlayingSound& sound) const;
    // False once the entity the sound is bound to is no longer shown.
    static bool BindingShown(const PlayingSound& sound);
    void ApplyVolume(PlayingSound& sound);
    void ApplyGroup(const std::string& soundGroupName);
    // Each asset's path is made once per asset root: sounds play every few frames.
    const std::string& FilePath(const std::string& soundAssetName);

    engine::IAudioDevice* m_Device = nullptr;
    std::unique_ptr<engine::IAudioDevice> m_NullDevice;
    std::map<std::string, std::unique_ptr<SoundGroup>> m_Groups;
    std::vector<PlayingSound> m_Playing;
    // Fading out before they stop; no longer playing for the callers.
    std::vector<PlayingSound> m_Stopping;
    std::set<std::string> m_ReportedMissing;
    std::map<std::string, std::string, std::less<>> m_FilePaths;
    std::filesystem::path m_FilePathRoot;
    int m_Serial = 0;
};

} // namespace framework
