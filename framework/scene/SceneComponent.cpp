/*
 * Moves each scene name through three tables in a shared State: loading, loaded and unloading.
 * LoadScene enters the name and requests the file; the answer reaches Finish either straight from
 * the callback or, when it came inside the request, through Update. Finish asks for the atlases,
 * OnDependencyArrived counts them, and Make builds the roots and lists the scene as loaded.
 * UnloadScene only queues, and Update does the destroying. Callbacks hold State weakly and look
 * the entry up again by name, so an answer that comes after Shutdown or after the component is
 * gone finds nothing to act on.
 */
#include "framework/scene/SceneComponent.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"

#include <algorithm>
#include <map>
#include <utility>

namespace framework
{

// The component keeps the one lasting strong reference; callbacks and root trackers hold weak
// ones, and a failed lock tells them the component is gone.
struct SceneComponent::State
{
    // The entry stays until Update unloads it, even when Roots has become empty, so such a scene
    // still counts as loaded.
    struct Loaded
    {
        std::string Name;
        // Roots that still exist: a root destroyed by anyone leaves this list when it is freed.
        std::vector<engine::SceneObject*> Roots;
    };

    struct Loading
    {
        // Tells this load from a later one of the same scene.
        int Serial = 0;
        // Update finishes a parked answer only when the current frame is past this one.
        int RequestedFrame = 0;
        std::any UserData;
        // A load the resource service answered inside the request waits here for a later frame.
        bool Answered = false;
        // Holds the file's asset until Make, which keeps the template alive while the atlases
        // arrive.
        std::shared_ptr<const framework::Asset> Loaded;
        // Empty means the read did not fail.
        std::string Error;
        // Once the file is read: the scene waits for its dependency assets before it is made.
        float Duration = 0.0f;
        int DependencyCount = 0;
        int DependenciesLoaded = 0;

        // The file counts as one step beside the atlases, so the divisor is at least 1. With 3
        // atlases: 1/4 after the file, 2/4 after the first atlas, 4/4 after the last; with none,
        // 1/1 at once.
        float Progress() const
        {
            return static_cast<float>(1 + DependenciesLoaded) / static_cast<float>(1 + DependencyCount);
        }
    };

    struct Unloading
    {
        std::string Name;
        int RequestedFrame = 0;
        std::any UserData;
    };

    // The pointer leads into the vector, so it must not be kept across an insertion or removal in
    // LoadedScenes.
    Loaded* FindLoaded(const std::string& name)
    {
        const auto it = std::find_if(LoadedScenes.begin(), LoadedScenes.end(),
                                     [&name](const Loaded& l) { return l.Name == name; });
        return it == LoadedScenes.end() ? nullptr : &*it;
    }

    // Compares the address only, as the root is being freed. An unlisted name is normal: Update
    // takes the entry out before it destroys the roots.
    void Forget(const std::string& name, const engine::SceneObject* root)
    {
        if (Loaded* loaded = FindLoaded(name))
        {
            std::erase(loaded->Roots, root);
        }
    }

    std::vector<Loaded> LoadedScenes;
    // Keyed by name, so a scene has one load at a time. Map nodes stay put, so a reference to one
    // entry survives loads of other scenes being added or removed.
    std::map<std::string, Loading> LoadingScenes;
    std::vector<Unloading> UnloadingScenes;
    // The scene whose LoadAsset call is running, so an answer inside that call can be told apart.
    std::string Requesting;
    int LastSerial = 0;
};

namespace
{
// Rides on each root object of a loaded scene so the service hears when the object is freed,
// whoever destroyed it.
class SceneRootTracker : public engine::Component
{
public:
    // The address is taken now, so the destructor has it ready to compare.
    SceneRootTracker() : m_Object(GetSceneObject()) {}
    ~SceneRootTracker() override
    {
        if (auto state = m_State.lock())
        {
            state->Forget(m_SceneName, m_Object);
        }
    }

