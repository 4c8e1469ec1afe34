#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// A rest bubble was tapped; the sender is the entity the bubble hangs on (a desk clerk or a resting
// trainee). Times: how many taps the event stands for.
class ReceptionClickEventArgs : public framework::GameEventArgsOf<ReceptionClickEventArgs>
{
public:
    static ReceptionClickEventArgs* Fill(int times)
    {
        auto* e = framework::ReferencePool::Acquire<ReceptionClickEventArgs>();
        e->Times = times;
        return e;
    }

    int Times = 0;

    // The next Fill sets Times again.
    void Clear() override {}
};

} // namespace Pavondel2
