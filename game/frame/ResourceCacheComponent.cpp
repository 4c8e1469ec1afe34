#include "game/frame/ResourceCacheComponent.h"

#include "engine/assets/SpriteAtlasProvider.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/Log.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"

#include <exception>
#include <utility>

namespace Pavondel2
{

namespace
{
// One kind of cached asset: what is kept by path, and who waits for a load under way.
template <class T> struct Shelf
{
    std::map<std::string, std::shared_ptr<const T>> Cached;
    std::map<std::string, std::vector<ResourceCacheComponent::LoadAssetCallback<T>>> Waiting;
};
} // namespace

struct ResourceCacheComponent::State
{
    Shelf<engine::Template> Prefabs;
    Shelf<engine::SpriteAtlas> Atlases;
    AssetPaths AtlasPaths{&AssetUtility::GetSpriteAltasAsset};

    std::shared_ptr<const engine::SpriteAtlas> CachedAtlas(const std::string& atlasName)
    {
        const auto it = Atlases.Cached.find(AtlasPaths.Get(atlasName));
        return it == Atlases.Cached.end() ? nullptr : it->second;
    }
};

namespace
{
const char* StatusName(framework::LoadResourceStatus status)
{
    switch (status)
    {
    case framework::LoadResourceStatus::Success:
        return "Success";
    case framework::LoadResourceStatus::NotExist:
        return "NotExist";
    case framework::LoadResourceStatus::AssetError:
        return "AssetError";
    }
    return "Unknown";
}

// One caller's fault must not keep the others waiting for ever.
template <class T>
void Answer(const ResourceCacheComponent::LoadAssetCallback<T>& callback, const std::string& assetName,
            const std::shared_ptr<const T>& asset, const std::string& error)
{
    if (!callback)
    {
        return;
    }
    try
    {
        callback(assetName, asset, error);
    }
    catch (const std::exception& e)
    {
        framework::Log::Error("A load callback of '{0}' failed: {1}", assetName, std::string(e.what()));
    }
}

template <class T>
std::vector<ResourceCacheComponent::LoadAssetCallback<T>>
TakeWaiting(std::map<std::string, std::vector<ResourceCacheComponent::LoadAssetCallback<T>>>& lists,
            const std::string& path)
{
    std::vector<ResourceCacheComponent::LoadAssetCallback<T>> waiting;
    if (const auto it = lists.find(path); it != lists.end())
    {
        waiting = std::move(it->second);
        lists.erase(it);
    }
    return waiting;
}

// Starts the one load of path. False when the request could not be made at all.
bool StartLoad(const std::string& path, framework::LoadAssetCallbacks callbacks)
{
    try
    {
        GameEntry::Resource->LoadAsset(path, 0, std::move(callbacks), path);
    }
    catch (const std::exception& e)
    {
        framework::Log::Warning("Can not load '{0}': {1}", path, std::string(e.what()));
        return false;
    }
    return true;
}

// What tells the kinds apart once a load ends.
struct AssetKind
{
    // The error the callers of an asset of another type hear (after any log of it).
    std::string (*WrongType)(const std::string& assetName);
    // Whether a failed load is logged before its callers hear of it.
    bool LogFailure = false;
};

// Loads the asset at path once for all its callers: a cached one answers inside the call (named
// cachedName), a caller during a load under way waits for that load, and the first caller starts it.
// The shelf is shared with the state, so a load that ends after the cache is gone answers nobody.
template <class T>
void LoadOnce(const std::shared_ptr<Shelf<T>>& shelf, const std::string& path, const std::string& cachedName,
              ResourceCacheComponent::LoadAssetCallback<T> callback, const AssetKind& kind)
{
    if (const auto cached = shelf->Cached.find(path); cached != shelf->Cached.end())
    {
        Answer(callback, cachedName, cached->second, {});
        return;
    }
    auto& waiting = shelf->Waiting[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1)
    {
        return;
    }

    std::weak_ptr<Shelf<T>> weak = shelf;
    framework::LoadAssetCallbacks callbacks(
        [weak, path, wrongType = kind.WrongType](const std::string& assetName,
                                                 std::shared_ptr<const framework::Asset> asset, float,
                                                 const std::any&)
        {
            const std::shared_ptr<Shelf<T>> alive = weak.lock();
            if (alive == nullptr)
            {
                return;
            }
            std::shared_ptr<const T> typed = framework::AssetAs<T>(asset);
            std::string error;
            if (typed != nullptr)
            {
                alive->Cached[path] = typed;
            }
            else
            {
                error = wrongType(assetName);
            }
            for (const auto& waiter : TakeWaiting(alive->Waiting, path))
            {
                Answer(waiter, path, typed, error);
            }
        },
        [weak, path, logFailure = kind.LogFailure](const std::string& assetName,
                                                   framework::LoadResourceStatus status,
                                                   const std::string& errorMessage, const std::any& userData)
        {
            const std::shared_ptr<Shelf<T>> alive = weak.lock();
            if (alive == nullptr)
            {
                return;
            }
            if (logFailure)
            {
                const auto* data = std::any_cast<std::string>(&userData);
                framework::Log::Debug("AssetName:{0} status:{1} error:{2} userdata:{3}", assetName,
                                      StatusName(status), errorMessage,
                                      data != nullptr ? *data : std::string());
            }
            for (const auto& waiter : TakeWaiting(alive->Waiting, path))
            {
                Answer<T>(waiter, path, nullptr, errorMessage);
            }
        });
    // A request that cannot be made leaves nobody waiting and answers nobody.
    if (!StartLoad(path, std::move(callbacks)))
    {
        shelf->Waiting.erase(path);
    }
}

// A template's callers hear no error for an asset of another type; it is logged.
const AssetKind TemplateKind{[](const std::string& assetName)
                             {
                                 framework::Log::Warning("Asset '{0}' is not a template.", assetName);
                                 return std::string();
                             },
                             true};
const AssetKind AtlasKind{
    [](const std::string& assetName) { return "Asset '" + assetName + "' is not a sprite atlas."; }, false};
} // namespace

ResourceCacheComponent::ResourceCacheComponent() : m_State(std::make_shared<State>()) {}

ResourceCacheComponent::~ResourceCacheComponent() = default;

const std::map<std::string, std::shared_ptr<const engine::Template>>&
ResourceCacheComponent::CachedPrefabs() const
{
    return m_State->Prefabs.Cached;
}

const std::map<std::string, std::shared_ptr<const engine::SpriteAtlas>>&
ResourceCacheComponent::CachedSpriteAtlas() const
{
    return m_State->Atlases.Cached;
}

void ResourceCacheComponent::LoadPrefab(const std::string& path, LoadAssetCallback<engine::Template> callback)
{
    LoadOnce(std::shared_ptr<Shelf<engine::Template>>(m_State, &m_State->Prefabs), path, path,
             std::move(callback), TemplateKind);
}

bool ResourceCacheComponent::HasCachedPrefab(const std::string& path) const
{
    return m_State->Prefabs.Cached.count(path) != 0;
}

std::shared_ptr<const engine::Template> ResourceCacheComponent::GetCachedPrefab(const std::string& path) const
{
    const auto it = m_State->Prefabs.Cached.find(path);
    return it == m_State->Prefabs.Cached.end() ? nullptr : it->second;
}

void ResourceCacheComponent::RemoveCachedPrefab(const std::string& path, bool shouldUnloadUsedAssets)
{
    m_State->Prefabs.Cached.erase(path);
    if (shouldUnloadUsedAssets)
    {
        // The resource service keeps one copy per path; with ours gone that copy is no longer in use.
        GameEntry::Resource->UnloadAsset(path);
    }
}

void ResourceCacheComponent::LoadSpriteAtlas(const std::string& atlasName,
                                             LoadAssetCallback<engine::SpriteAtlas> callback)
{
    LoadOnce(std::shared_ptr<Shelf<engine::SpriteAtlas>>(m_State, &m_State->Atlases),
             m_State->AtlasPaths.Get(atlasName), atlasName, std::move(callback), AtlasKind);
}

std::shared_ptr<const engine::SpriteAtlas>
ResourceCacheComponent::FindCachedSpriteAtlas(const std::string& atlasName) const
{
    return m_State->CachedAtlas(atlasName);
}

void ResourceCacheComponent::LoadSpriteFromSpriteAtlas(const std::string& spriteName,
                                                       const std::string& atlasName,
                                                       LoadAssetCallback<engine::Sprite> callback)
{
    // A cached atlas answers at once, without a callback wrapped around the caller's.
    if (const std::shared_ptr<const engine::SpriteAtlas> atlas = m_State->CachedAtlas(atlasName))
    {
        Answer(callback, spriteName, engine::SpriteAtlas::ShareSprite(atlas, spriteName), {});
        return;
    }
    LoadSpriteAtlas(
        atlasName,
        [spriteName, callback = std::move(callback)](
            const std::string&, std::shared_ptr<const engine::SpriteAtlas> atlas, const std::string& error)
        {
            if (error.empty())
            {
                Answer(callback, spriteName, engine::SpriteAtlas::ShareSprite(atlas, spriteName), {});
            }
            else
            {
                Answer<engine::Sprite>(callback, spriteName, nullptr, error);
            }
        });
}

void ResourceCacheComponent::LoadSpriteFromUI(const std::string& spriteName,
                                              LoadAssetCallback<engine::Sprite> callback)
{
    LoadSpriteFromSpriteAtlas(spriteName, "UI", std::move(callback));
}

void ResourceCacheComponent::LoadSpriteFromScene(const std::string& spriteName,
                                                 LoadAssetCallback<engine::Sprite> callback)
{
    LoadSpriteFromSpriteAtlas(spriteName, "Scene", std::move(callback));
}

void ResourceCacheComponent::LoadSpriteFromRole(const std::string& spriteName,
                                                LoadAssetCallback<engine::Sprite> callback)
{
    LoadSpriteFromSpriteAtlas(spriteName, RoleAtlas, std::move(callback));
}

void ResourceCacheComponent::LoadSpriteFromAdventure(const std::string& spriteName,
                                                     LoadAssetCallback<engine::Sprite> callback)
{
    LoadSpriteFromSpriteAtlas(spriteName, "Adventure", std::move(callback));
}

void ResourceCacheComponent::LoadSpriteFromBattle(const std::string& spriteName,
                                                  LoadAssetCallback<engine::Sprite> callback)
{
    LoadSpriteFromSpriteAtlas(spriteName, "Battle", std::move(callback));
}

void ResourceCacheComponent::OnEnable()
{
    engine::SpriteAtlasProvider::Register(
        this,
        [this](const std::string& atlasName, engine::SpriteAtlasProvider::AtlasCallback callback)
        {
            LoadSpriteAtlas(atlasName,
                            [callback = std::move(callback)](const std::string&,
                                                             std::shared_ptr<const engine::SpriteAtlas> atlas,
                                                             const std::string&)
                            {
                                if (callback)
                                {
                                    callback(std::move(atlas));
                                }
                            });
        },
        [state = m_State](const std::string& atlasName) { return state->CachedAtlas(atlasName); });
}

void ResourceCacheComponent::OnDisable()
{
    engine::SpriteAtlasProvider::Unregister(this);
}

void ResourceCacheComponent::OnDestroy()
{
    std::vector<std::string> paths;
    for (const auto& [path, prefab] : m_State->Prefabs.Cached)
    {
        paths.push_back(path);
    }
    for (const auto& [path, atlas] : m_State->Atlases.Cached)
    {
        paths.push_back(path);
    }
    // A fresh state: loads still under way find nobody to answer and cache nothing.
    m_State = std::make_shared<State>();
    // Looked up again rather than through GameEntry: the services may already be shut down.
    if (auto* resource = framework::FrameworkEntry::GetComponent<framework::ResourceComponent>())
    {
        for (const std::string& path : paths)
        {
            resource->UnloadAsset(path);
        }
    }
}

} // namespace Pavondel2
