/*
 * Gathers links while component fields are read and makes them in one pass once the objects exist.
 * SetReader has to run before a component's fields are bound, because each request copies the
 * current object and component names for its warnings.
 */
#include "engine/assets/TemplateReferences.h"

#include "engine/core/Log.h"

namespace engine
{

void TemplateReferences::SetReader(std::string objectPath, std::string componentType)
{
    m_ObjectPath = std::move(objectPath);
    m_ComponentType = std::move(componentType);
}

void TemplateReferences::Request(std::string path, std::string what, std::function<bool(SceneObject*)> assign)
{
    // One leading slash is dropped, so "/Panel/Img" equals "Panel/Img" and "/" becomes "", the
    // root.
    if (!path.empty() && path.front() == '/')
    {
        path.erase(path.begin());
    }
    m_Pending.push_back(
        Pending{std::move(path), std::move(what), m_ObjectPath, m_ComponentType, std::move(assign)});
}

void TemplateReferences::Resolve(const std::unordered_map<std::string, SceneObject*>& objects)
{
    for (Pending& p : m_Pending)
    {
        const std::string field =
            "field '" + p.What + "' of '" + p.ComponentType + "' on '" + p.ObjectPath + "'";
        const auto it = objects.find(p.Path);
        if (it == objects.end() || it->second == nullptr)
        {
            Log::Write(LogLevel::Warning, "Template '" + m_TemplateName + "': " + field + " names '" +
                                              p.Path + "', which is not a part of the template.");
            continue;
        }
        // Assign writes the slot itself; false means it wrote null.
        if (!p.Assign(it->second))
        {
            Log::Write(LogLevel::Warning, "Template '" + m_TemplateName + "': " + field + " names '" +
                                              p.Path + "', which has no component of the type it needs.");
        }
    }
    // The entries hold pointers to slots, so they must not outlast this pass.
    m_Pending.clear();
}

} // namespace engine
