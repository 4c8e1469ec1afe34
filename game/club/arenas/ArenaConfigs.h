#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/data/rows/DRDecorate.h"

#include <string>
#include <vector>

namespace engine
{
class SpriteRenderer;
class TemplateReferences;
class Transform;
} // namespace engine

namespace Pavondel2
{

// A sprite known by atlas and name: what the arenas keep of a template's sprite to put it back,
// since the renderer may not have the sprite loaded yet.
struct SpriteRef
{
    std::string Atlas;
    std::string Name;

    bool Empty() const { return Name.empty(); }
    // Null renderer: nothing kept.
    static SpriteRef Of(const engine::SpriteRenderer* renderer);
    // Nothing for a null renderer or an empty reference.
    void ApplyTo(engine::SpriteRenderer* renderer) const;
};

// The atlas decoration sprites come from.
inline constexpr const char* SceneAtlasName = "Scene";

// An optional object of an arena template that a decoration of its type switches: shown by the
// template and removed by the decoration (Discardable), or hidden by the template and added.
//
// Template type "DecorationMaterial"; fields "type" (the decoration type number), "discardable",
// "effectPosition" ([x, y] or [x, y, z]).
class DecorationMaterial : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    DRDecorate::DecorationType Type = DRDecorate::DecorationType::Exclusive;
    bool Discardable = false;
    engine::Vector3 EffectPosition{0.0f, 0.0f, 0.0f};
};

// The parts of an arena template the arena logic works with.
//
// Template type "ArenaConfigs"; fields "facilityContainers" and "wayPoints" (lists of part paths),
// "imgPlatform" (path of the platform's sprite renderer), "decorationMaterials" (list of paths of
// parts carrying a DecorationMaterial).
class ArenaConfigs : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // Station places of a station arena; posts or beam of a route arena.
    std::vector<engine::Transform*> FacilityContainers;
    // The route of a route arena, in travel order.
    std::vector<engine::Transform*> WayPoints;
    engine::SpriteRenderer* ImgPlatform = nullptr;
    std::vector<DecorationMaterial*> DecorationMaterials;
};

} // namespace Pavondel2
