/*
 * Looks up, updates and ends state machines keyed by owner type and name. Update walks a snapshot
 * of pointers, because a state may create or destroy machines and so change the map; a machine
 * created during the walk waits for the next update. Destroyed ones are parked in m_Destroyed
 * until the walk ends.
 */
#include "framework/fsm/FsmComponent.h"

namespace framework
{

FsmComponent::~FsmComponent()
{
    Shutdown();
}

FsmBase* FsmComponent::Find(std::type_index ownerType, const std::string& name) const
{
    auto it = m_Fsms.find(Key(ownerType, name));
    return it == m_Fsms.end() ? nullptr : it->second.get();
}

bool FsmComponent::Destroy(std::type_index ownerType, const std::string& name)
{
    auto it = m_Fsms.find(Key(ownerType, name));
    if (it == m_Fsms.end())
    {
        return false;
    }
    // Taken out of the map before Shutdown, so its states' last callbacks no longer find it there.
    std::unique_ptr<FsmBase> fsm = std::move(it->second);
    m_Fsms.erase(it);
    fsm->Shutdown();
    if (m_Updating)
    {
        m_Destroyed.push_back(std::move(fsm));
    }
    return true;
}

void FsmComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    std::vector<FsmBase*> fsms;
    fsms.reserve(m_Fsms.size());
    for (auto& [key, fsm] : m_Fsms)
    {
        fsms.push_back(fsm.get());
    }
    m_Updating = true;
    for (FsmBase* fsm : fsms)
    {
        // A machine destroyed earlier in this walk is shut down but still allocated.
        if (!fsm->IsDestroyed())
        {
            fsm->Update(elapseSeconds, realElapseSeconds);
        }
    }
    m_Updating = false;
    m_Destroyed.clear();
}

void FsmComponent::Shutdown()
{
    for (auto& [key, fsm] : m_Fsms)
    {
        fsm->Shutdown();
    }
    m_Fsms.clear();
    m_Destroyed.clear();
}

} // namespace framework
