/*
 * These tests check what renderers report about themselves: size, bounds, mirroring, drawing
 * order, visibility and text layout. Most build objects in the fixture's world, set a few
 * properties and compare world-space boxes worked out by hand at 100 pixels to the unit. Sprites
 * are either handed over directly or requested by atlas and sprite name, in which case a provider
 * held by the test decides when the answer comes. The last tests go through JSON templates, which
 * need the render components registered before anything is instantiated.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using engine::Bounds;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

// Builds a sprite without any atlas behind it, since bounds need just its pixel size and pivot.
// The pivot is a fraction of the size, with (0, 0) at the left bottom.
std::shared_ptr<const engine::Sprite> MakeSprite(Vector2 size, Vector2 pivot, std::string name = "Figure")
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->Name = std::move(name);
    sprite->AtlasName = "Role";
    sprite->Size = size;
    sprite->Pivot = pivot;
    return sprite;
}

// Compares the box by its corners rather than by centre and size, so a wrong pivot shows up as a
// shifted edge.
void ExpectBounds(const Bounds& bounds, Vector2 min, Vector2 max)
{
    EXPECT_NEAR(bounds.min().x, min.x, 1e-4f);
    EXPECT_NEAR(bounds.min().y, min.y, 1e-4f);
    EXPECT_NEAR(bounds.max().x, max.x, 1e-4f);
    EXPECT_NEAR(bounds.max().y, max.y, 1e-4f);
}

// Gives each test its own world and makes it the current one for as long as the test runs.
class RenderTest : public ::testing::Test
{
protected:
    RenderTest() { engine::World::SetCurrent(&m_World); }
    ~RenderTest() override
    {
        // Objects are torn down while the world is still current; the global pointer must not
        // outlive m_World.
        m_World.Clear();
        engine::World::SetCurrent(nullptr);
    }

    // Position and scale are local, so under a parent the world values are composed from both. The
    // renderer comes back without a sprite.
    SpriteRenderer* MakeSpriteObject(const std::string& name, Vector3 position, Vector3 scale,
                                     engine::Transform* parent = nullptr)
    {
        SceneObject* object = m_World.CreateObject(name, parent);
        object->GetTransform()->SetLocalPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        return object->AddComponent<SpriteRenderer>();
    }

    engine::World m_World;
};

// A 128 x 160 px figure standing on its feet (pivot at the bottom middle) at (2, 3).
TEST_F(RenderTest, SpriteSizeAndBoundsFollowPivotScaleAndMirroring)
{
    struct Case
    {
        const char* what;
        Vector3 scale;
        bool flipX;
        Vector2 pivot;
        Vector2 min;
        Vector2 max;
        bool mirrored;
    };
    // For the first row, 128 px is 1.28 units; a middle pivot puts half of it, 0.64, on each side
    // of x = 2, giving 1.36 to 2.64. The feet stay at y = 3 and the top is 3 + 1.6 = 4.6.
    const Case cases[] = {
        {"as drawn", {1, 1, 1}, false, {0.5f, 0.0f}, {1.36f, 3.0f}, {2.64f, 4.6f}, false},
        {"twice as big", {2, 2, 1}, false, {0.5f, 0.0f}, {0.72f, 3.0f}, {3.28f, 6.2f}, false},
        {"left-bottom pivot", {1, 1, 1}, false, {0.0f, 0.0f}, {2.0f, 3.0f}, {3.28f, 4.6f}, false},
        // Mirroring swings the sprite round its pivot.
        {"negative x scale", {-1, 1, 1}, false, {0.0f, 0.0f}, {0.72f, 3.0f}, {2.0f, 4.6f}, true},
        {"flipX", {1, 1, 1}, true, {0.0f, 0.0f}, {0.72f, 3.0f}, {2.0f, 4.6f}, true},
        {"flipX and negative scale cancel",
         {-1, 1, 1},
         true,
         {0.0f, 0.0f},
         {2.0f, 3.0f},
         {3.28f, 4.6f},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteRenderer* renderer = MakeSpriteObject(c.what, {2, 3, 0}, c.scale);
        renderer->SetSprite(MakeSprite({128, 160}, c.pivot));
        renderer->SetFlipX(c.flipX);
        // Size is a positive extent even when the object is mirrored, hence the absolute value of
        // the x scale.
        EXPECT_NEAR(renderer->size().x, 1.28f * std::fabs(c.scale.x), 1e-5f);
        EXPECT_NEAR(renderer->size().y, 1.6f * c.scale.y, 1e-5f);
        // Two mirrorings undo each other: the flag is true when just one of flipX and a negative x
        // scale is present.
        EXPECT_EQ(renderer->IsMirroredX(), c.mirrored);
        ExpectBounds(renderer->bounds(), c.min, c.max);
    }
}

TEST_F(RenderTest, ADrawSizeStretchesTheSpriteAroundItsPivot)
{
    SpriteRenderer* renderer = MakeSpriteObject("Bubble", {2, 3, 0}, {2, 1, 1});
    renderer->SetSprite(MakeSprite({128, 160}, {0.5f, 0.0f}));
    // The draw size replaces the sprite's 1.28 x 1.6 before scaling: 3 x 2 = 6 wide and 0.5 high.
    // Round a middle pivot at x = 2 that spans -1 to 5.
    renderer->SetDrawSize({3.0f, 0.5f});
    EXPECT_NEAR(renderer->size().x, 6.0f, 1e-5f);
    EXPECT_NEAR(renderer->size().y, 0.5f, 1e-5f);
    ExpectBounds(renderer->bounds(), {-1.0f, 3.0f}, {5.0f, 3.5f});
    // Zero, or a part that is not above zero, goes back to the sprite's own size.
    renderer->SetDrawSize({-1.0f, 2.0f});
    // One bad part discards the whole draw size, including the valid 2.0 for the height: the width
    // is 1.28 x 2 again.
    EXPECT_NEAR(renderer->size().x, 2.56f, 1e-5f);
    renderer->SetDrawSize({});
    ExpectBounds(renderer->bounds(), {0.72f, 3.0f}, {3.28f, 4.6f});
}

TEST_F(RenderTest, SpriteBoundsComposeParentsAndTurns)
{
    SceneObject* parent = m_World.CreateObject("Club");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    // The parent's scale applies to the child's offset as well: 10 + 2 x 1 = 12 across and 2 x 1 =
    // 2 up, while 2 x 0.5 leaves the sprite at its natural size.
    SpriteRenderer* child = MakeSpriteObject("Coin", {1, 1, 0}, {0.5f, 0.5f, 1}, parent->GetTransform());
    child->SetSprite(MakeSprite({100, 200}, {0.5f, 0.5f}));
    // World scale 1: a 1 x 2 box round (12, 2).
    EXPECT_NEAR(child->size().x, 1.0f, 1e-5f);
    ExpectBounds(child->bounds(), {11.5f, 1.0f}, {12.5f, 3.0f});

    // A quarter turn lays it on its side.
    child->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // Bounds stay aligned to the axes, so the turned 1 x 2 sprite gives a box 2 wide and 1 high
    // round the same centre.
    ExpectBounds(child->bounds(), {11.0f, 1.5f}, {13.0f, 2.5f});
}

TEST_F(RenderTest, ASpriteWithoutPictureIsAPointAtItsPosition)
{
    SpriteRenderer* renderer = MakeSpriteObject("Empty", {4, 5, 0}, {1, 1, 1});
    EXPECT_EQ(renderer->size(), Vector2());
    // Without a sprite the box has no extent but still sits at the object's position, not at the
    // origin.
    ExpectBounds(renderer->bounds(), {4, 5}, {4, 5});
    // A failed load hands over nothing: the renderer is left without a sprite.
    renderer->SetSprite(MakeSprite({10, 10}, {0.5f, 0.5f}));
    // The explicit pointer type picks the overload that takes a sprite. A real sprite was set just
    // before, so this shows that null clears it.
    renderer->SetSprite(std::shared_ptr<const engine::Sprite>());
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_TRUE(renderer->spriteName().empty());
}

// An atlas provider that keeps its requests until the test answers them.
class HeldProvider
{
public:
    // Registers two callbacks under this object's address: one stores each request unanswered, the
    // other offers the held atlas if its name matches. Both capture this, so the provider has to
    // stay where it is while registered.
    HeldProvider()
    {
        engine::SpriteAtlasProvider::Register(
            this,
            [this](const std::string&, engine::SpriteAtlasProvider::AtlasCallback cb)
            { m_Pending.push_back(std::move(cb)); },
            [this](const std::string& name)
            { return m_Held != nullptr && m_Held->Name() == name ? m_Held : nullptr; });
    }
    // An atlas found at once from now on.
    void Hold(std::shared_ptr<const engine::SpriteAtlas> atlas) { m_Held = std::move(atlas); }
    // Uses the same key as the registration, so no callback is left pointing at a dead provider
    // when the test ends.
    ~HeldProvider() { engine::SpriteAtlasProvider::Unregister(this); }
    void AnswerAll(const std::shared_ptr<const engine::SpriteAtlas>& atlas)
    {
        // The list is moved out before the callbacks run, because a callback may ask for another
        // atlas and so append to m_Pending. Such a request waits for the next AnswerAll, and the
        // loop's iterators stay valid.
        auto pending = std::move(m_Pending);
        m_Pending.clear();
        for (auto& cb : pending)
        {
            // Callbacks run in the order they were requested, all with the same atlas.
            cb(atlas);
        }
    }
    size_t PendingCount() const { return m_Pending.size(); }

private:
    std::vector<engine::SpriteAtlasProvider::AtlasCallback> m_Pending;
    std::shared_ptr<const engine::SpriteAtlas> m_Held;
};

TEST_F(RenderTest, SpritesByNameArriveThroughTheAtlasProvider)
{
    engine::Sprite head = *MakeSprite({64, 64}, {0.5f, 0.5f}, "Head_01");
    engine::Sprite body = *MakeSprite({96, 128}, {0.5f, 0.0f}, "Body_01");
    auto atlas = std::make_shared<const engine::SpriteAtlas>("Role", std::vector<engine::Sprite>{head, body});
    HeldProvider provider;

    SpriteRenderer* renderer = MakeSpriteObject("Head", {0, 0, 0}, {1, 1, 1});
    renderer->SetSprite("Role", "Head_01");
    // The request is still held, so the renderer has nothing to show yet.
    EXPECT_EQ(renderer->sprite(), nullptr);
    provider.AnswerAll(atlas);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->Name, "Head_01");

    // An answer for a sprite the renderer no longer shows is dropped.
    renderer->SetSprite("Role", "Head_01_Old");
    renderer->SetSprite("Role", "Body_01");
    // The held callbacks are answered after the renderer has moved on to Body_01, so what counts
    // is the name it wants now, not the one it wanted when the request was made.
    provider.AnswerAll(atlas);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->Name, "Body_01");

    // A name the atlas lacks leaves it without a sprite; an answer after the renderer is gone is harmless.
    renderer->SetSprite("Role", "Missing");
    SpriteRenderer* gone = MakeSpriteObject("Gone", {0, 0, 0}, {1, 1, 1});
    gone->SetSprite("Role", "Head_01");
    engine::World::DestroyImmediate(gone->GetSceneObject());
    // The second renderer is gone before its request is answered; its callback then runs without a
    // live renderer behind it.
    m_World.FlushDestroyed();
    provider.AnswerAll(atlas);
    EXPECT_EQ(renderer->sprite(), nullptr);
    // The requested name is kept although no sprite was found for it.
    EXPECT_EQ(renderer->spriteName(), "Missing");
}

TEST_F(RenderTest, AHeldAtlasGivesItsSpriteAtOnceWithoutARequest)
{
    auto role = std::make_shared<const engine::SpriteAtlas>(
        "Role", std::vector<engine::Sprite>{*MakeSprite({64, 64}, {0.5f, 0.5f}, "Head_01")});
    HeldProvider provider;
    provider.Hold(role);
    // The lookup returns the very atlas that is held, and nothing for a name that differs from it.
    // Neither lookup files a request.
    EXPECT_EQ(engine::SpriteAtlasProvider::FindHeld("Role"), role);
    EXPECT_EQ(engine::SpriteAtlasProvider::FindHeld("Scene"), nullptr);

    SpriteRenderer* renderer = MakeSpriteObject("Head", {0, 0, 0}, {1, 1, 1});
    renderer->SetSprite("Role", "Head_01");
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->Name, "Head_01");
    // The sprite was there as soon as SetSprite returned, and the request callback was not used.
    EXPECT_EQ(provider.PendingCount(), 0u);

    // A name the held atlas lacks leaves none; an atlas not held is still asked for.
    renderer->SetSprite("Role", "Missing");
    EXPECT_EQ(renderer->sprite(), nullptr);
    // A held atlas settles the question: if it lacks the sprite, asking again for the same atlas
    // would bring nothing new, so no request is made.
    EXPECT_EQ(provider.PendingCount(), 0u);
    renderer->SetSprite("Scene", "Head_01");
    EXPECT_EQ(renderer->sprite(), nullptr);
    // The first request of this test: the two lookups in the held atlas before it left the count
    // at zero.
    EXPECT_EQ(provider.PendingCount(), 1u);
}

TEST_F(RenderTest, RenderersAreCollectedBySortingOrderThenHierarchy)
{
    SpriteRenderer* a = MakeSpriteObject("A", {}, {1, 1, 1});
    SpriteRenderer* b = MakeSpriteObject("B", {}, {1, 1, 1});
    SpriteRenderer* bChild = MakeSpriteObject("BChild", {}, {1, 1, 1}, b->GetTransform());
    SpriteRenderer* c = MakeSpriteObject("C", {}, {1, 1, 1});
    SpriteRenderer* off = MakeSpriteObject("Off", {}, {1, 1, 1});
    SpriteRenderer* hidden = MakeSpriteObject("Hidden", {}, {1, 1, 1});
    auto* text = m_World.CreateObject("Label")->AddComponent<engine::TextMesh>();
    a->SetSortingOrder(5);
    c->SetSortingOrder(-3);
    // The label shares order 5 with A, which makes hierarchy order decide between a text and a
    // sprite.
    text->SetSortingOrder(5);
    off->SetEnabled(false);
    hidden->GetSceneObject()->SetActive(false);

    std::vector<std::string> names;
    for (engine::Renderer* r : engine::render::CollectRenderers(m_World))
    {
        names.push_back(r->GetSceneObject()->name());
    }
    // C comes first with -3, then B and its child with the default order 0, then A and Label with
    // 5. Off has its component disabled and Hidden its object inactive, so neither is collected.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "BChild", "A", "Label"}));
    (void)bChild;
}

TEST_F(RenderTest, VisibilityFromACameraUsesTheBoundsEvenWhenDisabled)
{
    SceneObject* cameraObject = m_World.CreateObject("Main Camera");
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The half-height of the view is 9.6 units.
    camera->SetOrthographicSize(9.6f);
    EXPECT_EQ(engine::render::FindMainCamera(m_World), camera);

    SpriteRenderer* renderer = MakeSpriteObject("Walker", {0, 0, 0}, {1, 1, 1});
    renderer->SetSprite(MakeSprite({128, 160}, {0.5f, 0.0f}));
    EXPECT_TRUE(renderer->IsVisibleFrom(*camera));
    renderer->SetEnabled(false);
    // View half-width 5.4: a sprite whose edge passes 5.4 still shows, one wholly beyond it does not.
    renderer->GetTransform()->SetLocalPosition({5.9f, 0, 0});
    // The sprite is 1.28 wide with its pivot in the middle, so at 5.9 its left edge is at 5.9 -
    // 0.64 = 5.26, inside the view. At 6.1 the edge is at 5.46, outside it. The renderer stays
    // disabled for both checks.
    EXPECT_TRUE(renderer->IsVisibleFrom(*camera));
    renderer->GetTransform()->SetLocalPosition({6.1f, 0, 0});
    EXPECT_FALSE(renderer->IsVisibleFrom(*camera));

    camera->SetEnabled(false);
    // A disabled camera does not count as the main one, even when it is the only one in the world.
    EXPECT_EQ(engine::render::FindMainCamera(m_World), nullptr);
}

TEST_F(RenderTest, TextMeshBoxFollowsAnchorAlignmentAndScale)
{
    // Measured with the built-in approximation: 0.55 em a Latin letter, lines 1.2 em high.
    auto* text = m_World.CreateObject("Label")->AddComponent<engine::TextMesh>();
    text->SetText("AB");
    text->SetFontSize(100);
    // Two letters at 100 px are 2 x 55 = 110 px, or 1.1 units, and one line is 120 px, or 1.2.
    // Until an anchor is set, the box is centred on the object.
    ExpectBounds(text->bounds(), {-0.55f, -0.6f}, {0.55f, 0.6f});
    text->SetAnchor(engine::TextAnchor::LowerLeft);
    // The anchor names the point of the box that lies on the object's position, so LowerLeft makes
    // the box grow right and up from it.
    ExpectBounds(text->bounds(), {0.0f, 0.0f}, {1.1f, 1.2f});
    text->SetAnchor(engine::TextAnchor::UpperRight);
    // A mirrored object does not mirror its text, but its size still counts.
    text->GetTransform()->SetLocalScale({-2, 2, 1});
    // At scale 2 the box is 2.2 x 2.4 and extends left and down from its upper right anchor. Were
    // the negative scale to mirror it, it would lie to the right of the origin instead.
    ExpectBounds(text->bounds(), {-2.2f, -2.4f}, {0.0f, 0.0f});

    text->SetText("A\nABC");
    text->SetAlignment(engine::TextAlignment::Right);
    const engine::TextLayoutResult layout = text->Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    // Layout works in unscaled pixels: the lines are 55 and 165 wide, so aligning right starts the
    // short one at 165 - 55 = 110.
    EXPECT_NEAR(layout.lines[0].x, 110.0f, 1e-3f);
    EXPECT_NEAR(layout.lines[1].x, 0.0f, 1e-3f);

    // A maximum width wraps as UI texts do: Chinese between any two characters, one em each.
    text->SetText("一二三四五六七");
    text->SetMaxWidth(300.0f);
    const engine::TextLayoutResult wrapped = text->Layout();
    // Seven characters of 100 px wrap at 300 into three, three and one. The block is then 300 wide
    // and 3 x 120 = 360 high.
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[0].text, "一二三");
    EXPECT_EQ(wrapped.lines[2].text, "七");
    EXPECT_NEAR(wrapped.width, 300.0f, 1e-3f);
    EXPECT_NEAR(wrapped.height, 360.0f, 1e-3f);
    text->SetMaxWidth(-5.0f);
    // A maximum width below zero switches wrapping off, so all seven characters share one line.
    EXPECT_EQ(text->Layout().lines.size(), 1u);
}

TEST_F(RenderTest, TemplatesBuildRenderersAndColliders)
{
    // The templates name their components by type, so those types must be known before anything is
    // built from them.
    engine::RegisterRenderComponents();
    const engine::Template source = engine::Template::Parse(R"({
        "name": "Trainee", "scale": [-1, 1],
        "components": [
            { "type": "SpriteRenderer", "fields": { "atlas": "Role", "sprite": "Body_01", "color": "#FF000080",
                                                   "flipY": true, "sortingOrder": -250, "sortingLayerName": "People",
                                                   "drawSize": [2.5, 1] } },
            { "type": "BoxCollider2D", "fields": { "size": [1.2, -1.6], "offset": [0, 0.8], "isTrigger": true } }
        ],
        "children": [ { "name": "Name", "components": [
            { "type": "TextMesh", "fields": { "text": "Li", "fontSize": 28, "anchor": "LowerCenter",
                                             "alignment": "Left", "maxWidth": 240, "enabled": false } } ] } ]
    })",
                                                            "Trainee.json");
    SceneObject* root = engine::Instantiate(source, m_World);
    ASSERT_NE(root, nullptr);
    auto* sprite = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->atlasName(), "Role");
    EXPECT_EQ(sprite->spriteName(), "Body_01");
    // The last two hex digits of the colour are its alpha: 80 is 128 out of 255.
    EXPECT_NEAR(sprite->color().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(sprite->flipY());
    // The template sets no flipX; the mirroring comes from its x scale of -1.
    EXPECT_TRUE(sprite->IsMirroredX());
    EXPECT_EQ(sprite->sortingOrder(), -250);
    EXPECT_EQ(sprite->sortingLayerName(), "People");
    EXPECT_EQ(sprite->drawSize(), Vector2(2.5f, 1.0f));
    auto* collider = root->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The template gives the height as -1.6; the collider keeps it as a positive extent.
    EXPECT_EQ(collider->size(), Vector2(1.2f, 1.6f));
    EXPECT_EQ(collider->offset(), Vector2(0.0f, 0.8f));
    EXPECT_TRUE(collider->isTrigger());
    // The label's component is disabled, but its object is active, so the default search still
    // finds it.
    auto* text = root->GetComponentInChildren<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Li");
    EXPECT_EQ(text->fontSize(), 28);
    EXPECT_EQ(text->anchor(), engine::TextAnchor::LowerCenter);
    EXPECT_EQ(text->alignment(), engine::TextAlignment::Left);
    EXPECT_FLOAT_EQ(text->maxWidth(), 240.0f);
    EXPECT_FALSE(text->enabled());
}

TEST_F(RenderTest, ABadFieldIsReportedAndTheRestKeepsItsDefaults)
{
    engine::RegisterRenderComponents();
    // Set up before the template is parsed, so a message from either parsing or building is
    // caught.
    testsupport::LogCapture log;
    const engine::Template source = engine::Template::Parse(R"({
        "name": "Sign", "components": [ { "type": "TextMesh", "fields": { "text": "Hi", "anchor": "Middle" } } ] })",
                                                            "Sign.json");
    SceneObject* root = engine::Instantiate(source, m_World);
    ASSERT_NE(root, nullptr);
    auto* text = root->GetComponent<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    // "Middle" is not an anchor name; the component is still created and its anchor stays at the
    // default.
    EXPECT_EQ(text->anchor(), engine::TextAnchor::MiddleCenter);
    // Either level will do: the check fails just when both the error and the warning lists are
    // empty.
    EXPECT_FALSE(log.At(engine::LogLevel::Error).empty() && log.At(engine::LogLevel::Warning).empty());
}

} // namespace
