#pragma once

namespace framework
{

// Update order of the services inside one framework update: lower values run first. Queued events
// go out before anything reacts to this frame, loads complete after the forms and entities have run.
namespace UpdatePriority
{
inline constexpr int Event = 0;
inline constexpr int Procedure = 10;
inline constexpr int Fsm = 20;
inline constexpr int Entity = 30;
inline constexpr int UI = 40;
inline constexpr int Resource = 50;
inline constexpr int Setting = 60;
inline constexpr int Default = 100;
} // namespace UpdatePriority

// Base of every framework service. Services are plain objects owned by FrameworkEntry, which calls
// these hooks; they are not scene components.
class FrameworkComponent
{
public:
    FrameworkComponent() = default;
    FrameworkComponent(const FrameworkComponent&) = delete;
    FrameworkComponent& operator=(const FrameworkComponent&) = delete;
    virtual ~FrameworkComponent() = default;

    virtual int Priority() const { return UpdatePriority::Default; }
    virtual void Update(float elapseSeconds, float realElapseSeconds)
    {
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    virtual void Shutdown() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool pauseStatus) { (void)pauseStatus; }
    virtual void OnApplicationQuit() {}
};

} // namespace framework
