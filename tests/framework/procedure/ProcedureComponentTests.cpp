/*
 * Runs a small chain of two procedures and compares the order of their calls with a shared trace.
 * The launch procedure stores a scene id in the state machine and changes to the main procedure,
 * which reads the id on entering. Initialize must come before StartProcedure, and the entrance is
 * entered only by the update after that. Quitting leaves the current procedure with the shutdown
 * flag set.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/procedure/ProcedureComponent.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::Fsm;
using framework::ProcedureBase;
using framework::ProcedureComponent;
using framework::ProcedureOwner;

// Shared by both procedures and the tests, so the fixture clears it before each test.
std::vector<std::string> s_Trace;

class ProcedureMain : public ProcedureBase
{
public:
    void OnEnter(Fsm<ProcedureOwner>& fsm) override
    {
        // The data is null when nobody stored it, and the trace then shows 0.
        const int* next = fsm.GetData<int>("NextSceneId");
        s_Trace.push_back("main enter " + std::to_string(next != nullptr ? *next : 0));
    }
    void OnLeave(Fsm<ProcedureOwner>&, bool isShutdown) override
    {
        s_Trace.push_back(isShutdown ? "main leave at shutdown" : "main leave");
    }
};

class ProcedureLaunch : public ProcedureBase
{
public:
    void OnEnter(Fsm<ProcedureOwner>&) override { s_Trace.push_back("launch enter"); }
    void OnUpdate(Fsm<ProcedureOwner>& fsm, float, float) override
    {
        s_Trace.push_back("launch update");
        // Stored before the change of state, because the main procedure reads it as it is entered.
        fsm.SetData("NextSceneId", 2);
        ChangeState<ProcedureMain>(fsm);
    }
    void OnLeave(Fsm<ProcedureOwner>&, bool) override { s_Trace.push_back("launch leave"); }
};

// Builds a new set on each call, since Initialize takes ownership of the procedures it is given.
std::vector<std::unique_ptr<ProcedureBase>> Procedures()
{
    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<ProcedureLaunch>());
    procedures.push_back(std::make_unique<ProcedureMain>());
    return procedures;
}

class ProcedureComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        s_Trace.clear();
        m_Procedures = FrameworkEntry::Register(std::make_unique<ProcedureComponent>());
    }

    ProcedureComponent* m_Procedures = nullptr;
};

TEST_F(ProcedureComponentTest, TheEntranceIsEnteredByTheNextUpdateAndTheChainRunsFromThere)
{
    m_Procedures->Initialize<ProcedureLaunch>(Procedures());
    m_Procedures->StartProcedure();
    // Starting only notes the entrance; there is no current procedure until an update enters it.
    EXPECT_EQ(m_Procedures->CurrentProcedure(), nullptr);

    Step();
    // The update that enters a procedure does not also call its OnUpdate.
    EXPECT_EQ(s_Trace, (std::vector<std::string>{"launch enter"}));
    EXPECT_EQ(m_Procedures->CurrentProcedure(), m_Procedures->GetProcedure<ProcedureLaunch>());

    // The whole change happens within one update: launch updates, leaves, and main is entered with
    // the stored 2.
    Step();
    EXPECT_EQ(s_Trace,
              (std::vector<std::string>{"launch enter", "launch update", "launch leave", "main enter 2"}));
    EXPECT_EQ(m_Procedures->CurrentProcedure(), m_Procedures->GetProcedure<ProcedureMain>());
    ASSERT_NE(m_Procedures->GetData<int>("NextSceneId"), nullptr);
    EXPECT_EQ(*m_Procedures->GetData<int>("NextSceneId"), 2);

    Step(0.5f);
    // Main was entered by the step before, so its time equals this step's half second.
    EXPECT_FLOAT_EQ(m_Procedures->CurrentProcedureTime(), 0.5f);
}

TEST_F(ProcedureComponentTest, QuittingLeavesTheCurrentProcedureOnceAsAShutdown)
{
    m_Procedures->Initialize<ProcedureLaunch>(Procedures());
    m_Procedures->StartProcedure();
    Step();
    Step();
    ASSERT_EQ(m_Procedures->CurrentProcedure(), m_Procedures->GetProcedure<ProcedureMain>());

    FrameworkEntry::OnApplicationQuit();
    EXPECT_EQ(s_Trace.back(), "main leave at shutdown");
    EXPECT_EQ(m_Procedures->CurrentProcedure(), nullptr);
    // A further update and the full shutdown must not leave the procedure a second time, hence the
    // count of 1 below.
    Step();
    FrameworkEntry::Shutdown();
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "main leave at shutdown"), 1);
}

TEST_F(ProcedureComponentTest, MisuseIsRefused)
{
    EXPECT_THROW(m_Procedures->StartProcedure(), framework::GameFrameworkException);
    // Before Initialize the queries answer false and null, while starting throws.
    EXPECT_FALSE(m_Procedures->HasProcedure<ProcedureLaunch>());
    EXPECT_EQ(m_Procedures->GetProcedure<ProcedureLaunch>(), nullptr);

    std::vector<std::unique_ptr<ProcedureBase>> withoutEntrance;
    withoutEntrance.push_back(std::make_unique<ProcedureMain>());
    // The refused call leaves the component uninitialized, so the proper Initialize below still
    // succeeds.
    EXPECT_THROW(m_Procedures->Initialize<ProcedureLaunch>(std::move(withoutEntrance)),
                 framework::GameFrameworkException);

    m_Procedures->Initialize<ProcedureLaunch>(Procedures());
    EXPECT_TRUE(m_Procedures->HasProcedure<ProcedureMain>());
    EXPECT_THROW(m_Procedures->Initialize<ProcedureLaunch>(Procedures()), framework::GameFrameworkException);
    m_Procedures->StartProcedure();
    // A second start is refused even though no update has entered the entrance yet.
    EXPECT_THROW(m_Procedures->StartProcedure(), framework::GameFrameworkException);
}

} // namespace
