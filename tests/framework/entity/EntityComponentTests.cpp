/*
 * Drives an EntityComponent through whole entity lifetimes and compares what happened with exact
 * expected text. The fixture sets up a world, the event, resource and entity components, and two
 * small JSON templates in a temporary folder. A show request stays pending until Step runs an
 * update, which loads the template and calls the logic object's hooks. Those hooks write to the
 * global journal, while the component's events reach the fixture's own list through the event
 * component. Entity ids are chosen by each test, and hidden instances may go back to their group's
 * pool, so tests follow instances by construction number as well as by id.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::EntityComponent;
using framework::EntityLogic;
using framework::EntityLogicType;
using framework::FrameworkEntry;

// Every hook of every probe, in call order: "A#0 Show", "A#0 Attached B", ...
std::vector<std::string> g_Journal;

// Logic class that journals its hooks. The journalling hooks call the base version first and note
// afterwards, so an entry describes the state after the base has done its work. The hooks that
// receive another EntityLogic cast it to Probe without a check, which holds because these tests
// show entities with Probe or a class derived from it.
class Probe : public EntityLogic
{
public:
    // The number is given once per construction and never changes. A pooled instance shown again
    // therefore keeps its old number, which is how the journal tells reuse from a new instance.
    Probe() : m_Index(s_Made++) {}
    // Both statics outlive a single test. Without this reset the numbers would run on and an
    // expected "A#0" would depend on which tests ran before.
    static void Reset()
    {
        s_Made = 0;
        g_Journal.clear();
    }
    std::string Tag() const
    {
        // For "Assets/Game/Entities/A.json" the last slash is at index 20, so one character from
        // index 21 gives "A", and the first probe made is "A#0". A path without a slash would give
        // its first character, since npos + 1 wraps to 0.
        return EntityAssetName().substr(EntityAssetName().rfind('/') + 1, 1) + "#" + std::to_string(m_Index);
    }

    void OnInit(const std::any& userData) override
    {
        EntityLogic::OnInit(userData);
        Note("Init");
    }
    void OnShow(const std::any& userData) override
    {
        EntityLogic::OnShow(userData);
        Note("Show " + std::to_string(Id()));
    }
    void OnHide(bool isShutdown, const std::any& userData) override
    {
        EntityLogic::OnHide(isShutdown, userData);
        Note("Hide");
    }
    void OnAttached(EntityLogic* child, engine::Transform* parentTransform, const std::any& userData) override
    {
        EntityLogic::OnAttached(child, parentTransform, userData);
        // The name of the object under parentTransform shows which node was chosen: "Head" for a
        // path into the hierarchy, "A" for the root of the parent.
        Note("Attached " + static_cast<Probe*>(child)->Tag() + " at " +
             parentTransform->GetSceneObject()->name());
    }
    void OnDetached(EntityLogic* child, const std::any& userData) override
    {
        EntityLogic::OnDetached(child, userData);
        Note("Detached " + static_cast<Probe*>(child)->Tag());
    }
    void OnAttachTo(EntityLogic* parent, engine::Transform* parentTransform,
                    const std::any& userData) override
    {
        EntityLogic::OnAttachTo(parent, parentTransform, userData);
        Note("AttachTo " + static_cast<Probe*>(parent)->Tag());
    }
    void OnDetachFrom(EntityLogic* parent, const std::any& userData) override
    {
        EntityLogic::OnDetachFrom(parent, userData);
        // A null parent is written as "none" rather than dereferenced for its tag.
        Note("DetachFrom " + (parent != nullptr ? static_cast<Probe*>(parent)->Tag() : std::string("none")));
    }
    // Counted instead of journalled, so the expected journals don't depend on how many frames a
    // test steps through.
    void OnUpdate(float, float) override { ++Updates; }

    int Updates = 0;

private:
    void Note(const std::string& what) { g_Journal.push_back(Tag() + " " + what); }
    static inline int s_Made = 0;
    int m_Index;
};

// Adds no behaviour: its distinct type is what counts when the component looks for a pooled
// instance. It shares the construction counter with Probe, so numbers run on across both classes.
class OtherProbe : public Probe
{
};

// Relative to the asset root, which SetUp points at the temporary folder before writing files
// under these same paths.
constexpr const char* kA = "Assets/Game/Entities/A.json";
constexpr const char* kB = "Assets/Game/Entities/B.json";

class EntityComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        Probe::Reset();
        engine::World::SetCurrent(&m_World);
        m_Events = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto* resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*resource);
        m_Entity = FrameworkEntry::Register(std::make_unique<EntityComponent>());
        // The number is how many hidden instances a group may keep. "Background" pools up to four,
        // while "Effects" keeps none, so a logic pointer from "Effects" must not be used after its
        // entity is hidden.
        ASSERT_TRUE(m_Entity->AddEntityGroup("Background", 4));
        ASSERT_TRUE(m_Entity->AddEntityGroup("Effects", 0));
        for (const char* name : {"A", "B"})
        {
            // Writes a root named after the file, with "Body" below it and "Head" below that. The
            // attach tests rely on both the path "Body/Head" and the root name "A" or "B".
            m_Folder.Write(std::string("Assets/Game/Entities/") + name + ".json",
                           std::string(R"({"name": ")") + name +
                               R"(", "children": [{"name": "Body", "children": [{"name": "Head"}]}]})");
        }
        // One owner may hold all three subscriptions because they are for different event ids. The
        // id also decides the concrete argument class, which is what makes the static_cast in each
        // handler valid.
        m_Events->Subscribe(framework::ShowEntitySuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args =
                                    static_cast<const framework::ShowEntitySuccessEventArgs&>(e);
                                m_Heard.push_back("Shown " + std::to_string(args.Entity->Id()));
                            });
        m_Events->Subscribe(framework::ShowEntityFailureEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args =
                                    static_cast<const framework::ShowEntityFailureEventArgs&>(e);
                                // A failed show leaves no entity to ask, so the id is read from
                                // the arguments themselves.
                                m_Heard.push_back("Failed " + std::to_string(args.EntityId));
                            });
        m_Events->Subscribe(framework::HideEntityCompleteEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args =
                                    static_cast<const framework::HideEntityCompleteEventArgs&>(e);
                                m_Heard.push_back("Hidden " + std::to_string(args.EntityId));
                            });
    }

    void TearDown() override
    {
        // The base teardown runs while the world is still current. The global pointer is cleared
        // afterwards because m_World dies with the fixture.
        FrameworkTest::TearDown();
        engine::World::SetCurrent(nullptr);
    }

    // Shows and waits the update the show needs (and the one that delivers its event).
    template <class T = Probe> T* ShowNow(int id, const char* asset = kA, const char* group = "Background")
    {
        if (!m_Entity->ShowEntity(id, EntityLogicType::Of<T>(), asset, group))
        {
            return nullptr;
        }
        Step();
        // The cast is unchecked and relies on the entity having been created with the logic class
        // T requested above.
        return static_cast<T*>(m_Entity->GetEntity(id));
    }

    framework_test::TempFolder m_Folder;
    engine::World m_World;
    // This pointer and m_Entity don't own anything: Register took over the unique_ptr and returned
    // the raw pointer.
    framework::EventComponent* m_Events = nullptr;
    EntityComponent* m_Entity = nullptr;
    // Events in the order they were delivered, as "Shown", "Failed" or "Hidden" followed by the
    // entity id.
    std::vector<std::string> m_Heard;
};

TEST_F(EntityComponentTest, ShowFinishesInALaterUpdateAndPooledInstancesAreReused)
{
    ASSERT_TRUE(
        m_Entity->ShowEntity(-1, EntityLogicType::Of<Probe>(), kA, "Background", 0, std::string("x")));
    // A pending show already occupies its id, yet there is no entity and no hook has run.
    EXPECT_TRUE(m_Entity->IsLoadingEntity(-1));
    EXPECT_FALSE(m_Entity->HasEntity(-1));
    EXPECT_TRUE(g_Journal.empty());

    Step();
    Probe* first = static_cast<Probe*>(m_Entity->GetEntity(-1));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(m_Entity->IsLoadingEntity(-1));
    EXPECT_EQ(first->GetEntityGroup(), m_Entity->GetEntityGroup("Background"));
    EXPECT_TRUE(first->Available());
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"A#0 Init", "A#0 Show -1"}));
    Step();
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Shown -1"}));
    EXPECT_EQ(first->Updates, 1); // updated in the second frame only

    // The template is cached now; the show still waits for the next update.
    ASSERT_TRUE(m_Entity->ShowEntity(-2, EntityLogicType::Of<Probe>(), kA, "Background"));
    EXPECT_FALSE(m_Entity->HasEntity(-2));
    Step();
    ASSERT_TRUE(m_Entity->HasEntity(-2));

    g_Journal.clear();
    ASSERT_TRUE(m_Entity->HideEntity(-1));
    // Reading the hidden probe is valid here because "Background" keeps the instance in its pool
    // instead of destroying it.
    EXPECT_FALSE(first->Available());
    EXPECT_FALSE(first->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(m_Entity->PooledInstanceCount(), 1);

    // The same asset and logic class takes the pooled instance without a second OnInit; another logic
    // class on the same asset makes its own instance.
    Probe* again = ShowNow(-3);
    EXPECT_EQ(again, first);
    Probe* other = ShowNow<OtherProbe>(-4);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(static_cast<Probe*>(other), first);
    // Ids -1 and -2 made A#0 and A#1. Hiding -1 pooled A#0, so -3 gets it back with a Show but no
    // Init. OtherProbe can't use a Probe instance, so -4 makes a new one, numbered 2.
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"A#0 Hide", "A#0 Show -3", "A#2 Init", "A#2 Show -4"}));
}

TEST_F(EntityComponentTest, RefusedShowsSayWhy)
{
    ASSERT_NE(ShowNow(-1), nullptr);
    // No Step follows, so -2 is still loading throughout the cases below, while -1 is already
    // shown. This gives the two kinds of taken id their different warnings; -9 is free, so its
    // refusals come from the asset or the group.
    ASSERT_TRUE(m_Entity->ShowEntity(-2, EntityLogicType::Of<Probe>(), kB, "Background"));
    struct Case
    {
        int Id;
        std::string Asset;
        std::string Group;
        std::string Warning;
    };
    const std::vector<Case> cases = {
        {-9, "", "Background", "Entity asset name is invalid."},
        {-9, kA, "Nowhere", "Entity group 'Nowhere' is not exist."},
        {-1, kA, "Background", "Entity id '-1' is already exist."},
        {-2, kA, "Background", "Entity '-2' is already being loaded."},
    };
    for (const Case& c : cases)
    {
        // A new capture per case keeps the exact comparison from seeing warnings of the case
        // before.
        framework_test::LogCapture log;
        EXPECT_FALSE(m_Entity->ShowEntity(c.Id, EntityLogicType::Of<Probe>(), c.Asset, c.Group)) << c.Warning;
        EXPECT_EQ(log.At(engine::LogLevel::Warning), std::vector<std::string>{c.Warning});
    }
    EXPECT_FALSE(m_Entity->ShowEntity(-9, EntityLogicType{}, kA, "Background"));
    EXPECT_FALSE(m_Entity->AddEntityGroup("Background"));
    EXPECT_FALSE(m_Entity->AddEntityGroup(""));
}

TEST_F(EntityComponentTest, MissingTemplateFailsWithAnEvent)
{
    framework_test::LogCapture log;
    // The request is accepted although the file doesn't exist. The failure turns up during
    // loading, so the caller learns of it from the event and not from the return value. The id
    // ends up neither loading nor in use.
    ASSERT_TRUE(m_Entity->ShowEntity(-1, EntityLogicType::Of<Probe>(), "Assets/Game/Entities/None.json",
                                     "Background"));
    Step();
    Step();
    EXPECT_FALSE(m_Entity->HasEntity(-1));
    EXPECT_FALSE(m_Entity->IsLoadingEntity(-1));
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"Failed -1"}));
    EXPECT_FALSE(log.At(engine::LogLevel::Warning).empty());
}

TEST_F(EntityComponentTest, HidingWhileLoadingShowsNothing)
{
    ASSERT_TRUE(m_Entity->ShowEntity(-1, EntityLogicType::Of<Probe>(), kA, "Background"));
    // Hiding a pending entity succeeds by cancelling the show. The two updates afterwards leave
    // room for a late load or a late event; neither a hook nor even a "Hidden" event may appear.
    ASSERT_TRUE(m_Entity->HideEntity(-1));
    Step();
    Step();
    EXPECT_FALSE(m_Entity->HasEntity(-1));
    EXPECT_TRUE(g_Journal.empty());
    EXPECT_TRUE(m_Heard.empty());

    framework_test::LogCapture log;
    EXPECT_FALSE(m_Entity->HideEntity(-1));
    EXPECT_EQ(log.At(engine::LogLevel::Warning), std::vector<std::string>{"Can not find entity '-1'."});
}

TEST_F(EntityComponentTest, AttachTellsBothSidesAndHidingTheParentTakesTheChildAlong)
{
    Probe* parent = ShowNow(-1, kA);
    Probe* child = ShowNow(-2, kB, "Effects");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    g_Journal.clear();

    // The child id comes first, then the parent id, then a path searched from the parent's
    // transform.
    ASSERT_TRUE(m_Entity->AttachEntity(-2, -1, "Body/Head"));
    EXPECT_EQ(child->GetTransform()->Parent(), parent->GetTransform()->Find("Body/Head"));
    EXPECT_EQ(m_Entity->GetParentEntity(-2), parent);
    EXPECT_EQ(m_Entity->GetChildEntities(-1), std::vector<EntityLogic*>{child});

    // Attached again elsewhere: detached from the old place first.
    ASSERT_TRUE(m_Entity->AttachEntity(-2, -1));
    EXPECT_EQ(child->GetTransform()->Parent(), parent->GetTransform());
    // In both directions the child's hook runs before the parent's. The second attach adds a full
    // detach pair before its own pair, and leaving out the path moves the child from "Head" to the
    // root "A".
    EXPECT_EQ(g_Journal,
              (std::vector<std::string>{"B#1 AttachTo A#0", "A#0 Attached B#1 at Head", "B#1 DetachFrom A#0",
                                        "A#0 Detached B#1", "B#1 AttachTo A#0", "A#0 Attached B#1 at A"}));

    g_Journal.clear();
    // The child is detached and hidden before its parent, so the parent's own Hide runs with no
    // child left. Neither logic pointer is used after this.
    ASSERT_TRUE(m_Entity->HideEntity(-1));
    EXPECT_FALSE(m_Entity->HasEntity(-2));
    EXPECT_EQ(g_Journal,
              (std::vector<std::string>{"B#1 DetachFrom A#0", "A#0 Detached B#1", "B#1 Hide", "A#0 Hide"}));
    // The child's group keeps no pool, so its instance is gone; it no longer hangs under the parent.
    EXPECT_EQ(m_Entity->GetEntityGroup("Effects")->PooledInstanceCount(), 0);
    EXPECT_TRUE(m_Entity->GetChildEntities(-1).empty());
}

TEST_F(EntityComponentTest, BadAttachmentsAreRefused)
{
    ASSERT_NE(ShowNow(-1, kA), nullptr);
    ASSERT_NE(ShowNow(-2, kB), nullptr);
    ASSERT_TRUE(m_Entity->AttachEntity(-2, -1));
    g_Journal.clear();
    struct Case
    {
        int Child;
        int Parent;
        std::string Path;
    };
    // In turn: a path that doesn't exist, a parent put under its own child, an entity put under
    // itself, and an unknown child. The first case uses a child that is already attached, so the
    // path has to be resolved before the old link is cut, or a DetachFrom would show in the
    // journal.
    for (const Case& c :
         std::vector<Case>{{-2, -1, "Body/Missing"}, {-1, -2, ""}, {-1, -1, ""}, {-7, -1, ""}})
    {
        framework_test::LogCapture log;
        EXPECT_FALSE(m_Entity->AttachEntity(c.Child, c.Parent, c.Path)) << c.Child << " to " << c.Parent;
        EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    }
    EXPECT_TRUE(g_Journal.empty());
    EXPECT_EQ(m_Entity->GetParentEntity(-2), m_Entity->GetEntity(-1));
}

TEST_F(EntityComponentTest, HideAllInGroupLeavesOtherGroups)
{
    ASSERT_NE(ShowNow(-1, kA, "Background"), nullptr);
    // Uses the same asset as -1 in the other group, so hiding has to go by group and not by asset.
    ASSERT_NE(ShowNow(-2, kA, "Effects"), nullptr);
    ASSERT_NE(ShowNow(-3, kB, "Effects"), nullptr);
    ASSERT_TRUE(m_Entity->AttachEntity(-3, -2));
    // Left loading on purpose. Hiding the group must cover three situations: -2 is shown, -3 hangs
    // under it and may vanish together with it, and -4 is still pending. The Step after the hide
    // gives -4 its chance to appear wrongly.
    ASSERT_TRUE(m_Entity->ShowEntity(-4, EntityLogicType::Of<Probe>(), kB, "Effects"));

    EXPECT_TRUE(m_Entity->HideAllEntitiesInGroup("Effects"));
    EXPECT_FALSE(m_Entity->HideAllEntitiesInGroup("Nowhere"));
    Step();
    EXPECT_TRUE(m_Entity->HasEntity(-1));
    EXPECT_FALSE(m_Entity->HasEntity(-2));
    EXPECT_FALSE(m_Entity->HasEntity(-3));
    EXPECT_FALSE(m_Entity->HasEntity(-4));
    EXPECT_EQ(m_Entity->EntityCount(), 1);
}

} // namespace
