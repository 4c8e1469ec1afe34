#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Camera;
class Renderer;
class SceneObject;
} // namespace engine

namespace Pavondel2
{

// Stops drawing an object while its own renderer is outside the scene camera's view: every renderer
// of the object and its children is switched off then, and on again when it comes back. The first
// ten frames after creation are not checked (the counter is kept for the object's lifetime, so the
// check runs every frame afterwards).
//
// Template type "DynamicRenderHelper"; field "checkInterval" (int, default 0).
class DynamicRenderHelper : public engine::Component
{
public:
    int checkInterval = 0;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Camera* m_Camera = nullptr;
    // The object's own renderer and those of its children, found again only when the tree below it
    // changed (its transform's tree version): the check runs every frame on every figure.
    const engine::Renderer* m_Own = nullptr;
    std::vector<engine::Renderer*> m_Renderers;
    uint64_t m_TreeVersion = 0;
    bool m_Found = false;
};

class RendererExtensions
{
public:
    RendererExtensions() = delete;

    // Whether the renderer's world box meets the camera's view frustum.
    static bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);
    // Switches every renderer of the object and its children (inactive ones too) on or off.
    static void SetRenderersEnabled(engine::SceneObject& object, bool enabled);
    // The same with a list kept by the caller, so a check every frame allocates nothing.
    static void SetRenderersEnabled(engine::SceneObject& object, bool enabled,
                                    std::vector<engine::Renderer*>& renderers);
};

} // namespace Pavondel2
