#pragma once

#include <any>
#include <optional>
#include <string>

namespace Pavondel2
{

class Entity;

// The game's one way to play music and sounds by table id, and to mute and set the volume of a sound
// group, storing the choice as it goes.
class SoundExtension
{
public:
    static constexpr float FadeVolumeDuration = 1.0f;

    static std::optional<int> PlayMusic(int musicId, const std::any& userData = {});
    static void StopMusic();
    // A sound bound to an entity is heard only while the entity is shown: none when it is not, and
    // it stops once the entity is hidden.
    static std::optional<int> PlaySound(int soundId, Entity* bindingEntity = nullptr,
                                        const std::any& userData = {});

    static void Mute(const std::string& soundGroupName, bool mute);
    static bool IsMuted(const std::string& soundGroupName);
    static float GetVolume(const std::string& soundGroupName);
    static void SetVolume(const std::string& soundGroupName, float volume);

    // The music playing, if any.
    static std::optional<int> MusicSerialId() { return s_MusicSerialId; }

private:
    inline static std::optional<int> s_MusicSerialId;
};

} // namespace Pavondel2
