#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

class RobberInfo;

// A wave arrived or bandits were summoned; the main screen refreshes its robber button.
class ShowRobbersEventArgs : public framework::GameEventArgsOf<ShowRobbersEventArgs>
{
public:
    static ShowRobbersEventArgs* Fill(const RobberInfo* robberInfo)
    {
        auto* e = framework::ReferencePool::Acquire<ShowRobbersEventArgs>();
        e->Info = robberInfo;
        return e;
    }
    const RobberInfo* Info = nullptr;
    void Clear() override { Info = nullptr; }
};

// A challenger arrived in the club.
class ShowKickEventArgs : public framework::GameEventArgsOf<ShowKickEventArgs>
{
public:
    static ShowKickEventArgs* Fill() { return framework::ReferencePool::Acquire<ShowKickEventArgs>(); }
    void Clear() override {}
};

// The challenger left; the small game ends and the next one is waited for.
class ChallengerGoneArgs : public framework::GameEventArgsOf<ChallengerGoneArgs>
{
public:
    static ChallengerGoneArgs* Fill() { return framework::ReferencePool::Acquire<ChallengerGoneArgs>(); }
    void Clear() override {}
};

// An option tile of the duel was tapped.
class ChallengeItemSelectedArgs : public framework::GameEventArgsOf<ChallengeItemSelectedArgs>
{
public:
    static ChallengeItemSelectedArgs* Fill(int index)
    {
        auto* e = framework::ReferencePool::Acquire<ChallengeItemSelectedArgs>();
        e->Index = index;
        return e;
    }
    int Index = 0;
    void Clear() override { Index = 0; }
};

// A robber was tapped; the sender is the Robber.
class AttackRobberEventArgs : public framework::GameEventArgsOf<AttackRobberEventArgs>
{
public:
    static AttackRobberEventArgs* Fill()
    {
        return framework::ReferencePool::Acquire<AttackRobberEventArgs>();
    }
    void Clear() override {}
};

// The heart bar is full: the robbers leave peacefully.
class HeartRobberEventArgs : public framework::GameEventArgsOf<HeartRobberEventArgs>
{
public:
    static HeartRobberEventArgs* Fill() { return framework::ReferencePool::Acquire<HeartRobberEventArgs>(); }
    void Clear() override {}
};

// The find button: the camera goes to a robber.
class FindRobberEventArgs : public framework::GameEventArgsOf<FindRobberEventArgs>
{
public:
    static FindRobberEventArgs* Fill() { return framework::ReferencePool::Acquire<FindRobberEventArgs>(); }
    void Clear() override {}
};

} // namespace Pavondel2
