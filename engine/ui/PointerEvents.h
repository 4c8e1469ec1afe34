#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace engine
{

class Graphic;

enum class PointerButton
{
    Left,
    Right,
    Middle,
};

// A graphic under a screen point.
struct RaycastResult
{
    SceneObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The sorting order of the canvas it is drawn with.
    int32_t sortingOrder = 0;
    // Its place in the draw order (higher is in front).
    int32_t depth = 0;
    Vector2 screenPosition;
    // Where the pointer meets the world, for hits on world colliders (graphic is null for those).
    Vector3 worldPosition;

    bool IsValid() const { return gameObject != nullptr; }
};

// One pointer (a touch or the mouse) as the event system sees it. Positions are reference screen
// pixels (y up, origin bottom-left).
struct PointerEventData
{
    // The finger id of a touch; -1 for the mouse.
    int32_t pointerId = -1;
    Vector2 position;
    // Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;
    // The object the pointer is over, the one that took the press (the handler found for the
    // pressed object), the object actually pressed, and the one being dragged.
    SceneObject* pointerEnter = nullptr;
    SceneObject* pointerPress = nullptr;
    SceneObject* rawPointerPress = nullptr;
    SceneObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects the pointer is inside, from pointerEnter up to the root.
    std::vector<SceneObject*> hovered;
    // Still a click if released now (a drag that started elsewhere ends that).
    bool eligibleForClick = false;
    bool dragging = false;
    // A drag only begins once the pointer moved the event system's threshold; a handler may clear
    // this in OnPointerDown to drag at once.
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    // Unscaled time of the last click.
    float clickTime = 0.0f;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

// Components implement these to hear pointers; the event system calls every implementing component
// of the nearest object up the hierarchy that has an active and enabled one.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Released over the same object that took the press.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Enter and exit reach every object the pointer comes into or leaves, not only the nearest.
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

namespace ui
{

// Components of the object implementing H that are active and enabled.
template <class H> std::vector<H*> EventHandlersOn(const SceneObject& object)
{
    std::vector<H*> out;
    if (!object.ActiveInHierarchy())
    {
        return out;
    }
    for (Component* component : object.GetComponents<Component>())
    {
        if (!component->IsActiveAndEnabled())
        {
            continue;
        }
        if (H* handler = dynamic_cast<H*>(component))
        {
            out.push_back(handler);
        }
    }
    return out;
}

// The object itself or the nearest parent with a handler of type H, or null.
template <class H> SceneObject* FindEventHandler(SceneObject* object)
{
    for (SceneObject* o = object; o != nullptr;
         o = o->GetTransform()->Parent() != nullptr ? o->GetTransform()->Parent()->GetSceneObject() : nullptr)
    {
        if (!EventHandlersOn<H>(*o).empty())
        {
            return o;
        }
    }
    return nullptr;
}

// Whether the object or a parent hears any pointer event: a world collider that hears none (a
// walker's body, say) lets a tap through to what lies under it.
bool HearsPointers(SceneObject* object);

// Calls method on every handler of type H on the object; false when it has none. An exception from a
// handler is logged and the others still run.
bool ReportHandlerException(const SceneObject& object, const char* what);
template <class H>
bool ExecuteEvent(SceneObject* object, PointerEventData& eventData, void (H::*method)(PointerEventData&))
{
    if (object == nullptr)
    {
        return false;
    }
    const std::vector<H*> handlers = EventHandlersOn<H>(*object);
    for (H* handler : handlers)
    {
        try
        {
            (handler->*method)(eventData);
        }
        catch (const std::exception& e)
        {
            ReportHandlerException(*object, e.what());
        }
    }
    return !handlers.empty();
}

// Executes on the nearest object up the hierarchy that handles H; that object, or null.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* object, PointerEventData& eventData,
                              void (H::*method)(PointerEventData&))
{
    SceneObject* target = FindEventHandler<H>(object);
    ExecuteEvent<H>(target, eventData, method);
    return target;
}

} // namespace ui

} // namespace engine
