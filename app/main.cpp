// The executable: reads the options, assembles the game and runs its frames.

#include "app/Desktop.h"
#include "app/DesktopCommands.h"
#include "app/Options.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/host/DesktopHostActivity.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/Log.h"
#include "framework/core/ReferencePool.h"
#include "framework/host/ScriptRunner.h"
#include "framework/setting/SettingComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/ScriptCommands.h"

#include <csignal>
#include <cstdio>
#include <random>

namespace
{
// The type a signal handler may portably write; beforeFrame polls it once a frame.
volatile std::sig_atomic_t s_StopRequested = 0;

// Does nothing but set the flag, since little else is allowed in a handler. The quit itself is
// requested from the frame loop, so the normal shutdown and the final save still run.
void OnStopSignal(int)
{
    s_StopRequested = 1;
}

// Returns the exit code 2, which main uses for bad options, an unreadable or invalid script, and a
// script line that fails.
int UsageError(const std::string& message)
{
    std::fprintf(stderr, "pavondel: %s\n%s", message.c_str(), app::UsageText());
    return 2;
}

std::string WhyNotReadable(const std::filesystem::path& path)
{
    // The overload with an error code does not throw, so a path that cannot even be examined falls
    // through to the last message. The answer only makes sense after a read has failed, because a
    // readable file would get that message too.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        return "there is no such file";
    }
    if (std::filesystem::is_directory(status))
    {
        return "it is a folder, not a file";
    }
    return "it cannot be read";
}

// A command that finishes at once, after doing its work.
class InstantCommand final : public framework::ScriptCommand
{
public:
    explicit InstantCommand(std::function<bool(std::string&)> run) : m_Run(std::move(run)) {}
    framework::ScriptStatus Begin(std::string& error) override
    {
        // The function must fill in the error when it returns false, as that text is what explains
        // the failure.
        return m_Run(error) ? framework::ScriptStatus::Done : framework::ScriptStatus::Failed;
    }

private:
    std::function<bool(std::string&)> m_Run;
};

void RegisterGameCommands(framework::ScriptRunner& runner, engine::Application& application)
{
    auto noArguments = [](const framework::ScriptLine& line)
    { return framework::ScriptRunner::ExpectArgCount(line, 0); };
    runner.Register("save", noArguments,
                    [](const framework::ScriptLine&)
                    {
                        return std::make_unique<InstantCommand>(
                            [](std::string& error)
                            {
                                // Whether the write worked is read from the store afterwards: if
                                // it is still dirty, the data did not get out and the line fails.
                                // Both pointers need a started game, which beforeFrame waits for
                                // before it steps the script.
                                Pavondel2::GameEntry::Setting->Save();
                                if (Pavondel2::Launcher::Store()->IsDirty())
                                {
                                    error = "the saved game could not be written";
                                    return false;
                                }
                                return true;
                            });
                    });
    runner.Register("quit", noArguments,
                    [&application](const framework::ScriptLine&)
                    {
                        return std::make_unique<InstantCommand>(
                            [&application](std::string&)
                            {
                                // Only asks for the quit; the saving and cleaning up happen in
                                // main once the frame loop has returned.
                                application.RequestQuit();
                                return true;
                            });
                    });
}
} // namespace

