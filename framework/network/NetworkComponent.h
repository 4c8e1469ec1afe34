#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Network channels; the game exchanges nothing with a server, so it opens none.
class NetworkComponent : public FrameworkComponent
{
};

} // namespace framework
