#pragma once

#include "engine/scene/World.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace engine
{

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

// A graphic as it is drawn this frame.
struct DrawnGraphic
{
    Graphic* graphic = nullptr;
    // Null for a graphic on a plain transform (drawn at its position, never hit by pointers).
    RectTransform* rectTransform = nullptr;
    // The canvas it sorts with (a root canvas or one overriding the sorting); null outside canvases.
    const Canvas* canvas = nullptr;
    int32_t sortingOrder = 0;
    // The CanvasGroup alpha above it (the graphic's own colour not included).
    float groupAlpha = 1.0f;
    bool groupInteractable = true;
    bool groupBlocksRaycasts = true;
};

namespace ui
{

// Every enabled graphic on an object active in the hierarchy, back to front: graphics outside any
// canvas first in hierarchy order, then the canvases' graphics by sorting order (equal orders in
// hierarchy order), each canvas's in hierarchy order, a nested canvas that does not override the
// sorting among its parent's. What is below a disabled canvas is left out. visited, when given,
// receives every active object walked (for checking that a kept pointer still names a live object).
std::vector<DrawnGraphic> CollectGraphics(const World& world,
                                          std::unordered_set<const SceneObject*>* visited = nullptr);

} // namespace ui

} // namespace engine
