/*
 * Gives the game's procedures typed reads and writes of the data held by the shared state machine,
 * and unloads the scene that a procedure found current on entry. Reading a key that has no value
 * yields a default. OnEnter notes the current scene name, a later call to UnloadPreviousScene
 * raises a flag, and the next OnUpdate acts on that flag once. A derived procedure therefore has
 * to call the base OnEnter before it stores a new current scene name, and has to call the base
 * OnUpdate for the unloading to happen.
 */
#include "game/frame/procedure/ProcedureBase.h"

#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/scene/LoadSceneEventArgs.h"
#include "framework/scene/SceneComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/procedure/ProcedureUserData.h"

namespace Pavondel2
{
namespace
{
// A null pointer from the owner means there is no value, so the default is returned; otherwise the
// caller gets a copy.
template <class T> T Read(const ProcedureOwner& owner, const std::string& key, T defaultValue)
{
    const T* value = owner.GetData<T>(key);
    return value != nullptr ? *value : defaultValue;
}
} // namespace

int ProcedureBase::GetIntValue(const ProcedureOwner& owner, const std::string& key, int defaultValue)
{
    return Read<int>(owner, key, defaultValue);
}
void ProcedureBase::SetIntValue(ProcedureOwner& owner, const std::string& key, int value)
{
    owner.SetData(key, value);
}

float ProcedureBase::GetFloatValue(const ProcedureOwner& owner, const std::string& key, float defaultValue)
{
    return Read<float>(owner, key, defaultValue);
}
void ProcedureBase::SetFloatValue(ProcedureOwner& owner, const std::string& key, float value)
{
    owner.SetData(key, value);
}

std::string ProcedureBase::GetStringValue(const ProcedureOwner& owner, const std::string& key)
{
    // A missing string and one stored as empty read the same; OnEnter and OnUpdate below take an
    // empty scene name to mean that there was no scene.
    return Read<std::string>(owner, key, std::string());
}
void ProcedureBase::SetStringValue(ProcedureOwner& owner, const std::string& key, const std::string& value)
{
    owner.SetData(key, value);
}

bool ProcedureBase::GetBoolValue(const ProcedureOwner& owner, const std::string& key, bool defaultValue)
{
    return Read<bool>(owner, key, defaultValue);
}
void ProcedureBase::SetBoolValue(ProcedureOwner& owner, const std::string& key, bool value)
{
    owner.SetData(key, value);
}

int ProcedureBase::GetNextSceneId(const ProcedureOwner& owner)
{
    return GetIntValue(owner, Constant::ProcedureData::NextSceneId, 0);
}
void ProcedureBase::SetNextSceneId(ProcedureOwner& owner, int sceneId)
{
    SetIntValue(owner, Constant::ProcedureData::NextSceneId, sceneId);
}

std::string ProcedureBase::GetCurrentSceneName(const ProcedureOwner& owner)
{
    return GetStringValue(owner, Constant::ProcedureData::CurrentSceneName);
}
void ProcedureBase::SetCurrentSceneName(ProcedureOwner& owner, const std::string& sceneName)
{
    SetStringValue(owner, Constant::ProcedureData::CurrentSceneName, sceneName);
}

void ProcedureBase::OnEnter(ProcedureOwner& procedureOwner)
{
    framework::ProcedureBase::OnEnter(procedureOwner);
    // Drops a request left from an earlier stay, so that entering again does not unload anything
    // by itself.
    ShouldUnloadPreviousScene = false;
    previousSceneName = GetCurrentSceneName(procedureOwner);
}

void ProcedureBase::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds)
{
    framework::ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    if (!ShouldUnloadPreviousScene || previousSceneName.empty())
    {
        return;
    }
    // Entered with scene A current and B stored since, this unloads A. If A is still the current
    // name, it is kept, and the request is used up all the same.
    if (GetCurrentSceneName(procedureOwner) != previousSceneName &&
        GameEntry::Scene->SceneIsLoaded(previousSceneName))
    {
        GameEntry::Scene->UnloadScene(previousSceneName);
    }
    // Forgetting the name makes the unload happen at most once per entry, even if another request
    // follows.
    previousSceneName.clear();
    ShouldUnloadPreviousScene = false;
}

void ProcedureBase::FailStartup(const std::string& message)
{
    framework::Log::Error(message);
    Launcher::ReportStartupFailure(message);
}

void ProcedureBase::OnLoadSceneFailure(const framework::GameEventArgs& e)
{
    const auto& ne = static_cast<const framework::LoadSceneFailureEventArgs&>(e);
    if (IsUserData(ne.UserData(), this))
    {
        FailStartup(engine::Format("Load scene '{0}' failure, error message '{1}'.", ne.SceneAssetName(),
                                   ne.ErrorMessage()));
    }
}

} // namespace Pavondel2
