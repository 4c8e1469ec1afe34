#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Localisation dictionaries and the current language. Features come later.
class LocalizationComponent : public FrameworkComponent
{
};

} // namespace framework
