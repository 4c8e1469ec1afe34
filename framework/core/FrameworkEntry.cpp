#include "framework/core/FrameworkEntry.h"

#include <algorithm>

namespace framework
{
namespace
{
struct Registered
{
    std::type_index Type;
    std::unique_ptr<FrameworkComponent> Component;
};

// Registration order; the update order is derived from it by priority.
std::vector<Registered>& Components()
{
    static std::vector<Registered> components;
    return components;
}

std::vector<FrameworkComponent*>& UpdateOrder()
{
    static std::vector<FrameworkComponent*> order;
    return order;
}

void RebuildUpdateOrder()
{
    auto& order = UpdateOrder();
    order.clear();
    for (auto& r : Components())
    {
        order.push_back(r.Component.get());
    }
    // Stable, so services of equal priority keep their registration order.
    std::stable_sort(order.begin(), order.end(),
                     [](const FrameworkComponent* a, const FrameworkComponent* b)
                     { return a->Priority() < b->Priority(); });
}

int& Frames()
{
    static int frames = 0;
    return frames;
}

// A copy, so a service registered or shut down from inside a hook does not upset the walk.
std::vector<FrameworkComponent*> Snapshot()
{
    return UpdateOrder();
}
} // namespace

void FrameworkEntry::RegisterInternal(std::type_index type, std::unique_ptr<FrameworkComponent> component)
{
    if (Find(type) != nullptr)
    {
        throw GameFrameworkException(std::string("Component '") + type.name() + "' is already registered.");
    }
    Components().push_back(Registered{type, std::move(component)});
    RebuildUpdateOrder();
}

FrameworkComponent* FrameworkEntry::Find(std::type_index type)
{
    for (auto& r : Components())
    {
        if (r.Type == type)
        {
            return r.Component.get();
        }
    }
    return nullptr;
}

int FrameworkEntry::Count()
{
    return static_cast<int>(Components().size());
}
int FrameworkEntry::FrameCount()
{
    return Frames();
}

void FrameworkEntry::Update(float elapseSeconds, float realElapseSeconds)
{
    ++Frames();
    // The same copy as Snapshot(), in a buffer kept between frames (taken while in use).
    static std::vector<FrameworkComponent*> kept;
    std::vector<FrameworkComponent*> walk = std::move(kept);
    walk.assign(UpdateOrder().begin(), UpdateOrder().end());
    for (FrameworkComponent* c : walk)
    {
        c->Update(elapseSeconds, realElapseSeconds);
    }
    kept = std::move(walk);
}

void FrameworkEntry::OnApplicationFocus(bool hasFocus)
{
    for (FrameworkComponent* c : Snapshot())
    {
        c->OnApplicationFocus(hasFocus);
    }
}

void FrameworkEntry::OnApplicationPause(bool pauseStatus)
{
    for (FrameworkComponent* c : Snapshot())
    {
        c->OnApplicationPause(pauseStatus);
    }
}

void FrameworkEntry::OnApplicationQuit()
{
    for (FrameworkComponent* c : Snapshot())
    {
        c->OnApplicationQuit();
    }
}

void FrameworkEntry::Shutdown()
{
    auto& components = Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
    {
        it->Component->Shutdown();
    }
    // Destroyed in reverse order too: a later service may still talk to an earlier one.
    UpdateOrder().clear();
    while (!components.empty())
    {
        auto last = std::move(components.back().Component);
        components.pop_back();
        last.reset();
    }
}

} // namespace framework
