#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Entities shown in groups, with pooling and parent attachment.
class EntityComponent : public FrameworkComponent
{
public:
    int Priority() const override { return UpdatePriority::Entity; }

    // Nothing is shown or loading until entities arrive, so there is nothing to hide yet.
    void HideAllLoadingEntities() {}
    void HideAllLoadedEntities() {}
};

} // namespace framework
