/*
 * Turns music and sound table ids into calls on the sound component, and applies mute and volume
 * to named sound groups while writing the same choice to the settings. Both play paths look the id
 * up in its table, fill the play parameters and pass on an asset path; an id without a row ends in
 * a warning and an empty result. Music also keeps its serial id in s_MusicSerialId, which
 * StopMusic needs later, so one track at most is remembered. The group methods share FindGroup,
 * which has already logged the warning when they get null.
 */
#include "game/frame/SoundExtension.h"

#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/data/rows/DRMusic.h"
#include "game/data/rows/DRSound.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/Entity.h"

namespace Pavondel2
{
namespace
{
// The group, or nothing after the warning the caller's operation owes.
framework::SoundGroup* FindGroup(const std::string& soundGroupName)
{
    if (soundGroupName.empty())
    {
        framework::Log::Warning("Sound group is invalid.");
        return nullptr;
    }
    framework::SoundGroup* group = GameEntry::Sound->GetSoundGroup(soundGroupName);
    if (group == nullptr)
    {
        framework::Log::Warning("Sound group '{0}' is invalid.", soundGroupName);
    }
    return group;
}
} // namespace

std::optional<int> SoundExtension::PlayMusic(int musicId, const std::any& /*userData*/)
{
    // Must come before the new serial id is stored below, or the old track could no longer be
    // stopped from here. It also precedes the lookup, so an unknown id still ends the current
    // music.
    StopMusic();
    const auto* table = GameEntry::DataTable->GetDataTable<DRMusic>();
    const DRMusic* row = table != nullptr ? table->GetDataRow(musicId) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Can not load music '{0}' from data table.", musicId);
        return std::nullopt;
    }
    framework::PlaySoundParams params;
    params.Priority = 64;
    params.Loop = true;
    params.VolumeInSoundGroup = 1.0f;
    params.FadeInSeconds = FadeVolumeDuration;
    params.SpatialBlend = 0.0f;
    s_MusicSerialId = GameEntry::Sound->PlaySound(AssetUtility::GetMusicAsset(row->AssetName()), "Music",
                                                  Constant::AssetPriority::MusicAsset, params);
    return s_MusicSerialId;
}

void SoundExtension::StopMusic()
{
    // Tests whether an id is held, not its value, so a serial id of 0 still counts as music to
    // stop.
    if (!s_MusicSerialId)
    {
        return;
    }
    GameEntry::Sound->StopSound(*s_MusicSerialId, FadeVolumeDuration);
    // Forgetting the id at once makes a second StopMusic do nothing, even if the one-second fade
    // is still running.
    s_MusicSerialId.reset();
}

// Unlike music, the serial id is not kept here; a caller that wants to stop the sound early must
// hold on to the result.
std::optional<int> SoundExtension::PlaySound(int soundId, Entity* bindingEntity, const std::any& /*userData*/)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRSound>();
    const DRSound* row = table != nullptr ? table->GetDataRow(soundId) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Can not load sound '{0}' from data table.", soundId);
        return std::nullopt;
    }
    framework::PlaySoundParams params;
    params.Priority = row->Priority();
    params.Loop = row->Loop();
    params.VolumeInSoundGroup = row->Volume();
    params.SpatialBlend = row->SpatialBlend();
    params.MaxDistance = row->MaxDistance();
    // Each sound's asset path is made once: a busy club plays one every few frames.
    static AssetPaths s_Assets(&AssetUtility::GetSoundAsset);
    static const std::string group = "Sound";
    return GameEntry::Sound->PlaySound(s_Assets.Get(row->AssetName()), group,
                                       Constant::AssetPriority::SoundAsset, params, bindingEntity);
}

void SoundExtension::Mute(const std::string& soundGroupName, bool mute)
{
    framework::SoundGroup* group = FindGroup(soundGroupName);
    if (group == nullptr)
    {
        return;
    }
    // An unknown group has returned by now, so no setting is stored for it.
    group->SetMute(mute);
    GameEntry::Setting->SetBool(engine::Format(Constant::Setting::SoundGroupMuted, soundGroupName), mute);
    GameEntry::Setting->Save();
}

bool SoundExtension::IsMuted(const std::string& soundGroupName)
{
    const framework::SoundGroup* group = FindGroup(soundGroupName);
    return group != nullptr && group->Mute();
}

float SoundExtension::GetVolume(const std::string& soundGroupName)
{
    const framework::SoundGroup* group = FindGroup(soundGroupName);
    // An unknown group reads as 0, the same as a group turned fully down.
    return group != nullptr ? group->Volume() : 0.0f;
}

void SoundExtension::SetVolume(const std::string& soundGroupName, float volume)
{
    framework::SoundGroup* group = FindGroup(soundGroupName);
    if (group == nullptr)
    {
        return;
    }
    group->SetVolume(volume);
    // The key is formatted with the group name, and the value stored is the argument itself, not
    // one read back from the group.
    GameEntry::Setting->SetFloat(engine::Format(Constant::Setting::SoundGroupVolume, soundGroupName), volume);
    GameEntry::Setting->Save();
}

} // namespace Pavondel2
