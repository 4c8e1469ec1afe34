#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/fsm/Fsm.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace framework
{

// Holds the state machines made by game code, one per owner type and name, and updates them.
// The procedure machine is not among them; ProcedureComponent runs its own.
class FsmComponent : public FrameworkComponent
{
public:
    FsmComponent() = default;
    ~FsmComponent() override;

    int Priority() const override { return UpdatePriority::Fsm; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    // Throws GameFrameworkException when that owner type already has a machine of that name.
    template <class TOwner>
    Fsm<TOwner>* CreateFsm(const std::string& name, TOwner* owner,
                           std::vector<std::unique_ptr<FsmState<TOwner>>> states)
    {
        if (HasFsm<TOwner>(name))
        {
            throw GameFrameworkException(std::string("Already exist FSM '") + typeid(TOwner).name() + "." +
                                         name + "'.");
        }
        auto fsm = std::make_unique<Fsm<TOwner>>(name, owner, std::move(states));
        Fsm<TOwner>* raw = fsm.get();
        m_Fsms.emplace(Key(typeid(TOwner), name), std::move(fsm));
        return raw;
    }

    template <class TOwner> bool HasFsm(const std::string& name = {}) const
    {
        return Find(typeid(TOwner), name) != nullptr;
    }

    template <class TOwner> Fsm<TOwner>* GetFsm(const std::string& name = {}) const
    {
        return static_cast<Fsm<TOwner>*>(Find(typeid(TOwner), name));
    }

    // Shuts the machine down at once; it is freed after the current update, so a state may
    // destroy its own machine.
    template <class TOwner> bool DestroyFsm(const std::string& name = {})
    {
        return Destroy(typeid(TOwner), name);
    }

    int Count() const { return static_cast<int>(m_Fsms.size()); }

private:
    using Key = std::pair<std::type_index, std::string>;

    FsmBase* Find(std::type_index ownerType, const std::string& name) const;
    bool Destroy(std::type_index ownerType, const std::string& name);

    std::map<Key, std::unique_ptr<FsmBase>> m_Fsms;
    std::vector<std::unique_ptr<FsmBase>> m_Destroyed;
    bool m_Updating = false;
};

} // namespace framework
