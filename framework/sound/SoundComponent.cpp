#include "framework/sound/SoundComponent.h"

#include <algorithm>

#include "framework/core/Log.h"

namespace framework
{

SoundGroup* SoundComponent::AddSoundGroup(const std::string& soundGroupName)
{
    auto& group = m_Groups[soundGroupName];
    if (!group)
    {
        group = std::make_unique<SoundGroup>(soundGroupName);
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

std::optional<int> SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                             int priority, const PlaySoundParams& params)
{
    if (!HasSoundGroup(soundGroupName))
    {
        Log::Warning("Sound group '{0}' is not exist.", soundGroupName);
        return std::nullopt;
    }
    PlayingSound sound{++m_Serial, soundAssetName, soundGroupName, params};
    sound.Params.Priority = priority;
    m_Playing.push_back(sound);
    return sound.SerialId;
}

bool SoundComponent::StopSound(int serialId, float /*fadeOutSeconds*/)
{
    auto it = std::find_if(m_Playing.begin(), m_Playing.end(),
                           [serialId](const PlayingSound& s) { return s.SerialId == serialId; });
    if (it == m_Playing.end())
    {
        return false;
    }
    m_Playing.erase(it);
    return true;
}

void SoundComponent::StopAllLoadingSounds() {}

void SoundComponent::StopAllLoadedSounds(float /*fadeOutSeconds*/) { m_Playing.clear(); }

bool SoundComponent::IsPlaying(int serialId) const
{
    return std::any_of(m_Playing.begin(), m_Playing.end(),
                       [serialId](const PlayingSound& s) { return s.SerialId == serialId; });
}

void SoundComponent::Shutdown()
{
    m_Playing.clear();
    m_Groups.clear();
}

} // namespace framework
