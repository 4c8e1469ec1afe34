/*
 * Checks the order in which FrameworkEntry updates and shuts down its services, and how it finds
 * and refuses them by type. The probes write their calls to the shared s_Calls. SetUp has to clear
 * it, because the base TearDown shuts down any probe still registered and so adds lines after a
 * test body has ended.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkComponent;
using framework::FrameworkEntry;

std::vector<std::string> s_Calls;

// The registry holds one service per type, so Tag makes each Probe<N> a type of its own and labels
// its lines.
template <int Tag> class Probe : public FrameworkComponent
{
public:
    explicit Probe(int priority) : m_Priority(priority) {}
    int Priority() const override { return m_Priority; }
    void Update(float, float) override { s_Calls.push_back("update " + std::to_string(Tag)); }
    void Shutdown() override { s_Calls.push_back("shutdown " + std::to_string(Tag)); }
    void OnApplicationFocus(bool hasFocus) override
    {
        s_Calls.push_back("focus " + std::to_string(hasFocus));
    }

private:
    int m_Priority;
};

class FrameworkEntryTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override { s_Calls.clear(); }
};

TEST_F(FrameworkEntryTest, UpdatesByPriorityAndShutsDownInReverseRegistrationOrder)
{
    // Registered as 1, 2, 3, 4 but updated as 2, 3, 4, 1: priority decides, and 3 and 4, which
    // share one, keep their registration order.
    FrameworkEntry::Register(std::make_unique<Probe<1>>(framework::UpdatePriority::Resource));
    FrameworkEntry::Register(std::make_unique<Probe<2>>(framework::UpdatePriority::Event));
    FrameworkEntry::Register(std::make_unique<Probe<3>>(framework::UpdatePriority::Procedure));
    FrameworkEntry::Register(std::make_unique<Probe<4>>(framework::UpdatePriority::Procedure));

    FrameworkEntry::Update(0.1f, 0.1f);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"update 2", "update 3", "update 4", "update 1"}));

    s_Calls.clear();
    FrameworkEntry::Shutdown();
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"shutdown 4", "shutdown 3", "shutdown 2", "shutdown 1"}));
    EXPECT_EQ(FrameworkEntry::Count(), 0);
    EXPECT_EQ(FrameworkEntry::GetComponent<Probe<1>>(), nullptr);
}

TEST_F(FrameworkEntryTest, OneServicePerTypeFoundByType)
{
    auto* probe = FrameworkEntry::Register(std::make_unique<Probe<1>>(0));
    EXPECT_EQ(FrameworkEntry::GetComponent<Probe<1>>(), probe);
    EXPECT_EQ(FrameworkEntry::GetComponent<Probe<2>>(), nullptr);
    EXPECT_THROW(FrameworkEntry::Register(std::make_unique<Probe<1>>(0)), framework::GameFrameworkException);
    // Probe<2> is not registered yet, so it is the null pointer that is refused here.
    EXPECT_THROW(FrameworkEntry::Register(std::unique_ptr<Probe<2>>()), framework::GameFrameworkException);

    FrameworkEntry::OnApplicationFocus(false);
    // A single line also shows that the refused second Probe<1> was not added.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"focus 0"}));
}

} // namespace
