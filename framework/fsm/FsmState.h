#pragma once

#include <typeinfo>

namespace framework
{

template <class TOwner> class Fsm;

// One state of an Fsm<TOwner>. The machine calls OnInit once when it is created, OnEnter and
// OnLeave around each stay, OnUpdate every update while current and OnDestroy at the end.
template <class TOwner> class FsmState
{
public:
    FsmState() = default;
    FsmState(const FsmState&) = delete;
    FsmState& operator=(const FsmState&) = delete;
    virtual ~FsmState() = default;

    virtual void OnInit(Fsm<TOwner>& fsm) { (void)fsm; }
    virtual void OnEnter(Fsm<TOwner>& fsm) { (void)fsm; }
    virtual void OnUpdate(Fsm<TOwner>& fsm, float elapseSeconds, float realElapseSeconds)
    {
        (void)fsm;
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    virtual void OnLeave(Fsm<TOwner>& fsm, bool isShutdown)
    {
        (void)fsm;
        (void)isShutdown;
    }
    virtual void OnDestroy(Fsm<TOwner>& fsm) { (void)fsm; }

protected:
    // Leaves this state and enters TState at once.
    template <class TState> void ChangeState(Fsm<TOwner>& fsm) { fsm.ChangeState(typeid(TState)); }
};

} // namespace framework
