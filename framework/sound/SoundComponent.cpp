/*
 * Plays sounds on an audio device and steers their volume until they end. PlaySound checks the
 * group and the bound entity, loads and starts the file, and appends a record to m_Playing.
 * StopSound drops that record at once or moves it to m_Stopping for a fade-out. Update walks both
 * lists, advances the fades and erases records that have ended or lost their entity. Later volume
 * changes go through ApplyVolume, which the group setters reach by way of ApplyGroup. A group has
 * to be added before a sound can be played in it.
 */
#include "framework/sound/SoundComponent.h"

#include "engine/app/Application.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityLogic.h"
#include "framework/resource/ResourceComponent.h"

#include <algorithm>
#include <cmath>

namespace framework
{

void SoundGroup::SetMute(bool mute)
{
    m_Mute = mute;
    // A group without an owner only stores the value, as there are no sounds to pass it on to.
    if (m_Owner != nullptr)
    {
        m_Owner->ApplyGroup(m_Name);
    }
}

void SoundGroup::SetVolume(float volume)
{
    // NaN is tested first because std::clamp would let it through. It becomes silence, while 1.7
    // becomes 1 and -0.2 becomes 0.
    m_Volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (m_Owner != nullptr)
    {
        m_Owner->ApplyGroup(m_Name);
    }
}

SoundComponent::SoundComponent() = default;

SoundComponent::~SoundComponent() = default;

// The device is looked up again on each call, so the answer follows SetAudioDevice and the
// application that is current at that moment.
engine::IAudioDevice& SoundComponent::AudioDevice()
{
    if (m_Device != nullptr)
    {
        return *m_Device;
    }
    if (engine::Application* application = engine::Application::Current())
    {
        return application->AudioDevice();
    }
    // Made on first need and then kept, so later calls that fall through to here share one object.
    if (!m_NullDevice)
    {
        m_NullDevice = std::make_unique<engine::NullAudioDevice>();
    }
    return *m_NullDevice;
}

SoundGroup* SoundComponent::AddSoundGroup(const std::string& soundGroupName)
{
    // For a new name operator[] inserts an empty pointer, which is filled below. For a known name
    // the existing group comes back with its volume and mute unchanged.
    auto& group = m_Groups[soundGroupName];
    if (!group)
    {
        group = std::make_unique<SoundGroup>(soundGroupName, this);
    }
    return group.get();
}

bool SoundComponent::HasSoundGroup(const std::string& soundGroupName) const
{
    return m_Groups.count(soundGroupName) != 0;
}

SoundGroup* SoundComponent::GetSoundGroup(const std::string& soundGroupName)
{
    auto it = m_Groups.find(soundGroupName);
    return it == m_Groups.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundComponent::GetSoundGroupNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, group] : m_Groups)
    {
        names.push_back(name);
    }
    return names;
}

// The returned reference is either the argument itself or an entry of m_FilePaths. Adding entries
// to a map leaves it valid, but a change of asset root clears the map and ends it.
const std::string& SoundComponent::FilePath(const std::string& soundAssetName)
{
    const ResourceComponent* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        return soundAssetName;
    }
    // Cached paths were built from the old root, so the whole cache goes before the lookup.
    if (resource->AssetRoot() != m_FilePathRoot)
    {
        m_FilePaths.clear();
        m_FilePathRoot = resource->AssetRoot();
    }
    auto it = m_FilePaths.find(soundAssetName);
    if (it == m_FilePaths.end())
    {
        it = m_FilePaths.emplace(soundAssetName, resource->GetAssetPath(soundAssetName).string()).first;
    }
    return it->second;
}

