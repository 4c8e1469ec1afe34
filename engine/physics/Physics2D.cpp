/*
 * Finds the colliders under a point by walking the hierarchy from each root, parents before
 * children, and gives each hit a draw order and a running object index. Sorting both in descending
 * order puts the topmost collider first. The single-collider query takes the front of that list,
 * and the screen query converts its point to world space before running the same search.
 */
#include "engine/physics/Physics2D.h"

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine
{

namespace
{
// Behind every renderer: a collider nothing is drawn for.
constexpr int64_t s_Undrawn = std::numeric_limits<int64_t>::min();

struct Hit
{
    BoxCollider2D* collider = nullptr;
    // Wider than the 32-bit sorting orders, so s_Undrawn lies below even the lowest order a
    // renderer can have.
    int64_t order = s_Undrawn;
    int32_t index = 0;
};

// The order the collider's object is seen at: its own enabled renderers, else the nearest parent's.
int64_t SeenOrder(const SceneObject* object)
{
    // The climb ends at the first object with an enabled renderer, so orders are not combined
    // across levels: a collider whose own renderer has order 2 keeps 2 under a parent with order
    // 9.
    for (const Transform* t = object->GetTransform(); t != nullptr; t = t->Parent())
    {
        bool found = false;
        int32_t best = std::numeric_limits<int32_t>::min();
        for (const Renderer* renderer : t->GetSceneObject()->GetComponents<Renderer>())
        {
            if (!renderer->enabled())
            {
                continue;
            }
            found = true;
            best = std::max(best, renderer->sortingOrder());
        }
        if (found)
        {
            return best;
        }
    }
    return s_Undrawn;
}

// The index is passed by reference through the whole recursion and across roots, so it numbers the
// visited objects in depth-first order.
void CollectTree(const Transform* transform, Vector2 point, int32_t& index, std::vector<Hit>& out)
{
    const SceneObject* object = transform->GetSceneObject();
    if (!object->ActiveSelf() || object->IsDestroyed())
    {
        // Leaves out the whole branch: the children of an inactive object are not visited, even
        // when their own flag is on.
        return;
    }
    const int32_t here = index++;
    for (BoxCollider2D* collider : object->GetComponents<BoxCollider2D>())
    {
        if (!collider->IsDestroyed() && collider->OverlapPoint(point))
        {
            // The order is worked out for hits only, since it may climb the parents up to the
            // root.
            out.push_back(Hit{collider, SeenOrder(object), here});
        }
    }
    const int32_t count = transform->ChildCount();
    for (int32_t i = 0; i < count; ++i)
    {
        CollectTree(transform->GetChild(i), point, index, out);
    }
}
} // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(const World& world, Vector2 worldPoint)
{
    std::vector<Hit> hits;
    int32_t index = 0;
    const int32_t roots = world.RootCount();
    for (int32_t i = 0; i < roots; ++i)
    {
        if (const SceneObject* root = world.GetRoot(i))
        {
            CollectTree(root->GetTransform(), worldPoint, index, hits);
        }
    }
    // Hits with (order, index) of (1, 4), (1, 7) and (3, 2) come out as (3, 2), (1, 7), (1, 4).
    // Colliders on one object tie on both values, and the stable sort keeps them in the order they
    // were collected.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b)
                     { return a.order != b.order ? a.order > b.order : a.index > b.index; });
    std::vector<BoxCollider2D*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits)
    {
        out.push_back(hit.collider);
    }
    return out;
}

BoxCollider2D* Physics2D::OverlapPoint(const World& world, Vector2 worldPoint)
{
    const std::vector<BoxCollider2D*> all = OverlapPointAll(world, worldPoint);
    return all.empty() ? nullptr : all.front();
}

std::vector<BoxCollider2D*> Physics2D::RaycastScreenPoint(const World& world, const Camera& camera,
                                                          Vector2 screenPoint, Vector3* worldPoint)
{
    const Vector3 p = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    if (worldPoint != nullptr)
    {
        *worldPoint = p;
    }
    return OverlapPointAll(world, {p.x, p.y});
}

} // namespace engine
