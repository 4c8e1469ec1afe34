/*
 * Dresses a person figure by putting role atlas sprites on its body-part renderers.
 * LoadRoleSprites hands each name to LoadPartSprite, which sets the sprite at once when the atlas
 * is cached and otherwise requests it with a callback. The caller's shared showing number decides
 * whether a late answer still applies.
 */
#include "game/club/people/RoleConfigs.h"

#include "engine/render/SpriteRenderer.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"

namespace Pavondel2
{

void RoleConfigs::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgHead", ImgHead);
    refs.Bind(fields, "ImgBody", ImgBody);
    refs.Bind(fields, "ImgArmLeft", ImgArmLeft);
    refs.Bind(fields, "ImgArmRight", ImgArmRight);
    refs.Bind(fields, "ImgLegLeft", ImgLegLeft);
    refs.Bind(fields, "ImgLegRight", ImgLegRight);
}

void RoleConfigs::LoadPartSprite(std::size_t part, const std::string& spriteName,
                                 const std::shared_ptr<int>& showing) const
{
    // Without a showing number a late answer could not be checked, so nothing is dressed, even
    // with the atlas cached.
    if (showing == nullptr)
    {
        return;
    }
    // The renderers of each part (a second one only for arms and legs); plain arrays, so that a
    // visitor's dressing does not build lists.
    const std::array<std::array<engine::SpriteRenderer*, 2>, 4> parts = {{
        {ImgHead, nullptr},
        {ImgBody, nullptr},
        {ImgArmLeft, ImgArmRight},
        {ImgLegLeft, ImgLegRight},
    }};
    if (part >= parts.size())
    {
        return;
    }
    // The part's two renderer pointers are copied into the lambda, because the table is gone by
    // the time a late answer arrives.
    const auto dress = [renderers = parts[part]](const std::shared_ptr<const engine::Sprite>& sprite)
    {
        for (engine::SpriteRenderer* renderer : renderers)
        {
            if (renderer != nullptr)
            {
                renderer->SetSprite(sprite);
            }
        }
    };
    // With the atlas cached the part is dressed now, without a callback built for a later answer.
    if (const auto atlas = GameEntry::ResourceCache->FindCachedSpriteAtlas(ResourceCacheComponent::RoleAtlas))
    {
        dress(engine::SpriteAtlas::ShareSprite(atlas, spriteName));
        return;
    }
    // The weak pointer does not keep the number alive, and the copy records its value at the
    // request. If it was 4 then and is 5 when the sprite arrives, the sprite is dropped. The owner
    // must therefore change or release the number before the renderers go away.
    const std::weak_ptr<int> watched = showing;
    const int current = *showing;
    GameEntry::ResourceCache->LoadSpriteFromRole(
        spriteName,
        [watched, current, dress](const std::string&, std::shared_ptr<const engine::Sprite> sprite,
                                  const std::string&)
        {
            const auto alive = watched.lock();
            if (alive == nullptr || *alive != current)
            {
                return;
            }
            dress(sprite);
        });
}

void RoleConfigs::LoadRoleSprites(const std::vector<std::string>& spriteNames,
                                  const std::shared_ptr<int>& showing) const
{
    // Names past the fourth are ignored, and a short list leaves the remaining parts as they were:
    // two names dress only the head and body.
    for (std::size_t part = 0; part < 4 && part < spriteNames.size(); ++part)
    {
        LoadPartSprite(part, spriteNames[part], showing);
    }
}

} // namespace Pavondel2
