#include "game/frame/IAdSource.h"

#include "game/frame/MobileSDKComponent.h"

namespace Pavondel2
{

IAdSource::~IAdSource()
{
    MobileSDKComponent::ForgetSource(this);
}

} // namespace Pavondel2
