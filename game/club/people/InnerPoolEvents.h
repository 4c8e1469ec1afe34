#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/data/Enums.h"

namespace Pavondel2
{

// A place of capacity was bought for pool Type (None: the plain pool).
class AddInnerCapacityEventArgs : public framework::GameEventArgsOf<AddInnerCapacityEventArgs>
{
public:
    static AddInnerCapacityEventArgs* Fill(AdventureType type)
    {
        auto* e = framework::ReferencePool::Acquire<AddInnerCapacityEventArgs>();
        e->Type = type;
        return e;
    }

    AdventureType Type = AdventureType::None;

    void Clear() override {}
};

// The plain pool's count changed: a visitor joined it or a conversion was ordered.
class ChangeAbleToConvertEventArgs : public framework::GameEventArgsOf<ChangeAbleToConvertEventArgs>
{
public:
    static ChangeAbleToConvertEventArgs* Fill()
    {
        return framework::ReferencePool::Acquire<ChangeAbleToConvertEventArgs>();
    }

    void Clear() override {}
};

// Count trainees of pool Type were used up (the challenger duel takes them).
class ConsumeInnerTraineeEventArgs : public framework::GameEventArgsOf<ConsumeInnerTraineeEventArgs>
{
public:
    static ConsumeInnerTraineeEventArgs* Fill(AdventureType type, int count)
    {
        auto* e = framework::ReferencePool::Acquire<ConsumeInnerTraineeEventArgs>();
        e->Type = type;
        e->Count = count;
        return e;
    }

    AdventureType Type = AdventureType::None;
    int Count = 0;

    void Clear() override {}
};

// Count plain trainees have become trainees of kind Type.
class ConvertTraineeEventArgs : public framework::GameEventArgsOf<ConvertTraineeEventArgs>
{
public:
    static ConvertTraineeEventArgs* Fill(AdventureType type, int count)
    {
        auto* e = framework::ReferencePool::Acquire<ConvertTraineeEventArgs>();
        e->Type = type;
        e->Count = count;
        return e;
    }

    AdventureType Type = AdventureType::None;
    int Count = 0;

    void Clear() override
    {
        Type = AdventureType::None;
        Count = 0;
    }
};

} // namespace Pavondel2
