/*
 * Walks the scene depth first and sorts its graphics into batches, one per canvas that sorts on
 * its own plus one for graphics outside canvases. The batch index and the combined CanvasGroup
 * state are passed down the recursion by value, while the batches are shared by the whole walk.
 * Once all roots are walked, the canvas batches are ordered and joined into one back-to-front
 * list.
 */
#include "engine/ui/CanvasGraphics.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
struct Batch
{
    const Canvas* canvas = nullptr;
    int32_t sortingOrder = 0;
    std::vector<DrawnGraphic> graphics;
};

// What the enabled groups from the root down to an object add up to. Walk takes it by value, so a
// group affects its own subtree and not its siblings.
struct GroupState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Collector
{
public:
    explicit Collector(std::unordered_set<const SceneObject*>* visited) : m_Visited(visited)
    {
        // Graphics outside canvases come first.
        m_Batches.emplace_back();
    }

    // batch is an index into m_Batches and not a reference, because adding a batch deeper in the
    // tree may reallocate the vector. 0 means that no canvas has been met yet.
    void Walk(const SceneObject& object, size_t batch, GroupState group)
    {
        if (!object.ActiveInHierarchy())
        {
            return;
        }
        // Recorded before the canvas check, so an object whose canvas is disabled is still in the
        // set, though its children are not reached.
        if (m_Visited != nullptr)
        {
            m_Visited->insert(&object);
        }

        // Runs before the object's own graphics are gathered, so a group also affects graphics
        // beside it. An alpha of 0.5 under another 0.5 gives 0.25.
        for (const CanvasGroup* g : object.GetComponents<CanvasGroup>())
        {
            if (!g->enabled())
            {
                continue;
            }
            group.alpha *= g->alpha();
            group.interactable = group.interactable && g->interactable();
            group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts();
        }

        const std::vector<Canvas*> canvases = object.GetComponents<Canvas>();
        if (!canvases.empty())
        {
            const auto enabled =
                std::find_if(canvases.begin(), canvases.end(), [](Canvas* c) { return c->enabled(); });
            // Canvases are present but none is enabled: the object's own graphics and everything
            // below are left out.
            if (enabled == canvases.end())
            {
                return;
            }
            const Canvas* canvas = *enabled;
            // The outermost canvas opens a batch whether or not it overrides the sorting. A nested
            // one without the override keeps its parent's batch, which leaves its graphics in
            // hierarchy order there.
            if (batch == 0 || canvas->overrideSorting())
            {
                Batch made;
                made.canvas = canvas;
                made.sortingOrder = canvas->sortingOrder();
                m_Batches.push_back(std::move(made));
                batch = m_Batches.size() - 1;
            }
        }

        for (Graphic* graphic : object.GetComponents<Graphic>())
        {
            if (!graphic->enabled() || graphic->IsDestroyed())
            {
                continue;
            }
            DrawnGraphic drawn;
            drawn.graphic = graphic;
            drawn.rectTransform = graphic->rectTransform();
            drawn.canvas = m_Batches[batch].canvas;
            drawn.sortingOrder = m_Batches[batch].sortingOrder;
            drawn.groupAlpha = group.alpha;
            drawn.groupInteractable = group.interactable;
            drawn.groupBlocksRaycasts = group.blocksRaycasts;
            m_Batches[batch].graphics.push_back(drawn);
        }

        const Transform* transform = object.GetTransform();
        for (int32_t i = 0; i < transform->ChildCount(); ++i)
        {
            Walk(*transform->GetChild(i)->GetSceneObject(), batch, group);
        }
    }

    // Call once, after the walks: sorting moves the batches, so indices handed out before no
    // longer match. Canvases met with orders 5, 0, 5 come out as 0, first 5, second 5.
    std::vector<DrawnGraphic> Result()
    {
        // The batch outside canvases stays first; canvases by order, ties in hierarchy order.
        std::stable_sort(m_Batches.begin() + 1, m_Batches.end(),
                         [](const Batch& a, const Batch& b) { return a.sortingOrder < b.sortingOrder; });
        std::vector<DrawnGraphic> out;
        for (Batch& batch : m_Batches)
        {
            out.insert(out.end(), batch.graphics.begin(), batch.graphics.end());
        }
        return out;
    }

private:
    std::unordered_set<const SceneObject*>* m_Visited;
    std::vector<Batch> m_Batches;
};
} // namespace

std::vector<DrawnGraphic> CollectGraphics(const World& world, std::unordered_set<const SceneObject*>* visited)
{
    Collector collector(visited);
    for (int32_t i = 0; i < world.RootCount(); ++i)
    {
        if (const SceneObject* root = world.GetRoot(i))
        {
            // Each root starts outside any canvas and with neutral group values, so nothing
            // carries over from the root before.
            collector.Walk(*root, 0, GroupState());
        }
    }
    return collector.Result();
}

} // namespace engine::ui
