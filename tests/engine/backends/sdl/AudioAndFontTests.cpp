#include "engine/app/IAudioDevice.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using engine::AudioPlayParams;
using engine::InvalidAudioHandle;

// A short mono 8-bit PCM tone.
void WriteWav(const std::filesystem::path& path, int samples)
{
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + static_cast<uint32_t>(samples));
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 22050);
    u32(out, 22050);
    u16(out, 1);
    u16(out, 8);
    out.write("data", 4);
    u32(out, static_cast<uint32_t>(samples));
    for (int i = 0; i < samples; ++i)
        out.put(static_cast<char>((i / 25) % 2 == 0 ? 96 : 160));
}

// Both devices report a missing or broken file the same way and never start it.
void ExpectRefusesBadFiles(engine::IAudioDevice& device, const testsupport::TempFolder& folder)
{
    std::string error;
    const std::string missing = (folder.Path() / "none.wav").string();
    EXPECT_FALSE(device.Load(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_EQ(device.Play(missing, {}), InvalidAudioHandle);
    // Unknown handles are ignored.
    device.SetVolume(12345, 0.5f);
    device.SetPaused(12345, true);
    device.Stop(12345, 1.0f);
    EXPECT_FALSE(device.IsPlaying(12345));
    EXPECT_FALSE(device.IsPlaying(InvalidAudioHandle));
}

TEST(NullAudioDevice, LoopsPlayUntilStoppedAndOneShotsEndAtOnce)
{
    testsupport::TempFolder folder;
    const std::string clip = (folder.Path() / "clip.wav").string();
    WriteWav(clip, 2205);
    engine::NullAudioDevice device;
    ExpectRefusesBadFiles(device, folder);

    std::string error;
    EXPECT_TRUE(device.Load(clip, error)) << error;
    const engine::AudioHandle once = device.Play(clip, {});
    const engine::AudioHandle loop = device.Play(clip, AudioPlayParams{true, 0.5f, 1.0f});
    EXPECT_NE(once, InvalidAudioHandle);
    EXPECT_NE(loop, once);
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_TRUE(device.IsPlaying(loop));
    device.Stop(loop, 2.0f);
    EXPECT_FALSE(device.IsPlaying(loop));
}

TEST(SdlAudio, PlaysStopsAndRefusesThroughTheMixer)
{
    // The dummy driver mixes without a sound card, as on a build machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempFolder folder;
    const std::string clip = (folder.Path() / "clip.wav").string();
    WriteWav(clip, 22050);
    const std::string broken = (folder.Path() / "broken.wav").string();
    std::ofstream(broken) << "not a sound";

    std::unique_ptr<engine::IAudioDevice> device = engine::sdl::SdlAudio::Create();
    ASSERT_NE(dynamic_cast<engine::sdl::SdlAudio*>(device.get()), nullptr) << "the dummy mixer did not open";
    ExpectRefusesBadFiles(*device, folder);
    std::string error;
    EXPECT_FALSE(device->Load(broken, error));
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;

    // More sounds than the first channels: the mixer grows.
    std::vector<engine::AudioHandle> handles;
    for (int i = 0; i < 20; ++i)
        handles.push_back(device->Play(clip, AudioPlayParams{true, 0.2f, 0.0f}));
    for (engine::AudioHandle h : handles)
    {
        ASSERT_NE(h, InvalidAudioHandle);
        EXPECT_TRUE(device->IsPlaying(h));
    }
    device->SetVolume(handles[0], 2.0f);
    device->SetPaused(handles[1], true);
    EXPECT_TRUE(device->IsPlaying(handles[1])) << "a paused sound is still there";
    device->Stop(handles[0]);
    EXPECT_FALSE(device->IsPlaying(handles[0]));
    // A fade-out keeps playing until it has faded.
    device->Stop(handles[2], 5.0f);
    EXPECT_TRUE(device->IsPlaying(handles[2]));
    EXPECT_TRUE(device->IsPlaying(handles[3]));
}

TEST(SdlFonts, FindsAChineseFontAndMeasuresWithIt)
{
    const engine::sdl::FontFace face = engine::sdl::SdlFonts::FindCjkFont();
    ASSERT_FALSE(face.File.empty()) << "no font with Chinese glyphs (fonts-wqy-microhei) is installed";

    engine::sdl::SdlFonts fonts;
    std::string error;
    // A game font that is not there gives way to the system's.
    ASSERT_TRUE(fonts.Open("/nonexistent/Main.TTF", error)) << error;
    EXPECT_EQ(fonts.Face().File, face.File);
    const float one = fonts.Measure("中", 40);
    EXPECT_GT(one, 30.0f);
    EXPECT_NEAR(fonts.Measure("中文字", 40), 3 * one, 2.0f);
    EXPECT_LT(fonts.Measure("i", 40), one);
    EXPECT_GE(fonts.LineHeight(40), 40.0f);
    EXPECT_FLOAT_EQ(fonts.Measure("", 40), 0.0f);
}

TEST(SdlFonts, TheFirstFontFileOfTheGameFolderIsPreferred)
{
    testsupport::TempFolder folder;
    EXPECT_EQ(engine::sdl::SdlFonts::FirstFontFileIn(folder.Path()), "");
    EXPECT_EQ(engine::sdl::SdlFonts::FirstFontFileIn(folder.Path() / "missing"), "");
    std::ofstream(folder.Path() / "notes.txt") << "x";
    std::ofstream(folder.Path() / "Zeta.TTF") << "x";
    std::ofstream(folder.Path() / "Alpha.ttf") << "x";
    EXPECT_EQ(engine::sdl::SdlFonts::FirstFontFileIn(folder.Path()), (folder.Path() / "Alpha.ttf").string());

    // A broken game font is passed over for the system's.
    engine::sdl::SdlFonts fonts;
    std::string error;
    ASSERT_TRUE(fonts.Open((folder.Path() / "Alpha.ttf").string(), error)) << error;
    EXPECT_NE(fonts.Face().File, (folder.Path() / "Alpha.ttf").string());
}
} // namespace
