#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Pools of reusable objects owned by other services; it holds none of its own yet.
class ObjectPoolComponent : public FrameworkComponent
{
};

} // namespace framework
