#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Json.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine
{

// A component type that reads its authored fields from a template:
//     void Deserialize(const JsonValue& fields, TemplateReferences& refs);
// It runs after the component was added and before the object wakes up (Awake, OnEnable); a field
// of the wrong form may raise JsonException, which is logged and leaves the rest at its defaults.
template <class T>
concept TemplateReadable = requires(T& component, const JsonValue& fields, TemplateReferences& refs)
{
    component.Deserialize(fields, refs);
};

// A registered component type: its name in template files, how to add one to an object and how to
// read its fields.
struct ComponentTypeEntry
{
    std::string TypeName;
    std::type_index Type = typeid(void);
    // Null when the object refuses it (a second transform of a derived kind).
    std::function<Component*(SceneObject& object)> Add;
    std::function<void(Component& component, const JsonValue& fields, TemplateReferences& refs)> Read;
};

// Component types by the names templates use for them ("Image", "Text", "SplashForm"). The engine's
// own types are registered before the first look-up; game code registers its own at start-up.
class ComponentRegistry
{
public:
    // T needs a default constructor. A type with no Deserialize takes no fields. Registering the same
    // type again under its name is harmless; an empty name or another type under a taken name throws
    // std::invalid_argument.
    template <class T> static void Register(std::string typeName)
    {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        ComponentTypeEntry entry;
        entry.TypeName = std::move(typeName);
        entry.Type = typeid(T);
        entry.Add = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
        entry.Read = [](Component& component, const JsonValue& fields, TemplateReferences& refs)
        {
            if constexpr (TemplateReadable<T>)
            {
                static_cast<T&>(component).Deserialize(fields, refs);
            }
            else
            {
                (void)component;
                (void)fields;
                (void)refs;
            }
        };
        RegisterEntry(std::move(entry));
    }

    // The entry of that name, or null.
    static const ComponentTypeEntry* Find(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName) { return Find(typeName) != nullptr; }
    // Registered names, sorted.
    static std::vector<std::string> TypeNames();

private:
    static void RegisterEntry(ComponentTypeEntry entry);
};

} // namespace engine
