#pragma once

#include "game/frame/AdType.h"

namespace Pavondel2
{

// A form that offers a rewarded video. It is told once whether the video it asked for was played.
class IAdSource
{
public:
    virtual void AdEvent(bool played, AdType adType) = 0;

protected:
    IAdSource() = default;
    IAdSource(const IAdSource&) = default;
    IAdSource& operator=(const IAdSource&) = default;
    // A source that goes away while its video plays is forgotten, so the answer never reaches it.
    virtual ~IAdSource();
};

} // namespace Pavondel2
