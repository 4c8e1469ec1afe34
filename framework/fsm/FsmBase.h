#pragma once

#include <string>
#include <typeindex>

namespace framework
{

// What FsmComponent needs of a state machine without knowing its owner type.
class FsmBase
{
public:
    FsmBase(std::type_index ownerType, std::string name) : m_OwnerType(ownerType), m_Name(std::move(name)) {}
    FsmBase(const FsmBase&) = delete;
    FsmBase& operator=(const FsmBase&) = delete;
    virtual ~FsmBase() = default;

    std::type_index OwnerType() const { return m_OwnerType; }
    const std::string& Name() const { return m_Name; }

    virtual int StateCount() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    virtual float CurrentStateTime() const = 0;

    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    // Leaves the current state (isShutdown = true) and destroys every state.
    virtual void Shutdown() = 0;

private:
    std::type_index m_OwnerType;
    std::string m_Name;
};

} // namespace framework
