/*
 * Turns touches and the mouse into pointer events on scene objects, once per Update. Process reads
 * the input, collects the drawn graphics, forgets objects that are gone, and then raycasts and
 * handles each pointer in turn. What a pointer has pressed, dragged and hovered lives in its
 * m_Pointers entry between frames, and Press, Drag, Release and HandleEnterExit all work on that
 * entry. Handlers can change the scene or disable this system in the middle of the loop, so
 * liveness is checked again and clearing the pointers is put off until the loop has ended.
 */
#include "engine/input/EventSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{

// Not an owner: it points at the system enabled last, or is null.
EventSystem* EventSystem::s_Current = nullptr;

namespace
{
// Seconds of unscaled time, measured from press to press.
constexpr float s_DoubleClickTime = 0.3f;

SceneObject* ParentOf(const SceneObject* object)
{
    const Transform* parent = object->GetTransform()->Parent();
    return parent != nullptr ? parent->GetSceneObject() : nullptr;
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object)
{
    for (const SceneObject* o = object; o != nullptr; o = ParentOf(o))
    {
        if (o == ancestor)
        {
            return true;
        }
    }
    return false;
}

// Climbs from a until it meets an object that also holds b. For Panel/A and Panel/B that is Panel;
// for a parent and its child it is the parent; for separate trees it is null.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b)
{
    if (a == nullptr || b == nullptr)
    {
        return nullptr;
    }
    for (SceneObject* o = a; o != nullptr; o = ParentOf(o))
    {
        if (IsAncestorOrSelf(o, b))
        {
            return o;
        }
    }
    return nullptr;
}

std::vector<RaycastResult> Raycast(const std::vector<DrawnGraphic>& graphics, Vector2 point)
{
    std::vector<RaycastResult> hits;
    // Walked from the back, so the graphic collected last becomes the first hit, and the callers
    // take the front of the list as the target.
    for (size_t i = graphics.size(); i-- > 0;)
    {
        const DrawnGraphic& drawn = graphics[i];
        // Handlers run between the pointers of one frame may have removed what was collected.
        if (drawn.graphic->IsDestroyed() || !drawn.graphic->GetSceneObject()->ActiveInHierarchy())
        {
            continue;
        }
        if (drawn.canvas == nullptr || drawn.rectTransform == nullptr || !drawn.groupBlocksRaycasts ||
            !drawn.graphic->raycastTarget() || !drawn.rectTransform->ContainsScreenPoint(point) ||
            !ui::PassesRaycastFilters(*drawn.graphic, point))
        {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = drawn.graphic->GetSceneObject();
        hit.graphic = drawn.graphic;
        hit.sortingOrder = drawn.sortingOrder;
        // The index in the collected list, so a larger depth means collected later.
        hit.depth = static_cast<int32_t>(i);
        hit.screenPosition = point;
        hits.push_back(hit);
    }
    return hits;
}

void KeepIfAlive(SceneObject*& object, const std::unordered_set<const SceneObject*>& alive)
{
    // The pointer may refer to a deleted object, so only its address is looked up and it is not
    // dereferenced.
    if (object != nullptr && alive.count(object) == 0)
    {
        object = nullptr;
    }
}

void KeepIfAlive(RaycastResult& hit, const std::unordered_set<const SceneObject*>& alive)
{
    if (hit.gameObject != nullptr && alive.count(hit.gameObject) == 0)
    {
        // The whole hit is reset, since its graphic belonged to the object that went away.
        hit = RaycastResult();
    }
}
} // namespace

EventSystem* EventSystem::current()
{
    return s_Current;
}

EventSystem::~EventSystem()
{
    if (s_Current == this)
    {
        s_Current = nullptr;
    }
}

void EventSystem::OnEnable()
{
    s_Current = this;
}

void EventSystem::OnDisable()
{
    // Objects may be going away with it; nothing is told, the pointers are just forgotten.
    if (m_Processing)
    {
        // Process still holds a reference into m_Pointers while handlers run; clearing the map now
        // would leave it dangling, so Process clears it after its loop.
        m_ForgetPointers = true;
    }
    else
    {
        m_Pointers.clear();
    }
    // Checked so that a system enabled later, which has taken over as current, is not unset by
    // this one going away.
    if (s_Current == this)
    {
        s_Current = nullptr;
    }
}

void EventSystem::OnDestroy()
{
    if (s_Current == this)
    {
        s_Current = nullptr;
    }
}

void EventSystem::Update()
{
    Process();
}

// Tests UI graphics only and collects them afresh on each call; Process instead collects once and
// shares the list among its pointers.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    const World* world = GetSceneObject()->GetWorld();
    if (world == nullptr)
    {
        return {};
    }
    return Raycast(ui::CollectGraphics(*world), screenPoint);
}

