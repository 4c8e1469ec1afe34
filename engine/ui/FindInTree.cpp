/*
 * Looks up an object by name or by slash-separated path, depth first with parents before children.
 * FindInTree splits off the first name and FindPath looks for it, calling FindInTree again on the
 * children for the rest, so a path of any depth is resolved one name at a time.
 */
#include "engine/ui/FindInTree.h"

namespace engine::ui
{

namespace
{
SceneObject* FindByName(SceneObject& root, std::string_view name)
{
    if (root.name() == name)
    {
        return &root;
    }
    const Transform* transform = root.GetTransform();
    for (int32_t i = 0; i < transform->ChildCount(); ++i)
    {
        if (SceneObject* found = FindByName(*transform->GetChild(i)->GetSceneObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}

// Every A in the tree is tried in turn, so "A/B" finds B under a later A when the first has none.
SceneObject* FindPath(SceneObject& root, std::string_view first, std::string_view rest)
{
    if (root.name() == first)
    {
        const Transform* transform = root.GetTransform();
        for (int32_t i = 0; i < transform->ChildCount(); ++i)
        {
            // The rest is searched from the children, so the object matched as first cannot match
            // again: "A/A" needs two objects, one below the other.
            if (SceneObject* found = FindInTree(*transform->GetChild(i)->GetSceneObject(), rest))
            {
                return found;
            }
        }
    }
    // Reached also when this object's name matched but the rest was not below it, since a deeper
    // object may carry the same name.
    const Transform* transform = root.GetTransform();
    for (int32_t i = 0; i < transform->ChildCount(); ++i)
    {
        if (SceneObject* found = FindPath(*transform->GetChild(i)->GetSceneObject(), first, rest))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* FindInTree(SceneObject& root, std::string_view path)
{
    if (path.empty())
    {
        return nullptr;
    }
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos)
    {
        return FindByName(root, path);
    }
    // "A/B/C" splits into "A" and "B/C".
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    // Paths such as "/B" and "A/" find nothing.
    if (first.empty() || rest.empty())
    {
        return nullptr;
    }
    return FindPath(root, first, rest);
}

} // namespace engine::ui
