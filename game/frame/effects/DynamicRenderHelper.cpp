/*
 * Each Update tests one renderer against the camera and copies the answer to the enabled state of
 * the whole renderer list. The camera, the own renderer and the list are cached between frames and
 * fetched again only when they have gone stale. RendererExtensions offers the same switching to
 * callers that decide visibility themselves.
 */
#include "game/frame/effects/DynamicRenderHelper.h"

#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{
namespace
{
// Frames skipped after creation, while templates settle into place.
constexpr int SkippedFrames = 10;

engine::Camera* SceneCamera()
{
    return GameEntry::MoveCamera->CurrentCamera();
}
} // namespace

void DynamicRenderHelper::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& /*refs*/)
{
    checkInterval = fields.value("checkInterval", checkInterval);
}

void DynamicRenderHelper::OnEnable()
{
    m_Camera = SceneCamera();
}

void DynamicRenderHelper::Update()
{
    // A template's checkInterval is the counter's starting value: 0 skips ten updates, 7 skips
    // three, and 10 or more skips none.
    if (checkInterval < SkippedFrames)
    {
        ++checkInterval;
        return;
    }
    if (m_Camera == nullptr || m_Camera->IsDestroyed())
    {
        m_Camera = SceneCamera();
    }
    engine::SceneObject& object = *GetSceneObject();
    const uint64_t version = object.GetTransform()->TreeVersion();
    // m_Found forces the first search, since a tree version of 0 would match the initial
    // m_TreeVersion.
    if (!m_Found || version != m_TreeVersion)
    {
        m_Found = true;
        m_TreeVersion = version;
        m_Own = object.GetComponent<engine::Renderer>();
        object.GetComponentsInChildren(m_Renderers, true);
    }
    if (m_Camera == nullptr || m_Own == nullptr)
    {
        return;
    }
    const bool enabled = RendererExtensions::IsVisibleFrom(*m_Own, *m_Camera);
    // Taken while in use: a renderer's hooks could come back here.
    std::vector<engine::Renderer*> renderers = std::move(m_Renderers);
    for (engine::Renderer* renderer : renderers)
    {
        if (renderer->enabled() != enabled)
        {
            renderer->SetEnabled(enabled);
        }
    }
    // Has to go back: while the tree version stays the same the list is not searched again, and an
    // empty one would switch nothing.
    m_Renderers = std::move(renderers);
}

bool RendererExtensions::IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera)
{
    return renderer.IsVisibleFrom(camera);
}

void RendererExtensions::SetRenderersEnabled(engine::SceneObject& object, bool enabled)
{
    // Kept between calls (every bubble hidden comes here); taken while in use, as a renderer's hooks
    // could come back here.
    static std::vector<engine::Renderer*> kept;
    std::vector<engine::Renderer*> renderers = std::move(kept);
    SetRenderersEnabled(object, enabled, renderers);
    // Drops the pointers but keeps the capacity, so no renderer is remembered after the call.
    renderers.clear();
    kept = std::move(renderers);
}

void RendererExtensions::SetRenderersEnabled(engine::SceneObject& object, bool enabled,
                                             std::vector<engine::Renderer*>& renderers)
{
    object.GetComponentsInChildren(renderers, true);
    for (engine::Renderer* renderer : renderers)
    {
        if (renderer->enabled() != enabled)
        {
            renderer->SetEnabled(enabled);
        }
    }
}

} // namespace Pavondel2
