/*
 * Decides whether a graphic can be hit at a point by climbing from its object and asking the
 * enabled filters on the way, where a single refusal settles it.
 */
#include "engine/ui/RaycastFilter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui
{

bool PassesRaycastFilters(const Graphic& graphic, Vector2 screenPoint)
{
    const Canvas* canvas = graphic.canvas();
    const Canvas* sorting = canvas != nullptr ? canvas->SortingCanvas() : nullptr;
    // Stays null without a canvas, so the comparison below never matches and the climb runs to the
    // root.
    const SceneObject* last = sorting != nullptr ? sorting->GetSceneObject() : nullptr;
    for (Transform* t = graphic.GetTransform(); t != nullptr; t = t->Parent())
    {
        const SceneObject* object = t->GetSceneObject();
        for (Component* component : object->GetComponents<Component>())
        {
            if (!component->IsActiveAndEnabled())
            {
                continue;
            }
            if (const auto* filter = dynamic_cast<const IRaycastFilter*>(component))
            {
                if (!filter->IsRaycastLocationValid(screenPoint))
                {
                    return false;
                }
            }
        }
        // Tested after the object's components, so filters on the canvas object itself still have
        // their say.
        if (object == last)
        {
            break;
        }
    }
    return true;
}

} // namespace engine::ui