std::vector<RaycastResult> EventSystem::RaycastWorld(Vector2 screenPoint) const
{
    const World* world = GetSceneObject()->GetWorld();
    const Camera* camera = world != nullptr ? render::FindMainCamera(*world) : nullptr;
    if (camera == nullptr)
    {
        return {};
    }
    // Pointers are in reference pixels; the camera may be set to another screen size.
    const Vector2 cameraPoint{screenPoint.x / RectTransform::ReferenceSize.x * camera->pixelWidth(),
                              screenPoint.y / RectTransform::ReferenceSize.y * camera->pixelHeight()};
    Vector3 worldPoint;
    const std::vector<BoxCollider2D*> colliders =
        Physics2D::RaycastScreenPoint(*world, *camera, cameraPoint, &worldPoint);
    std::vector<RaycastResult> hits;
    hits.reserve(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        // Skipped colliders still use up an index, so depths can have gaps.
        if (!ui::HearsPointers(colliders[i]->GetSceneObject()))
        {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = colliders[i]->GetSceneObject();
        // Runs 0, -1, -2 and so on, so colliders earlier in the physics result keep the higher
        // depth.
        hit.depth = -static_cast<int32_t>(i);
        hit.screenPosition = screenPoint;
        // x and y come from the ray's world point, z from the collider's own object.
        hit.worldPosition = {worldPoint.x, worldPoint.y, colliders[i]->GetTransform()->position().z};
        hits.push_back(hit);
    }
    return hits;
}

// Looks at the graphic, not the object: hits from RaycastWorld carry no graphic, so a pointer over
// a world collider alone does not count. The answer is that of the last Process, not a new
// raycast.
bool EventSystem::IsPointerOverGameObject() const
{
    for (const auto& [id, state] : m_Pointers)
    {
        if (state.data.pointerCurrentRaycast.graphic != nullptr)
        {
            return true;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const
{
    const auto it = m_Pointers.find(pointerId);
    return it != m_Pointers.end() && it->second.data.pointerCurrentRaycast.graphic != nullptr;
}

// The result points into m_Pointers and must not be kept across frames, because ReadInput erases
// finished touches.
const PointerEventData* EventSystem::GetPointer(int32_t pointerId) const
{
    const auto it = m_Pointers.find(pointerId);
    return it != m_Pointers.end() ? &it->second.data : nullptr;
}

// Builds this frame's list of pointers: the real touches, then endings made up for touches that
// vanished, then the mouse if there are no touches.
std::vector<EventSystem::PointerInput> EventSystem::ReadInput()
{
    // Touches that ended last frame are done with.
    for (auto it = m_Pointers.begin(); it != m_Pointers.end();)
    {
        it = it->second.released ? m_Pointers.erase(it) : std::next(it);
    }

    std::vector<PointerInput> inputs;
    const int32_t touchCount = Input::TouchCount();
    for (int32_t i = 0; i < touchCount; ++i)
    {
        const Touch touch = Input::GetTouch(i);
        PointerInput input;
        input.id = touch.fingerId;
        input.position = touch.position;
        input.pressedThisFrame = touch.phase == TouchPhase::Began;
        input.releasedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A touch counts as held in its first frame too, and no longer in the one where it ends or
        // is cancelled.
        input.held = !input.releasedThisFrame;
        inputs.push_back(input);
    }
    // A touch that vanished without ending ends where it was last seen.
    for (auto& [id, state] : m_Pointers)
    {
        // The mouse has no touch to vanish, and a pointer that isn't pressed has nothing to
        // release.
        if (id == MousePointerId || !state.pressed)
        {
            continue;
        }
        const bool present =
            std::any_of(inputs.begin(), inputs.end(), [&](const PointerInput& in) { return in.id == id; });
        if (!present)
        {
            PointerInput input;
            input.id = id;
            input.position = state.data.position;
            // The made-up ending runs through the normal release path, so the pressed object still
            // gets its OnPointerUp.
            input.releasedThisFrame = true;
            inputs.push_back(input);
        }
    }
    // Real touches silence the mouse for this frame. Made-up endings don't count here, as
    // touchCount was taken before they were added.
    if (touchCount > 0)
    {
        return inputs;
    }

    const Vector2 mouse = Input::MousePosition();
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    // Until it first moves or a button is used, the mouse is left out, so an idle one hovers
    // nothing. After that it is reported in each frame without touches, even when still.
    if (down || up || held || mouse != m_LastMousePosition)
    {
        m_MouseActive = true;
    }
    m_LastMousePosition = mouse;
    if (m_MouseActive)
    {
        PointerInput input;
        input.id = MousePointerId;
        input.position = mouse;
        input.pressedThisFrame = down;
        input.releasedThisFrame = up;
        input.held = held;
        inputs.push_back(input);
    }
    return inputs;
}

// Must run before this frame's events, because the stored pointers are dereferenced there. Objects
// missing from the alive set are dropped without exit, up or end-drag events.
void EventSystem::DropDeadObjects(const std::unordered_set<const SceneObject*>& alive)
{
    for (auto& [id, state] : m_Pointers)
    {
        PointerEventData& data = state.data;
        KeepIfAlive(data.pointerEnter, alive);
        KeepIfAlive(data.pointerPress, alive);
        KeepIfAlive(data.rawPointerPress, alive);
        KeepIfAlive(data.pointerDrag, alive);
        KeepIfAlive(state.lastPress, alive);
        KeepIfAlive(data.pointerCurrentRaycast, alive);
        KeepIfAlive(data.pointerPressRaycast, alive);
        if (data.pointerDrag == nullptr)
        {
            // A drag without its object is over; the flag left on would make Drag skip OnBeginDrag
            // later.
            data.dragging = false;
        }
        data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                          [&](SceneObject* o) { return alive.count(o) == 0; }),
                           data.hovered.end());
        // The deepest object still there stands in for one that went.
        if (data.pointerEnter == nullptr)
        {
            // hovered is ordered deepest first, so its front is the nearest survivor, and the next
            // HandleEnterExit compares against that.
            data.pointerEnter = data.hovered.empty() ? nullptr : data.hovered.front();
        }
    }
}

void EventSystem::Process()
{
    World* world = GetSceneObject()->GetWorld();
    if (world == nullptr)
    {
        return;
    }
    // Comes before the early return because it also retires the touches that ended last frame.
    const std::vector<PointerInput> inputs = ReadInput();
    if (inputs.empty() && m_Pointers.empty())
    {
        return;
    }
    // Filled in the same pass that collects the graphics, and used to judge the pointers stored in
    // earlier frames.
    std::unordered_set<const SceneObject*> alive;
    const std::vector<DrawnGraphic> graphics = ui::CollectGraphics(*world, &alive);
    DropDeadObjects(alive);
    m_Processing = true;
    for (const PointerInput& input : inputs)
    {
        // A handler of the previous pointer may have disabled this system; the remaining input is
        // then dropped.
        if (!IsActiveAndEnabled())
        {
            break;
        }
        // A touch that ends without having begun here (the system was just enabled) is ignored.
        if (input.releasedThisFrame && m_Pointers.count(input.id) == 0)
        {
            continue;
        }
        // Creates the entry when a pointer is first seen. The reference must hold until
        // ProcessPointer returns, which is why OnDisable doesn't clear the map during the loop.
        PointerState& state = m_Pointers[input.id];
        state.data.pointerId = input.id;
        std::vector<RaycastResult> hits = Raycast(graphics, input.position);
        // World colliders are tried only when no graphic was hit, so the UI covers whatever lies
        // behind it.
        if (hits.empty())
        {
            hits = RaycastWorld(input.position);
        }
        ProcessPointer(state, input, hits);
    }
    m_Processing = false;
    // Carries out the clearing that OnDisable put off.
    if (m_ForgetPointers)
    {
        m_Pointers.clear();
        m_ForgetPointers = false;
    }
}

void EventSystem::ProcessPointer(PointerState& state, const PointerInput& input,
                                 const std::vector<RaycastResult>& hits)
{
    PointerEventData& data = state.data;
    // A pointer seen for the first time has no earlier position, so its delta is zero rather than
    // a jump from the origin.
    data.delta = state.seen ? input.position - data.position : Vector2();
    data.position = input.position;
    data.button = PointerButton::Left;
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
    state.seen = true;
    SceneObject* current = data.pointerCurrentRaycast.gameObject;
    const bool isTouch = input.id != MousePointerId;

    if (input.pressedThisFrame && !state.pressed)
    {
        // Enter events go out before the press, so a handler is hovered by the time it hears
        // OnPointerDown.
        HandleEnterExit(state, current);
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        Press(state);
        state.pressed = true;
        // The press frame ends here; drag and release are looked at from the next frame on.
        return;
    }
    // Movement of the last frame counts before the release, so a quick scripted drag still drags.
    if (state.pressed)
    {
        Drag(state);
    }
    if (input.releasedThisFrame && state.pressed)
    {
        Release(state);
        state.pressed = false;
        if (isTouch)
        {
            // A lifted finger hovers nothing, so everything it entered gets an exit. The mouse
            // instead falls through to the hover update below.
            HandleEnterExit(state, nullptr);
            // Only marks the entry; it stays readable for the rest of the frame and is erased by
            // the next ReadInput.
            state.released = true;
            return;
        }
    }
    else if (isTouch && !state.pressed)
    {
        // Touches hover only while pressed.
        return;
    }
    HandleEnterExit(state, current);
}

void EventSystem::Press(PointerState& state)
{
    PointerEventData& data = state.data;
    SceneObject* current = data.pointerCurrentRaycast.gameObject;
    data.eligibleForClick = true;
    data.delta = Vector2();
    data.dragging = false;
    // Set before OnPointerDown runs, so that handler can turn the threshold off for this press.
    data.useDragThreshold = true;
    data.pressPosition = data.position;

    SceneObject* pressed =
        ui::ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
    if (pressed == nullptr)
    {
        // With nobody to take the down event, a click handler still becomes the pressed object, so
        // that Release can match it.
        pressed = ui::FindEventHandler<IPointerClickHandler>(current);
    }

    const float now = Time::unscaledTime();
    // Presses on one object at 10.0 s and 10.2 s count as 2, while a second press at 10.35 s
    // starts again at 1. Time is unscaled, so pausing the game does not stretch the window.
    if (pressed != nullptr && pressed == state.lastPress && now - data.clickTime < s_DoubleClickTime)
    {
        ++data.clickCount;
    }
    else
    {
        data.clickCount = 1;
    }
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = current;
    state.lastPress = pressed;
    // Looked up apart from the press: a button inside a scrolling list can take the press while
    // the list takes the drag.
    data.pointerDrag = ui::FindEventHandler<IDragHandler>(current);
}

void EventSystem::Drag(PointerState& state)
{
    PointerEventData& data = state.data;
    if (data.pointerDrag == nullptr)
    {
        return;
    }
    bool started = false;
    if (!data.dragging)
    {
        const Vector2 moved = data.position - data.pressPosition;
        // Compared as squares to spare the root. With a threshold of 10, a move of (6, 8) gives
        // 100 >= 100 and starts the drag.
        const bool far = moved.x * moved.x + moved.y * moved.y >= m_DragThreshold * m_DragThreshold;
        // With the threshold turned off, the drag begins in the first frame after the press, even
        // without movement.
        if (!far && data.useDragThreshold)
        {
            return;
        }
        ui::ExecuteEvent<IBeginDragHandler>(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        // Makes the first OnDrag follow OnBeginDrag in the same frame, even if the pointer stood
        // still just now.
        started = true;
    }
    // Dragging something else than what took the press ends that press: no click comes of it.
    if (data.pointerPress != nullptr && data.pointerPress != data.pointerDrag)
    {
        // The up event goes out here because clearing pointerPress keeps Release from sending it a
        // second time.
        ui::ExecuteEvent<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // pointerDrag is tested again because the handlers above receive data and may have changed it.
    if ((started || data.IsPointerMoving()) && data.pointerDrag != nullptr)
    {
        ui::ExecuteEvent<IDragHandler>(data.pointerDrag, data, &IDragHandler::OnDrag);
    }
}

void EventSystem::Release(PointerState& state)
{
    PointerEventData& data = state.data;
    SceneObject* current = data.pointerCurrentRaycast.gameObject;
    ui::ExecuteEvent<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
    // Looked up under the pointer as it is now, so letting go over another object gives the
    // pressed one its up event but no click.
    SceneObject* clickHandler = ui::FindEventHandler<IPointerClickHandler>(current);
    if (data.pointerPress != nullptr && data.pointerPress == clickHandler && data.eligibleForClick)
    {
        ui::ExecuteEvent<IPointerClickHandler>(data.pointerPress, data,
                                               &IPointerClickHandler::OnPointerClick);
    }
    // Sent after up and click, and only if OnBeginDrag went out; a press that stayed within the
    // threshold ends without it.
    if (data.pointerDrag != nullptr && data.dragging)
    {
        ui::ExecuteEvent<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

// Moves the hover from the old object to newEnter, telling only the objects whose state changes.
// Going from Panel/A to Panel/B sends exit to A and enter to B, while Panel, their common root,
// hears nothing.
void EventSystem::HandleEnterExit(PointerState& state, SceneObject* newEnter)
{
    PointerEventData& data = state.data;
    // With both null there may still be hovered objects left, and those must get their exit.
    if (newEnter == data.pointerEnter && (newEnter != nullptr || data.hovered.empty()))
    {
        return;
    }
    SceneObject* root = CommonRoot(data.pointerEnter, newEnter);
    if (newEnter == nullptr)
    {
        // Leaving everything.
        const std::vector<SceneObject*> hovered = data.hovered;
        data.hovered.clear();
        data.pointerEnter = nullptr;
        for (SceneObject* o : hovered)
        {
            ui::ExecuteEvent<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
        }
        return;
    }
    for (SceneObject* o = data.pointerEnter; o != nullptr && o != root; o = ParentOf(o))
    {
        // Taken off the list before its exit handler runs, so that handler no longer finds itself
        // among the hovered.
        data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), o), data.hovered.end());
        ui::ExecuteEvent<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
    }
    data.pointerEnter = newEnter;
    // Gathered first and told afterwards: the hover state is complete before any enter handler
    // runs, and a handler that moves objects can't change who is told.
    std::vector<SceneObject*> entered;
    for (SceneObject* o = newEnter; o != nullptr && o != root; o = ParentOf(o))
    {
        entered.push_back(o);
    }
    // Put in front of the ancestors that stay hovered, which keeps the list deepest first as
    // DropDeadObjects needs it.
    data.hovered.insert(data.hovered.begin(), entered.begin(), entered.end());
    for (SceneObject* o : entered)
    {
        ui::ExecuteEvent<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    // Starts from the present threshold and ends in the setter, so a loaded value takes the same
    // path as one set from code.
    float threshold = m_DragThreshold;
    ReadMember(fields, "dragThreshold", threshold);
    SetDragThreshold(threshold);
}

} // namespace engine