float SoundComponent::EffectiveVolume(const PlayingSound& sound) const
{
    auto it = m_Groups.find(sound.GroupName);
    // A sound whose group cannot be found is treated as muted.
    if (it == m_Groups.end() || it->second->Mute())
    {
        return 0.0f;
    }
    // For example, group volume 0.5, volume in group 0.8 and a half-finished fade of 0.5 give 0.2.
    const float volume = it->second->Volume() * sound.Params.VolumeInSoundGroup * sound.Fade;
    // VolumeInSoundGroup comes from the caller unchecked, so the product can be NaN or leave the
    // range: 1.0 × 3.0 × 0.5 is 1.5 and is sent as 1.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool SoundComponent::BindingShown(const PlayingSound& sound)
{
    if (sound.BindingEntity == nullptr)
    {
        return true;
    }
    const EntityComponent* entities = FrameworkEntry::GetComponent<EntityComponent>();
    // The order matters: Available() is called only after the entity service has returned this
    // same pointer for the id, so a pointer to a destroyed entity is not followed.
    return entities != nullptr && entities->GetEntity(sound.BindingEntityId) == sound.BindingEntity &&
           sound.BindingEntity->Available();
}

void SoundComponent::ApplyVolume(PlayingSound& sound)
{
    const float volume = EffectiveVolume(sound);
    // Skipping an unchanged volume saves device calls. A fade inside a muted group, for instance,
    // works out to 0 at every step and sends nothing.
    if (sound.Handle == engine::InvalidAudioHandle || volume == sound.SentVolume)
    {
        return;
    }
    sound.SentVolume = volume;
    AudioDevice().SetVolume(sound.Handle, volume);
}

void SoundComponent::ApplyGroup(const std::string& soundGroupName)
{
    for (PlayingSound& sound : m_Playing)
    {
        if (sound.GroupName == soundGroupName)
        {
            ApplyVolume(sound);
        }
    }
    // Sounds that are fading out still belong to the group, so a mute has to silence them as well.
    for (PlayingSound& sound : m_Stopping)
    {
        if (sound.GroupName == soundGroupName)
        {
            ApplyVolume(sound);
        }
    }
}

std::optional<int> SoundComponent::PlaySound(const std::string& soundAssetName,
                                             const std::string& soundGroupName, int priority,
                                             const PlaySoundParams& params, const EntityLogic* bindingEntity)
{
    if (!HasSoundGroup(soundGroupName))
    {
        Log::Warning("Sound group '{0}' is not exist.", soundGroupName);
        return std::nullopt;
    }
    PlayingSound sound;
    if (bindingEntity != nullptr)
    {
        sound.BindingEntityId = bindingEntity->Id();
        sound.BindingEntity = bindingEntity;
        // Checked before a serial id is taken, so a refused play uses up no id.
        if (!BindingShown(sound))
        {
            Log::Debug("Sound '{0}' is not played: the entity it belongs to is not shown.", soundAssetName);
            return std::nullopt;
        }
    }
    sound.SerialId = ++m_Serial;
    sound.AssetName = soundAssetName;
    sound.GroupName = soundGroupName;
    sound.Params = params;
    sound.Params.Priority = priority;
    // A zero, negative or NaN duration fails this test and leaves Fade at 1, so the sound starts
    // at full fade.
    if (params.FadeInSeconds > 0.0f)
    {
        sound.Fade = 0.0f;
        sound.FadeSeconds = params.FadeInSeconds;
    }

    engine::IAudioDevice& device = AudioDevice();
    const std::string& path = FilePath(soundAssetName);
    std::string error;
    if (device.Load(path, error))
    {
        engine::AudioPlayParams play;
        play.Loop = params.Loop;
        play.Volume = EffectiveVolume(sound);
        // Fades are ours, so that mutes and volume changes during a fade still hold.
        play.FadeInSeconds = 0.0f;
        // If the device returns InvalidAudioHandle here, the record is handled from then on like a
        // sound whose file did not load.
        sound.Handle = device.Play(path, play);
        sound.SentVolume = play.Volume;
    }
    else if (m_ReportedMissing.insert(path).second)
    {
        Log::Warning("Can not load sound '{0}', it plays as silence: {1}", soundAssetName, error);
    }
    const int serialId = sound.SerialId;
    m_Playing.push_back(std::move(sound));
    return serialId;
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds)
{
    auto it = std::find_if(m_Playing.begin(), m_Playing.end(),
                           [serialId](const PlayingSound& s) { return s.SerialId == serialId; });
    if (it == m_Playing.end())
    {
        return false;
    }
    // Copied out first, because the erase destroys the element the iterator points to.
    PlayingSound sound = *it;
    m_Playing.erase(it);
    if (sound.Handle == engine::InvalidAudioHandle)
    {
        return true;
    }
    // Written as a negation so that NaN, like zero and negative values, means an immediate stop.
    if (!(fadeOutSeconds > 0.0f))
    {
        AudioDevice().Stop(sound.Handle);
        return true;
    }
    // The fade-out starts from wherever a fade-in had got to.
    sound.FadeSeconds = fadeOutSeconds;
    sound.FadeElapsed = 0.0f;
    // A 2 s fade-in stopped after 0.5 s has Fade 0.25. With a 1 s fade-out, Update then gives 0.25
    // × (1 - 0.5) = 0.125 halfway through, with no jump in volume.
    sound.FadeFrom = sound.Fade;
    m_Stopping.push_back(sound);
    return true;
}

void SoundComponent::StopAllLoadingSounds() {}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds)
{
    // The ids are collected first because StopSound erases from m_Playing, which would break a
    // loop running over it.
    std::vector<int> ids;
    for (const PlayingSound& sound : m_Playing)
    {
        ids.push_back(sound.SerialId);
    }
    for (int id : ids)
    {
        StopSound(id, fadeOutSeconds);
    }
}

