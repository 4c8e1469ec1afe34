#pragma once

namespace engine
{

// Registers "SpriteRenderer", "TextMesh" and "BoxCollider2D" with the ComponentRegistry.
void RegisterRenderComponents();

} // namespace engine
