#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A component that takes messages from the host activity. The host addresses a scene object by its
// name; every receiver on that object gets the message.
class IHostMessageReceiver
{
public:
    virtual void OnHostMessage(const std::string& message, const std::string& text) = 0;

protected:
    ~IHostMessageReceiver() = default;
};

// The host activity the game runs inside. The game calls host methods by name with text arguments;
// the host answers by sending messages with one text to a scene object by name. Everything runs on the
// frame loop's thread, so nothing here locks.
class HostActivity
{
public:
    virtual ~HostActivity() = default;

    // The host's singleton. Until one is installed, a stand-in that keeps no analytics file answers.
    static HostActivity& GetInstance();
    // nullptr puts the default stand-in back.
    static void SetInstance(std::unique_ptr<HostActivity> host);

    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;

    // Host → game: delivers the message at once to the receivers on the active root object named
    // objectName in the current world; an empty name reaches every active receiver. False (logged)
    // when nothing received it.
    static bool SendMessage(std::string_view objectName, const std::string& message, const std::string& text);
};

} // namespace engine
