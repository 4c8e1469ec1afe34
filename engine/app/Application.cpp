/*
 * Ties the world to its devices and fixes the order in which they run in a frame. Step feeds time
 * and input to the world, lets it update, then renders, plays audio and cleans up. The shutdown
 * flag gates Step, the focus and pause broadcasts and Shutdown itself, so after shutdown these
 * calls do nothing.
 */
#include "engine/app/Application.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine
{

Application* Application::s_Current = nullptr;

Application::Application()
    : Application(std::make_unique<NullRenderer>(), std::make_unique<NullAudioDevice>(),
                  std::make_unique<NullInputSource>())
{
}

Application::Application(std::unique_ptr<IRenderer> renderer, std::unique_ptr<IAudioDevice> audio,
                         std::unique_ptr<IInputSource> input)
    : m_World(std::make_unique<World>())
{
    // The setters replace a null argument with a null device, so Step can use the device pointers
    // without checks.
    SetRenderer(std::move(renderer));
    SetAudioDevice(std::move(audio));
    SetInputSource(std::move(input));
    World::SetCurrent(m_World.get());
    s_Current = this;
}

Application::~Application()
{
    if (!m_ShutDown)
    {
        Shutdown();
    }
    // Destroyed explicitly while the devices still exist. Left to member order, the world would go
    // last, because members are destroyed in reverse order of declaration.
    m_World.reset();
    // A newer application may have taken over the pointer, and must keep it.
    if (s_Current == this)
    {
        s_Current = nullptr;
    }
}

Application* Application::Current()
{
    return s_Current;
}

void Application::SetRenderer(std::unique_ptr<IRenderer> renderer)
{
    m_Renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Application::SetAudioDevice(std::unique_ptr<IAudioDevice> audio)
{
    m_Audio = audio ? std::move(audio) : std::make_unique<NullAudioDevice>();
}

void Application::SetInputSource(std::unique_ptr<IInputSource> input)
{
    m_Input = input ? std::move(input) : std::make_unique<NullInputSource>();
}

void Application::Step(float unscaledDelta)
{
    if (m_ShutDown)
    {
        return;
    }
    // Infinity also becomes 0. Such a frame still runs in full, just without time passing.
    const float delta = (unscaledDelta > 0.0f && std::isfinite(unscaledDelta)) ? unscaledDelta : 0.0f;
    Time::BeginFrame(delta);
    Clock::Current()->Advance(delta);
    Input& input = Input::Writer();
    m_Input->Poll(input);

    World& world = *m_World;
    world.RunUpdate();
    // After Update, so a sequence waiting on a tween resumes in the frame the tween completes.
    TweenManager::Instance().Update();
    world.RunSequences();
    world.RunLateUpdate();
    m_Renderer->Render(world);
    m_Audio->Update();
    world.RunEndOfFrame();
    world.FlushDestroyed();
    // Closes the input frame last, after the update, sequence and render passes have run with the
    // same polled input.
    input.EndFrame();
}

void Application::SetFocus(bool hasFocus)
{
    if (m_HasFocus == hasFocus || m_ShutDown)
    {
        return;
    }
    // Stored before the broadcast, so a handler that asks HasFocus gets the new value.
    m_HasFocus = hasFocus;
    m_World->BroadcastApplicationFocus(hasFocus);
}

void Application::SetPaused(bool paused)
{
    if (m_Paused == paused || m_ShutDown)
    {
        return;
    }
    m_Paused = paused;
    m_World->BroadcastApplicationPause(paused);
}

void Application::Shutdown()
{
    if (m_ShutDown)
    {
        return;
    }
    // Set before the broadcast, so a quit handler that calls Shutdown again returns at once
    // instead of recursing.
    m_ShutDown = true;
    m_World->BroadcastApplicationQuit();
    m_World->Clear();
    Log::Write(LogLevel::Debug, "Application shut down.");
}

} // namespace engine
