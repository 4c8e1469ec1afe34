/*
 * Connects the engine to SDL's window, fonts, input and sound. OpenWindow creates the window first
 * and then hands the application a renderer, an input source and an audio device, after which
 * RunWindow drives the frames. OpenWindow and WriteScreenshot share one font object, opened by
 * whichever runs first, so a screenshot does not depend on a window. Without PAVONDEL_HAVE_SDL
 * both fail with a message and RunWindow does nothing.
 */
#include "app/Desktop.h"

#include "engine/core/Log.h"
#include "engine/ui/FontMetrics.h"

#ifdef PAVONDEL_HAVE_SDL
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/SdlFrameLoop.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSystem.h"
#include "engine/backends/sdl/SdlWindow.h"
#endif

namespace app
{

#ifdef PAVONDEL_HAVE_SDL
struct Desktop::Parts
{
    engine::sdl::SdlFonts Fonts;
    bool FontsTried = false;
    bool MetricsInstalled = false;
    std::unique_ptr<engine::sdl::SdlWindow> Window;

    // Opened on first use; without a font texts are left out and the rest is still drawn.
    engine::sdl::SdlFonts& OpenFonts(const std::filesystem::path& assetRoot)
    {
        if (!FontsTried)
        {
            // Set before the attempt, so a failed open is neither retried nor logged again by
            // later calls.
            FontsTried = true;
            const std::string preferred = engine::sdl::SdlFonts::FirstFontFileIn(
                assetRoot / "Assets" / "Game" / "Localization" / "Fonts");
            std::string error;
            if (!Fonts.Open(preferred, error))
            {
                engine::Log::Write(engine::LogLevel::Warning, "Texts are not drawn: " + error);
            }
            else
            {
                engine::Log::Write(engine::LogLevel::Debug, "Texts are drawn with " + Fonts.Face().File);
            }
        }
        return Fonts;
    }
};
#else
struct Desktop::Parts
{
};
#endif

Desktop::Desktop(std::filesystem::path assetRoot)
    : m_AssetRoot(std::move(assetRoot)), m_Parts(std::make_unique<Parts>())
{
}

Desktop::~Desktop()
{
#ifdef PAVONDEL_HAVE_SDL
    // The installed metrics point into m_Parts, so they are withdrawn here, before the members are
    // destroyed. A Desktop that never installed any leaves the current ones alone.
    if (m_Parts->MetricsInstalled)
    {
        engine::IFontMetrics::Install(nullptr);
    }
#endif
}

bool Desktop::HasWindow() const
{
#ifdef PAVONDEL_HAVE_SDL
    return m_Parts->Window != nullptr;
#else
    return false;
#endif
}

bool Desktop::OpenWindow(engine::Application& application, std::string& error)
{
#ifdef PAVONDEL_HAVE_SDL
    using namespace engine::sdl;
    // Both steps that can fail come before the application is touched, so on false it keeps the
    // renderer, input and sound it had.
    if (!SdlSystem::HasDisplay(error))
    {
        return false;
    }
    m_Parts->Window = SdlWindow::Create("Pavondel", SdlWindow::DefaultWidth, SdlWindow::DefaultHeight, error);
    if (m_Parts->Window == nullptr)
    {
        return false;
    }
    SdlFonts& fonts = m_Parts->OpenFonts(m_AssetRoot);
    application.SetRenderer(std::make_unique<SdlRenderer>(*m_Parts->Window, fonts, m_AssetRoot / "Assets"));
    // Texts measured by the game then match what the window draws. Headless runs keep the
    // approximation, so they do not depend on the fonts of the machine.
    if (fonts.IsOpen())
    {
        engine::IFontMetrics::Install(&fonts);
        m_Parts->MetricsInstalled = true;
    }
    application.SetInputSource(std::make_unique<SdlInput>(*m_Parts->Window));
    application.SetAudioDevice(SdlAudio::Create());
    return true;
#else
    (void)application;
    error = "this build has no window (it was made without SDL)";
    return false;
#endif
}

void Desktop::RunWindow(engine::Application& application, const FrameCallback& callback)
{
#ifdef PAVONDEL_HAVE_SDL
    engine::sdl::RunFrameLoop(application, callback);
#else
    (void)application;
    (void)callback;
#endif
}

bool Desktop::WriteScreenshot(engine::World& world, const std::filesystem::path& file, std::string& error,
                              int32_t width, int32_t height)
{
#ifdef PAVONDEL_HAVE_SDL
    // A headless run gets here without OpenWindow, so the fonts may be opened by this call. They
    // are not installed as metrics, so taking a picture does not change how the game measures
    // text.
    return engine::sdl::WriteScreenshot(world, file, m_Parts->OpenFonts(m_AssetRoot), m_AssetRoot / "Assets",
                                        error, width, height);
#else
    (void)world;
    (void)file;
    (void)width;
    (void)height;
    error = "this build cannot write screenshots (it was made without SDL)";
    return false;
#endif
}

} // namespace app
