#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

// The current club's coins changed; the new balance is already saved.
class CoinChangedEventArgs : public framework::GameEventArgsOf<CoinChangedEventArgs>
{
public:
    static CoinChangedEventArgs* Fill() { return framework::ReferencePool::Acquire<CoinChangedEventArgs>(); }
    void Clear() override {}
};

// The jade balance changed; the new balance is already saved.
class JadeCoinChangedEventArgs : public framework::GameEventArgsOf<JadeCoinChangedEventArgs>
{
public:
    static JadeCoinChangedEventArgs* Fill()
    {
        return framework::ReferencePool::Acquire<JadeCoinChangedEventArgs>();
    }
    void Clear() override {}
};

} // namespace Pavondel2
