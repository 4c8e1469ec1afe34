#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace engine
{

// Turns this frame's touches and mouse (engine::Input) into pointer events on the UI and the world
// of its world. Each frame it raycasts the graphics that are raycast targets under canvases (front
// first: canvas sorting order, then hierarchy order; blocksRaycasts of CanvasGroups respected,
// inactive objects ignored, raycast filters asked: IRaycastFilter); where no graphic is hit, it hits the
// world's 2D colliders through the main camera (render::FindMainCamera: the first enabled camera on an active
// object), topmost first as Physics2D orders them. UI over the world therefore blocks it. It sends down, up,
// click (released over the object that took the press), enter, exit, begin drag, drag and end drag to the
// nearest handler up the hierarchy, for UI and world objects alike; pressPosition and position stay in
// reference screen pixels, and a world hit's raycast carries its worldPosition. Touches are used when there
// are any; the mouse (left button, and hovering) otherwise. A drag that begins on a handler other
// than the one that took the press ends that press without a click (dragging a list cancels the
// button it started on).
//
// Template type "EventSystem"; fields: "dragThreshold" (reference pixels).
class EventSystem : public Component
{
public:
    static constexpr int32_t MousePointerId = -1;

    // The enabled event system (the latest to be enabled), or null.
    static EventSystem* current();

    ~EventSystem() override;

    // UI hits at the screen point, front first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // World colliders at the screen point through the main camera that hear pointer events (on them
    // or a parent), topmost first; empty without a camera. Does not look at the UI.
    std::vector<RaycastResult> RaycastWorld(Vector2 screenPoint) const;
    // Whether the mouse or any touch is over a UI object this frame (world colliders do not count,
    // so a drag over world objects still pans the camera).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int32_t pointerId) const;

    float dragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float pixels) { m_DragThreshold = pixels < 0.0f ? 0.0f : pixels; }

    // The pointer's state, or null when it is not known.
    const PointerEventData* GetPointer(int32_t pointerId) const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct PointerState
    {
        PointerEventData data;
        // The button or touch is down.
        bool pressed = false;
        // Ended this frame; forgotten at the next frame's processing.
        bool released = false;
        bool seen = false;
        SceneObject* lastPress = nullptr;
    };

    // The input this frame of one pointer.
    struct PointerInput
    {
        int32_t id = 0;
        Vector2 position;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool held = false;
    };

    void Process();
    std::vector<PointerInput> ReadInput();
    void DropDeadObjects(const std::unordered_set<const SceneObject*>& alive);
    void ProcessPointer(PointerState& state, const PointerInput& input,
                        const std::vector<RaycastResult>& hits);
    void Press(PointerState& state);
    void Release(PointerState& state);
    void Drag(PointerState& state);
    void HandleEnterExit(PointerState& state, SceneObject* newEnter);

    static EventSystem* s_Current;

    float m_DragThreshold = 10.0f;
    std::map<int32_t, PointerState> m_Pointers;
    // The mouse is only followed once it has moved or been pressed (headless runs have none).
    bool m_MouseActive = false;
    // A handler may disable the system while it dispatches; the pointers are then dropped afterwards.
    bool m_Processing = false;
    bool m_ForgetPointers = false;
    Vector2 m_LastMousePosition;
};

} // namespace engine
