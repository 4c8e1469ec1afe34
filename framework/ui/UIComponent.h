#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// UI forms opened in groups with depths. Features come later.
class UIComponent : public FrameworkComponent
{
public:
    int Priority() const override { return UpdatePriority::UI; }
};

} // namespace framework
