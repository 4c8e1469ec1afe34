#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/battle/BattleRules.h"

namespace Pavondel2
{

// The battle field and the battle screen talk only through this event.
class BattleArgs : public framework::GameEventArgsOf<BattleArgs>
{
public:
    static BattleArgs* Fill(BattleArgsType type)
    {
        auto* e = framework::ReferencePool::Acquire<BattleArgs>();
        e->EventType = type;
        return e;
    }

    BattleArgsType EventType = BattleArgsType::PrepareReady;

    void Clear() override { EventType = BattleArgsType::PrepareReady; }
};

// An own piece was tapped; the sender is the piece.
class TutorClickedArgs : public framework::GameEventArgsOf<TutorClickedArgs>
{
public:
    static TutorClickedArgs* Fill() { return framework::ReferencePool::Acquire<TutorClickedArgs>(); }
    void Clear() override {}
};

// The new grade title reached the club's board, or its popup closed.
class NewGradeFormCloseArgs : public framework::GameEventArgsOf<NewGradeFormCloseArgs>
{
public:
    static NewGradeFormCloseArgs* Fill()
    {
        return framework::ReferencePool::Acquire<NewGradeFormCloseArgs>();
    }
    void Clear() override {}
};

} // namespace Pavondel2
