#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/procedure/ProcedureBase.h"

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace framework
{

// The procedure machine: the game's procedures as the states of one Fsm, with the named data they
// share. StartProcedure does not enter the entrance procedure itself: the next framework update
// does (OnEnter), so every service and scene object is set up first; OnUpdate runs from the
// update after that.
class ProcedureComponent : public FrameworkComponent
{
public:
    static constexpr const char* FsmName = "Procedure";

    ProcedureComponent() = default;
    ~ProcedureComponent() override;

    int Priority() const override { return UpdatePriority::Procedure; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Quitting leaves the current procedure (isShutdown set) while the scene and the other services
    // still stand, so its leaving steps find what they save, hide and close; Shutdown then has
    // nothing left to leave.
    void OnApplicationQuit() override;
    void Shutdown() override;

    // Throws GameFrameworkException when already initialised, for a bad procedure list, or when
    // the entrance procedure is not in it.
    void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures,
                    std::type_index entranceProcedure);

    template <class TEntrance> void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures)
    {
        Initialize(std::move(procedures), typeid(TEntrance));
    }

    // Throws GameFrameworkException before Initialize or when already started.
    void StartProcedure();

    // Null until the entrance procedure has been entered.
    ProcedureBase* CurrentProcedure() const;
    float CurrentProcedureTime() const;

    template <class T> bool HasProcedure() const { return m_Fsm != nullptr && m_Fsm->HasState<T>(); }

    template <class T> T* GetProcedure() const { return m_Fsm != nullptr ? m_Fsm->GetState<T>() : nullptr; }

    // The machine itself (null before Initialize): procedures receive it in their hooks.
    Fsm<ProcedureOwner>* ProcedureFsm() const { return m_Fsm.get(); }

    bool HasData(const std::string& name) const { return m_Fsm != nullptr && m_Fsm->HasData(name); }

    template <class T> const T* GetData(const std::string& name) const
    {
        return m_Fsm != nullptr ? m_Fsm->GetData<T>(name) : nullptr;
    }

    void SetData(const std::string& name, std::any data);
    bool RemoveData(const std::string& name) { return m_Fsm != nullptr && m_Fsm->RemoveData(name); }

private:
    std::unique_ptr<Fsm<ProcedureOwner>> m_Fsm;
    std::type_index m_EntranceProcedure = typeid(void);
    bool m_StartPending = false;
    bool m_Started = false;
};

} // namespace framework
