#pragma once

#include "game/frame/entity/EntityData.h"

namespace Pavondel2
{

class Entity;

// Hangs a shown child entity under the parent its data names (at its path) through the entity
// service, then places it there again from the data, so Position is relative to the parent. With
// withScale the local scale comes from the data too (unless the data keeps the template's own).
// Without an entity service the entity is only placed.
void AttachChildEntity(Entity& entity, const ChildEntityData& data, bool withScale = false);

// Where an effect of plain EffectData goes: its world position.
void PlaceInWorld(Entity& entity, const EntityData& data);

// An effect hiding itself at its end. Nothing when its owner hid it first (a tween or a timer can
// outlive the showing) or without an entity service.
void HideEffect(Entity& effect);

} // namespace Pavondel2
