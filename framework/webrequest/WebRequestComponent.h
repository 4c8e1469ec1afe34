#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Web requests; the game sends none, so it holds no work.
class WebRequestComponent : public FrameworkComponent
{
};

} // namespace framework
