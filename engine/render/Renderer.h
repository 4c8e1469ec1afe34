#pragma once

#include "engine/camera/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class Camera;
class World;

// Base of everything drawn in the world (sprites, text meshes). A renderer that is not enabled, or
// whose object is inactive, is not drawn; its bounds are still known, so culling code can decide to
// switch it back on.
//
// Draw order: sortingOrder (higher in front), then hierarchy order (later in front). The sorting
// layer name is kept for templates that carry one; it does not change the order.
//
// Fields every renderer reads from templates: "enabled" (bool), "sortingOrder" (int),
// "sortingLayerName" (text).
class Renderer : public Component
{
public:
    int32_t sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }
    const std::string& sortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }

    // The box the renderer covers in world units (depth: zero size at the object's z). Computed from
    // the transform as it stands now.
    virtual Bounds bounds() const = 0;

    // Whether the last frame that was drawn found it inside the view of the camera it was drawn
    // through. Headless runs draw nothing, so it stays false there: code that needs the answer in
    // every kind of run asks camera.IsVisible(renderer.bounds()) (see IsVisibleFrom) instead.
    bool isVisible() const { return m_IsVisible; }
    // Set by the window's and the screenshot renderer as they draw.
    void SetVisibleInLastFrame(bool visible) { m_IsVisible = visible; }

    // Whether the bounds intersect the camera's view (the six planes of its frustum).
    bool IsVisibleFrom(const Camera& camera) const;

protected:
    Renderer() = default;

    void DeserializeRenderer(const JsonValue& fields);

private:
    int32_t m_SortingOrder = 0;
    std::string m_SortingLayerName;
    bool m_IsVisible = false;
};

namespace render
{

// Every enabled renderer on an object active in the hierarchy, back to front: by sorting order,
// equal orders in hierarchy order (roots in order, each tree depth first).
std::vector<Renderer*> CollectRenderers(const World& world);

// The camera the world is seen through: the first camera, in creation order, that is enabled on an
// object active in the hierarchy; null when there is none.
Camera* FindMainCamera(const World& world);

} // namespace render

} // namespace engine
