/*
 * Serves assets by name from files under a root folder. LoadAsset answers from the cache at once
 * or queues the request; Update picks the loads asked for in earlier frames, sorts them by
 * priority and passes a limited batch to Complete, which loads, caches and calls back. Frame
 * numbers from FrameworkEntry decide when a request is old enough. No locking is done, so
 * m_Pending and m_Cache expect calls from one thread at a time.
 */
#include "framework/resource/ResourceComponent.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace framework
{
namespace
{
std::string Lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The fallback used by Complete when no registered suffix matches the name.
std::shared_ptr<const Asset> LoadText(const std::string& assetName, const std::filesystem::path& filePath)
{
    std::optional<std::string> text = engine::ReadFileText(filePath);
    if (!text)
    {
        throw std::runtime_error("Can not read asset file '" + filePath.string() + "'.");
    }
    return std::make_shared<TextAsset>(assetName, std::move(*text));
}

void Report(const std::string& what, const std::string& assetName, const std::exception& e)
{
    engine::Log::Write(engine::LogLevel::Error, what + " of asset '" + assetName + "' failed: " + e.what());
}
} // namespace

Asset::~Asset() = default;

ResourceComponent::ResourceComponent() : m_AssetRoot(".") {}

ResourceComponent::~ResourceComponent() = default;

void ResourceComponent::SetAssetRoot(std::filesystem::path assetRoot)
{
    m_AssetRoot = std::move(assetRoot);
}

std::filesystem::path ResourceComponent::GetAssetPath(const std::string& assetName) const
{
    // An absolute asset name replaces the root instead of being appended to it, as path's
    // operator/ does.
    return m_AssetRoot / std::filesystem::path(assetName);
}

void ResourceComponent::RegisterLoader(std::string extension, AssetLoader loader)
{
    if (extension.empty() || !loader)
    {
        throw GameFrameworkException("Asset loader is invalid.");
    }
    // "png" and ".PNG" both end up as ".png", the form FindLoader compares with its lowercased
    // name.
    if (extension.front() != '.')
    {
        extension.insert(extension.begin(), '.');
    }
    extension = Lower(std::move(extension));
    for (auto& [ext, existing] : m_Loaders)
    {
        if (ext == extension)
        {
            // Registering a suffix again replaces its loader, so m_Loaders holds each suffix once.
            existing = std::move(loader);
            return;
        }
    }
    m_Loaders.emplace_back(std::move(extension), std::move(loader));
}

// Compares name endings and keeps the longest match: for "Icons.Atlas.JSON", ".atlas.json" (11
// characters) beats ".json" (5) in either order. The result points into m_Loaders, so it is good
// only until that vector changes; null means no match.
const AssetLoader* ResourceComponent::FindLoader(const std::string& assetName) const
{
    const std::string name = Lower(assetName);
    const AssetLoader* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [ext, loader] : m_Loaders)
    {
        if (ext.size() > bestLength && name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        {
            best = &loader;
            bestLength = ext.size();
        }
    }
    return best;
}

void ResourceComponent::LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                                  std::any userData)
{
    if (assetName.empty())
    {
        throw GameFrameworkException("Asset name is invalid.");
    }
    if (!callbacks.Success)
    {
        throw GameFrameworkException("Load asset callbacks is invalid.");
    }
    auto cached = m_Cache.find(assetName);
    if (cached != m_Cache.end())
    {
        // Runs before LoadAsset returns, with a duration of 0, and an exception from the callback
        // reaches the caller, unlike one thrown during Complete.
        callbacks.Success(assetName, cached->second, 0.0f, userData);
        return;
    }
    PendingLoad load;
    load.AssetName = assetName;
    load.Priority = priority;
    load.Callbacks = std::move(callbacks);
    load.UserData = std::move(userData);
    load.RequestedFrame = FrameworkEntry::FrameCount();
    m_Pending.push_back(std::move(load));
}

void ResourceComponent::InitResources(std::function<void()> initCompleteCallback)
{
    // Holds one callback only: a second call before the first has run replaces it.
    m_InitCompleteCallback = std::move(initCompleteCallback);
    m_InitRequestedFrame = FrameworkEntry::FrameCount();
}

void ResourceComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    (void)elapseSeconds;
    const int frame = FrameworkEntry::FrameCount();
    if (m_InitCompleteCallback && m_InitRequestedFrame < frame)
    {
        // Assets are read straight from the asset folder: there is nothing to unpack first.
        auto callback = std::move(m_InitCompleteCallback);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly, and
        // before the call, so that the callback may itself call InitResources.
        m_InitCompleteCallback = nullptr;
        callback();
    }
    std::vector<PendingLoad> ready;
    std::vector<PendingLoad> waiting;
    for (PendingLoad& load : m_Pending)
    {
        // Time is added to waiting loads as well, so Duration covers the time in the queue and not
        // just the file read.
        load.Duration += realElapseSeconds;
        // A load asked for in frame 10 is held back by an update of frame 10 and becomes ready in
        // frame 11.
        if (load.RequestedFrame < frame)
        {
            ready.push_back(std::move(load));
        }
        else
        {
            waiting.push_back(std::move(load));
        }
    }
    // Higher priority first; equal priorities in the order they were asked for.
    std::stable_sort(ready.begin(), ready.end(),
                     [](const PendingLoad& a, const PendingLoad& b) { return a.Priority > b.Priority; });
    // With 20 loads ready, 16 are completed now and the last 4 of the sorted list go back to
    // waiting.
    const size_t count = std::min<size_t>(ready.size(), MaxLoadsPerUpdate);
    for (size_t i = count; i < ready.size(); ++i)
    {
        waiting.push_back(std::move(ready[i]));
    }
    ready.resize(count);
    // Must come before the callbacks: a LoadAsset call inside one then appends to the new
    // m_Pending and leaves the loop over ready undisturbed. LoadingAssetCount no longer counts
    // this batch from here on.
    m_Pending = std::move(waiting);

    // Callbacks may ask for more loads; those join m_Pending and go out in a later update.
    for (PendingLoad& load : ready)
    {
        Complete(load);
    }
}

void ResourceComponent::Complete(PendingLoad& load)
{
    std::shared_ptr<const Asset> asset;
    LoadResourceStatus status = LoadResourceStatus::Success;
    std::string error;

    // Looks again because an earlier load may have cached the same name since this one was queued;
    // both requests then share one asset.
    auto cached = m_Cache.find(load.AssetName);
    if (cached != m_Cache.end())
    {
        asset = cached->second;
    }
    else
    {
        const std::filesystem::path path = GetAssetPath(load.AssetName);
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing. A folder or an
        // inaccessible path also ends as NotExist.
        if (!std::filesystem::is_regular_file(path, ec))
        {
            status = LoadResourceStatus::NotExist;
            error = "Asset file '" + path.string() + "' does not exist.";
        }
        else
        {
            const AssetLoader* loader = FindLoader(load.AssetName);
            try
            {
                // A null result and a std::exception both become AssetError; only the latter adds
                // its own message.
                asset = loader != nullptr ? (*loader)(load.AssetName, path) : LoadText(load.AssetName, path);
                if (asset == nullptr)
                {
                    status = LoadResourceStatus::AssetError;
                    error = "Can not load asset '" + load.AssetName + "' from '" + path.string() + "'.";
                }
            }
            catch (const std::exception& e)
            {
                status = LoadResourceStatus::AssetError;
                error =
                    "Can not load asset '" + load.AssetName + "' from '" + path.string() + "': " + e.what();
            }
        }
        // Only successes are cached, so a failed asset is tried again at the next request.
        if (asset != nullptr)
        {
            m_Cache[load.AssetName] = asset;
        }
    }

    // Catches what a callback throws so that the remaining loads of the batch still complete.
    try
    {
        if (status == LoadResourceStatus::Success)
        {
            load.Callbacks.Success(load.AssetName, asset, load.Duration, load.UserData);
        }
        else if (load.Callbacks.Failure)
        {
            load.Callbacks.Failure(load.AssetName, status, error, load.UserData);
        }
        else
        {
            engine::Log::Write(engine::LogLevel::Warning, error);
        }
    }
    catch (const std::exception& e)
    {
        Report("A load callback", load.AssetName, e);
    }
}

bool ResourceComponent::HasAsset(const std::string& assetName) const
{
    if (IsAssetCached(assetName))
    {
        return true;
    }
    std::error_code ec;
    // Checks only that the file is there; a true answer does not mean that it will parse.
    return !assetName.empty() && std::filesystem::is_regular_file(GetAssetPath(assetName), ec);
}

bool ResourceComponent::IsAssetCached(const std::string& assetName) const
{
    return m_Cache.count(assetName) != 0;
}

bool ResourceComponent::UnloadAsset(const std::string& assetName)
{
    return m_Cache.erase(assetName) != 0;
}

void ResourceComponent::Shutdown()
{
    // Queued loads are dropped without calling either callback. Registered loaders and the asset
    // root are kept.
    m_Pending.clear();
    m_Cache.clear();
}

} // namespace framework
