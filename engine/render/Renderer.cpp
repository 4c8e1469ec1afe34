/*
 * Builds the draw list by walking the active objects depth first and sorting the enabled renderers
 * back to front, and holds the visibility test and template fields that renderers share. The sort
 * compares sorting orders alone, so equal orders depend on the walk having visited objects in
 * hierarchy order.
 */
#include "engine/render/Renderer.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

bool Renderer::IsVisibleFrom(const Camera& camera) const
{
    return camera.IsVisible(bounds());
}

void Renderer::DeserializeRenderer(const JsonValue& fields)
{
    bool enabledFlag = enabled();
    ReadMember(fields, "enabled", enabledFlag);
    // SetEnabled is called only when the value differs, so a template that repeats the present
    // state does not trigger it.
    if (enabledFlag != enabled())
    {
        SetEnabled(enabledFlag);
    }
    ReadMember(fields, "sortingOrder", m_SortingOrder);
    ReadMember(fields, "sortingLayerName", m_SortingLayerName);
}

namespace render
{

namespace
{
void CollectTree(const Transform* transform, std::vector<Renderer*>& out)
{
    const SceneObject* object = transform->GetSceneObject();
    // Checking each object's own flag is enough, because returning here also skips everything
    // below an inactive parent.
    if (!object->ActiveSelf() || object->IsDestroyed())
    {
        return;
    }
    for (Renderer* renderer : object->GetComponents<Renderer>())
    {
        if (renderer->enabled() && !renderer->IsDestroyed())
        {
            out.push_back(renderer);
        }
    }
    const int32_t count = transform->ChildCount();
    for (int32_t i = 0; i < count; ++i)
    {
        CollectTree(transform->GetChild(i), out);
    }
}
} // namespace

std::vector<Renderer*> CollectRenderers(const World& world)
{
    std::vector<Renderer*> out;
    const int32_t roots = world.RootCount();
    for (int32_t i = 0; i < roots; ++i)
    {
        if (const SceneObject* root = world.GetRoot(i))
        {
            CollectTree(root->GetTransform(), out);
        }
    }
    // Has to be a stable sort: A with order 0, B with -1 and C with 0 become B, A, C, so C is
    // still drawn over A as the hierarchy asks.
    std::stable_sort(out.begin(), out.end(),
                     [](const Renderer* a, const Renderer* b)
                     { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

Camera* FindMainCamera(const World& world)
{
    return Camera::Main(world);
}

} // namespace render

} // namespace engine
