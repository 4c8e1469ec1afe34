#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// UI forms opened in groups with depths.
class UIComponent : public FrameworkComponent
{
public:
    int Priority() const override { return UpdatePriority::UI; }

    // No form is open or loading until forms arrive, so there is nothing to close yet.
    void CloseAllLoadingUIForms() {}
    void CloseAllLoadedUIForms() {}
};

} // namespace framework
