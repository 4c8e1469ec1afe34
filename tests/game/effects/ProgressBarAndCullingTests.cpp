/*
 * Exercises progress bars, view culling and particle gathering by running the real components and
 * reading their state back. The plain bar test needs only a bare world, while the others build on
 * EffectFixture, whose frames of 1/30 s turn frame counts into times. The culling and particle
 * fixtures extend its SetUp, then keep pointers to the components they create, which the test
 * bodies drive and inspect. Order matters throughout: a state is set, a known number of frames is
 * stepped, and only then are the results compared.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/BICamera.h"
#include "game/frame/effects/DynamicRenderHelper.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ParticlesMove.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/effects/ProgressBarEntity.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace Pavondel2
{
namespace
{
using effecttest::EffectFixture;

TEST(ProgressBarTest, FillsByHorizontalScaleWithinZeroToOne)
{
    // A local world is enough, since UpdateProgress acts at once and no frame is stepped.
    engine::World world;
    engine::SceneObject* bar = world.CreateObject("Bar");
    engine::SceneObject* fill = world.CreateObject("Fill", bar->GetTransform());
    // The three axes start with different values, so a write to the wrong axis, or one uniform
    // scale, would show up in the y and z checks.
    fill->GetTransform()->SetLocalScale({0.5f, 2.0f, 3.0f});
    auto* progressBar = bar->AddComponent<ProgressBar>();
    progressBar->SetFill(fill->GetTransform());

    struct Case
    {
        float Progress, Shown;
    };
    // The same bar is used for all cases, so 0.25 after the clamped -0.2 also shows that a bar
    // emptied to 0 can fill again.
    for (const Case& c : std::vector<Case>{{1.3f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}})
    {
        progressBar->UpdateProgress(c.Progress);
        EXPECT_FLOAT_EQ(progressBar->Progress(), c.Shown) << c.Progress;
        // Only the length changes.
        EXPECT_EQ(fill->GetTransform()->localScale().y, 2.0f);
        EXPECT_EQ(fill->GetTransform()->localScale().z, 3.0f);
    }
}

TEST_F(EffectFixture, ProgressBarEntityHangsOverItsOwnerWithTheDataPlacement)
{
    // The owner has to be shown first because its id goes into the bar's data and its transform
    // becomes the bar's parent.
    Entity* tutor = ShowHost({2.0f, 1.0f, 0.0f});
    ASSERT_NE(tutor, nullptr);
    auto data = std::make_shared<ProgressBarData>(EntityExtension::GenerateSerialId(), tutor->Id(), 0.4f);
    EXPECT_EQ(data->TypeId(), Constant::Entity::ProgressBar);
    EXPECT_EQ(data->ParentTransformPath, "");
    data->SetPosition({0.0f, 1.15f, 0.0f});
    data->SetScale({1.2f, 1.0f, 1.0f});
    EntityExtension::ShowProgressBar(*GameEntry::Entity, data);

    auto* bar = Shown<ProgressBarEntity>(data->Id());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->EntityAssetName(), "Assets/Game/Entities/ProgressBar.json");
    EXPECT_EQ(bar->GetEntityGroup()->Name(), "Effects");
    EXPECT_EQ(bar->GetSceneObject()->name(), "ProgressBar [" + std::to_string(data->Id()) + "]");
    EXPECT_EQ(bar->GetTransform()->Parent(), tutor->GetTransform());
    // The placement is local to the owner: the owner's own (2, 1, 0) must not appear in these
    // numbers.
    EXPECT_EQ(bar->GetTransform()->localPosition(), engine::Vector3(0.0f, 1.15f, 0.0f));
    EXPECT_EQ(bar->GetTransform()->localScale(), engine::Vector3(1.2f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(bar->Progress(), 0.4f);
    // Besides testing the upper clamp, this leaves the instance full, so the 0.1 expected after
    // reuse cannot be a leftover value.
    bar->UpdateProgress(2.0f);
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);

    // Hiding the owner takes the bar with it; a later bar from the pool starts from its own data.
    GameEntry::Entity->HideEntity(tutor->Id());
    // No frame is stepped in between, so the attached bar has to be gone by the time HideEntity
    // returns.
    EXPECT_FALSE(GameEntry::Entity->HasEntity(data->Id()));
    Entity* other = ShowHost();
    auto again = std::make_shared<ProgressBarData>(EntityExtension::GenerateSerialId(), other->Id(), 0.1f);
    EntityExtension::ShowProgressBar(*GameEntry::Entity, again);
    auto* reused = Shown<ProgressBarEntity>(again->Id());
    ASSERT_NE(reused, nullptr);
    // Without the same pointer, the checks below would pass on a freshly built bar and prove
    // nothing about resetting. The first use left progress at 1.0 and x scale at 1.2; the new data
    // gives 0.1 and its default scale of 1.
    EXPECT_EQ(reused, bar);
    EXPECT_FLOAT_EQ(reused->Progress(), 0.1f);
    EXPECT_EQ(reused->GetTransform()->localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
}

// Culling against the scene camera: a 10.8 x 19.2 view centred on the origin.
class CullingTest : public EffectFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, as it creates the camera that the next line changes.
        EffectFixture::SetUp();
        // The orthographic size is half the view height, so 9.6 gives 19.2 units from top to
        // bottom.
        GameEntry::MoveCamera->CurrentCamera()->SetOrthographicSize(9.6f);
    }

    // An object with its own sprite and a child sprite; the sprites have no art, so their bounds are
    // the point at their position.
    engine::SceneObject* MakeCulled(const engine::Vector3& position)
    {
        // Each call overwrites m_Own and m_Child, so they refer to the latest object only.
        engine::SceneObject* object = m_App->GetWorld().CreateObject("Bubble");
        object->GetTransform()->SetPosition(position);
        m_Own = object->AddComponent<engine::SpriteRenderer>();
        m_Child = m_App->GetWorld()
                      .CreateObject("Mood", object->GetTransform())
                      ->AddComponent<engine::SpriteRenderer>();
        object->AddComponent<DynamicRenderHelper>();
        return object;
    }

    engine::SpriteRenderer* m_Own = nullptr;
    engine::SpriteRenderer* m_Child = nullptr;
};

TEST_F(CullingTest, OutOfViewRenderersGoOffFromTheEleventhFrameAndBackOnInView)
{
    // The right edge of the view is at x = 5.4, so 20 is far outside.
    engine::SceneObject* object = MakeCulled({20.0f, 0.0f, 0.0f});
    Steps(10);
    EXPECT_TRUE(m_Own->enabled());
    EXPECT_TRUE(m_Child->enabled());
    Step();
    EXPECT_FALSE(m_Own->enabled());
    EXPECT_FALSE(m_Child->enabled());

    // Just inside the corner: 5 is below the half width of 5.4, and 9 is below the half height of
    // 9.6. One frame is enough to switch back on, without another ten-frame wait.
    object->GetTransform()->SetPosition({5.0f, -9.0f, 0.0f});
    Step();
    EXPECT_TRUE(m_Own->enabled());
    EXPECT_TRUE(m_Child->enabled());
    EXPECT_TRUE(RendererExtensions::IsVisibleFrom(*m_Own, *GameEntry::MoveCamera->CurrentCamera()));
}

TEST_F(CullingTest, AnObjectInViewKeepsItsRenderersOn)
{
    MakeCulled({0.0f, 3.0f, 0.0f});
    // Twelve frames go past the eleventh, where the first check happens; stopping earlier would
    // pass even if culling were wrong.
    Steps(12);
    EXPECT_TRUE(m_Own->enabled());
    EXPECT_TRUE(m_Child->enabled());
}

// The helper keeps the renderers it found; the tree changing below the object must make it look again,
// or a part added later stays drawn out of view and a part moved away is still switched.
TEST_F(CullingTest, APartAddedOrMovedAwayAfterTheFirstCheckIsFollowed)
{
    engine::SceneObject* object = MakeCulled({20.0f, 0.0f, 0.0f});
    // The eleventh frame makes the helper collect its renderers, so what is created below is
    // missing from that first collection.
    Steps(11);
    ASSERT_FALSE(m_Child->enabled());

    auto* added = m_App->GetWorld()
                      .CreateObject("Added", object->GetTransform())
                      ->AddComponent<engine::SpriteRenderer>();
    // This one goes on an object already in the tree, so it covers a new component without a new
    // child object.
    auto* late = m_Child->GetSceneObject()->AddComponent<engine::SpriteRenderer>();
    engine::SceneObject* loose = m_App->GetWorld().CreateObject("Loose");
    engine::Transform* moved =
        m_App->GetWorld().CreateObject("Moved", object->GetTransform())->GetTransform();
    auto* movedRenderer = moved->GetSceneObject()->AddComponent<engine::SpriteRenderer>();
    Step();
    EXPECT_FALSE(added->enabled());
    EXPECT_FALSE(late->enabled());
    EXPECT_FALSE(movedRenderer->enabled());

    moved->SetParent(loose->GetTransform());
    // The helper switched this renderer off while it was still a child. Turning it on by hand
    // gives the last expectation a state that only further switching by the helper could undo.
    movedRenderer->SetEnabled(true);
    object->GetTransform()->SetPosition({5.0f, -9.0f, 0.0f});
    Step();
    EXPECT_TRUE(added->enabled());
    EXPECT_TRUE(late->enabled());
    // Going out of view again is the telling step: a helper still holding the moved renderer would
    // switch it off along with the added one.
    object->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FALSE(added->enabled());
    EXPECT_TRUE(movedRenderer->enabled());
}

// A burst of motionless particles, pulled to a target.
class ParticlesMoveTest : public EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        engine::SceneObject* object = m_App->GetWorld().CreateObject("Reward");
        m_System = object->AddComponent<engine::ParticleSystem>();
        engine::MainModule& main = m_System->main();
        // One burst of six at time 0, with no looping and no steady rate, makes the count exact.
        // Zero speed means that any movement comes from the pull, and the 5 s lifetime outlasts
        // the frames stepped in these tests, so particles vanish by being cleared, not by ageing.
        main.looping = false;
        main.playOnAwake = false;
        main.duration = 0.2f;
        main.startLifetime = 5.0f;
        main.startSpeed = 0.0f;
        main.maxParticles = 10;
        m_System->emission().rateOverTime = 0.0f;
        m_System->emission().bursts = {{0.0f, 6}};
        m_System->shape().shapeType = engine::ParticleSystemShapeType::Circle;
        m_System->shape().radius = 1.0f;
        m_System->SetRandomSeed(7);
        m_Move = object->AddComponent<ParticlesMove>();
    }

    std::vector<engine::Particle> Particles()
    {
        // The particles are copied out, so a snapshot taken earlier stays unchanged for comparison
        // after more frames.
        std::vector<engine::Particle> out;
        m_System->GetParticles(out);
        return out;
    }

    engine::ParticleSystem* m_System = nullptr;
    ParticlesMove* m_Move = nullptr;
};

TEST_F(ParticlesMoveTest, WaitsForTheDelayThenGathersAtTheTargetAndClears)
{
    const engine::Vector3 target{3.0f, 4.0f, 0.0f};
    m_Move->Play(0.5f, target, false);
    // The target is a world position, so particle positions have to be in world space for the
    // distances below to mean anything.
    EXPECT_EQ(m_System->main().simulationSpace, engine::ParticleSystemSimulationSpace::World);
    Step();
    const std::vector<engine::Particle> start = Particles();
    ASSERT_EQ(start.size(), 6u);
    EXPECT_FALSE(m_Move->IsCompletion());

    // Half a second untouched.
    Steps(14);
    // One frame for the burst plus these 14 makes 15 frames, or 0.5 s, exactly the delay.
    const std::vector<engine::Particle> waited = Particles();
    ASSERT_EQ(waited.size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i)
    {
        EXPECT_EQ(waited[i].position, start[i].position);
    }

    // Then every particle closes in; all are there within about a second and the system is cleared.
    Steps(2);
    const std::vector<engine::Particle> pulled = Particles();
    ASSERT_EQ(pulled.size(), start.size());
    EXPECT_LT((pulled[0].position - target).Magnitude(), (start[0].position - target).Magnitude());
    const int frames = StepsUntil([&] { return m_System->particleCount() == 0; }, 60);
    ASSERT_GE(frames, 0);
    // With the two frames already stepped, 32 more make 34 frames, about 1.13 s after the delay
    // ends.
    EXPECT_LE(frames, 32);
    EXPECT_TRUE(m_Move->IsCompletion());
}

TEST_F(ParticlesMoveTest, WaitForMoveCompletionResumesOnceTheParticlesAreGone)
{
    // The wait is a coroutine, so a component has to run it; Done turns true only once the awaited
    // move has finished.
    struct Waiter : engine::Component
    {
        bool Done = false;
        engine::Sequence Wait(ParticlesMove* move)
        {
            co_await move->WaitForMoveCompletion();
            Done = true;
        }
    };
    auto* waiter = m_App->GetWorld().CreateObject("Form")->AddComponent<Waiter>();
    engine::SceneObject* counter = m_App->GetWorld().CreateObject("Counter");
    counter->GetTransform()->SetPosition({-2.0f, 6.0f, 0.0f});

    m_Move->SetDelay(-1.0f);
    // A negative delay is clamped to zero.
    EXPECT_EQ(m_Move->Delay(), 0.0f);
    m_Move->Play(counter->GetTransform(), false);
    waiter->StartSequence(waiter->Wait(m_Move));
    Steps(3);
    // Guards against a wait that resumes at once while the particles are still on their way.
    EXPECT_FALSE(waiter->Done);
    ASSERT_GE(StepsUntil([&] { return waiter->Done; }, 60), 0);
    EXPECT_EQ(m_System->particleCount(), 0);

    // Played again, the pull starts over from the start of every particle's way.
    m_Move->Play();
    // The earlier run ended with no particles, so six after one frame are a new burst. Progress
    // kept from that run would count them as arrived already.
    Step();
    EXPECT_EQ(m_System->particleCount(), 6);
    EXPECT_FALSE(m_Move->IsCompletion());
}

} // namespace
} // namespace Pavondel2
