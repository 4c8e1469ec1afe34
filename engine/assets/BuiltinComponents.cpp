#include "engine/assets/BuiltinComponents.h"

#include "engine/camera/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIComponents.h"

namespace engine
{

void RegisterBuiltinComponents()
{
    RegisterUIComponents();
    RegisterTweenComponents();
    RegisterCameraComponents();
}

} // namespace engine
