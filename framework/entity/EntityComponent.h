#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Entities shown in groups, with pooling and parent attachment. Features come later.
class EntityComponent : public FrameworkComponent
{
public:
    int Priority() const override { return UpdatePriority::Entity; }
};

} // namespace framework
