/*
 * Owns the one installed host and carries its messages into the current world. SendMessage first
 * picks the receivers, by object name or all of them, and then calls them one after another before
 * it returns.
 */
#include "engine/host/HostActivity.h"

#include "engine/core/Log.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{
namespace
{
std::unique_ptr<HostActivity> s_Instance;
}

HostActivity& HostActivity::GetInstance()
{
    if (!s_Instance)
    {
        s_Instance = std::make_unique<StandInHostActivity>();
    }
    return *s_Instance;
}

void HostActivity::SetInstance(std::unique_ptr<HostActivity> host)
{
    s_Instance = std::move(host);
}

bool HostActivity::SendMessage(std::string_view objectName, const std::string& message,
                               const std::string& text)
{
    World* world = World::Current();
    std::vector<IHostMessageReceiver*> receivers;
    if (world != nullptr && objectName.empty())
    {
        receivers = world->FindObjectsOfType<IHostMessageReceiver>();
    }
    else if (SceneObject* target = world != nullptr ? world->Find(objectName) : nullptr)
    {
        receivers = target->GetComponents<IHostMessageReceiver>();
    }
    // A missing world, an unknown name and an object without receivers all end here.
    if (receivers.empty())
    {
        Log::Write(LogLevel::Warning,
                   "Host message '" + message + "' has no receiver '" + std::string(objectName) + "'.");
        return false;
    }
    // The list is complete before the first handler runs, so a receiver added by a handler does
    // not get this message.
    for (IHostMessageReceiver* receiver : receivers)
    {
        receiver->OnHostMessage(message, text);
    }
    return true;
}

} // namespace engine
