#pragma once

#include "game/frame/procedure/ProcedureBase.h"

namespace Pavondel2
{

// The entrance: build information, the player's language and sound settings.
class ProcedureLaunch : public ProcedureBase
{
protected:
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Pavondel2
