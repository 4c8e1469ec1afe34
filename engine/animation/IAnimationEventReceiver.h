#pragma once

#include "engine/animation/AnimationClip.h"

namespace engine
{

// Implemented by components that answer the named operations clips call (AnimationEvent). Every
// component of the playing object that implements it is asked, in component order.
class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the component knows the event's function name and acted on it.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace engine
