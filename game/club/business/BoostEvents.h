#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// The double-income boost started (Active) or ended; the sender is the boost's countdown.
class DoubleIncomeEventArgs : public framework::GameEventArgsOf<DoubleIncomeEventArgs>
{
public:
    static DoubleIncomeEventArgs* Fill(bool active)
    {
        auto* e = framework::ReferencePool::Acquire<DoubleIncomeEventArgs>();
        e->Active = active;
        return e;
    }

    bool Active = false;

    // The next Fill sets Active again.
    void Clear() override {}
};

} // namespace Pavondel2
