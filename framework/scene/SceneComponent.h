#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/resource/Asset.h"
#include "framework/scene/LoadSceneEventArgs.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace framework
{

// Additive loading and unloading of scenes by asset name ("Assets/Game/Scenes/Splash.scene.json").
// A scene file is a template whose root stands for the scene (engine/assets/Instantiate.h); loading
// reads it through the resource service, then asks the engine's atlas provider for the sprite
// atlases its images draw from (its dependency assets), and makes its root objects in the current
// world once they have all come, in a later frame than the call. LoadSceneUpdateEventArgs reports the
// progress after the file and after each dependency (LoadSceneDependencyAssetEventArgs); then
// LoadSceneSuccessEventArgs or LoadSceneFailureEventArgs is fired.
// Unloading destroys the scene's root objects in a later frame and fires UnloadSceneSuccessEventArgs.
// Several scenes may be loaded at once. Loading a scene that is loaded, loading or unloading, and
// unloading one that is not loaded (or is still loading), are refused with a warning and no event.
class SceneComponent : public FrameworkComponent
{
public:
    SceneComponent();
    ~SceneComponent() override;

    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    // Throws GameFrameworkException for an empty name or when there is no resource service.
    void LoadScene(const std::string& sceneAssetName, int priority = 0, std::any userData = {});
    // Throws GameFrameworkException for an empty name.
    void UnloadScene(const std::string& sceneAssetName, std::any userData = {});

    bool SceneIsLoaded(const std::string& sceneAssetName) const;
    bool SceneIsLoading(const std::string& sceneAssetName) const;
    bool SceneIsUnloading(const std::string& sceneAssetName) const;
    // In the order the scenes finished loading.
    std::vector<std::string> GetLoadedSceneAssetNames() const;

    // Shared with the trackers riding on the scenes' root objects, which may outlive the service.
    struct State;

private:
    // The scene file has been read (or could not be).
    void Finish(const std::string& sceneAssetName, const std::shared_ptr<const Asset>& asset,
                std::string error, float duration);
    void OnDependencyArrived(const std::string& sceneAssetName, int serial,
                             const std::string& dependencyAssetName);
    // Makes the scene's objects once everything it needs is there.
    void Make(const std::string& sceneAssetName);

    std::shared_ptr<State> m_State;
};

} // namespace framework
