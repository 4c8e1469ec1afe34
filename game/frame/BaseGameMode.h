#pragma once

#include <any>

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// Base of the game modes the controller switches between. While a mode is entered it hears the
// framework's form-opened and entity-shown events; a derived mode that overrides OnEnter or OnLeave calls the
// base first, so it hears them exactly while it is current.
class BaseGameMode
{
public:
    virtual ~BaseGameMode();

    virtual bool IsReady() const { return false; }
    virtual void OnEnter(const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnLeave(bool isShutDown);
    virtual void OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e);
    virtual void OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e);

    bool IsEntered() const { return m_Entered; }

private:
    bool m_Entered = false;
};

} // namespace Pavondel2
