#pragma once

#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine
{

// Links between the parts of one template being instantiated. A component's fields may name another
// object of the same template by its path below the root node ("Panel/ImgProgress"); the link is
// made once the whole tree exists, before any of its components wakes up. A path that names no part
// of the template, or a part without the wanted component, is logged as a warning and leaves the
// field null.
class TemplateReferences
{
public:
    explicit TemplateReferences(std::string templateName, TemplateSharedData* shared = nullptr)
        : m_TemplateName(std::move(templateName)), m_Shared(shared)
    {
    }

    const std::string& TemplateName() const { return m_TemplateName; }

    // Data made from a node of the fields once per template and shared by its instances (see
    // TemplateSharedData); made anew each time when the fields come from no template.
    template <class T, class F> std::shared_ptr<const T> Shared(const JsonValue& node, F&& make)
    {
        return m_Shared != nullptr ? m_Shared->Get<T>(node, std::forward<F>(make)) : make();
    }

    // Reads the path text in fields[key] (absent or null: nothing to link) and later points slot at
    // the T of that object (T may be SceneObject, Transform or any component type). The slot must
    // stay where it is until instantiation ends, as a field of the component being read does. A key
    // that is not a text raises JsonException.
    template <class T> void Bind(const JsonValue& fields, std::string_view key, T*& slot)
    {
        const auto it = fields.find(key);
        if (it == fields.end() || it->is_null())
        {
            return;
        }
        std::string path;
        ReadValue(*it, path, key);
        BindPath(std::move(path), std::string(key), slot);
    }

    // Reads a list of path texts in fields[key] and points slots[i] at the T of each; the vector is
    // sized here, so its elements stay put until instantiation ends. A key that is not a list of
    // texts raises JsonException.
    template <class T> void BindList(const JsonValue& fields, std::string_view key, std::vector<T*>& slots)
    {
        slots.clear();
        const auto it = fields.find(key);
        if (it == fields.end() || it->is_null())
        {
            return;
        }
        if (!it->is_array())
        {
            throw JsonException("JSON member '" + std::string(key) + "' must be a list of paths.");
        }
        slots.resize(it->size(), nullptr);
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            std::string path;
            ReadValue((*it)[i], path, key);
            BindPath(std::move(path), std::string(key) + "[" + std::to_string(i) + "]", slots[i]);
        }
    }

    // The same with the path given directly; what names the field in messages.
    template <class T> void BindPath(std::string path, std::string what, T*& slot)
    {
        T** target = &slot;
        Request(std::move(path), std::move(what),
                [target](SceneObject* object) -> bool
                {
                    *target = Find<T>(object);
                    return *target != nullptr;
                });
    }

    // For the instantiation: the object and component whose fields are being read, named in messages.
    void SetReader(std::string objectPath, std::string componentType);
    // Makes the links; objects maps each part's path (the root is "") to its object.
    void Resolve(const std::unordered_map<std::string, SceneObject*>& objects);

private:
    struct Pending
    {
        std::string Path;
        std::string What;
        std::string ObjectPath;
        std::string ComponentType;
        std::function<bool(SceneObject*)> Assign;
    };

    template <class T> static T* Find(SceneObject* object)
    {
        if constexpr (std::is_same_v<T, SceneObject>)
        {
            return object;
        }
        else if constexpr (std::is_base_of_v<Transform, T>)
        {
            return dynamic_cast<T*>(object->GetTransform());
        }
        else
        {
            return object->GetComponent<T>();
        }
    }

    void Request(std::string path, std::string what, std::function<bool(SceneObject*)> assign);

    std::string m_TemplateName;
    TemplateSharedData* m_Shared = nullptr;
    std::string m_ObjectPath;
    std::string m_ComponentType;
    std::vector<Pending> m_Pending;
};

} // namespace engine
