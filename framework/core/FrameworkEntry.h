#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/core/GameFrameworkException.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace framework
{

// The registry of framework services: one instance per type, updated once per frame in priority
// order and shut down in reverse registration order.
class FrameworkEntry
{
public:
    template <class T> static T* Register(std::unique_ptr<T> component)
    {
        static_assert(std::is_base_of_v<FrameworkComponent, T>, "services derive from FrameworkComponent");
        if (component == nullptr)
        {
            throw GameFrameworkException("Component is invalid.");
        }
        T* raw = component.get();
        RegisterInternal(typeid(T), std::move(component));
        return raw;
    }

    // The service registered under exactly this type, or null.
    template <class T> static T* GetComponent() { return static_cast<T*>(Find(typeid(T))); }

    static int Count();
    // Framework updates run so far; lets a service tell "this frame" from "a later frame".
    static int FrameCount();

    static void Update(float elapseSeconds, float realElapseSeconds);
    static void OnApplicationFocus(bool hasFocus);
    static void OnApplicationPause(bool pauseStatus);
    static void OnApplicationQuit();

    // Shuts every service down in reverse registration order and empties the registry.
    static void Shutdown();

private:
    static void RegisterInternal(std::type_index type, std::unique_ptr<FrameworkComponent> component);
    static FrameworkComponent* Find(std::type_index type);
};

} // namespace framework
