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

struct ResourceCacheComponent::State
{
    std::map<std::string, std::shared_ptr<const engine::Template>> Prefabs;
    std::map<std::string, std::vector<LoadAssetCallback<engine::Template>>> PrefabWaiting;
    std::map<std::string, std::shared_ptr<const engine::SpriteAtlas>> Atlases;
    std::map<std::string, std::vector<LoadAssetCallback<engine::SpriteAtlas>>> AtlasWaiting;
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
} // namespace

ResourceCacheComponent::ResourceCacheComponent() : m_State(std::make_shared<State>()) {}

ResourceCacheComponent::~ResourceCacheComponent() = default;

const std::map<std::string, std::shared_ptr<const engine::Template>>&
ResourceCacheComponent::CachedPrefabs() const
{
    return m_State->Prefabs;
}

const std::map<std::string, std::shared_ptr<const engine::SpriteAtlas>>&
ResourceCacheComponent::CachedSpriteAtlas() const
{
    return m_State->Atlases;
}

void ResourceCacheComponent::LoadPrefab(const std::string& path, LoadAssetCallback<engine::Template> callback)
{
    if (const auto cached = m_State->Prefabs.find(path); cached != m_State->Prefabs.end())
    {
        Answer(callback, path, cached->second, {});
        return;
    }
    auto& waiting = m_State->PrefabWaiting[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1)
    {
        return;
    }

    std::weak_ptr<State> weak = m_State;
    framework::LoadAssetCallbacks callbacks(
        [weak, path](const std::string& assetName, std::shared_ptr<const framework::Asset> asset, float,
                     const std::any&)
        {
            const std::shared_ptr<State> state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            std::shared_ptr<const engine::Template> prefab = framework::AssetAs<engine::Template>(asset);
            if (prefab != nullptr)
            {
                state->Prefabs[path] = prefab;
            }
            else
            {
                framework::Log::Warning("Asset '{0}' is not a template.", assetName);
            }
            for (const auto& waiter : TakeWaiting(state->PrefabWaiting, path))
            {
                Answer(waiter, path, prefab, {});
            }
        },
        [weak, path](const std::string& assetName, framework::LoadResourceStatus status,
                     const std::string& errorMessage, const std::any& userData)
        {
            const std::shared_ptr<State> state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            const auto* data = std::any_cast<std::string>(&userData);
            framework::Log::Debug("AssetName:{0} status:{1} error:{2} userdata:{3}", assetName,
                                  StatusName(status), errorMessage, data != nullptr ? *data : std::string());
            for (const auto& waiter : TakeWaiting(state->PrefabWaiting, path))
            {
                Answer<engine::Template>(waiter, path, nullptr, errorMessage);
            }
        });
    if (!StartLoad(path, std::move(callbacks)))
    {
        m_State->PrefabWaiting.erase(path);
    }
}

bool ResourceCacheComponent::HasCachedPrefab(const std::string& path) const
{
    return m_State->Prefabs.count(path) != 0;
}

std::shared_ptr<const engine::Template> ResourceCacheComponent::GetCachedPrefab(const std::string& path) const
{
    const auto it = m_State->Prefabs.find(path);
    return it == m_State->Prefabs.end() ? nullptr : it->second;
}

void ResourceCacheComponent::RemoveCachedPrefab(const std::string& path, bool shouldUnloadUsedAssets)
{
    m_State->Prefabs.erase(path);
    if (shouldUnloadUsedAssets)
    {
        // The resource service keeps one copy per path; with ours gone that copy is no longer in use.
        GameEntry::Resource->UnloadAsset(path);
    }
}

void ResourceCacheComponent::LoadSpriteAtlas(const std::string& atlasName,
                                             LoadAssetCallback<engine::SpriteAtlas> callback)
{
    const std::string path = AssetUtility::GetSpriteAltasAsset(atlasName);
    if (const auto cached = m_State->Atlases.find(path); cached != m_State->Atlases.end())
    {
        Answer(callback, atlasName, cached->second, {});
        return;
    }
    auto& waiting = m_State->AtlasWaiting[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1)
    {
        return;
    }

    std::weak_ptr<State> weak = m_State;
    framework::LoadAssetCallbacks callbacks(
        [weak, path](const std::string& assetName, std::shared_ptr<const framework::Asset> asset, float,
                     const std::any&)
        {
            const std::shared_ptr<State> state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            std::shared_ptr<const engine::SpriteAtlas> atlas = framework::AssetAs<engine::SpriteAtlas>(asset);
            std::string error;
            if (atlas != nullptr)
            {
                state->Atlases[path] = atlas;
            }
            else
            {
                error = "Asset '" + assetName + "' is not a sprite atlas.";
            }
            for (const auto& waiter : TakeWaiting(state->AtlasWaiting, path))
            {
                Answer(waiter, path, atlas, error);
            }
        },
        [weak, path](const std::string&, framework::LoadResourceStatus, const std::string& errorMessage,
                     const std::any&)
        {
            const std::shared_ptr<State> state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            for (const auto& waiter : TakeWaiting(state->AtlasWaiting, path))
            {
                Answer<engine::SpriteAtlas>(waiter, path, nullptr, errorMessage);
            }
        });
    // A request that cannot be made leaves nobody waiting and answers nobody.
    if (!StartLoad(path, std::move(callbacks)))
    {
        m_State->AtlasWaiting.erase(path);
    }
}

void ResourceCacheComponent::LoadSpriteFromSpriteAtlas(const std::string& spriteName,
                                                       const std::string& atlasName,
                                                       LoadAssetCallback<engine::Sprite> callback)
{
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
    LoadSpriteFromSpriteAtlas(spriteName, "Role", std::move(callback));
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
        });
}

void ResourceCacheComponent::OnDisable()
{
    engine::SpriteAtlasProvider::Unregister(this);
}

void ResourceCacheComponent::OnDestroy()
{
    std::vector<std::string> paths;
    for (const auto& [path, prefab] : m_State->Prefabs)
    {
        paths.push_back(path);
    }
    for (const auto& [path, atlas] : m_State->Atlases)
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
