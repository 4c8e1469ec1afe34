#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/resource/Asset.h"

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace framework
{

enum class LoadResourceStatus
{
    Success = 0,
    NotExist,
    AssetError,
};

using LoadAssetSuccessCallback =
    std::function<void(const std::string& assetName, std::shared_ptr<const Asset> asset, float duration,
                       const std::any& userData)>;
using LoadAssetFailureCallback =
    std::function<void(const std::string& assetName, LoadResourceStatus status,
                       const std::string& errorMessage, const std::any& userData)>;

struct LoadAssetCallbacks
{
    LoadAssetCallbacks() = default;
    LoadAssetCallbacks(LoadAssetSuccessCallback success, LoadAssetFailureCallback failure = {})
        : Success(std::move(success)), Failure(std::move(failure))
    {
    }

    LoadAssetSuccessCallback Success;
    // Optional: without it a failure is logged as a warning.
    LoadAssetFailureCallback Failure;
};

// Makes an asset from its file; may throw std::exception, which fails the load with its message.
using AssetLoader = std::function<std::shared_ptr<const Asset>(const std::string& assetName,
                                                               const std::filesystem::path& filePath)>;

// Assets by name ("Assets/Game/DataTables/Map.txt"), read from files under the asset root.
// Loads complete in the resource step of a later framework update than the one that asked, the
// highest priority first and a limited number per update; a cached asset answers inside the call.
// Files are text assets unless a loader is registered for their extension.
class ResourceComponent : public FrameworkComponent
{
public:
    static constexpr int MaxLoadsPerUpdate = 16;

    ResourceComponent();
    ~ResourceComponent() override;

    int Priority() const override { return UpdatePriority::Resource; }
    void Update(float elapseSeconds, float realElapseSeconds) override;

    // Prepares the resources for loading; the callback runs in a later update, once they are ready.
    void InitResources(std::function<void()> initCompleteCallback);
    void Shutdown() override;

    // The folder that holds "Assets/"; the working directory until set.
    void SetAssetRoot(std::filesystem::path assetRoot);
    const std::filesystem::path& AssetRoot() const { return m_AssetRoot; }
    std::filesystem::path GetAssetPath(const std::string& assetName) const;

    // extension: a suffix of the asset name such as ".png" or ".atlas.json" (letter case ignored);
    // the longest registered suffix that matches wins.
    void RegisterLoader(std::string extension, AssetLoader loader);

    // Throws GameFrameworkException for an empty name or a missing success callback.
    void LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                   std::any userData = {});

    // Cached, or its file exists.
    bool HasAsset(const std::string& assetName) const;
    bool IsAssetCached(const std::string& assetName) const;
    // Drops the cached copy; holders of the asset keep theirs.
    bool UnloadAsset(const std::string& assetName);
    int LoadingAssetCount() const { return static_cast<int>(m_Pending.size()); }

private:
    std::function<void()> m_InitCompleteCallback;
    int m_InitRequestedFrame = 0;
    struct PendingLoad
    {
        std::string AssetName;
        int Priority = 0;
        LoadAssetCallbacks Callbacks;
        std::any UserData;
        int RequestedFrame = 0;
        float Duration = 0.0f;
    };

    void Complete(PendingLoad& load);
    const AssetLoader* FindLoader(const std::string& assetName) const;

    std::filesystem::path m_AssetRoot;
    std::vector<std::pair<std::string, AssetLoader>> m_Loaders;
    std::unordered_map<std::string, std::shared_ptr<const Asset>> m_Cache;
    std::vector<PendingLoad> m_Pending;
};

} // namespace framework
