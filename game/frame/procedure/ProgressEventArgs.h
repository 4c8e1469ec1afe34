#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// One more step of the loading progress, out of Total.
class ProgressEventArgs : public framework::GameEventArgsOf<ProgressEventArgs>
{
public:
    static ProgressEventArgs* Fill(float current, float total)
    {
        auto* e = framework::ReferencePool::Acquire<ProgressEventArgs>();
        e->Current = current;
        e->Total = total;
        return e;
    }

    float Current = 0.0f;
    float Total = 0.0f;

    // Every user fills both values, so there is nothing to reset.
    void Clear() override {}
};

} // namespace Pavondel2
