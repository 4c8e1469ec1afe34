/*
 * Gathers the engine modules' component registrations into one call that ComponentRegistry makes
 * on its first use; the registrations come back through the same registry, which lets that nested
 * use pass.
 */
#include "engine/assets/BuiltinComponents.h"

#include "engine/animation/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIComponents.h"

namespace engine
{

void RegisterBuiltinComponents()
{
    RegisterUIComponents();
    RegisterTweenComponents();
    RegisterCameraComponents();
    RegisterRenderComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RegisterPathfindingComponents();
}

} // namespace engine
