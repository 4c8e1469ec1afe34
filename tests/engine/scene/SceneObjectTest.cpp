/*
 * These tests pin down when components are awoken, enabled, started, updated, disabled, destroyed
 * and freed, and how objects are found in the hierarchy. Recorder components write a line to the
 * fixture's journal for each hook they receive; a test steps an Application frame by frame and
 * compares the lines with the exact order it expects. Clearing the journal between steps leaves
 * just the lines of the action under test. The Application is local to each test, so its world is
 * gone before the journal its components write to.
 */
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace enginetest;
using Lines = std::vector<std::string>;

namespace
{
// Carries no hooks: it can be searched for by type and takes part in no walk.
class Marker : public Component
{
};

// A second type unrelated to Marker, so that a search can miss on one object and hit on another.
class OtherMarker : public Component
{
};

class ThrowingUpdate : public Component
{
protected:
    // Fails in each Update it gets, to show what the walk does with an exception.
    void Update() override { throw std::runtime_error("boom"); }
};

// Has a LateUpdate but no Update of its own.
class LateOnly : public Component
{
public:
    // Keeps a reference to the journal, which must therefore outlive the component.
    LateOnly(Journal& journal, std::string tag) : m_Journal(journal), m_Tag(std::move(tag)) {}

protected:
    void LateUpdate() override { m_Journal.Add(m_Tag + ".LateUpdate"); }

private:
    Journal& m_Journal;
    std::string m_Tag;
};

class SceneObjectTest : public EngineTest
{
};
} // namespace

TEST_F(SceneObjectTest, AddingToAnActiveObjectAwakesAndEnablesAtOnceAndStartsAtTheNextWalk)
{
    Application app;
    SceneObject* o = app.GetWorld().CreateObject("O");
    o->AddComponent<Recorder>(journal, "A");
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable"}));
    // The first step brings Start ahead of Update; the second has no Start, since a component
    // starts once.
    app.Step(Frame);
    app.Step(Frame);
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                    "A.Update", "A.LateUpdate"}));
}

