/*
 * Runs a two-state machine over a door and checks the order of its hooks from a log kept in the
 * owner. A machine takes over its list of states and initialises them on construction; Start
 * enters one, and Update passes time to the current one until it asks for a change. Destroying the
 * machine leaves the current state and then destroys all of them. The last test drives machines
 * through FsmComponent, which finds them by owner type and name.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/fsm/FsmComponent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::Fsm;
using framework::FsmComponent;
using framework::FsmState;

// The machine's owner. Its log lives outside the machine, so entries written during destruction
// can still be read afterwards.
struct Door
{
    std::vector<std::string> Log;
};

using DoorFsm = Fsm<Door>;

// Declared early because Closed names Open as the target of its state change before Open is
// defined.
class Open;

// Records every hook in the owner's log as "<state> <hook>".
class Recording : public FsmState<Door>
{
public:
    explicit Recording(std::string name) : m_Name(std::move(name)) {}
    void OnInit(DoorFsm& fsm) override { Note(fsm, "init"); }
    void OnEnter(DoorFsm& fsm) override { Note(fsm, "enter"); }
    void OnLeave(DoorFsm& fsm, bool isShutdown) override
    {
        Note(fsm, isShutdown ? "leave shutdown" : "leave");
    }
    void OnDestroy(DoorFsm& fsm) override { Note(fsm, "destroy"); }

protected:
    // Reaches the log through the machine's owner, so the states hold no pointer to the door
    // themselves.
    void Note(DoorFsm& fsm, const std::string& hook) { fsm.Owner()->Log.push_back(m_Name + " " + hook); }

private:
    std::string m_Name;
};

class Closed : public Recording
{
public:
    Closed() : Recording("closed") {}
    void OnUpdate(DoorFsm& fsm, float, float) override
    {
        // Null until "Pushes" has been set, so earlier updates leave the door closed.
        const int* pushes = fsm.GetData<int>("Pushes");
        if (pushes != nullptr && *pushes >= 2)
        {
            // The change happens inside this call: "closed leave" and "open enter" are logged
            // before it returns. The rest of this method still runs on the state that was left,
            // which the next note makes visible.
            ChangeState<Open>(fsm);
            Note(fsm, "after change");
        }
    }
};

class Open : public Recording
{
public:
    Open() : Recording("open") {}
};

// Builds a new list per call, since a machine takes ownership of it. The order, closed before
// open, is the order in which init and destroy are expected.
std::vector<std::unique_ptr<FsmState<Door>>> DoorStates()
{
    std::vector<std::unique_ptr<FsmState<Door>>> states;
    states.push_back(std::make_unique<Closed>());
    states.push_back(std::make_unique<Open>());
    return states;
}

class FsmTest : public framework_test::FrameworkTest
{
protected:
    Door m_Door;
};

TEST_F(FsmTest, EntersLeavesAndChangesAtOnceInsideUpdate)
{
    {
        // The inner scope ends the machine's life before the final check, so its destructor has
        // written to the log by then.
        DoorFsm fsm("Front", &m_Door, DoorStates());
        EXPECT_EQ(m_Door.Log, (std::vector<std::string>{"closed init", "open init"}));
        EXPECT_FALSE(fsm.IsRunning());

        fsm.Start<Closed>();
        EXPECT_EQ(fsm.CurrentState(), fsm.GetState<Closed>());
        fsm.Update(0.5f, 0.5f);
        fsm.Update(0.25f, 0.25f);
        // Time adds up over updates in the same state: 0.5 + 0.25 = 0.75.
        EXPECT_FLOAT_EQ(fsm.CurrentStateTime(), 0.75f);

        m_Door.Log.clear();
        fsm.SetData("Pushes", 2);
        fsm.Update(0.5f, 0.5f);
        EXPECT_EQ(m_Door.Log,
                  (std::vector<std::string>{"closed leave", "open enter", "closed after change"}));
        EXPECT_EQ(fsm.CurrentState(), fsm.GetState<Open>());
        // Entering a state starts its time at zero; the 0.5 of the update that caused the change
        // is not credited to Open.
        EXPECT_FLOAT_EQ(fsm.CurrentStateTime(), 0.0f);
        EXPECT_THROW(fsm.Start<Closed>(), framework::GameFrameworkException);
        // Leaves just the destructor's entries for the check after the scope.
        m_Door.Log.clear();
    }
    // Destroying a running machine leaves the current state as a shutdown, then destroys all.
    EXPECT_EQ(m_Door.Log,
              (std::vector<std::string>{"open leave shutdown", "closed destroy", "open destroy"}));
}

TEST_F(FsmTest, NamedDataIsTyped)
{
    DoorFsm fsm("Front", &m_Door, DoorStates());
    fsm.SetData("Name", std::string("north"));
    fsm.SetData("Count", 3);

    ASSERT_NE(fsm.GetData<std::string>("Name"), nullptr);
    EXPECT_EQ(*fsm.GetData<std::string>("Name"), "north");
    // The value is stored as an int and is not converted. Asking for another type gives null, the
    // same answer as for a missing name.
    EXPECT_EQ(fsm.GetData<float>("Count"), nullptr);
    EXPECT_EQ(fsm.GetData<int>("Missing"), nullptr);
    EXPECT_TRUE(fsm.HasData("Count"));
    EXPECT_TRUE(fsm.RemoveData("Count"));
    EXPECT_FALSE(fsm.HasData("Count"));
    EXPECT_FALSE(fsm.RemoveData("Count"));
    EXPECT_THROW(fsm.SetData("", 1), framework::GameFrameworkException);
}

TEST_F(FsmTest, BadStateListsAreRefused)
{
    EXPECT_THROW(DoorFsm("Empty", &m_Door, {}), framework::GameFrameworkException);
    auto twice = DoorStates();
    // States are looked up by their type, so a second Open would be ambiguous.
    twice.push_back(std::make_unique<Open>());
    EXPECT_THROW(DoorFsm("Twice", &m_Door, std::move(twice)), framework::GameFrameworkException);

    std::vector<std::unique_ptr<FsmState<Door>>> onlyClosed;
    onlyClosed.push_back(std::make_unique<Closed>());
    DoorFsm fsm("Closed only", &m_Door, std::move(onlyClosed));
    EXPECT_FALSE(fsm.HasState<Open>());
    EXPECT_THROW(fsm.Start<Open>(), framework::GameFrameworkException);
}

TEST_F(FsmTest, TheComponentKeepsMachinesByOwnerTypeAndNameAndUpdatesThem)
{
    auto* fsms = FrameworkEntry::Register(std::make_unique<FsmComponent>());
    DoorFsm* front = fsms->CreateFsm<Door>("Front", &m_Door, DoorStates());
    EXPECT_THROW(fsms->CreateFsm<Door>("Front", &m_Door, DoorStates()), framework::GameFrameworkException);
    // An empty name is a valid key of its own, so this machine stands beside "Front" for the same
    // owner type.
    fsms->CreateFsm<Door>("", &m_Door, DoorStates());
    EXPECT_EQ(fsms->Count(), 2);
    EXPECT_EQ(fsms->GetFsm<Door>("Front"), front);
    EXPECT_TRUE(fsms->HasFsm<Door>());

    front->Start<Closed>();
    // The component passes the frame time on to the started machine. The unnamed one was never
    // started, and the update has to cope with that.
    Step(0.5f);
    EXPECT_FLOAT_EQ(front->CurrentStateTime(), 0.5f);

    // Destroys the machine, so front must not be used from here on.
    EXPECT_TRUE(fsms->DestroyFsm<Door>("Front"));
    EXPECT_FALSE(fsms->DestroyFsm<Door>("Front"));
    EXPECT_FALSE(fsms->HasFsm<Door>("Front"));
    EXPECT_EQ(fsms->Count(), 1);
}

} // namespace
