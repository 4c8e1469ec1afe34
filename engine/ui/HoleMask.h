#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine
{

class Camera;

// A screen-wide dim with a rectangular hole, for leading a finger to one target. It draws its colour
// over its own rectangle except inside the hole, and filters pointers for its own graphic and any
// graphic that asks it (IRaycastFilter):
//   CatchAll  every pointer is taken, the hole only shows the target;
//   Hole      pointers inside the pass area go through to what lies below, the others are taken;
//   PassAll   nothing is taken, however dark the mask.
// The drawn hole and the pass area are separate, so a target can be shown without being usable.
// A pass area that follows a UI element whose object is gone or hidden lets every pointer through:
// a target that vanished never leaves the screen locked.
//
// Geometry is in reference screen pixels (y up, origin bottom-left), where the UI lives.
//
// Template type "HoleMask"; fields: "color" ("#RRGGBB[AA]"), "raycastTarget" (bool).
class HoleMask : public Graphic, public IRaycastFilter
{
public:
    enum class Passing
    {
        CatchAll,
        Hole,
        PassAll,
    };

    HoleMask();

    // The drawn hole; none by default.
    const std::optional<Rect>& hole() const { return m_Hole; }
    // An empty rectangle (no width or height) means no hole.
    void SetHole(const Rect& screenRect);
    void ClearHole() { m_Hole.reset(); }

    Passing passing() const { return m_Passing; }
    // Pointers pass inside the element's rectangle as it stands at each pointer.
    void PassInside(const RectTransform& target);
    void PassInside(const Rect& screenRect);
    void PassAll();
    void CatchAll();
    // Hole and pass area together over a UI element, or over a box of the world seen by a camera.
    void OpenOver(const RectTransform& target);
    void OpenOver(const Camera& camera, const Bounds& worldBox);
    // Back to no hole, catching every pointer.
    void Reset();

    // Where pointers pass now: the followed element's rectangle or the fixed one; null when passing
    // is not Hole, or when the followed element is gone.
    std::optional<Rect> PassArea() const;
    // True: the mask takes the pointer at that point.
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // What the mask dims: its rectangle less the hole, as at most four pieces (below, above, left
    // and right of the hole); the whole rectangle without a hole.
    std::vector<Rect> DimmedRects() const;

    // A world box as the camera shows it, on the reference screen.
    static Rect ScreenRectOf(const Camera& camera, const Bounds& worldBox);
    // A world point as the camera shows it, on the reference screen.
    static Vector2 ScreenPointOf(const Camera& camera, const Vector3& worldPoint);

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    std::optional<Rect> m_Hole;
    Passing m_Passing = Passing::CatchAll;
    std::optional<Rect> m_PassRect;
    // Cleared when the followed element's object is freed.
    std::shared_ptr<const RectTransform*> m_PassTarget;
};

} // namespace engine
