#pragma once

#include "framework/fsm/Fsm.h"
#include "framework/fsm/FsmState.h"

namespace framework
{

class ProcedureComponent;

// Procedures are the states of the one procedure machine, whose owner is the procedure service.
using ProcedureOwner = ProcedureComponent;

class ProcedureBase : public FsmState<ProcedureOwner>
{
};

} // namespace framework