bool SoundComponent::IsPlaying(int serialId) const
{
    return std::any_of(m_Playing.begin(), m_Playing.end(),
                       [serialId](const PlayingSound& s) { return s.SerialId == serialId; });
}

std::optional<float> SoundComponent::GetEffectiveVolume(int serialId) const
{
    for (const PlayingSound& sound : m_Playing)
    {
        if (sound.SerialId == serialId)
        {
            return EffectiveVolume(sound);
        }
    }
    return std::nullopt;
}

void SoundComponent::Update(float /*elapseSeconds*/, float realElapseSeconds)
{
    // A NaN, infinite or negative frame time counts as 0, so fades pause for that frame instead of
    // being corrupted.
    const float delta =
        std::isfinite(realElapseSeconds) && realElapseSeconds > 0.0f ? realElapseSeconds : 0.0f;
    engine::IAudioDevice& device = AudioDevice();

    for (auto it = m_Playing.begin(); it != m_Playing.end();)
    {
        PlayingSound& sound = *it;
        const bool silent = sound.Handle == engine::InvalidAudioHandle;
        // A silent sound has no handle to ask about, so its loop flag alone decides.
        const bool ended = silent ? !sound.Params.Loop : !device.IsPlaying(sound.Handle);
        if (ended)
        {
            it = m_Playing.erase(it);
            continue;
        }
        if (!BindingShown(sound))
        {
            if (!silent)
            {
                device.Stop(sound.Handle);
            }
            it = m_Playing.erase(it);
            continue;
        }
        if (sound.FadeSeconds > 0.0f && sound.Fade < 1.0f)
        {
            sound.FadeElapsed += delta;
            // The last step lands on full volume exactly, however far the frame overshoots.
            sound.Fade =
                sound.FadeElapsed >= sound.FadeSeconds ? 1.0f : sound.FadeElapsed / sound.FadeSeconds;
            ApplyVolume(sound);
        }
        ++it;
    }

    for (auto it = m_Stopping.begin(); it != m_Stopping.end();)
    {
        // Records here have a valid handle, since StopSound returns before queuing a silent one,
        // so the device calls below need no check.
        PlayingSound& sound = *it;
        sound.FadeElapsed += delta;
        if (!BindingShown(sound))
        {
            device.Stop(sound.Handle);
            it = m_Stopping.erase(it);
            continue;
        }
        if (sound.FadeElapsed >= sound.FadeSeconds || !device.IsPlaying(sound.Handle))
        {
            sound.Fade = 0.0f;
            ApplyVolume(sound);
            device.Stop(sound.Handle);
            it = m_Stopping.erase(it);
            continue;
        }
        sound.Fade = sound.FadeFrom * (1.0f - sound.FadeElapsed / sound.FadeSeconds);
        ApplyVolume(sound);
        ++it;
    }
}

// The serial counter keeps its value, so ids given out afterwards do not repeat earlier ones.
// Pointers obtained from AddSoundGroup or GetSoundGroup are dead after this call.
void SoundComponent::Shutdown()
{
    // The device may belong to an application that is already gone: only forget the sounds.
    m_Playing.clear();
    m_Stopping.clear();
    m_Groups.clear();
    m_ReportedMissing.clear();
    m_Device = nullptr;
}

} // namespace framework