TEST_F(SceneObjectTest, AnInactiveObjectAwakesItsComponentsAtItsFirstActivation)
{
    Application app;
    SceneObject* o = app.GetWorld().CreateObject("O");
    // Switched off before anything is added; on an active object AddComponent would call Awake
    // straight away.
    o->SetActive(false);
    auto* a = o->AddComponent<Recorder>(journal, "A");
    a->SetEnabled(false);
    o->AddComponent<Recorder>(journal, "B");
    app.Step(Frame);
    EXPECT_TRUE(journal.lines.empty());

    o->SetActive(true);
    // A disabled component is awoken with its object but not enabled, started or updated.
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "B.Awake", "B.OnEnable"}));
    journal.Clear();
    app.Step(Frame);
    EXPECT_EQ(journal.lines, (Lines{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(SceneObjectTest, ActivityChangesReachDescendantsThatAreActiveThemselves)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* root = world.CreateObject("Root");
    SceneObject* child = world.CreateObject("Child", root->GetTransform());
    SceneObject* grandchild = world.CreateObject("Grandchild", child->GetTransform());
    SceneObject* hidden = world.CreateObject("Hidden", root->GetTransform());
    root->AddComponent<Recorder>(journal, "R");
    child->AddComponent<Recorder>(journal, "C");
    grandchild->AddComponent<Recorder>(journal, "G");
    hidden->AddComponent<Recorder>(journal, "H");
    // Inactive by its own flag, so the changes to the root below must bring no lines from H.
    hidden->SetActive(false);
    journal.Clear();

    root->SetActive(false);
    // Parents are told before their children. Hidden was already off and hears nothing.
    EXPECT_EQ(journal.lines, (Lines{"R.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // The object's own flag is untouched; it is inactive just because an ancestor is.
    EXPECT_TRUE(grandchild->ActiveSelf());

    journal.Clear();
    child->SetActive(false); // no change in the hierarchy: already inactive
    EXPECT_TRUE(journal.lines.empty());

    root->SetActive(true);
    // The child's own flag was cleared while the root was off, so the child and everything below
    // it stay off.
    EXPECT_EQ(journal.lines, (Lines{"R.OnEnable"}));

    journal.Clear();
    child->SetActive(true);
    EXPECT_EQ(journal.lines, (Lines{"C.OnEnable", "G.OnEnable"}));

    // Moving under an inactive parent is an activity change too.
    journal.Clear();
    // The new parent is inactive although the root above it is active, so G, enabled until now, is
    // disabled by the move alone.
    grandchild->GetTransform()->SetParent(hidden->GetTransform());
    EXPECT_EQ(journal.lines, (Lines{"G.OnDisable"}));
}

TEST_F(SceneObjectTest, DisablingAComponentSkipsItsUpdatesAndReenablingDoesNotStartAgain)
{
    Application app;
    auto* a = app.GetWorld().CreateObject("O")->AddComponent<Recorder>(journal, "A");
    app.Step(Frame);
    journal.Clear();

    a->SetEnabled(false);
    EXPECT_FALSE(a->IsActiveAndEnabled());
    app.Step(Frame);
    a->SetEnabled(true);
    app.Step(Frame);
    // The step taken while A was disabled left no line, and the one after it has no A.Start, since
    // A had started before.
    EXPECT_EQ(journal.lines, (Lines{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(SceneObjectTest, EachWalkVisitsTheComponentsWithThatHookInCreationOrder)
{
    Application app;
    World& world = app.GetWorld();
    auto* a = world.CreateObject("A")->AddComponent<Recorder>(journal, "A");
    SceneObject* b = world.CreateObject("B");
    b->AddComponent<LateOnly>(journal, "B");
    world.CreateObject("C")->AddComponent<Marker>();
    auto* d = world.CreateObject("D")->AddComponent<Recorder>(journal, "D");
    // B appears in the late walk alone, and C, without hooks, in neither. The late walk begins
    // after the update walk has visited all its components.
    const Lines steady{"A.Update", "D.Update", "A.LateUpdate", "B.LateUpdate", "D.LateUpdate"};
    app.Step(Frame);
    journal.Clear();
    app.Step(Frame);
    EXPECT_EQ(journal.lines, steady);

    // Back from inactivity, a component takes its old place, not the end.
    journal.Clear();
    b->SetActive(false);
    d->SetEnabled(false);
    app.Step(Frame);
    b->SetActive(true);
    d->SetEnabled(true);
    // Drops the lines D wrote on being disabled and enabled, leaving the next frame on its own.
    journal.Clear();
    app.Step(Frame);
    EXPECT_EQ(journal.lines, steady);

    // Changes made inside a walk: B destroyed before its turn is skipped; E, made then, waits for the
    // next frame and comes last.
    SceneObject* e = nullptr;
    // A comes before B in the late walk, so this runs while B is still waiting for its turn in
    // that same walk.
    a->onLateUpdate = [&](Recorder&)
    {
        World::Destroy(b);
        e = world.CreateObject("E");
        e->AddComponent<LateOnly>(journal, "E");
        a->onLateUpdate = {};
    };
    journal.Clear();
    app.Step(Frame);
    EXPECT_EQ(journal.lines, (Lines{"A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate"}));
    journal.Clear();
    app.Step(Frame);
    EXPECT_EQ(journal.lines, (Lines{"A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
}

TEST_F(SceneObjectTest, DestroyDisablesAtOnceAndFreesAtTheEndOfTheFrame)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* doomed = world.CreateObject("Doomed", parent->GetTransform());
    SceneObject* child = world.CreateObject("Child", doomed->GetTransform());
    doomed->AddComponent<Recorder>(journal, "D");
    child->AddComponent<Recorder>(journal, "C");
    app.Step(Frame);
    journal.Clear();

    World::Destroy(doomed);
    // The whole subtree is disabled first and then told of its destruction, parent before child in
    // both passes.
    EXPECT_EQ(journal.lines, (Lines{"D.OnDisable", "C.OnDisable", "D.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(doomed->IsDestroyed());
    // Still there until the frame ends, so loops over the children by index keep working.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1);
    World::Destroy(doomed); // twice is harmless

    journal.Clear();
    app.Step(Frame);
    // Filtered by tag because the order in which D and C are freed relative to each other is not
    // part of what is checked.
    EXPECT_EQ(journal.With("D."), (Lines{"D.Freed"}));
    EXPECT_EQ(journal.Count("C.Freed"), 1u);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
    // Parent alone is left: the child went with the object it was under.
    EXPECT_EQ(world.ObjectCount(), 1);
}

TEST_F(SceneObjectTest, DestroyingDuringTheWalkSkipsTheRestOfTheVictimButFreesOnlyAfterTheFrame)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* victim = world.CreateObject("Victim");
    // The killer's component is added before the victim's, so it updates first although its object
    // was created second.
    auto* killer = world.CreateObject("Killer")->AddComponent<Recorder>(journal, "K");
    victim->AddComponent<Recorder>(journal, "V");
    app.Step(Frame);
    journal.Clear();

    killer->onUpdate = [victim](Recorder&) { World::Destroy(victim); };
    app.Step(Frame);
    // V gets neither Update nor LateUpdate in this frame, and its memory goes after the late walk,
    // not between the two walks.
    EXPECT_EQ(journal.lines, (Lines{"K.Update", "V.OnDisable", "V.OnDestroy", "K.LateUpdate", "V.Freed"}));
}

TEST_F(SceneObjectTest, AComponentMayDestroyItsOwnObjectImmediatelyInUpdate)
{
    Application app;
    World& world = app.GetWorld();
    auto* self = world.CreateObject("Self")->AddComponent<Recorder>(journal, "S");
    world.CreateObject("Next")->AddComponent<Recorder>(journal, "N");
    self->onUpdate = [this](Recorder& me)
    {
        World::DestroyImmediate(me.GetSceneObject());
        journal.Add(me.Tag() + ".after"); // still valid memory until the walk ends
    };
    app.Step(Frame);
    // S.after stands between S.OnDestroy and S.Freed: the hooks run inside the call, while freeing
    // waits until the running Update has returned.
    EXPECT_EQ(journal.With("S."), (Lines{"S.Awake", "S.OnEnable", "S.Start", "S.Update", "S.OnDisable",
                                         "S.OnDestroy", "S.after", "S.Freed"}));
    // The object behind the destroyed one still gets its turn in the late walk.
    EXPECT_EQ(journal.Count("N.LateUpdate"), 1u);
    EXPECT_EQ(world.ObjectCount(), 1);
}

TEST_F(SceneObjectTest, DestroyImmediateLeavesTheHierarchyAtOnce)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* a = world.CreateObject("A", parent->GetTransform());
    world.CreateObject("B", parent->GetTransform());
    a->AddComponent<Recorder>(journal, "A");
    journal.Clear();

    World::DestroyImmediate(a);
    // No walk is running here, so the memory is freed within the call itself, without a step.
    EXPECT_EQ(journal.lines, (Lines{"A.OnDisable", "A.OnDestroy", "A.Freed"}));
    ASSERT_EQ(parent->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(parent->GetTransform()->GetChild(0)->GetSceneObject()->name(), "B");
    EXPECT_EQ(parent->GetTransform()->Find("A"), nullptr);
}

TEST_F(SceneObjectTest, DestroyingEveryChildByIndexAndDestroyingAParentWithPendingChildren)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* list = world.CreateObject("List");
    for (int i = 0; i < 4; ++i)
    {
        // All four share one tag, so the counts below add up over the items.
        world.CreateObject("Item" + std::to_string(i), list->GetTransform())
            ->AddComponent<Recorder>(journal, "I");
    }
    Transform* t = list->GetTransform();
    // The loop relies on ChildCount staying at 4 while it runs. If destroyed children left at
    // once, index 1 would point at Item2 after the first pass, and Item1 would be skipped.
    for (int i = 0; i < t->ChildCount(); ++i)
    {
        World::Destroy(t->GetChild(i)->GetSceneObject());
    }
    // The items are already marked as destroyed when their parent follows; each must still be told
    // and freed just once, which gives four and not eight.
    World::Destroy(list);
    app.Step(Frame);
    EXPECT_EQ(journal.Count("I.OnDestroy"), 4u);
    EXPECT_EQ(journal.Count("I.Freed"), 4u);
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(world.RootCount(), 0);
}

TEST_F(SceneObjectTest, AComponentAddedDuringUpdateStartsInTheNextFrame)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* o = world.CreateObject("O");
    auto* a = o->AddComponent<Recorder>(journal, "A");
    app.Step(Frame);
    a->onUpdate = [this](Recorder& self)
    {
        self.onUpdate = {};
        self.GetSceneObject()->AddComponent<Recorder>(journal, "N");
    };
    journal.Clear();
    app.Step(Frame);
    // N is awoken and enabled inside A.Update, but gets no Start, Update or LateUpdate in the
    // frame that made it.
    EXPECT_EQ(journal.lines, (Lines{"A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate"}));
    journal.Clear();
    app.Step(Frame);
    // Starts come before the update walk, so N.Start precedes A.Update although A is the older
    // component.
    EXPECT_EQ(journal.lines, (Lines{"N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(SceneObjectTest, AnExceptionInAHookIsLoggedAndTheWalkGoesOn)
{
    Application app;
    World& world = app.GetWorld();
    world.CreateObject("Bad")->AddComponent<ThrowingUpdate>();
    world.CreateObject("Good")->AddComponent<Recorder>(journal, "G");
    app.Step(Frame);
    EXPECT_EQ(journal.Count("G.Update"), 1u);
    // The message names the hook, the object and the exception's own text. Good, created later,
    // was still updated in the same frame.
    EXPECT_EQ(LoggedAt(LogLevel::Error, "Exception in Update of 'Bad': boom"), 1u);
}

TEST_F(SceneObjectTest, ComponentQueriesRespectActivity)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* root = world.CreateObject("Root");
    SceneObject* child = world.CreateObject("Child", root->GetTransform());
    SceneObject* deep = world.CreateObject("Deep", child->GetTransform());
    auto* rootMarker = root->AddComponent<Marker>();
    auto* deepMarker = deep->AddComponent<Marker>();
    auto* deepOther = deep->AddComponent<OtherMarker>();
    // Deep keeps its own active flag but is now inactive through its parent, which is what the
    // searches below turn on.
    child->SetActive(false);

    EXPECT_EQ(root->GetComponent<Marker>(), rootMarker);
    EXPECT_EQ(root->GetComponent<OtherMarker>(), nullptr);
    // By default a search downward passes over inactive objects; the true argument brings them in.
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(true), deepOther);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{rootMarker}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{rootMarker, deepMarker}));
    // The three are the transform, Marker and OtherMarker.
    EXPECT_EQ(deep->GetComponents<Component>().size(), 3u); // the transform is a component too
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{rootMarker}));

    child->SetActive(true);
    // A search upward begins at the object itself, so Deep finds its own marker before the root's.
    // Child has none and gets the root's.
    EXPECT_EQ(deep->GetComponentInParent<Marker>(), deepMarker);
    EXPECT_EQ(deep->GetComponentInParent<OtherMarker>(), deepOther);
    EXPECT_EQ(child->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(world.FindObjectOfType<OtherMarker>(), deepOther);
}

TEST_F(SceneObjectTest, WorldFindWalksFromActiveRootsOnly)
{
    Application app;
    World& world = app.GetWorld();
    SceneObject* ui = world.CreateObject("UI");
    SceneObject* panel = world.CreateObject("Panel", ui->GetTransform());
    SceneObject* button = world.CreateObject("Button", panel->GetTransform());
    world.CreateObject("Button"); // a root of the same name does not confuse paths

    EXPECT_EQ(world.Find("UI/Panel/Button"), button);
    // A leading slash makes no difference: the path begins at a root either way.
    EXPECT_EQ(world.Find("/UI/Panel"), panel);
    EXPECT_EQ(world.Find("Panel"), nullptr); // not a root
    // The trailing slash asks for a child with an empty name, so UI itself is not returned.
    EXPECT_EQ(world.Find("UI/"), nullptr);
    EXPECT_EQ(world.Find(""), nullptr);
    panel->SetActive(false);
    // The button's own flag is still set; an inactive object along the path is enough to stop the
    // search.
    EXPECT_EQ(world.Find("UI/Panel/Button"), nullptr);
    EXPECT_EQ(ui->GetTransform()->Find("Panel/Button"),
              button->GetTransform()); // Transform::Find sees inactive
}
