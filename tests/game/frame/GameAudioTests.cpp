#include "engine/app/IAudioDevice.h"
#include "engine/ui/Button.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/sound/SoundComponent.h"
#include "game/club/business/GameForm.h"
#include "game/data/records/ArenaInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"
#include "tests/game/support/StartUpFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Pavondel2
{
namespace
{

// Remembers every file it was asked to play. Loads check that the file is there, as the real
// device's do; loops play until stopped, one-shots end at once.
class RecordingAudioDevice : public engine::IAudioDevice
{
public:
    struct Start
    {
        std::string Path;
        bool Loop = false;
        engine::AudioHandle Handle = engine::InvalidAudioHandle;
    };

    engine::AudioHandle Play(const std::string& path, const engine::AudioPlayParams& params) override
    {
        const engine::AudioHandle handle = ++m_Last;
        Started.push_back({path, params.Loop, handle});
        if (params.Loop)
        {
            m_Loops.insert(handle);
        }
        return handle;
    }
    void Stop(engine::AudioHandle handle, float) override { m_Loops.erase(handle); }
    bool IsPlaying(engine::AudioHandle handle) const override { return m_Loops.count(handle) != 0; }

    // The last start of the file whose path ends so ("Music/Business.mp3"), or nothing.
    std::optional<Start> Find(const std::string& ending) const
    {
        const auto it = std::find_if(Started.rbegin(), Started.rend(),
                                     [&](const Start& s) { return s.Path.ends_with(ending); });
        return it != Started.rend() ? std::optional<Start>(*it) : std::nullopt;
    }

    std::vector<Start> Started;

private:
    engine::AudioHandle m_Last = engine::InvalidAudioHandle;
    std::unordered_set<engine::AudioHandle> m_Loops;
};

class GameAudioTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override { clubtest::RegisterClubComponents(); }

    void TearDown() override
    {
        // The game lets go of the device before it goes.
        if (auto* sound = framework::FrameworkEntry::GetComponent<framework::SoundComponent>())
        {
            sound->SetAudioDevice(nullptr);
        }
        StartUpTest::TearDown();
    }

    RecordingAudioDevice m_Device;
};

TEST_F(GameAudioTest, TheClubMusicATapAndACoinReachTheDeviceFromTheirFiles)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
    framework::FrameworkEntry::GetComponent<framework::SoundComponent>()->SetAudioDevice(&m_Device);
    ASSERT_TRUE(FramesUntil([] { return Mode() != nullptr && Mode()->IsAllTraineesLoaded(); }));

    // The club's music loops on.
    const auto music = m_Device.Find("Assets/Game/Music/Business.mp3");
    ASSERT_TRUE(music.has_value());
    EXPECT_TRUE(music->Loop);
    EXPECT_TRUE(m_Device.IsPlaying(music->Handle));

    // A tap on the settings button clicks, and the settings form opening sounds too.
    GameForm* form = Mode()->GetGameForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->BtnSetting, nullptr);
    form->BtnSetting->onClick().Invoke();
    EXPECT_TRUE(m_Device.Find("Assets/Game/Sound/ButtonTap.mp3"));
    ASSERT_TRUE(FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::SettingForm); }));
    Frames(2);
    EXPECT_TRUE(m_Device.Find("Assets/Game/Sound/OpenForm.mp3"));

    // A coin flying up rings.
    GameController::Instance().ShowCoinEffect(engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(
        FramesUntil([this] { return m_Device.Find("Assets/Game/Sound/GetCoin.mp3").has_value(); }, 30));

    // Whatever else played came from a file too, and the music never stopped.
    for (const RecordingAudioDevice::Start& start : m_Device.Started)
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(start.Path)) << start.Path;
    }
    EXPECT_TRUE(m_Device.IsPlaying(music->Handle));
}

} // namespace
} // namespace Pavondel2
