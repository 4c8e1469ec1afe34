#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// A trainee's reward bubble was tapped; the sender is the trainee (the Entity the bubble hangs on).
// Times: how many taps the event stands for.
class TraineeRewardClickedEventArgs : public framework::GameEventArgsOf<TraineeRewardClickedEventArgs>
{
public:
    static TraineeRewardClickedEventArgs* Fill(int times)
    {
        auto* e = framework::ReferencePool::Acquire<TraineeRewardClickedEventArgs>();
        e->Times = times;
        return e;
    }

    int Times = 0;

    // The next Fill sets Times again.
    void Clear() override {}
};

} // namespace Pavondel2
