/*
 * Checks the transform tree: how points and scales pass through parents, how objects are moved,
 * ordered and found, and how changes are noticed. The tests build small trees through Make, which
 * creates an object in the fixture's world and hands back its transform. Expected positions follow
 * one rule: a local point is scaled, then rotated, then shifted by its parent. Refused operations
 * are checked twice, by the unchanged tree and by the messages that EngineTest captured.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneTestSupport.h"

#include <cmath>

using namespace engine;
using namespace enginetest;

namespace
{
class TransformTest : public EngineTest
{
protected:
    // A member is built with the fixture, before SetUp resets the global state, and is destroyed
    // after TearDown. It must stay declared above world, whose initializer calls it.
    Application app;
    World& world = app.GetWorld();

    Transform* Make(const char* name, Transform* parent = nullptr)
    {
        return world.CreateObject(name, parent)->GetTransform();
    }
};

// The tolerance absorbs the rounding that rotation and division leave behind. A failure is
// reported at these lines rather than at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A transform of its own kind, as a UI layer would add.
class WideTransform : public Transform
{
public:
    float width = 100.0f;
};
} // namespace

TEST_F(TransformTest, WorldPositionComposesParentsPositionScaleAndRotation)
{
    Transform* parent = Make("Parent");
    parent->SetLocalPosition({10.0f, 20.0f, 0.0f});
    parent->SetLocalScale({2.0f, 3.0f, 1.0f});
    Transform* child = Make("Child", parent);
    child->SetLocalPosition({1.0f, 1.0f, 5.0f});

    // The parent's scale applies before its offset: 10 + 2 * 1 = 12 and 20 + 3 * 1 = 23, while z
    // stays 5.
    ExpectNear(child->position(), {12.0f, 23.0f, 5.0f});
    ExpectNear(child->lossyScale(), {2.0f, 3.0f, 1.0f});

    parent->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // The child's offset is scaled to (2, 3) first, and a quarter turn makes that (-3, 2).
    // Rotating before scaling would give (-2, 3) instead.
    ExpectNear(child->position(), {10.0f - 3.0f, 20.0f + 2.0f, 5.0f});
    EXPECT_FLOAT_EQ(child->WorldRotationZ(), 90.0f);

    // Mirroring the parent (how walkers face) mirrors the child's offset.
    parent->SetLocalEulerAngles({});
    parent->SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Only x changes sign: 10 - 1 = 9, while y is 20 + 1 = 21 at the new scale of 1.
    ExpectNear(child->position(), {9.0f, 21.0f, 5.0f});
}

TEST_F(TransformTest, SetPositionAndInverseTransformPointUndoTheParents)
{
    Transform* parent = Make("Parent");
    parent->SetLocalPosition({-4.0f, 7.0f, 0.0f});
    parent->SetLocalScale({0.5f, 2.0f, 1.0f});
    parent->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    Transform* child = Make("Child", parent);

    child->SetPosition({3.0f, -2.0f, 1.0f});
    ExpectNear(child->position(), {3.0f, -2.0f, 1.0f});
    ExpectNear(parent->TransformPoint(parent->InverseTransformPoint({8.0f, 9.0f, 0.0f})), {8.0f, 9.0f, 0.0f});

    // A flattened axis maps back to 0 instead of infinity.
    parent->SetLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_FALSE(std::isinf(parent->InverseTransformPoint({1.0f, 1.0f, 0.0f}).x));
}

TEST_F(TransformTest, TransformPointsGivesExactlyWhatTransformPointGivesEachPoint)
{
    Transform* root = Make("Root");
    root->SetLocalPosition({-4.0f, 7.0f, 2.0f});
    root->SetLocalScale({-0.5f, 2.0f, 1.0f});
    Transform* turned = Make("Turned", root);
    turned->SetLocalEulerAngles({0.0f, 0.0f, 33.0f});
    turned->SetLocalPosition({1.5f, 0.25f, 0.0f});
    Transform* leaf = Make("Leaf", turned);
    leaf->SetLocalScale({3.0f, 0.75f, 2.0f});

    const Vector3 given[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.5f}, {-3.3f, 4.4f, 0.0f}};
    // The points are transformed in place, so the loop below needs the untouched originals in
    // given.
    Vector3 points[] = {given[0], given[1], given[2]};
    leaf->TransformPoints(points);
    for (size_t i = 0; i < std::size(given); ++i)
    {
        // Exact equality is meant here, not ExpectNear: the batch version has to round just as the
        // single one does, through a mirrored root, a turned middle and a stretched leaf.
        EXPECT_EQ(points[i], leaf->TransformPoint(given[i])) << i;
    }
}

TEST_F(TransformTest, SetParentKeepsLocalValuesUnlessAskedToKeepTheWorldPosition)
{
    Transform* a = Make("A");
    a->SetLocalPosition({100.0f, 0.0f, 0.0f});
    a->SetLocalScale({2.0f, 2.0f, 1.0f});
    Transform* moved = Make("Moved");
    moved->SetLocalPosition({10.0f, 10.0f, 0.0f});

    moved->SetParent(a);
    ExpectNear(moved->localPosition(), {10.0f, 10.0f, 0.0f});
    // The kept local values now count in A's space: 100 + 2 * 10 = 120 and 2 * 10 = 20.
    ExpectNear(moved->position(), {120.0f, 20.0f, 0.0f});

    moved->SetParent(nullptr, true);
    ExpectNear(moved->position(), {120.0f, 20.0f, 0.0f});
    // Leaving A while keeping the world placement moves A's scale of 2 into the local scale. Going
    // back under A divides it out again, to 1.
    ExpectNear(moved->localScale(), {2.0f, 2.0f, 1.0f});
    moved->SetParent(a, true);
    ExpectNear(moved->position(), {120.0f, 20.0f, 0.0f});
    ExpectNear(moved->localScale(), {1.0f, 1.0f, 1.0f});
}

TEST_F(TransformTest, ACycleIsRefusedWithAnError)
{
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    // C is A's grandchild, so this would close a loop, and the next call makes A its own parent.
    // Both must leave the tree as it was and log one error each.
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(LoggedAt(LogLevel::Error, "Can not set the parent of 'A'"), 2u);
}

TEST_F(TransformTest, SiblingOrderCanBeChangedAndIsClamped)
{
    Transform* p = Make("P");
    Transform* a = Make("A", p);
    Transform* b = Make("B", p);
    Transform* c = Make("C", p);
    auto order = [p]
    {
        std::string s;
        for (int i = 0; i < p->ChildCount(); ++i)
        {
            s += p->GetChild(i)->GetSceneObject()->name();
        }
        return s;
    };
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    c->SetSiblingIndex(0);
    EXPECT_EQ(order(), "CAB");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "ABC");
    // An index past the end means last place and a negative one means first, so A goes from "ABC"
    // to "BCA" and back. GetChild does not clamp: it returns null outside 0 to 2.
    a->SetSiblingIndex(99);
    EXPECT_EQ(order(), "BCA");
    a->SetSiblingIndex(-5);
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);

    Transform* root2 = Make("Root2");
    // Root objects count as siblings of each other; P was created first and holds index 0.
    EXPECT_EQ(root2->GetSiblingIndex(), 1);
    root2->SetSiblingIndex(0);
    EXPECT_EQ(world.GetRoot(0)->name(), "Root2");
}

TEST_F(TransformTest, FindFollowsPathsThroughInactiveChildren)
{
    Transform* form = Make("Form");
    Transform* panel = Make("Panel", form);
    Transform* button = Make("BtnOk", panel);
    // The same name directly under Form shows that a bare name stops at the first level, while
    // "Panel/BtnOk" reaches the deeper one.
    Make("BtnOk", form);
    panel->GetSceneObject()->SetActive(false);

    EXPECT_EQ(form->Find("Panel/BtnOk"), button);
    EXPECT_NE(form->Find("BtnOk"), button); // only direct children without a path
    EXPECT_EQ(form->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(form->Find("Panel//BtnOk"), nullptr);
    EXPECT_EQ(form->Find(""), nullptr);
}

TEST_F(TransformTest, ADerivedTransformTakesThePlaceOfThePlainOne)
{
    Transform* parent = Make("Parent");
    SceneObject* object = world.CreateObject("Rect", parent);
    object->GetTransform()->SetLocalPosition({5.0f, 6.0f, 0.0f});
    Transform* child = Make("Child", object->GetTransform());

    // The object, its parent and its child all refer to the plain transform at this point, so the
    // replacement has to take over each of those links as well as the local values.
    auto* wide = object->AddComponent<WideTransform>();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(object->GetTransform(), wide);
    EXPECT_EQ(wide->Parent(), parent);
    EXPECT_EQ(parent->GetChild(0), wide);
    EXPECT_EQ(child->Parent(), wide);
    ExpectNear(wide->localPosition(), {5.0f, 6.0f, 0.0f});
    EXPECT_EQ(object->GetComponent<WideTransform>(), wide);

    // Only a plain transform gives way; a second derived one is refused with a null result and a
    // warning.
    EXPECT_EQ(object->AddComponent<WideTransform>(), nullptr);
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "already has a transform"), 1u);
}

TEST_F(TransformTest, TheTreeVersionGrowsForChangesBelowAndOnlyThere)
{
    Transform* figure = Make("Figure");
    Transform* arm = Make("Arm", figure);
    Transform* hand = Make("Hand", arm);
    Transform* crowd = Make("Crowd");
    Transform* stranger = Make("Stranger", crowd);
    SceneObject* bare = world.CreateObject("Bare", figure);

    struct Case
    {
        const char* change;
        std::function<void()> make;
        bool figureChanges;
    };
    // The cases share one tree and depend on their order. Stranger leaves Crowd for the root,
    // later comes in under Arm, then goes back to Crowd. Freeing Hand comes last because its
    // pointer is used by earlier cases and is dead afterwards.
    const Case cases[] = {
        {"an object made elsewhere", [&] { Make("Visitor", crowd); }, false},
        {"a rename elsewhere", [&] { stranger->GetSceneObject()->SetName("Known"); }, false},
        {"a move elsewhere", [&] { stranger->SetParent(nullptr); }, false},
        {"an object made below", [&] { Make("Finger", hand); }, true},
        {"a rename below", [&] { hand->GetSceneObject()->SetName("Fist"); }, true},
        {"a move in from elsewhere", [&] { stranger->SetParent(arm); }, true},
        {"a move out", [&] { stranger->SetParent(crowd); }, true},
        {"a new transform below", [&] { bare->AddComponent<WideTransform>(); }, true},
        {"an object freed below", [&] { World::DestroyImmediate(hand->GetSceneObject()); }, true},
    };
    for (const Case& c : cases)
    {
        // Read again for each case, since earlier changes have already moved the version on. Only
        // a difference is checked, not its size.
        const uint64_t before = figure->TreeVersion();
        c.make();
        EXPECT_EQ(figure->TreeVersion() != before, c.figureChanges) << c.change;
    }
}
