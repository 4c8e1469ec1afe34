/*
 * Makes the drawable components and the 2D collider known under their template names, so one call
 * covers what a visible, clickable object needs.
 */
#include "engine/render/RenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine
{

void RegisterRenderComponents()
{
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
}

} // namespace engine
