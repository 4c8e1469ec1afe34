#pragma once

#include "engine/core/Vector.h"

namespace engine
{

class Graphic;

// A component that decides per screen point whether the graphics on its object and below it take a
// pointer there. The event system asks every active and enabled filter from the hit graphic's object
// up to the object of the canvas it sorts with; one that answers false lets the pointer go on to
// what lies below.
class IRaycastFilter
{
public:
    virtual ~IRaycastFilter() = default;
    // screenPoint: reference screen pixels (y up, origin bottom-left). True: the graphic is hit.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

namespace ui
{

// Whether every filter from the graphic's object up to the object of its sorting canvas (or to the
// root, without one) lets the graphic be hit at the point.
bool PassesRaycastFilters(const Graphic& graphic, Vector2 screenPoint);

} // namespace ui

} // namespace engine
