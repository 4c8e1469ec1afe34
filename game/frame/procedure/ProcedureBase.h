#pragma once

#include "framework/fsm/Fsm.h"
#include "framework/procedure/ProcedureBase.h"
#include "framework/procedure/ProcedureComponent.h"

#include <string>

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// The procedure state machine: its named data is shared by all procedures.
using ProcedureOwner = framework::Fsm<framework::ProcedureComponent>;

// Base of the game's procedures: typed access to the procedure data, and unloading of the scene that
// was current when the procedure was entered.
class ProcedureBase : public framework::ProcedureBase
{
public:
    static int GetIntValue(const ProcedureOwner& owner, const std::string& key, int defaultValue);
    static void SetIntValue(ProcedureOwner& owner, const std::string& key, int value);
    static float GetFloatValue(const ProcedureOwner& owner, const std::string& key, float defaultValue);
    static void SetFloatValue(ProcedureOwner& owner, const std::string& key, float value);
    static std::string GetStringValue(const ProcedureOwner& owner, const std::string& key);
    static void SetStringValue(ProcedureOwner& owner, const std::string& key, const std::string& value);
    static bool GetBoolValue(const ProcedureOwner& owner, const std::string& key, bool defaultValue);
    static void SetBoolValue(ProcedureOwner& owner, const std::string& key, bool value);

    static int GetNextSceneId(const ProcedureOwner& owner);
    static void SetNextSceneId(ProcedureOwner& owner, int sceneId);
    static std::string GetCurrentSceneName(const ProcedureOwner& owner);
    static void SetCurrentSceneName(ProcedureOwner& owner, const std::string& sceneName);

    void UnloadPreviousScene() { ShouldUnloadPreviousScene = true; }

    bool ShouldUnloadPreviousScene = false;

protected:
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;

    // A start-up step that cannot go on: logged as an error, and a headless run ends with it.
    static void FailStartup(const std::string& message);
    // The failure of a scene load this procedure asked for (one with this procedure as user data).
    void OnLoadSceneFailure(const framework::GameEventArgs& e);

    std::string previousSceneName;
};

} // namespace Pavondel2
