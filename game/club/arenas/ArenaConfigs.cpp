/*
 * Reads the arena template parts from JSON and keeps sprite references for later reuse.
 * Deserialize hands each path to TemplateReferences together with the member it should fill, so
 * those pointers stay null until their path is resolved. A SpriteRef copies the atlas and sprite
 * names out of a renderer and can set them on a renderer again.
 */
#include "game/club/arenas/ArenaConfigs.h"

#include "engine/assets/TemplateReferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace Pavondel2
{

namespace
{

// Binds every path of the list in fields[key]; the vector is sized first so the slots stay put.
template <class T>
void BindList(const engine::JsonValue& fields, const char* key, engine::TemplateReferences& refs,
              std::vector<T*>& slots)
{
    const auto it = fields.find(key);
    // A missing key or a non-array value leaves the vector as it was.
    if (it == fields.end() || !it->is_array())
    {
        return;
    }
    slots.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        const auto& path = (*it)[i];
        // A non-string entry leaves its slot null, so later entries keep their list positions and
        // users must expect nulls.
        if (path.is_string())
        {
            refs.BindPath(path.get<std::string>(), std::string(key), slots[i]);
        }
    }
}

} // namespace

SpriteRef SpriteRef::Of(const engine::SpriteRenderer* renderer)
{
    if (renderer == nullptr)
    {
        return {};
    }
    return {renderer->atlasName(), renderer->spriteName()};
}

void SpriteRef::ApplyTo(engine::SpriteRenderer* renderer) const
{
    // Empty looks at the name alone, so an atlas without a sprite name changes nothing.
    if (renderer == nullptr || Empty())
    {
        return;
    }
    renderer->SetSprite(Atlas, Name);
}

void DecorationMaterial::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& /*refs*/)
{
    Type = static_cast<DRDecorate::DecorationType>(fields.value("type", static_cast<int>(Type)));
    Discardable = fields.value("discardable", Discardable);
    if (const auto it = fields.find("effectPosition");
        it != fields.end() && it->is_array() && it->size() >= 2)
    {
        // [1, 2] gives (1, 2, 0); a shorter array keeps the default.
        EffectPosition = {(*it)[0].get<float>(), (*it)[1].get<float>(),
                          it->size() >= 3 ? (*it)[2].get<float>() : 0.0f};
    }
}

void ArenaConfigs::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    BindList(fields, "facilityContainers", refs, FacilityContainers);
    BindList(fields, "wayPoints", refs, WayPoints);
    refs.Bind(fields, "imgPlatform", ImgPlatform);
    BindList(fields, "decorationMaterials", refs, DecorationMaterials);
}

} // namespace Pavondel2
