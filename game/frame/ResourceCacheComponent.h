#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{

// The game's cache of templates and sprite atlases over the resource service (GameEntry.ResourceCache).
// Each template or atlas is loaded once per run and kept; requests made while its load is under way
// wait for that one load and are answered together, in the order they were made. A cached asset
// answers inside the call, a loaded one in a later frame. While enabled, the cache also answers the
// engine's requests for atlases asked for by name (engine::SpriteAtlasProvider).
class ResourceCacheComponent : public engine::Component
{
public:
    // On success asset is set and error empty; on failure asset is null and error holds the resource
    // service's message.
    template <class T>
    using LoadAssetCallback = std::function<void(const std::string& assetName, std::shared_ptr<const T> asset,
                                                 const std::string& error)>;

    ResourceCacheComponent();
    ~ResourceCacheComponent() override;

    // Keyed by asset path.
    const std::map<std::string, std::shared_ptr<const engine::Template>>& CachedPrefabs() const;
    const std::map<std::string, std::shared_ptr<const engine::SpriteAtlas>>& CachedSpriteAtlas() const;

    // The template at path, from the cache or loaded once; the callback gets the path as asset name.
    void LoadPrefab(const std::string& path, LoadAssetCallback<engine::Template> callback);
    bool HasCachedPrefab(const std::string& path) const;
    // Null when the template is not cached.
    std::shared_ptr<const engine::Template> GetCachedPrefab(const std::string& path) const;
    // Drops the template from the cache; with shouldUnloadUsedAssets the resource service lets go of
    // its copy too.
    void RemoveCachedPrefab(const std::string& path, bool shouldUnloadUsedAssets);

    // The atlas of that name. From the cache the callback gets the atlas name; after a load, the atlas
    // path. The callback may be empty (a preload).
    void LoadSpriteAtlas(const std::string& atlasName, LoadAssetCallback<engine::SpriteAtlas> callback = {});
    // The atlas of that name when it is cached, else null: a caller that asks every frame can use it
    // at once without a callback.
    std::shared_ptr<const engine::SpriteAtlas> FindCachedSpriteAtlas(const std::string& atlasName) const;
    // A sprite of an atlas; asset name is spriteName. An atlas without that sprite gives a null sprite
    // and no error.
    void LoadSpriteFromSpriteAtlas(const std::string& spriteName, const std::string& atlasName,
                                   LoadAssetCallback<engine::Sprite> callback);
    void LoadSpriteFromUI(const std::string& spriteName, LoadAssetCallback<engine::Sprite> callback);
    void LoadSpriteFromScene(const std::string& spriteName, LoadAssetCallback<engine::Sprite> callback);
    // The atlas LoadSpriteFromRole reads: the figures' parts and the tutors' icons.
    inline static const std::string RoleAtlas = "Role";
    void LoadSpriteFromRole(const std::string& spriteName, LoadAssetCallback<engine::Sprite> callback);
    void LoadSpriteFromAdventure(const std::string& spriteName, LoadAssetCallback<engine::Sprite> callback);
    void LoadSpriteFromBattle(const std::string& spriteName, LoadAssetCallback<engine::Sprite> callback);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct State;

    // Shared with the resource service's pending callbacks, which must find it gone once the cache is.
    std::shared_ptr<State> m_State;
};

} // namespace Pavondel2
