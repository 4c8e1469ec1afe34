/*
 * Runs the game's procedures as one Fsm owned here: Initialize builds it, StartProcedure only
 * raises a flag, and the next Update enters the entrance state. Before Initialize, queries answer
 * null or zero, while StartProcedure and SetData throw.
 */
#include "framework/procedure/ProcedureComponent.h"

#include "framework/core/GameFrameworkException.h"

namespace framework
{

ProcedureComponent::~ProcedureComponent()
{
    // A virtual call in a destructor runs this class's own version; the machine is shut down while
    // its owner still stands.
    Shutdown();
}

void ProcedureComponent::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures,
                                    std::type_index entranceProcedure)
{
    if (m_Fsm != nullptr)
    {
        throw GameFrameworkException("Procedures are already initialized.");
    }
    bool hasEntrance = false;
    std::vector<std::unique_ptr<FsmState<ProcedureOwner>>> states;
    states.reserve(procedures.size());
    for (auto& procedure : procedures)
    {
        if (procedure != nullptr)
        {
            // typeid of the dereferenced object gives its dynamic type, so only an exact match
            // counts, not a class derived from the entrance type.
            const ProcedureBase& state = *procedure;
            hasEntrance = hasEntrance || std::type_index(typeid(state)) == entranceProcedure;
        }
        states.push_back(std::move(procedure));
    }
    if (!hasEntrance)
    {
        throw GameFrameworkException(std::string("Entrance procedure '") + entranceProcedure.name() +
                                     "' is invalid.");
    }
    m_Fsm = std::make_unique<Fsm<ProcedureOwner>>(FsmName, this, std::move(states));
    m_EntranceProcedure = entranceProcedure;
}

void ProcedureComponent::StartProcedure()
{
    if (m_Fsm == nullptr)
    {
        throw GameFrameworkException("You must initialize procedure first.");
    }
    // m_Started is never reset, so even after Shutdown a second start throws.
    if (m_Started || m_StartPending)
    {
        throw GameFrameworkException("Procedure is already started.");
    }
    m_StartPending = true;
}

void ProcedureComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    if (m_Fsm == nullptr)
    {
        return;
    }
    if (m_StartPending)
    {
        // Both flags change before Start, so a StartProcedure call made while the entrance is
        // being entered throws instead of queuing a second start.
        m_StartPending = false;
        m_Started = true;
        m_Fsm->Start(m_EntranceProcedure);
        return;
    }
    m_Fsm->Update(elapseSeconds, realElapseSeconds);
}

void ProcedureComponent::OnApplicationQuit()
{
    Shutdown();
}

void ProcedureComponent::Shutdown()
{
    if (m_Fsm != nullptr)
    {
        m_Fsm->Shutdown();
    }
    // Drops a start not yet carried out, so a later Update cannot enter the entrance.
    m_StartPending = false;
}

ProcedureBase* ProcedureComponent::CurrentProcedure() const
{
    return m_Fsm != nullptr ? static_cast<ProcedureBase*>(m_Fsm->CurrentState()) : nullptr;
}

float ProcedureComponent::CurrentProcedureTime() const
{
    return m_Fsm != nullptr ? m_Fsm->CurrentStateTime() : 0.0f;
}

void ProcedureComponent::SetData(const std::string& name, std::any data)
{
    if (m_Fsm == nullptr)
    {
        throw GameFrameworkException("You must initialize procedure first.");
    }
    m_Fsm->SetData(name, std::move(data));
}

} // namespace framework
