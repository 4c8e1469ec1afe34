#include "engine/app/IAudioDevice.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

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
    {
        out.put(static_cast<char>((i / 25) % 2 == 0 ? 96 : 160));
    }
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
    {
        handles.push_back(device->Play(clip, AudioPlayParams{true, 0.2f, 0.0f}));
    }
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

// The game's sound files, as the scripts/make-sounds script left them.
std::vector<std::filesystem::path> ShippedSoundFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"Assets/Game/Sound", "Assets/Game/Music"})
    {
        for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourceDir() / folder))
        {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(SdlAudio, EveryShippedSoundFileDecodes)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::IAudioDevice> device = engine::sdl::SdlAudio::Create();
    ASSERT_NE(dynamic_cast<engine::sdl::SdlAudio*>(device.get()), nullptr) << "the dummy mixer did not open";
    const std::vector<std::filesystem::path> files = ShippedSoundFiles();
    EXPECT_GT(files.size(), 30u);
    for (const std::filesystem::path& file : files)
    {
        std::string error;
        EXPECT_TRUE(device->Load(file.string(), error)) << error;
    }
}

// The mix as the device wrote it: 16-bit samples of all channels, interleaved.
struct DeviceOutput
{
    std::vector<int16_t> Samples;
    int SamplesPerSecond = 0;
};

// What one file sounded like at the device: played alone through SDL's disk driver, which writes the
// mix to a file (here much faster than real time).
DeviceOutput HeardAtTheDevice(const std::filesystem::path& file, bool loop,
                              const testsupport::TempFolder& folder)
{
    const std::string mixFile = (folder.Path() / (file.stem().string() + ".raw")).string();
    DeviceOutput output;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    // The driver is chosen when the audio subsystem starts: an earlier test may have started another.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "disk") != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    {
        std::unique_ptr<engine::IAudioDevice> device = engine::sdl::SdlAudio::Create();
        if (dynamic_cast<engine::sdl::SdlAudio*>(device.get()) == nullptr)
        {
            ADD_FAILURE() << "the disk driver did not open";
            return {};
        }
        Uint16 format = 0;
        int frequency = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (format != AUDIO_S16SYS)
        {
            ADD_FAILURE() << "the mixer chose another sample format: " << format;
            return {};
        }
        output.SamplesPerSecond = frequency * channels;
        const engine::AudioHandle handle = device->Play(file.string(), AudioPlayParams{loop, 1.0f, 0.0f});
        EXPECT_NE(handle, InvalidAudioHandle) << file;
        // A one-shot plays to its end; a loop until three seconds of the mix are written, and then it
        // must still be playing. The bound only keeps a stuck device from hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const std::uintmax_t threeSeconds = 3u * static_cast<std::uintmax_t>(output.SamplesPerSecond) * 2u;
        auto going = [&]()
        {
            if (!loop)
            {
                return device->IsPlaying(handle);
            }
            std::error_code ec;
            return std::filesystem::file_size(mixFile, ec) < threeSeconds;
        };
        while (std::chrono::steady_clock::now() < until && going())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(device->IsPlaying(handle), loop) << file;
        // A few more buffers, so the sound's end is written out too.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string bytes = testsupport::ReadFile(mixFile);
    output.Samples.resize(bytes.size() / sizeof(int16_t));
    std::memcpy(output.Samples.data(), bytes.data(), output.Samples.size() * sizeof(int16_t));
    return output;
}

// Slices of 10 ms loud enough to be heard: RMS above about -36 dB.
int HeardSlices(const DeviceOutput& output)
{
    const std::vector<int16_t>& samples = output.Samples;
    const size_t slice = static_cast<size_t>(output.SamplesPerSecond / 100);
    int heard = 0;
    for (size_t start = 0; start + slice <= samples.size(); start += slice)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + slice; ++i)
        {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        heard += std::sqrt(sum / slice) > 500.0 ? 1 : 0;
    }
    return heard;
}

TEST(SdlAudio, ATapACoinAndTheClubMusicAreHeardAtTheDevice)
{
    testsupport::TempFolder folder;
    const std::filesystem::path assets = testsupport::SourceDir() / "Assets/Game";
    struct Case
    {
        std::filesystem::path File;
        bool Loop;
        // Slices of 10 ms heard at least.
        int Heard;
    };
    const Case cases[] = {
        {assets / "Sound/ButtonTap.mp3", false, 3},
        {assets / "Sound/GetCoin.mp3", false, 20},
        // The loop plays on past its first seconds.
        {assets / "Music/Business.mp3", true, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.File.string());
        const DeviceOutput output = HeardAtTheDevice(c.File, c.Loop, folder);
        ASSERT_FALSE(output.Samples.empty());
        EXPECT_GE(HeardSlices(output), c.Heard);
    }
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