int main(int argc, char** argv)
{
    app::Options options;
    std::string error;
    if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    {
        return UsageError(error);
    }
    if (options.Help)
    {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }

    framework::Log::UseSpdlog();
    engine::Log::SetMinLevel(options.LogLevel);

    std::optional<std::string> scriptText;
    if (options.ScriptFile)
    {
        // Read before the game is assembled, so a wrong path ends the run without opening a window
        // or a save.
        scriptText = engine::ReadFileText(*options.ScriptFile);
        if (!scriptText)
        {
            return UsageError("cannot read the script '" + *options.ScriptFile +
                              "': " + WhyNotReadable(*options.ScriptFile));
        }
    }
    const bool haveScript = scriptText.has_value();

    // On Linux this link leads to the running program, so the assets are found whatever the
    // current directory is.
    const std::optional<std::filesystem::path> assetRoot =
        Pavondel2::Launcher::FindAssetRoot("/proc/self/exe");
    if (!assetRoot)
    {
        std::fprintf(stderr,
                     "pavondel: the game could not start: its assets (Assets/Game/) were not found beside "
                     "the program.\n");
        return 3;
    }

    const bool useWindow = !options.Headless;

    // The seed is logged below even when it was drawn at random, so the same one can be passed to
    // --seed later.
    const uint32_t seed = options.Seed.value_or(std::random_device{}());
    engine::Random::InitState(seed);
    const engine::DateTime clockStart = options.ClockStart.value_or(engine::SystemClock().Now());
    // Headless, the wall clock moves with the frames, so a run with --clock is reproducible.
    engine::Clock::Set(std::make_shared<engine::ManualClock>(clockStart));
    framework::Log::Info("Random seed {0}, clock from {1}.", seed,
                         clockStart.ToString("yyyy-MM-dd HH:mm:ss"));

    // The window outlives the application, whose renderer draws into it.
    app::Desktop desktop(*assetRoot);
    engine::Application application;
    // Declared after the desktop and the application because its commands refer to both; locals
    // are destroyed in reverse order, so the script goes first.
    framework::ScriptRunner script;
    RegisterGameCommands(script, application);
    app::RegisterDesktopCommands(script, desktop, application);
    Pavondel2::RegisterScriptCommands(script);
    if (haveScript)
    {
        if (!script.Load(*scriptText, error))
        {
            return UsageError(*options.ScriptFile + ": " + error);
        }
    }
    // Before the save is opened: a start that cannot show its window leaves the saved game as it was.
    if (useWindow && !desktop.OpenWindow(application, error))
    {
        std::fprintf(stderr,
                     "pavondel: the game window could not be opened: %s\n"
                     "The saved game was not touched; --headless runs the game without a window.\n",
                     error.c_str());
        // Code 4 is kept for a window that did not open; missing assets and a failed start give 3.
        return 4;
    }

    const std::filesystem::path saveDir =
        options.SaveDir ? std::filesystem::path(*options.SaveDir) : Pavondel2::Launcher::DefaultSaveDir();
    Pavondel2::Launcher::Build(application.GetWorld(), Pavondel2::LaunchSettings{saveDir, *assetRoot});
    if (useWindow)
    {
        engine::HostActivity::SetInstance(std::make_unique<engine::DesktopHostActivity>(
            application.GetWorld(), saveDir / Pavondel2::Launcher::AnalyticsFile));
    }

    // Until this point the signals have their default effect. From here on they end the run
    // through beforeFrame, which lets the save below take place.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    int exitCode = 0;
    // Set inside beforeFrame and read after the loop, where it suppresses the screenshot and
    // decides the exit code.
    bool startupFailed = false;
    // Before every frame, in the window as headless: stop on a signal or a failed start, drive the script.
    auto beforeFrame = [&](engine::Application& app, float previousDelta)
    {
        // Tested before anything else, so no further script line runs once a stop was asked for.
        if (s_StopRequested)
        {
            app.RequestQuit();
            return;
        }
        // The game would wait on its loading screen for ever; the run says why and ends.
        if (Pavondel2::Launcher::StartupFailure())
        {
            startupFailed = true;
            app.RequestQuit();
            return;
        }
        // The first line waits for the game's services, which come up in the first frame.
        if (!haveScript || script.IsFinished() || !Pavondel2::GameEntry::IsStarted())
        {
            return;
        }
        // In the window the game goes on after the script's last line; a failed line ends it anyway.
        const framework::ScriptStatus status = script.Step(previousDelta);
        // Headless there is nobody to close the game, so the end of the script ends the run, even
        // if a frame or time limit has not been reached.
        const bool ended = status == framework::ScriptStatus::Done && !useWindow;
        if (status == framework::ScriptStatus::Failed || ended)
        {
            app.RequestQuit();
        }
    };
    if (useWindow)
    {
        desktop.RunWindow(application, beforeFrame);
    }
    // --frames 0 and --seconds 0 end the run before its first frame; with neither it runs until quit.
    else if (options.Frames != int64_t{0} && options.Seconds != 0.0)
    {
        // An option that was not given is an empty optional, which compares unequal to zero and so
        // gets here. The driver then receives 0, meaning no limit of that kind: "--frames 90" sets
        // a frame limit of 90 and a time limit of 0.
        engine::HeadlessDriver driver(application);
        driver.SetFrameLimit(options.Frames.value_or(0));
        driver.SetTimeLimit(options.Seconds.value_or(0.0));
        bool firstFrame = true;
        driver.SetFrameCallback(
            [&](engine::Application& app)
            {
                // Keeps the same contract as the window loop: 0 before the first frame, then the
                // length of the previous one, which is fixed when headless.
                beforeFrame(app, firstFrame ? 0.0f : engine::HeadlessDriver::FrameSeconds);
                firstFrame = false;
            });
        driver.Run();
    }
    // Taken before the shutdown below, while the world still holds the last frame. It works for
    // windowed and headless runs alike.
    if (options.ScreenshotFile && !startupFailed)
    {
        if (desktop.WriteScreenshot(application.GetWorld(), *options.ScreenshotFile, error))
        {
            framework::Log::Info("Screenshot written to {0}", *options.ScreenshotFile);
        }
        else
        {
            std::fprintf(stderr, "pavondel: the screenshot could not be written: %s\n", error.c_str());
            // Provisional: a failed script replaces this 1 with 2 further down.
            exitCode = 1;
        }
    }
    if (startupFailed)
    {
        std::fprintf(stderr, "pavondel: the game could not start: %s\n",
                     Pavondel2::Launcher::StartupFailure()->c_str());
        exitCode = 3;
    }
    else if (script.Status() == framework::ScriptStatus::Failed)
    {
        std::fprintf(stderr, "pavondel: %s\n", script.Error().c_str());
        exitCode = 2;
    }

    // Quitting flushes the settings; the store then has nothing left unwritten.
    application.Shutdown();
    engine::PreferenceStore* store = Pavondel2::Launcher::Store();
    // The order matters: the application's shutdown hands the settings to the store, this call
    // writes them, and only then is the launcher shut down. Without a store there is nothing to
    // write, which counts as saved.
    const bool saved = store == nullptr || store->Save();
    Pavondel2::Launcher::Shutdown();
    framework::ReferencePool::ClearAll();
    if (!saved)
    {
        std::fprintf(stderr, "pavondel: the saved game in '%s' could not be written.\n", saveDir.c_str());
        // An earlier failure keeps its code, so a failed script still exits with 2 when the save
        // fails as well; otherwise a lost save gives 1.
        return exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}
