#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine
{

class BoxCollider2D;
class Camera;
class World;

// Point queries against the world's 2D colliders.
//
// "Topmost" is the order the player sees: a collider takes the highest sortingOrder of the enabled
// renderers on its object, or, when it has none, of the nearest parent that has one; a collider
// with no renderer on it or above it lies behind everything drawn. Equal orders go by hierarchy
// order (later in front, like drawing).
class Physics2D
{
public:
    // Every enabled collider on an active object that contains the point, topmost first.
    static std::vector<BoxCollider2D*> OverlapPointAll(const World& world, Vector2 worldPoint);
    // The topmost of those, or null.
    static BoxCollider2D* OverlapPoint(const World& world, Vector2 worldPoint);

    // The colliders under a screen point (the camera's pixels, origin bottom-left) seen through the
    // camera, topmost first; worldPoint, when given, receives the point in the world.
    static std::vector<BoxCollider2D*> RaycastScreenPoint(const World& world, const Camera& camera,
                                                          Vector2 screenPoint, Vector3* worldPoint = nullptr);
};

} // namespace engine
