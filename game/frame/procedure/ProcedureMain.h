#pragma once

#include "game/frame/procedure/ProcedureBase.h"

namespace Pavondel2
{

// The procedure of the running game, current until the application ends. It finishes the loading
// progress count with the main game's first steps.
class ProcedureMain : public ProcedureBase
{
public:
    // One more loading-progress step; nothing once the count has finished.
    void FireProgressEvent();

protected:
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown) override;

private:
    int m_Current = 0;
    int m_LoadedCount = 0;
};

} // namespace Pavondel2
