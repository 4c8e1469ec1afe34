#pragma once

#include "game/frame/procedure/ProcedureBase.h"

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// Unloads what is not needed, loads the next scene and switches its background music.
class ProcedureChangeScene : public ProcedureBase
{
protected:
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown) override;

private:
    void OnLoadSceneSuccess(const framework::GameEventArgs& e);
    void OnLoadSceneUpdate(const framework::GameEventArgs& e);
    void OnLoadSceneDependencyAsset(const framework::GameEventArgs& e);

    bool m_IsChangeSceneComplete = false;
    int m_BackgroundMusicId = 0;
};

} // namespace Pavondel2