    // Until this is called the weak pointer is empty and the destructor reports nothing.
    void Track(std::weak_ptr<SceneComponent::State> state, std::string sceneName)
    {
        m_State = std::move(state);
        m_SceneName = std::move(sceneName);
    }

private:
    const engine::SceneObject* m_Object;
    std::weak_ptr<SceneComponent::State> m_State;
    std::string m_SceneName;
};

// The caller gives up the args on either path: without an event service they go back to the pool
// here, so they must not be used after the call.
void FireEvent(const void* sender, GameEventArgs* e)
{
    if (auto* events = FrameworkEntry::GetComponent<EventComponent>())
    {
        events->Fire(sender, e);
    }
    else
    {
        ReferencePool::Release(e);
    }
}
} // namespace

SceneComponent::SceneComponent() : m_State(std::make_shared<State>()) {}

SceneComponent::~SceneComponent() = default;

void SceneComponent::LoadScene(const std::string& sceneAssetName, int priority, std::any userData)
{
    if (sceneAssetName.empty())
    {
        throw GameFrameworkException("Scene asset name is invalid.");
    }
    auto* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        throw GameFrameworkException("Resource component is invalid.");
    }
    // Asked before the loaded check, because a scene waiting to be unloaded is still in
    // LoadedScenes and would otherwise be reported as already loaded.
    if (SceneIsUnloading(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is being unloaded.", sceneAssetName);
        return;
    }
    if (SceneIsLoading(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is being loaded.", sceneAssetName);
        return;
    }
    if (SceneIsLoaded(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is already loaded.", sceneAssetName);
        return;
    }

    // The entry has to exist before LoadAsset is called, since both callbacks look it up and may
    // run inside that call.
    State::Loading loading;
    loading.Serial = ++m_State->LastSerial;
    loading.RequestedFrame = FrameworkEntry::FrameCount();
    // Copied, not moved, because the same value is also handed to LoadAsset below.
    loading.UserData = userData;
    m_State->LoadingScenes.emplace(sceneAssetName, std::move(loading));

    // A weak reference keeps a pending request from holding State alive, and the lock must succeed
    // before the captured this is used.
    std::weak_ptr<State> weak = m_State;
    LoadAssetCallbacks callbacks(
        [this, weak](const std::string& assetName, std::shared_ptr<const Asset> asset, float duration,
                     const std::any&)
        {
            auto state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            // The entry is gone when Shutdown dropped the load; the answer is then ignored.
            const auto it = state->LoadingScenes.find(assetName);
            if (it == state->LoadingScenes.end())
            {
                return;
            }
            // Still inside LoadAsset: park the answer for Update, so no event is fired before
            // LoadScene has returned.
            if (state->Requesting == assetName)
            {
                it->second.Answered = true;
                it->second.Loaded = std::move(asset);
                return;
            }
            Finish(assetName, asset, {}, duration);
        },
        [this, weak](const std::string& assetName, LoadResourceStatus, const std::string& errorMessage,
                     const std::any&)
        {
            auto state = weak.lock();
            if (state == nullptr)
            {
                return;
            }
            const auto it = state->LoadingScenes.find(assetName);
            if (it == state->LoadingScenes.end())
            {
                return;
            }
            // A failure inside the request is parked the same way, with Loaded left null and the
            // message kept for Finish.
            if (state->Requesting == assetName)
            {
                it->second.Answered = true;
                it->second.Error = errorMessage;
                return;
            }
            Finish(assetName, nullptr, errorMessage, 0.0f);
        });

    // Set only around the call; once it is cleared, an answer goes straight to Finish.
    m_State->Requesting = sceneAssetName;
    try
    {
        resource->LoadAsset(sceneAssetName, priority, std::move(callbacks), std::move(userData));
    }
    catch (...)
    {
        // Undo the entry when the request throws; otherwise the name would stay loading and later
        // calls for it would be refused.
        m_State->Requesting.clear();
        m_State->LoadingScenes.erase(sceneAssetName);
        throw;
    }
    m_State->Requesting.clear();
}

void SceneComponent::Finish(const std::string& sceneAssetName, const std::shared_ptr<const Asset>& asset,
                            std::string error, float duration)
{
    const auto it = m_State->LoadingScenes.find(sceneAssetName);
    if (it == m_State->LoadingScenes.end())
    {
        return;
    }
    // Without this, Update would pick the entry up again while it waits for its atlases and
    // request them twice.
    it->second.Answered = false;
    std::shared_ptr<const engine::Template> scene = AssetAs<engine::Template>(asset);
    if (error.empty() && scene == nullptr)
    {
        error = "Scene asset '" + sceneAssetName + "' is not a scene.";
    }
    if (!error.empty())
    {
        // The user data is moved out before the entry that owns it is erased. Erasing before the
        // event means SceneIsLoading already answers false when the failure is fired.
        std::any userData = std::move(it->second.UserData);
        m_State->LoadingScenes.erase(it);
        FireEvent(this,
                  LoadSceneFailureEventArgs::Create(sceneAssetName, std::move(error), std::move(userData)));
        return;
    }

    // The atlases the scene's images draw from come first, so it shows whole in its first frame.
    State::Loading& loading = it->second;
    loading.Loaded = asset;
    loading.Duration = duration;
    const std::vector<std::string> atlases = scene->AtlasNames();
    // The full count is set before the first request, so an early arrival is not taken for the
    // last one: with 2 atlases the first gives 1 of 2, not 1 of 1.
    loading.DependencyCount = static_cast<int>(atlases.size());
    // A local copy, like the atlas list, because Make may erase the entry while the loop below is
    // still running.
    const int serial = loading.Serial;
    FireEvent(this, LoadSceneUpdateEventArgs::Create(sceneAssetName, loading.Progress(), loading.UserData));
    // With no atlases nothing would ever call OnDependencyArrived, so the scene is made here.
    if (atlases.empty())
    {
        Make(sceneAssetName);
        return;
    }
    std::weak_ptr<State> weak = m_State;
    for (const std::string& atlas : atlases)
    {
        // An atlas that cannot be had still counts: the images show without it, as they would anyway.
        auto arrived = [this, weak, sceneAssetName, serial, atlas](std::shared_ptr<const engine::SpriteAtlas>)
        {
            if (weak.lock() != nullptr)
            {
                OnDependencyArrived(sceneAssetName, serial, atlas);
            }
        };
        // A refused request is counted at once; otherwise the total would never be reached and the
        // scene would stay loading.
        if (!engine::SpriteAtlasProvider::RequestAtlas(atlas, std::move(arrived)))
        {
            OnDependencyArrived(sceneAssetName, serial, atlas);
        }
    }
}

void SceneComponent::OnDependencyArrived(const std::string& sceneAssetName, int serial,
                                         const std::string& dependencyAssetName)
{
    const auto it = m_State->LoadingScenes.find(sceneAssetName);
    // The serial guards against a late atlas of a dropped load. If load 4 was cleared by Shutdown
    // and the same scene is loading again as 5, an arrival for 4 must not advance 5.
    if (it == m_State->LoadingScenes.end() || it->second.Serial != serial)
    {
        return;
    }
    State::Loading& loading = it->second;
    ++loading.DependenciesLoaded;
    FireEvent(this, LoadSceneDependencyAssetEventArgs::Create(sceneAssetName, dependencyAssetName,
                                                              loading.DependenciesLoaded,
                                                              loading.DependencyCount, loading.UserData));
    FireEvent(this, LoadSceneUpdateEventArgs::Create(sceneAssetName, loading.Progress(), loading.UserData));
    // The count rises by one per arrival, so this matches once. Make erases the entry, so the
    // loading reference is dead after the call.
    if (loading.DependenciesLoaded == loading.DependencyCount)
    {
        Make(sceneAssetName);
    }
}

void SceneComponent::Make(const std::string& sceneAssetName)
{
    const auto it = m_State->LoadingScenes.find(sceneAssetName);
    if (it == m_State->LoadingScenes.end())
    {
        return;
    }
    // Everything still needed is taken out first; the shared pointer keeps the template alive once
    // the entry is erased.
    std::any userData = std::move(it->second.UserData);
    const std::shared_ptr<const engine::Template> scene = AssetAs<engine::Template>(it->second.Loaded);
    const float duration = it->second.Duration;
    // From here until the push_back below, the name is in neither table, so objects waking up
    // during instantiation see the scene as neither loading nor loaded.
    m_State->LoadingScenes.erase(it);

    engine::World* world = engine::World::Current();
    if (world == nullptr)
    {
        FireEvent(this, LoadSceneFailureEventArgs::Create(
                            sceneAssetName, "There is no world to load scene '" + sceneAssetName + "' into.",
                            std::move(userData)));
        return;
    }

    State::Loaded loaded;
    loaded.Name = sceneAssetName;
    // The template is not null here, because Finish stored the asset only after the same cast had
    // succeeded.
    loaded.Roots = engine::InstantiateScene(*scene, *world);
    for (engine::SceneObject* root : loaded.Roots)
    {
        root->AddComponent<SceneRootTracker>()->Track(m_State, sceneAssetName);
    }
    // A root that destroyed itself while waking up is already gone from the world's point of view.
    std::erase_if(loaded.Roots, [](const engine::SceneObject* root) { return root->IsDestroyed(); });
    // Appending keeps the finishing order that GetLoadedSceneAssetNames returns, and doing it
    // before the event lets a handler find the scene loaded.
    m_State->LoadedScenes.push_back(std::move(loaded));
    FireEvent(this, LoadSceneSuccessEventArgs::Create(sceneAssetName, duration, std::move(userData)));
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName, std::any userData)
{
    if (sceneAssetName.empty())
    {
        throw GameFrameworkException("Scene asset name is invalid.");
    }
    if (SceneIsUnloading(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is being unloaded.", sceneAssetName);
        return;
    }
    if (SceneIsLoading(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is being loaded.", sceneAssetName);
        return;
    }
    if (!SceneIsLoaded(sceneAssetName))
    {
        Log::Warning("Scene asset '{0}' is not loaded yet.", sceneAssetName);
        return;
    }
    // The scene also stays in LoadedScenes until Update handles it, so SceneIsLoaded and
    // SceneIsUnloading are both true meanwhile.
    m_State->UnloadingScenes.push_back(
        State::Unloading{sceneAssetName, FrameworkEntry::FrameCount(), std::move(userData)});
}

void SceneComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    (void)elapseSeconds;
    (void)realElapseSeconds;
    const int frame = FrameworkEntry::FrameCount();

    // Copies are collected first because Finish can erase from LoadingScenes, which would break
    // the iteration.
    std::vector<std::pair<std::string, State::Loading>> answered;
    for (auto it = m_State->LoadingScenes.begin(); it != m_State->LoadingScenes.end(); ++it)
    {
        if (it->second.Answered && it->second.RequestedFrame < frame)
        {
            answered.emplace_back(it->first, it->second);
        }
    }
    for (auto& [name, loading] : answered)
    {
        // The duration is 0 because a parked answer does not keep the one it was given.
        Finish(name, loading.Loaded, loading.Error, 0.0f);
    }

    std::vector<State::Unloading> due;
    std::erase_if(m_State->UnloadingScenes,
                  [&due, frame](State::Unloading& u)
                  {
                      // Queued in frame 50, an unload stays here for the rest of that frame and
                      // becomes due in frame 51.
                      if (u.RequestedFrame >= frame)
                      {
                          return false;
                      }
                      due.push_back(std::move(u));
                      return true;
                  });
    auto* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    for (State::Unloading& unloading : due)
    {
        auto& scenes = m_State->LoadedScenes;
        const auto it =
            std::find_if(scenes.begin(), scenes.end(),
                         [&unloading](const State::Loaded& l) { return l.Name == unloading.Name; });
        if (it == scenes.end())
        {
            continue;
        }
        // The roots are moved out and the entry erased before anything is destroyed: each freed
        // root's tracker calls Forget, which would otherwise edit the list being walked.
        const std::vector<engine::SceneObject*> roots = std::move(it->Roots);
        scenes.erase(it);
        for (engine::SceneObject* root : roots)
        {
            engine::World::Destroy(root);
        }
        // The scene's text is only needed to make its objects; drop the cached copy.
        if (resource != nullptr)
        {
            resource->UnloadAsset(unloading.Name);
        }
        FireEvent(this, UnloadSceneSuccessEventArgs::Create(unloading.Name, std::move(unloading.UserData)));
    }
}

// Only the bookkeeping is dropped: no root is destroyed and no event is fired. LastSerial is kept,
// so a later load cannot share a serial with one dropped here.
void SceneComponent::Shutdown()
{
    m_State->LoadingScenes.clear();
    m_State->UnloadingScenes.clear();
    m_State->LoadedScenes.clear();
}

bool SceneComponent::SceneIsLoaded(const std::string& sceneAssetName) const
{
    return m_State->FindLoaded(sceneAssetName) != nullptr;
}

// Turns false as soon as the load fails or Make takes the entry, before the closing event.
bool SceneComponent::SceneIsLoading(const std::string& sceneAssetName) const
{
    return m_State->LoadingScenes.count(sceneAssetName) != 0;
}

bool SceneComponent::SceneIsUnloading(const std::string& sceneAssetName) const
{
    return std::any_of(m_State->UnloadingScenes.begin(), m_State->UnloadingScenes.end(),
                       [&sceneAssetName](const State::Unloading& u) { return u.Name == sceneAssetName; });
}

std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const
{
    std::vector<std::string> names;
    for (const State::Loaded& loaded : m_State->LoadedScenes)
    {
        names.push_back(loaded.Name);
    }
    return names;
}

} // namespace framework
