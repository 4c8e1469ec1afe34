#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// The double-income boost started (Active) or ended; GameController::InDoubleIncome already says so.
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

    // Fill sets the one field.
    void Clear() override {}
};

} // namespace Pavondel2
