#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Sounds played in groups with volumes and mutes. Features come later.
class SoundComponent : public FrameworkComponent
{
};

} // namespace framework
