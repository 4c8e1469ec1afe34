/*
 * Keeps one program-wide table from template names to the functions that add and read a component.
 * Registration and look-up both pass through EnsureBuiltins first, so the engine's names are
 * claimed before the game's. Entries are added and never removed.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/BuiltinComponents.h"

#include <map>
#include <stdexcept>

namespace engine
{
namespace
{
std::map<std::string, ComponentTypeEntry, std::less<>>& Entries()
{
    static std::map<std::string, ComponentTypeEntry, std::less<>> entries;
    return entries;
}

// The engine's types join before anything is looked up, so a template never misses them however
// the program registered (or forgot to register) its own.
void EnsureBuiltins()
{
    static bool s_Done = false;
    if (!s_Done)
    {
        // Set before the call: each built-in registration comes back through RegisterEntry and so
        // through here, and would otherwise recurse without end.
        s_Done = true;
        RegisterBuiltinComponents();
    }
}
} // namespace

void ComponentRegistry::RegisterEntry(ComponentTypeEntry entry)
{
    EnsureBuiltins();
    if (entry.TypeName.empty())
    {
        throw std::invalid_argument("A component type needs a name to be registered.");
    }
    auto& entries = Entries();
    const auto it = entries.find(entry.TypeName);
    if (it != entries.end())
    {
        // The same type again keeps the first entry; only a different type under the name is an
        // error.
        if (it->second.Type != entry.Type)
        {
            throw std::invalid_argument("The component type name '" + entry.TypeName +
                                        "' is already registered for another type.");
        }
        return;
    }
    std::string name = entry.TypeName;
    entries.emplace(std::move(name), std::move(entry));
}

const ComponentTypeEntry* ComponentRegistry::Find(std::string_view typeName)
{
    EnsureBuiltins();
    const auto& entries = Entries();
    const auto it = entries.find(typeName);
    // The pointer stays good as later types register, since std::map does not move its elements.
    return it == entries.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames()
{
    EnsureBuiltins();
    std::vector<std::string> names;
    for (const auto& [name, entry] : Entries())
    {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
