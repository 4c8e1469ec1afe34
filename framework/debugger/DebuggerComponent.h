#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// The in-game debugger window; kept so the registry offers it, nothing draws it yet.
class DebuggerComponent : public FrameworkComponent
{
};

} // namespace framework
