#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Additive loading and unloading of scenes. Features come later.
class SceneComponent : public FrameworkComponent
{
};

} // namespace framework
