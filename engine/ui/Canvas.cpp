/*
 * Finds the canvas that decides another's drawing order by climbing the parent transforms, and
 * stretches a root canvas when it wakes. Nothing found is cached, so a change of parent, active
 * state or enabled state counts from the next query.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

namespace
{
Canvas* EnabledCanvasOn(const SceneObject& object)
{
    for (Canvas* c : object.GetComponents<Canvas>())
    {
        if (c->enabled())
        {
            return c;
        }
    }
    return nullptr;
}
} // namespace

Canvas* Canvas::ParentCanvas() const
{
    for (Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent())
    {
        const SceneObject* object = t->GetSceneObject();
        // An inactive object is passed over without ending the climb, since an ancestor further up
        // may still be active.
        if (!object->ActiveInHierarchy())
        {
            continue;
        }
        if (Canvas* c = EnabledCanvasOn(*object))
        {
            return c;
        }
    }
    return nullptr;
}

const Canvas* Canvas::SortingCanvas() const
{
    const Canvas* canvas = this;
    // Stops at the first override, so a plain canvas inside an overriding one takes that one's
    // order and the root's is not consulted.
    while (!canvas->m_OverrideSorting)
    {
        const Canvas* parent = canvas->ParentCanvas();
        if (parent == nullptr)
        {
            break;
        }
        canvas = parent;
    }
    return canvas;
}

int32_t Canvas::EffectiveSortingOrder() const
{
    return SortingCanvas()->m_SortingOrder;
}

void Canvas::Awake()
{
    // A root canvas is the screen: whatever its template said, it covers the whole reference.
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    // A nested canvas keeps the rectangle its template gave it.
    if (rect == nullptr || !isRootCanvas())
    {
        return;
    }
    rect->SetAnchorMin(Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(Vector2(0.0f, 0.0f));
    rect->SetAnchoredPosition(Vector2(0.0f, 0.0f));
}

void Canvas::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    ReadMember(fields, "sortingOrder", m_SortingOrder);
    ReadMember(fields, "overrideSorting", m_OverrideSorting);
}

} // namespace engine
