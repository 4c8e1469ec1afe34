#pragma once

#include "game/frame/procedure/ProcedureBase.h"

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// Prepares the resources and shows the splash scene with its progress bar.
class ProcedureSplash : public ProcedureBase
{
protected:
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown) override;

private:
    void OnInitResourcesComplete();
    void OnLoadSceneSuccess(const framework::GameEventArgs& e);

    bool m_InitResourcesComplete = false;
};

} // namespace Pavondel2
