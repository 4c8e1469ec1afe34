/*
 * Tests the UI service with probe forms that write each hook call to a shared journal, so the
 * order of hooks can be compared as a list of texts. The fixture writes small JSON templates to a
 * temporary folder, registers the services the forms need and notes the open, failure and close
 * events in a second list. Opening a form takes an update, and its event goes out in a later one,
 * so tests step the framework between a call and its check. Together they cover loading, pooling,
 * stacking, group depth, failures and forms that disappear.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormEventArgs.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::UIComponent;
using framework::UIForm;

// Every hook of every probe form, in call order: "A#0 Open", "A#0 Depth 1/0", ...
std::vector<std::string> g_Journal;

// Logs its hooks under a tag that tells instances apart. Updates are counted and not logged, so
// that the journals hold just the state changes.
class ProbeForm : public framework::UIFormLogic
{
public:
    // The index is fixed when the instance is built. A form reopened from the pool keeps its
    // number, which is how the pooling test proves that no second one was made.
    ProbeForm() : m_Index(s_Made++) {}

    // Both are static and outlive a test. Without the reset, the "A#0" in an expected journal
    // would depend on which tests ran before.
    static void Reset()
    {
        s_Made = 0;
        g_Journal.clear();
    }

    std::string Tag() const { return GetSceneObject()->name() + "#" + std::to_string(m_Index); }

    void OnInit(const std::any& userData) override
    {
        UIFormLogic::OnInit(userData);
        Note("Init");
    }
    void OnRecycle() override { Note("Recycle"); }
    void OnOpen(const std::any& userData) override
    {
        UIFormLogic::OnOpen(userData);
        // The pointer form of any_cast gives null for empty or differently typed data and does not
        // throw. Tests must pass a std::string, as a bare literal would be held as a const char*
        // and logged as plain "Open".
        const auto* text = std::any_cast<std::string>(&userData);
        Note(text != nullptr ? "Open " + *text : "Open");
    }
    void OnClose(bool isShutdown, const std::any& userData) override
    {
        UIFormLogic::OnClose(isShutdown, userData);
        Note("Close");
    }
    void OnPause() override
    {
        UIFormLogic::OnPause();
        Note("Pause");
    }
    void OnResume() override
    {
        UIFormLogic::OnResume();
        Note("Resume");
    }
    void OnCover() override { Note("Cover"); }
    void OnReveal() override { Note("Reveal"); }
    void OnRefocus(const std::any&) override { Note("Refocus"); }
    // The second form of a group with depth 1 logs "Depth 1/1": the group's depth first, then the
    // place counted from 0 at the bottom.
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override
    {
        Note("Depth " + std::to_string(uiGroupDepth) + "/" + std::to_string(depthInUIGroup));
    }
    void OnUpdate(float, float) override
    {
        ++Updates;
        if (CloseOnUpdate)
        {
            // Closes the form from inside the service's own update loop, the case that
            // AFormMayCloseItselfDuringItsUpdate needs.
            FrameworkEntry::GetComponent<UIComponent>()->CloseUIForm(GetUIForm());
        }
    }

    int Updates = 0;
    bool CloseOnUpdate = false;

private:
    void Note(const std::string& what) { g_Journal.push_back(Tag() + " " + what); }

    static inline int s_Made = 0;
    int m_Index;
};

// Is a component so that it can be added to the group's object, and a group helper so that the
// service can call it. It keeps each depth it is sent, in order.
class ProbeGroupHelper : public engine::Component, public framework::IUIGroupHelper
{
public:
    void SetDepth(int depth) override { Depths.push_back(depth); }
    std::vector<int> Depths;
};

constexpr const char* kA = "Assets/Game/UI/A.json";
constexpr const char* kB = "Assets/Game/UI/B.json";
constexpr const char* kPauser = "Assets/Game/UI/Pauser.json";

class UIComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        // Links the type name in the templates to the class; without it the "ProbeForm" entries
        // could not become components.
        engine::ComponentRegistry::Register<ProbeForm>("ProbeForm");
        ProbeForm::Reset();
        engine::World::SetCurrent(&m_World);
        m_Events = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto* resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*resource);
        m_UI = FrameworkEntry::Register(std::make_unique<UIComponent>());
        // Has to be set before AddUIGroup, which makes the group's helper. Only one group is
        // added, so m_Helper is the helper of "Default".
        m_UI->SetUIGroupHelperFactory([this](engine::SceneObject& object) -> framework::IUIGroupHelper*
                                      { return m_Helper = object.AddComponent<ProbeGroupHelper>(); });
        ASSERT_TRUE(m_UI->AddUIGroup("Default", 1));

        // The root's name matches the file's name, which gives the journal tags such as "B#1".
        for (const char* name : {"A", "B", "Pauser"})
        {
            m_Folder.Write(
                std::string("Assets/Game/UI/") + name + ".json",
                std::string(R"({"name": ")") + name +
                    R"(", "components": [{"type": "ProbeForm"}], "children": [{"name": "Panel"}]})");
        }
        // The form can be null here: the event is queued, and the world may destroy the form
        // before it is delivered.
        m_Events->Subscribe(
            framework::OpenUIFormSuccessEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
                m_Heard.push_back(args.Form != nullptr ? "Opened " + std::to_string(args.Form->SerialId())
                                                       : std::string("Opened a form that is gone"));
            });
        m_Events->Subscribe(
            framework::OpenUIFormFailureEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& args = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
                m_Heard.push_back("Failed " + std::to_string(args.SerialId) + " " + args.ErrorMessage);
            });
        m_Events->Subscribe(framework::CloseUIFormCompleteEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args =
                                    static_cast<const framework::CloseUIFormCompleteEventArgs&>(e);
                                m_Heard.push_back("Closed " + std::to_string(args.SerialId));
                            });
    }

    // The services go down first, while the world that holds their forms is still current.
    void TearDown() override
    {
        FrameworkTest::TearDown();
        engine::World::SetCurrent(nullptr);
    }

    // Opens and waits the update the open needs; the form, or null.
    UIForm* OpenNow(const char* asset, bool pause = false, std::any userData = {})
    {
        // An empty id means that the open was refused at once, so there is nothing to wait for.
        const auto serialId = m_UI->OpenUIForm(asset, "Default", 0, pause, std::move(userData));
        if (!serialId)
        {
            return nullptr;
        }
        Step();
        return m_UI->GetUIForm(*serialId);
    }

    // The cast is unchecked, so it fits only forms made from the templates that carry a ProbeForm,
    // and the form must not be null.
    static ProbeForm* Probe(UIForm* form) { return static_cast<ProbeForm*>(form->Logic()); }

    framework_test::TempFolder m_Folder;
    engine::World m_World;
    framework::EventComponent* m_Events = nullptr;
    UIComponent* m_UI = nullptr;
    ProbeGroupHelper* m_Helper = nullptr;
    std::vector<std::string> m_Heard;
};

// Before the update the form counts as loading, both by id and by asset name, and no hook has run.
// The update then gives Init, Open and the depth, in that order.
TEST_F(UIComponentTest, OpenFinishesInALaterUpdateWithItsOwnSerialId)
{
    const auto first = m_UI->OpenUIForm(kA, "Default", 0, false, std::string("one"));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(m_UI->IsLoadingUIForm(*first));
    EXPECT_TRUE(m_UI->IsLoadingUIForm(kA));
    EXPECT_FALSE(m_UI->HasUIForm(*first));
    EXPECT_TRUE(g_Journal.empty());

    Step();
    ASSERT_TRUE(m_UI->HasUIForm(*first));
    EXPECT_FALSE(m_UI->IsLoadingUIForm(kA));
    UIForm* form = m_UI->GetUIForm(*first);
    EXPECT_EQ(form->UIFormAssetName(), kA);
    EXPECT_EQ(form->GetUIGroup(), m_UI->GetUIGroup("Default"));
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"A#0 Init", "A#0 Open one", "A#0 Depth 1/0"}));

    // The template is cached now, yet the second open still waits for the next update. The service
    // itself lets several instances of one asset be open.
    const auto second = m_UI->OpenUIForm(kA, "Default");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, *first + 1);
    EXPECT_FALSE(m_UI->HasUIForm(*second));
    Step();
    ASSERT_TRUE(m_UI->HasUIForm(*second));
    EXPECT_EQ(m_UI->GetUIForms(kA).size(), 2u);
    EXPECT_NE(m_UI->GetUIForm(*second)->GetSceneObject(), form->GetSceneObject());

    // The second form's success event was queued in the update that opened it, so one more update
    // is needed to hear of it.
    Step();
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Opened " + std::to_string(*first),
                                                 "Opened " + std::to_string(*second)}));
}

// Closing turns the object off and puts it in the pool instead of destroying it. That keeps the
// form pointer usable for the second close, which is refused.
TEST_F(UIComponentTest, ClosedInstancesArePooledAndReopenedWithoutASecondInit)
{
    UIForm* form = OpenNow(kA, false, std::string("first"));
    ASSERT_NE(form, nullptr);
    engine::SceneObject* object = form->GetSceneObject();
    const int firstSerial = form->SerialId();

    EXPECT_TRUE(m_UI->CloseUIForm(form));
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(m_UI->HasUIForm(firstSerial));
    EXPECT_EQ(m_UI->PooledInstanceCount(), 1);
    EXPECT_FALSE(m_UI->CloseUIForm(form)) << "a closed form cannot be closed again";

    const auto again = m_UI->OpenUIForm(kA, "Default", 0, false, std::string("second"));
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(m_UI->HasUIForm(*again)) << "a pooled instance also opens in a later update";
    Step();
    UIForm* reopened = m_UI->GetUIForm(*again);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetSceneObject(), object);
    EXPECT_EQ(reopened->SerialId(), *again);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(m_UI->PooledInstanceCount(), 0);
    // Init appears once. The reopened instance is still number 0 and goes from Recycle straight to
    // Open with the new user data.
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"A#0 Init", "A#0 Open first", "A#0 Depth 1/0", "A#0 Close",
                                                   "A#0 Recycle", "A#0 Open second", "A#0 Depth 1/0"}));
}

TEST_F(UIComponentTest, PlacesPausesAndCoversFollowTheStack)
{
    UIForm* a = OpenNow(kA);
    UIForm* b = OpenNow(kB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->DepthInUIGroup(), 0);
    EXPECT_EQ(b->DepthInUIGroup(), 1);
    EXPECT_EQ(m_UI->GetUIGroup("Default")->CurrentUIForm(), b);

    // A form that pauses what it covers hides everything under it; the others are only covered.
    g_Journal.clear();
    UIForm* pauser = OpenNow(kPauser, true);
    ASSERT_NE(pauser, nullptr);
    // The hooks run from the top form down. B is newly covered and paused, while A gets a pause
    // alone because B had covered it already.
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"Pauser#2 Init", "Pauser#2 Open", "Pauser#2 Depth 1/2",
                                                   "B#1 Depth 1/1", "B#1 Cover", "B#1 Pause", "A#0 Depth 1/0",
                                                   "A#0 Pause"}));
    EXPECT_FALSE(a->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(b->GetSceneObject()->ActiveSelf());

    // Paused forms get no updates.
    Step();
    // A form gets no update in the step that opens it, so the pauser has had one. B got its single
    // update in the step that opened the pauser, before it was paused.
    EXPECT_EQ(Probe(pauser)->Updates, 1);
    EXPECT_EQ(Probe(b)->Updates, 1);

    g_Journal.clear();
    ASSERT_TRUE(m_UI->CloseUIForm(pauser));
    // The pause is undone from the top down: B is resumed and revealed, A is only resumed as B
    // still covers it. The closed form is recycled last, after the others have settled.
    EXPECT_EQ(g_Journal,
              (std::vector<std::string>{"Pauser#2 Close", "B#1 Depth 1/1", "B#1 Resume", "B#1 Reveal",
                                        "A#0 Depth 1/0", "A#0 Resume", "Pauser#2 Recycle"}));
    EXPECT_TRUE(a->GetSceneObject()->ActiveSelf());

    // Closing the bottom form moves the others down.
    g_Journal.clear();
    // A is covered by B, so it is revealed before it closes. B then drops from place 1 to 0.
    ASSERT_TRUE(m_UI->CloseUIForm(a));
    EXPECT_EQ(b->DepthInUIGroup(), 0);
    EXPECT_EQ(g_Journal,
              (std::vector<std::string>{"A#0 Reveal", "A#0 Close", "B#1 Depth 1/0", "A#0 Recycle"}));
}

TEST_F(UIComponentTest, GroupDepthAndRefocusReachHelperAndForms)
{
    UIForm* a = OpenNow(kA);
    UIForm* b = OpenNow(kB);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(m_Helper, nullptr);

    g_Journal.clear();
    m_UI->GetUIGroup("Default")->SetDepth(3);
    // The 1 is the depth given when the group was added, the 3 comes from the call above.
    EXPECT_EQ(m_Helper->Depths, (std::vector<int>{1, 3}));
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"B#1 Depth 3/1", "A#0 Depth 3/0"}));

    g_Journal.clear();
    // Moves A from the bottom to the top: A gets place 1 and is revealed, B gets place 0 and is
    // covered. Refocus comes last, when the new order is in place.
    m_UI->RefocusUIForm(a, std::string("again"));
    EXPECT_EQ(m_UI->GetUIGroup("Default")->CurrentUIForm(), a);
    EXPECT_EQ(a->DepthInUIGroup(), 1);
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"A#0 Depth 3/1", "A#0 Reveal", "B#1 Depth 3/0",
                                                   "B#1 Cover", "A#0 Refocus"}));
    // Later siblings draw on top among equal sort orders.
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
}

TEST_F(UIComponentTest, ClosingWhileLoadingOpensNothing)
{
    const auto loading = m_UI->OpenUIForm(kA, "Default");
    const auto other = m_UI->OpenUIForm(kB, "Default");
    ASSERT_TRUE(loading && other);
    // Closing by id works before the form exists: it cancels the pending open. The other open,
    // made in the same step, goes on.
    EXPECT_TRUE(m_UI->CloseUIForm(*loading));
    EXPECT_FALSE(m_UI->IsLoadingUIForm(*loading));
    // Runs two updates, one more than an open needs, so a late opening would be noticed.
    Step();
    Step();
    EXPECT_FALSE(m_UI->HasUIForm(kA));
    EXPECT_TRUE(m_UI->HasUIForm(*other));

    m_UI->OpenUIForm(kA, "Default");
    m_UI->CloseAllLoadingUIForms();
    Step();
    EXPECT_FALSE(m_UI->HasUIForm(kA));

    OpenNow(kA);
    m_UI->CloseAllLoadedUIForms();
    EXPECT_TRUE(m_UI->GetAllLoadedUIForms().empty());
    // The two are the B from above and the A just opened. The cancelled opens added no instance to
    // the pool.
    EXPECT_EQ(m_UI->PooledInstanceCount(), 2);
}

// A bad name or an unknown group is refused at once, without an id. A problem found while loading
// comes after an id was given, so it is reported by a failure event with that id and by one
// warning.
TEST_F(UIComponentTest, BadOpensAreReportedAndLeaveNothingBehind)
{
    m_Folder.Write("Assets/Game/UI/NoLogic.json", R"({"name": "NoLogic"})");
    m_Folder.Write("Assets/Game/UI/Broken.json", R"({"name": "Broken", )");
    m_Folder.Write("Assets/Game/UI/Text.txt", "not a form");

    framework_test::LogCapture log;
    EXPECT_FALSE(m_UI->OpenUIForm("", "Default").has_value());
    EXPECT_TRUE(log.HasWarning("UI form asset name is invalid."));
    EXPECT_FALSE(m_UI->OpenUIForm(kA, "Nowhere").has_value());
    EXPECT_TRUE(log.HasWarning("UI group 'Nowhere' is not exist."));

    struct Case
    {
        const char* Asset;
        const char* ErrorPart;
    };
    const Case cases[] = {
        {"Assets/Game/UI/Missing.json", "Missing.json"},
        {"Assets/Game/UI/NoLogic.json", "no form logic"},
        {"Assets/Game/UI/Broken.json", "Broken.json"},
        {"Assets/Game/UI/Text.txt", "is not a template"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Asset);
        // Both records are emptied for each case, so that the counts of one below belong to this
        // asset alone.
        m_Heard.clear();
        log.Clear();
        const auto serialId = m_UI->OpenUIForm(c.Asset, "Default");
        ASSERT_TRUE(serialId.has_value());
        // The first update lets the load fail, the second delivers the queued event.
        Step();
        Step();
        EXPECT_FALSE(m_UI->HasUIForm(*serialId));
        EXPECT_FALSE(m_UI->IsLoadingUIForm(*serialId));
        ASSERT_EQ(m_Heard.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with "Failed" and the right id.
        EXPECT_EQ(m_Heard[0].rfind("Failed " + std::to_string(*serialId), 0), 0u) << m_Heard[0];
        EXPECT_NE(m_Heard[0].find(c.ErrorPart), std::string::npos) << m_Heard[0];
        ASSERT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.At(engine::LogLevel::Warning)[0].find(c.Asset), std::string::npos);
    }
    // Removes what was marked for destruction, so that the search shows whether the form made
    // without logic was really discarded.
    m_World.FlushDestroyed();
    EXPECT_EQ(m_World.Find("UI Form Instances/UI Group - Default/NoLogic"), nullptr);

    log.Clear();
    EXPECT_FALSE(m_UI->CloseUIForm(99));
    EXPECT_TRUE(log.HasWarning("Can not find UI form '99'."));
}

// B lies above A and closes itself during the third step. A was opened in the first, so it should
// have updates from the second and third; skipping it when B leaves would give 1.
TEST_F(UIComponentTest, AFormMayCloseItselfDuringItsUpdate)
{
    UIForm* a = OpenNow(kA);
    UIForm* b = OpenNow(kB);
    ASSERT_NE(b, nullptr);
    Probe(b)->CloseOnUpdate = true;
    Step();
    EXPECT_FALSE(m_UI->IsValidUIForm(b));
    EXPECT_EQ(Probe(a)->Updates, 2) << "the form below still got its update";
    EXPECT_EQ(a->DepthInUIGroup(), 0);
}

TEST_F(UIComponentTest, ForgetsFormsTheWorldDestroyed)
{
    UIForm* a = OpenNow(kA);
    ASSERT_NE(a, nullptr);
    // Copied now, because the form is gone once the world is cleared and the pointer must not be
    // read after that.
    const int serialId = a->SerialId();
    m_World.Clear();
    EXPECT_FALSE(m_UI->HasUIForm(serialId));
    EXPECT_EQ(m_UI->PooledInstanceCount(), 0);
    // Its success event, still queued, goes out without the form.
    m_Heard.clear();
    Step();
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Opened a form that is gone"}));

    // The group's object is gone too: later opens fail with a message instead of crashing.
    framework_test::LogCapture log;
    // The group is still known by name, so the open is accepted and gets an id. It fails in the
    // following update, when the instance would need the group's object.
    const auto again = m_UI->OpenUIForm(kA, "Default");
    ASSERT_TRUE(again.has_value());
    Step();
    EXPECT_FALSE(m_UI->HasUIForm(*again));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
}

} // namespace
