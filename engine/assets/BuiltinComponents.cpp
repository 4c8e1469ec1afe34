#include "engine/assets/BuiltinComponents.h"

#include "engine/ui/UIComponents.h"

namespace engine
{

void RegisterBuiltinComponents()
{
    RegisterUIComponents();
}

} // namespace engine
