/*
 * Runs a state machine whose states the machine owns and finds by their exact type. The
 * constructor registers the states and then calls OnInit on them; after that Start picks the first
 * one, Update drives it, and the states switch among themselves through the private ChangeState.
 * The current state pointer and its time are set before OnEnter runs, so a state sees itself as
 * current from its first call. Shutdown, also run by the destructor, is final: a machine that has
 * been shut down can't be started again.
 */
#pragma once

#include "framework/core/GameFrameworkException.h"
#include "framework/fsm/FsmBase.h"
#include "framework/fsm/FsmState.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace framework
{

// A finite-state machine over the states of one owner type, one state per state type, with named
// data shared by its states. A state change takes effect at once: the old state leaves, the new
// one enters, and its time starts from zero.
template <class TOwner> class Fsm : public FsmBase
{
public:
    using State = FsmState<TOwner>;

    // Throws GameFrameworkException for no states, a null state or two states of one type.
    Fsm(std::string name, TOwner* owner, std::vector<std::unique_ptr<State>> states)
        : FsmBase(typeid(TOwner), std::move(name)), m_Owner(owner)
    {
        if (states.empty())
        {
            throw GameFrameworkException("FSM states is invalid.");
        }
        for (auto& state : states)
        {
            if (state == nullptr)
            {
                throw GameFrameworkException("FSM states is invalid.");
            }
            // Taking typeid of a reference to the polymorphic base yields the type of the actual
            // state, which becomes its key.
            const State& added = *state;
            const std::type_index type = typeid(added);
            if (m_States.count(type) != 0)
            {
                throw GameFrameworkException(std::string("FSM state '") + type.name() +
                                             "' is already exist.");
            }
            // The raw pointer has to be taken before the move on the next line, which leaves the
            // unique_ptr null.
            m_Order.push_back(state.get());
            m_States.emplace(type, std::move(state));
        }
        // OnInit waits for a second loop so that a state can already reach any other one with
        // GetState, whatever their order in the list.
        for (State* state : m_Order)
        {
            state->OnInit(*this);
        }
    }

    ~Fsm() override { Shutdown(); }

    TOwner* Owner() const { return m_Owner; }
    int StateCount() const override { return static_cast<int>(m_States.size()); }
    bool IsRunning() const override { return m_CurrentState != nullptr; }
    bool IsDestroyed() const override { return m_IsDestroyed; }
    State* CurrentState() const { return m_CurrentState; }
    float CurrentStateTime() const override { return m_CurrentStateTime; }

    template <class TState> void Start() { Start(typeid(TState)); }

    // Throws GameFrameworkException when already running, destroyed or without such a state.
    void Start(std::type_index stateType)
    {
        if (m_IsDestroyed)
        {
            throw GameFrameworkException("FSM '" + Name() + "' is destroyed.");
        }
        if (IsRunning())
        {
            throw GameFrameworkException("FSM '" + Name() + "' is running, can not start again.");
        }
        State* state = FindState(stateType);
        if (state == nullptr)
        {
            throw GameFrameworkException(std::string("FSM '") + Name() + "' can not start state '" +
                                         stateType.name() + "' which is not exist.");
        }
        m_CurrentStateTime = 0.0f;
        m_CurrentState = state;
        m_CurrentState->OnEnter(*this);
    }

    template <class TState> bool HasState() const { return m_States.count(typeid(TState)) != 0; }

    template <class TState> TState* GetState() const
    {
        // The lookup matches the exact type, so asking for a base class of a registered state
        // gives null. The same match is what makes the static_cast valid.
        return static_cast<TState*>(FindState(typeid(TState)));
    }

    std::vector<State*> GetAllStates() const { return m_Order; }

    bool HasData(const std::string& name) const { return m_Data.count(name) != 0; }

    // The value under name when it holds a T, else null.
    template <class T> const T* GetData(const std::string& name) const
    {
        auto it = m_Data.find(name);
        // any_cast needs the exact stored type: a value stored as int is not found as a long.
        return it == m_Data.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    void SetData(const std::string& name, std::any data)
    {
        if (name.empty())
        {
            throw GameFrameworkException("Data name is invalid.");
        }
        // Overwrites an earlier value of that name, whatever its type, so a pointer GetData gave
        // for the old value must not be used any more.
        m_Data[name] = std::move(data);
    }

    bool RemoveData(const std::string& name) { return m_Data.erase(name) != 0; }

    void Update(float elapseSeconds, float realElapseSeconds) override
    {
        if (m_CurrentState == nullptr)
        {
            return;
        }
        // Time is added before the call, so the state sees this update included: after entering,
        // updates of 0.5 and 0.25 show it 0.5 and then 0.75. If it changes state here, the new
        // state gets its first OnUpdate from the next Update.
        m_CurrentStateTime += elapseSeconds;
        m_CurrentState->OnUpdate(*this, elapseSeconds, realElapseSeconds);
    }

    void Shutdown() override
    {
        if (m_IsDestroyed)
        {
            return;
        }
        // Set before any state is called, so a state that calls Shutdown again from OnLeave or
        // OnDestroy returns at once.
        m_IsDestroyed = true;
        if (m_CurrentState != nullptr)
        {
            State* leaving = m_CurrentState;
            leaving->OnLeave(*this, true);
            m_CurrentState = nullptr;
            m_CurrentStateTime = 0.0f;
        }
        // OnDestroy runs in the order the states were given, and before the data is cleared, so it
        // can still read the shared values. The state objects themselves live until the machine is
        // freed.
        for (State* state : m_Order)
        {
            state->OnDestroy(*this);
        }
        m_Data.clear();
    }

private:
    // Friendship isn't inherited, so concrete states reach ChangeState through the protected
    // helper of FsmState.
    friend class FsmState<TOwner>;

    State* FindState(std::type_index type) const
    {
        auto it = m_States.find(type);
        return it == m_States.end() ? nullptr : it->second.get();
    }

    void ChangeState(std::type_index stateType)
    {
        if (m_CurrentState == nullptr)
        {
            throw GameFrameworkException("Current state is invalid.");
        }
        // The target is looked up before anything changes, so an unknown type throws with the
        // current state still running.
        State* next = FindState(stateType);
        if (next == nullptr)
        {
            throw GameFrameworkException(std::string("FSM '") + Name() + "' can not change state to '" +
                                         stateType.name() + "' which is not exist.");
        }
        // OnLeave still sees the old state as current and the full time of its stay; the reset
        // comes after it.
        m_CurrentState->OnLeave(*this, false);
        m_CurrentStateTime = 0.0f;
        m_CurrentState = next;
        m_CurrentState->OnEnter(*this);
    }

    TOwner* m_Owner;
    std::map<std::type_index, std::unique_ptr<State>> m_States;
    // Keeps the order the caller gave, which the map, sorted by type_index, loses. The pointers
    // are owned by m_States.
    std::vector<State*> m_Order;
    State* m_CurrentState = nullptr;
    float m_CurrentStateTime = 0.0f;
    bool m_IsDestroyed = false;
    std::map<std::string, std::any> m_Data;
};

} // namespace framework
