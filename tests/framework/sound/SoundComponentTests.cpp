/*
 * Tests the sound service against a fake audio device that records what it was told, so volumes,
 * fades and stops are checked as the device would hear them. A test plays sounds, moves time
 * through the framework update and compares the device's record with the service's own answers. A
 * second fixture adds a world and the resource and entity services, to check that a sound bound to
 * an entity ends when that entity is hidden or destroyed. Handles come from the device and the ids
 * returned by PlaySound from the service; the two are separate numbers.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/sound/SoundComponent.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::PlaySoundParams;
using framework::SoundComponent;

// Remembers what reached it; files whose path names "Missing" cannot be loaded.
class FakeAudioDevice : public engine::IAudioDevice
{
public:
    bool Load(const std::string& path, std::string& error) override
    {
        ++Loads;
        if (path.find("Missing") != std::string::npos)
        {
            error = "file not found: " + path;
            return false;
        }
        return true;
    }
    // Handles count up from 1 in order of play, which lets the tests name them as constants. The
    // starting volume opens the history and SetVolume appends to it, so the length of the history
    // shows how often a volume was sent.
    engine::AudioHandle Play(const std::string& path, const engine::AudioPlayParams& params) override
    {
        const engine::AudioHandle handle = ++m_Last;
        Paths[handle] = path;
        Volumes[handle] = {params.Volume};
        Live[handle] = true;
        Loops[handle] = params.Loop;
        return handle;
    }
    void SetVolume(engine::AudioHandle handle, float volume) override { Volumes[handle].push_back(volume); }
    // The fade argument is dropped: a stop takes effect at once and is noted in call order.
    void Stop(engine::AudioHandle handle, float) override
    {
        Stopped.push_back(handle);
        Live[handle] = false;
    }
    bool IsPlaying(engine::AudioHandle handle) const override
    {
        // Uses find because the method is const; an unknown handle counts as not playing.
        auto it = Live.find(handle);
        return it != Live.end() && it->second;
    }
    // The handle must have been played before, as back() on an empty history is undefined.
    float Last(engine::AudioHandle handle) { return Volumes[handle].back(); }

    int Loads = 0;
    std::map<engine::AudioHandle, std::string> Paths;
    std::map<engine::AudioHandle, std::vector<float>> Volumes;
    std::map<engine::AudioHandle, bool> Live;
    std::map<engine::AudioHandle, bool> Loops;
    std::vector<engine::AudioHandle> Stopped;

private:
    engine::AudioHandle m_Last = 0;
};

class SoundComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        m_Sound = FrameworkEntry::Register(std::make_unique<SoundComponent>());
        // The service gets a plain pointer. The device is a member of the fixture, so it is still
        // alive while TearDown runs.
        m_Sound->SetAudioDevice(&m_Device);
        for (const char* group : {"Music", "Sound"})
        {
            m_Sound->AddSoundGroup(group);
        }
    }

    static PlaySoundParams Params(float volumeInGroup, bool loop = false, float fadeIn = 0.0f)
    {
        PlaySoundParams params;
        params.VolumeInSoundGroup = volumeInGroup;
        params.Loop = loop;
        params.FadeInSeconds = fadeIn;
        return params;
    }

    FakeAudioDevice m_Device;
    SoundComponent* m_Sound = nullptr;
};

// The heard volume is group volume times the sound's volume in the group: 0.3 * 0.5 = 0.15 for the
// music.
TEST_F(SoundComponentTest, GroupMuteAndVolumeReachPlayingSounds)
{
    m_Sound->GetSoundGroup("Music")->SetVolume(0.3f);
    const auto music = m_Sound->PlaySound("Assets/Game/Music/Bgm.mp3", "Music", 20, Params(0.5f, true));
    const auto tap = m_Sound->PlaySound("Assets/Game/Sounds/Tap.wav", "Sound", 30, Params(1.0f, true));
    ASSERT_TRUE(music && tap);
    constexpr engine::AudioHandle kMusic = 1;
    constexpr engine::AudioHandle kTap = 2;
    EXPECT_FLOAT_EQ(m_Device.Last(kMusic), 0.15f);
    EXPECT_TRUE(m_Device.Loops[kMusic]);

    struct Change
    {
        bool Mute;
        float Volume;
        float Heard;
    };
    // Traced with the sound's own 0.5: a muted group gives 0 at any volume, 0.8 gives 0.4, 2.0 is
    // held to 1 and gives 0.5, and -1.0 is held to 0.
    const Change changes[] = {{true, 0.3f, 0.0f},
                              {true, 0.8f, 0.0f},
                              {false, 0.8f, 0.4f},
                              {false, 2.0f, 0.5f},
                              {false, -1.0f, 0.0f}};
    for (const Change& c : changes)
    {
        m_Sound->GetSoundGroup("Music")->SetMute(c.Mute);
        m_Sound->GetSoundGroup("Music")->SetVolume(c.Volume);
        EXPECT_FLOAT_EQ(m_Device.Last(kMusic), c.Heard) << c.Mute << " " << c.Volume;
        // The service's own answer has to agree with what was last sent to the device.
        EXPECT_FLOAT_EQ(*m_Sound->GetEffectiveVolume(*music), c.Heard);
    }
    // A history of one entry means that nothing was sent to the tap after its start.
    EXPECT_EQ(m_Device.Volumes[kTap], std::vector<float>{1.0f}) << "the other group is untouched";

    // A sound started in a muted group starts silent.
    m_Sound->GetSoundGroup("Sound")->SetMute(true);
    m_Sound->PlaySound("Assets/Game/Sounds/Tap.wav", "Sound", 30, Params(1.0f));
    // Handle 3, because this is the third sound the device has started.
    EXPECT_FLOAT_EQ(m_Device.Last(3), 0.0f);
}

// The volume climbs to 0.5 over one real second: 0.4 s gives 0.2, and 0.4 + 0.7 = 1.1 s ends at
// exactly 0.5 and not at 0.55.
TEST_F(SoundComponentTest, FadesRunOnRealTimeAndEndExactly)
{
    const auto music = m_Sound->PlaySound("Assets/Game/Music/Bgm.mp3", "Music", 20, Params(0.5f, true, 1.0f));
    ASSERT_TRUE(music);
    constexpr engine::AudioHandle kMusic = 1;
    EXPECT_FLOAT_EQ(m_Device.Last(kMusic), 0.0f);

    FrameworkEntry::Update(0.0f, 0.4f); // game paused: the fade goes on
    EXPECT_NEAR(m_Device.Last(kMusic), 0.2f, 1e-6f);
    FrameworkEntry::Update(1.0f, 0.7f); // overshoots the second
    EXPECT_FLOAT_EQ(m_Device.Last(kMusic), 0.5f);
    // Remembers the length of the history, so that one extra message of any value would show.
    const size_t sent = m_Device.Volumes[kMusic].size();
    Step();
    EXPECT_EQ(m_Device.Volumes[kMusic].size(), sent) << "nothing more is sent once the fade is over";

    // A sound that is fading out no longer counts as playing, though the device still sounds it.
    EXPECT_TRUE(m_Sound->StopSound(*music, 1.0f));
    EXPECT_FALSE(m_Sound->IsPlaying(*music));
    EXPECT_FALSE(m_Sound->StopSound(*music)) << "a stopping sound cannot be stopped again";
    // Half of the one second fade leaves 0.5 * 0.5 = 0.25. The device is told to stop only when
    // the fade has run out, which the next update brings about at 1.1 s.
    FrameworkEntry::Update(0.5f, 0.5f);
    EXPECT_NEAR(m_Device.Last(kMusic), 0.25f, 1e-6f);
    EXPECT_TRUE(m_Device.Stopped.empty());
    FrameworkEntry::Update(0.6f, 0.6f);
    EXPECT_FLOAT_EQ(m_Device.Last(kMusic), 0.0f);
    EXPECT_EQ(m_Device.Stopped, std::vector<engine::AudioHandle>{kMusic});
}

// Three plays use two distinct missing paths, so two warnings are due. Each play of a missing file
// still returns an id.
TEST_F(SoundComponentTest, AMissingFileIsLoggedOnceAndPlaysAsSilence)
{
    framework_test::LogCapture log;
    const auto loop = m_Sound->PlaySound("Assets/Game/Music/Missing.mp3", "Music", 20, Params(1.0f, true));
    const auto once = m_Sound->PlaySound("Assets/Game/Music/Missing.mp3", "Music", 20, Params(1.0f));
    m_Sound->PlaySound("Assets/Game/Sounds/Missing.wav", "Sound", 30, Params(1.0f));
    ASSERT_TRUE(loop && once);
    // No path recorded means that the device's Play was not called for a file that failed to load.
    EXPECT_TRUE(m_Device.Paths.empty());
    const auto warnings = log.At(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u) << "one warning per missing path";
    EXPECT_NE(warnings[0].find("Assets/Game/Music/Missing.mp3"), std::string::npos);

    // Silence behaves like a sound: a loop plays until stopped, a one-shot ends at the next update.
    EXPECT_TRUE(m_Sound->IsPlaying(*loop));
    EXPECT_TRUE(m_Sound->IsPlaying(*once));
    Step();
    EXPECT_TRUE(m_Sound->IsPlaying(*loop));
    EXPECT_FALSE(m_Sound->IsPlaying(*once));
    // There is nothing to fade, yet a silent loop accepts a fade time and stops counting as
    // playing, as a real sound does.
    EXPECT_TRUE(m_Sound->StopSound(*loop, 1.0f));
    EXPECT_FALSE(m_Sound->IsPlaying(*loop));
}

TEST_F(SoundComponentTest, FinishedAndStoppedSoundsLeaveTheList)
{
    const auto once = m_Sound->PlaySound("Assets/Game/Sounds/Tap.wav", "Sound", 30, Params(1.0f));
    const auto a = m_Sound->PlaySound("Assets/Game/Sounds/A.wav", "Sound", 30, Params(1.0f, true));
    const auto b = m_Sound->PlaySound("Assets/Game/Sounds/B.wav", "Music", 30, Params(1.0f, true));
    ASSERT_TRUE(once && a && b);
    // Ids are handed out in order of play across all groups: the third sound is two above the
    // first, though it is in another group.
    EXPECT_EQ(*b, *once + 2);
    // The fake has no clock, so the test ends the sound by hand. The service notices at the next
    // update, when it asks the device.
    m_Device.Live[1] = false; // the one-shot ran out on the device
    Step();
    EXPECT_FALSE(m_Sound->IsPlaying(*once));
    EXPECT_EQ(m_Sound->PlayingSounds().size(), 2u);

    m_Sound->StopAllLoadedSounds();
    EXPECT_TRUE(m_Sound->PlayingSounds().empty());
    // Handle 1 is missing here because it had ended by itself and needed no stop. The other two
    // stop without a further update, as no fade was asked for.
    EXPECT_EQ(m_Device.Stopped, (std::vector<engine::AudioHandle>{2, 3}));

    framework_test::LogCapture log;
    // An unknown group gives no id and a warning, not an exception.
    EXPECT_FALSE(m_Sound->PlaySound("x.wav", "Voices", 0, Params(1.0f)).has_value());
    EXPECT_TRUE(log.HasWarning("Sound group 'Voices' is not exist."));
}

// Sounds bound to entities shown by the real entity service.
class BoundSoundTest : public SoundComponentTest
{
protected:
    // The template is written last, which is early enough: it is first needed when a test shows an
    // entity. Its path is relative to the temporary folder set as the asset root.
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        SoundComponentTest::SetUp();
        FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto* resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*resource);
        m_Entities = FrameworkEntry::Register(std::make_unique<framework::EntityComponent>());
        ASSERT_TRUE(m_Entities->AddEntityGroup("Effects", 4));
        m_Folder.Write("Assets/Game/Entities/Spark.json", R"({"name": "Spark"})");
    }

    // The base teardown runs while the world is still current. Afterwards the world is unset,
    // because m_World dies with the fixture and must not stay current.
    void TearDown() override
    {
        SoundComponentTest::TearDown();
        engine::World::SetCurrent(nullptr);
    }

    // The entity is ready only after an update, so one is run before asking for it. The result is
    // null if the show failed, which is why callers assert it.
    framework::EntityLogic* Show(int id)
    {
        m_Entities->ShowEntity(id, framework::EntityLogicType::Of<framework::EntityLogic>(),
                               "Assets/Game/Entities/Spark.json", "Effects");
        Step();
        return m_Entities->GetEntity(id);
    }

    // The sound loops, so it cannot end by itself and an ending must come from the entity or from
    // a stop. A null entity gives an unbound sound.
    std::optional<int> PlayBound(const framework::EntityLogic* entity)
    {
        return m_Sound->PlaySound("Assets/Game/Sounds/Hum.wav", "Sound", 30, Params(1.0f, true), entity);
    }

    framework_test::TempFolder m_Folder;
    engine::World m_World;
    framework::EntityComponent* m_Entities = nullptr;
};

// Handles follow the order of play: hidden 1, destroyed 2, stays 3, fading 4, free 5.
TEST_F(BoundSoundTest, ABoundSoundEndsWithItsEntityAndOthersPlayOn)
{
    framework::EntityLogic* hidden = Show(1);
    framework::EntityLogic* destroyed = Show(2);
    framework::EntityLogic* stays = Show(3);
    framework::EntityLogic* fading = Show(4);
    ASSERT_TRUE(hidden && destroyed && stays && fading);
    const auto ofHidden = PlayBound(hidden);
    const auto ofDestroyed = PlayBound(destroyed);
    const auto ofStays = PlayBound(stays);
    const auto ofFading = PlayBound(fading);
    const auto free = PlayBound(nullptr);
    ASSERT_TRUE(ofHidden && ofDestroyed && ofStays && ofFading && free);
    // The fade is far longer than the test runs, so this sound is still fading when its entity
    // goes. It has already left the list, hence four playing sounds.
    EXPECT_TRUE(m_Sound->StopSound(*ofFading, 5.0f));
    Step();
    EXPECT_EQ(m_Sound->PlayingSounds().size(), 4u);
    EXPECT_TRUE(m_Device.Stopped.empty());

    // Covers two ways for an entity to go: hidden through the service, and destroyed in the world
    // behind the service's back.
    m_Entities->HideEntity(1);
    engine::World::Destroy(destroyed->GetSceneObject());
    m_Entities->HideEntity(4);
    // The sounds end in the update that follows, not inside the calls that hide or destroy.
    Step();
    EXPECT_FALSE(m_Sound->IsPlaying(*ofHidden));
    EXPECT_FALSE(m_Sound->IsPlaying(*ofDestroyed));
    EXPECT_TRUE(m_Sound->IsPlaying(*ofStays));
    EXPECT_TRUE(m_Sound->IsPlaying(*free));
    // The bound sounds stop at once, the one fading out too.
    EXPECT_EQ(m_Device.Stopped, (std::vector<engine::AudioHandle>{1, 2, 4}));

    // An entity that is no longer shown gets no sound at all; a pooled instance shown again under a
    // new id is another showing.
    const size_t started = m_Device.Paths.size();
    // The pointer is still good because a hidden entity's instance goes to the pool and is not
    // deleted.
    EXPECT_FALSE(PlayBound(hidden).has_value());
    EXPECT_EQ(m_Device.Paths.size(), started);
    // Either hidden instance may come back, as both were pooled. The destroyed one cannot.
    framework::EntityLogic* again = Show(5);
    ASSERT_TRUE(again == hidden || again == fading) << "the instance comes from the pool";
    EXPECT_TRUE(PlayBound(again).has_value());
}

} // namespace
