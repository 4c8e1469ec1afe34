/*
 * Turns a template's node tree into live scene objects in three steps: build, link, activate.
 * Builder walks the nodes depth first, creating objects and filling components, while it notes
 * every object under its path and collects references in m_Refs. Link then resolves those
 * references against the finished path table. Both entry points hold the top objects inactive
 * until linking is over, so no component wakes up with a link still open.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <unordered_map>

namespace engine
{
namespace
{
class Builder
{
public:
    Builder(const Template& source, World& world)
        : m_Source(source), m_World(world), m_Refs(source.SourceName(), &source.SharedData())
    {
    }

    // A top object is made inactive so that nothing below it wakes up before the links are made.
    SceneObject* Build(const TemplateNode& node, Transform* parent, const std::string& path, bool top)
    {
        SceneObject* object = m_World.CreateObject(node.Name, parent);
        object->SetActive(top ? false : node.Active);
        object->SetLayer(node.Layer);
        Transform* transform = object->GetTransform();
        transform->SetLocalPosition(node.LocalPosition);
        transform->SetLocalScale(node.LocalScale);
        transform->SetLocalEulerAngles(Vector3(0.0f, 0.0f, node.LocalRotationZ));
        // The first node with a path keeps it: emplace ignores a later sibling of the same name,
        // so links reach the earlier one.
        m_Objects.emplace(path, object);

        for (const TemplateComponent& component : node.Components)
        {
            AddComponent(*object, component, path);
        }
        for (const TemplateNode& child : node.Children)
        {
            // The root of a single template has the empty path, so its child "Panel" is "Panel"
            // and a grandchild "Panel/Icon"; the root's own name is not part of a link.
            Build(child, object->GetTransform(), path.empty() ? child.Name : path + "/" + child.Name, false);
        }
        return object;
    }

    void Link() { m_Refs.Resolve(m_Objects); }

private:
    void AddComponent(SceneObject& object, const TemplateComponent& component, const std::string& path)
    {
        const std::string where = "'" + (path.empty() ? object.name() : path) + "'";
        const ComponentTypeEntry* entry = ComponentRegistry::Find(component.Type);
        if (entry == nullptr)
        {
            Warn("unknown component type '" + component.Type + "' on " + where + " is skipped.");
            return;
        }
        Component* added = nullptr;
        try
        {
            added = entry->Add(object);
        }
        catch (const std::exception& e)
        {
            Warn("component '" + component.Type + "' could not be made on " + where + ": " + e.what());
            return;
        }
        if (added == nullptr)
        {
            Warn("component '" + component.Type + "' could not be added to " + where + ".");
            return;
        }
        // Must come before Read, so that references asked for there are put down to this object
        // and component.
        m_Refs.SetReader(path.empty() ? object.name() : path, component.Type);
        try
        {
            entry->Read(*added, component.Fields, m_Refs);
        }
        catch (const std::exception& e)
        {
            // The component is kept, along with the fields it took before the exception, and the
            // build goes on.
            Warn("component '" + component.Type + "' on " + where + " has a bad field: " + e.what());
        }
    }

    void Warn(const std::string& text) const
    {
        Log::Write(LogLevel::Warning, "Template '" + m_Source.SourceName() + "': " + text);
    }

    const Template& m_Source;
    World& m_World;
    TemplateReferences m_Refs;
    std::unordered_map<std::string, SceneObject*> m_Objects;
};
} // namespace

SceneObject* Instantiate(const Template& source, World& world, Transform* parent)
{
    if (parent != nullptr && parent->GetSceneObject()->GetWorld() != &world)
    {
        Log::Write(LogLevel::Error, "Can not instantiate template '" + source.SourceName() +
                                        "' under a parent of another world.");
        return nullptr;
    }
    Builder builder(source, world);
    SceneObject* root = builder.Build(source.Root(), parent, "", true);
    builder.Link();
    // Undoes the forced inactive state from Build, and only after Link; a root authored as
    // inactive stays so.
    root->SetActive(source.Root().Active);
    return root;
}

SceneObject* Instantiate(const Template& source, Transform* parent)
{
    World* world = parent != nullptr ? parent->GetSceneObject()->GetWorld() : World::Current();
    if (world == nullptr)
    {
        Log::Write(LogLevel::Error, "Can not instantiate template '" + source.SourceName() +
                                        "': there is no world to put it in.");
        return nullptr;
    }
    return Instantiate(source, *world, parent);
}

std::vector<SceneObject*> InstantiateScene(const Template& scene, World& world)
{
    Builder builder(scene, world);
    std::vector<SceneObject*> roots;
    for (const TemplateNode& node : scene.Root().Children)
    {
        // Starting from the node's name instead of "" puts the root's name at the front of each
        // path below it.
        roots.push_back(builder.Build(node, nullptr, node.Name, true));
    }
    builder.Link();
    for (size_t i = 0; i < roots.size(); ++i)
    {
        // Roots and children match by index, since the loop above adds one root per child. A
        // single Link before this loop lets links cross between roots.
        roots[i]->SetActive(scene.Root().Children[i].Active);
    }
    return roots;
}

} // namespace engine
