/*
 * Logs failures of pointer handlers and tells whether an object or a parent of it listens to
 * pointers at all.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/Log.h"

#include <string>

namespace engine::ui
{

bool ReportHandlerException(const SceneObject& object, const char* what)
{
    Log::Write(LogLevel::Error,
               "A pointer event handler on '" + object.name() + "' failed: " + std::string(what));
    return false;
}

// Each search climbs from the object to the root, and the first hit ends the chain. Disabled
// handlers do not count, and a null object gives false.
bool HearsPointers(SceneObject* object)
{
    return FindEventHandler<IPointerDownHandler>(object) != nullptr ||
           FindEventHandler<IPointerUpHandler>(object) != nullptr ||
           FindEventHandler<IPointerClickHandler>(object) != nullptr ||
           FindEventHandler<IPointerEnterHandler>(object) != nullptr ||
           FindEventHandler<IPointerExitHandler>(object) != nullptr ||
           FindEventHandler<IBeginDragHandler>(object) != nullptr ||
           FindEventHandler<IDragHandler>(object) != nullptr ||
           FindEventHandler<IEndDragHandler>(object) != nullptr;
}

} // namespace engine::ui
