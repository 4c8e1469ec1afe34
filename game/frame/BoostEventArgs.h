#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// A boost started (Active) or ended. The flags on GameController already say so when the event is
// heard; the event lets the club react at once (clip speeds, a registration in progress, effects).
template <class T> class BoostEventArgs : public framework::GameEventArgsOf<T>
{
public:
    static T* Fill(bool active)
    {
        auto* e = framework::ReferencePool::Acquire<T>();
        e->Active = active;
        return e;
    }

    bool Active = false;

    // Fill sets the one field.
    void Clear() override {}
};

class DoubleIncomeEventArgs : public BoostEventArgs<DoubleIncomeEventArgs>
{
};

class DoubleStudyEventArgs : public BoostEventArgs<DoubleStudyEventArgs>
{
};

class FastReceptionEventArgs : public BoostEventArgs<FastReceptionEventArgs>
{
};

} // namespace Pavondel2
