#pragma once

#include "engine/app/IAudioDevice.h"
#include "engine/app/IInputSource.h"
#include "engine/app/IRenderer.h"
#include "engine/scene/World.h"

#include <memory>

namespace engine
{

// Owns the world and the devices and runs the frames. One frame (Step):
// time and wall clock advance -> input poll -> Start/Update -> tweens -> sequences waiting for time, a
// frame or a condition -> LateUpdate -> render -> audio -> sequences waiting for the end of the frame ->
// deferred destroys.
class Application
{
public:
    // Null devices; the new world becomes the current one.
    Application();
    Application(std::unique_ptr<IRenderer> renderer, std::unique_ptr<IAudioDevice> audio,
                std::unique_ptr<IInputSource> input);
    // Shuts down if that was not done yet.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application made last (nullptr once it is gone).
    static Application* Current();

    World& GetWorld() { return *m_World; }
    IRenderer& Renderer() { return *m_Renderer; }
    IAudioDevice& AudioDevice() { return *m_Audio; }
    IInputSource& InputSource() { return *m_Input; }
    // nullptr puts the null device back.
    void SetRenderer(std::unique_ptr<IRenderer> renderer);
    void SetAudioDevice(std::unique_ptr<IAudioDevice> audio);
    void SetInputSource(std::unique_ptr<IInputSource> input);

    // Runs one frame that lasted unscaledDelta seconds (negative or NaN counts as 0). The wall clock
    // (Clock::Current()) is advanced by the same delta; the system clock ignores that.
    void Step(float unscaledDelta);

    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    // Broadcast OnApplicationFocus / OnApplicationPause when the state changes.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return m_HasFocus; }
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }
    // OnApplicationQuit to every component, then every object is destroyed; later Steps do nothing.
    void Shutdown();
    bool IsShutDown() const { return m_ShutDown; }

private:
    static Application* s_Current;

    std::unique_ptr<World> m_World;
    std::unique_ptr<IRenderer> m_Renderer;
    std::unique_ptr<IAudioDevice> m_Audio;
    std::unique_ptr<IInputSource> m_Input;
    bool m_QuitRequested = false;
    bool m_HasFocus = true;
    bool m_Paused = false;
    bool m_ShutDown = false;
};

} // namespace engine
