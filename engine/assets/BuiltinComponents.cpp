#include "engine/assets/BuiltinComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine
{

void RegisterBuiltinComponents()
{
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
}

} // namespace engine
