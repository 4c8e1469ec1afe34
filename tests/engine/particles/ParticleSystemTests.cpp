/*
 * Drives particle systems frame by frame through a real application and checks how many particles
 * live, when a system counts as stopped and who hears about it. The fixture's Make() builds a
 * quiet system; a test then sets up its modules, calls Play() and advances time with Frames(),
 * since emission and ageing happen while the application steps. Systems live in the application's
 * world, so their pointers last no longer than the fixture's application. Expected counts follow
 * from rate times elapsed time plus the bursts passed.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{
// Counts the stop notices it gets.
class StopCounter : public Component, public IParticleSystemStoppedReceiver
{
public:
    void OnParticleSystemStopped(ParticleSystem& system) override
    {
        (void)system;
        ++count;
    }
    // Never reset, so tests compare it with a running total: 1 after the first stop, 2 after the
    // second.
    int count = 0;
};

class ParticleSystemTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base is set up before the application exists and torn down after it is gone, so the
        // world lives entirely inside the base's lifetime.
        EngineTest::SetUp();
        RegisterParticleComponents();
        app = std::make_unique<Application>();
    }
    void TearDown() override
    {
        // Destroys the world and its systems while the base environment is still up.
        app.reset();
        EngineTest::TearDown();
    }

    // A system that only emits what the test says: no rate, no bursts, long lives, standing still.
    ParticleSystem* Make(const std::string& name = "Sparks", Transform* parent = nullptr)
    {
        SceneObject* object = app->GetWorld().CreateObject(name, parent);
        // Made inactive so that it does not play on waking up with the defaults.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        // One fixed seed for all systems made here makes random starts repeatable and lets two
        // systems be compared particle by particle.
        system->SetRandomSeed(7);
        system->main().playOnAwake = false;
        // Far longer than any test runs, so unless a test shortens it the particle count equals
        // the number emitted.
        system->main().startLifetime = 100.0f;
        system->main().startSpeed = 0.0f;
        system->emission().rateOverTime = 0.0f;
        // Waking comes last, when playOnAwake is already off. The caller gets an active system
        // that is not playing and has to call Play() itself.
        object->SetActive(true);
        return system;
    }
    // Steps the whole application, so every active system in the world advances, not only the one
    // a test is looking at. With the default delta, ten frames make one second.
    void Frames(int count, float delta = 0.1f)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }

    std::unique_ptr<Application> app;
};
} // namespace

TEST_F(ParticleSystemTest, EmitsByRateAndBurstsOverTime)
{
    // Expected is rate times simulated time: 10 a second over 30 frames of 1/30 s gives 10, and 3
    // a second over 10 frames of 0.1 s gives 3, although one frame then earns only 0.3 of a
    // particle. The fractions must therefore carry over between frames.
    const struct
    {
        float Rate;
        int Frames;
        float Delta;
        int Expected;
    } rates[] = {
        {10.0f, 30, 1.0f / 30.0f, 10},
        {10.0f, 3, 0.1f, 3},
        {3.0f, 10, 0.1f, 3},
        {25.0f, 1, 1.0f, 25},
        // The cycle ends a non-looping system's emission: 2 s at 5 a second, however long it runs.
        {5.0f, 30, 0.1f, 10},
    };
    for (const auto& c : rates)
    {
        SCOPED_TRACE(testing::Message() << c.Rate << " a second, " << c.Frames << " frames of " << c.Delta);
        // A new system for each row, so that no elapsed time or leftover fraction of a particle
        // reaches the next one.
        ParticleSystem* system = Make();
        system->main().duration = 2.0f;
        system->main().looping = false;
        system->emission().rateOverTime = c.Rate;
        system->Play();
        Frames(c.Frames, c.Delta);
        EXPECT_EQ(system->particleCount(), c.Expected);
        World::Destroy(system->GetSceneObject());
    }

    ParticleSystem* bursts = Make();
    bursts->main().duration = 1.0f;
    bursts->emission().bursts = {{0.0f, 5}, {0.5f, 3}};
    bursts->Play();
    // The first frame covers 0 to 0.1 s and fires the burst at time 0. Five more reach 0.6 s and
    // pass the one at 0.5 s, giving 5 + 3 = 8.
    Frames(1);
    EXPECT_EQ(bursts->particleCount(), 5);
    Frames(5);
    EXPECT_EQ(bursts->particleCount(), 8);
    // A looping system bursts again each cycle.
    Frames(5);
    EXPECT_EQ(bursts->particleCount(), 13);
    // time() restarts with each cycle while totalTime() runs on: after eleven frames of 0.1 s with
    // a duration of 1 s they read 0.1 and 1.1.
    EXPECT_NEAR(bursts->time(), 0.1f, 1e-5f);
    EXPECT_NEAR(bursts->totalTime(), 1.1f, 1e-5f);
    // A frame that spans a whole cycle fires both bursts of it.
    Frames(1, 1.0f);
    // The long frame runs from 1.1 s to 2.1 s. It passes the 3-particle burst at 1.5 s and the
    // 5-particle burst that opens the next cycle at 2.0 s, so 13 + 8 = 21.
    EXPECT_EQ(bursts->particleCount(), 21);
}

TEST_F(ParticleSystemTest, ParticlesExpireAndTheCapHolds)
{
    ParticleSystem* system = Make();
    system->main().startLifetime = 0.5f;
    system->main().looping = false;
    system->main().duration = 0.1f;
    system->emission().bursts = {{0.0f, 4}};
    auto* counter = system->GetSceneObject()->AddComponent<StopCounter>();
    system->Play();
    // Emission ends with the 0.1 s cycle, but the system still counts as playing while its four
    // particles live.
    Frames(5);
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    // The sixth frame removes the particles, and the system stops and sends its notice within that
    // same frame.
    Frames(1);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(counter->count, 1);
    // More frames on a stopped system must not repeat the notice.
    Frames(5);
    EXPECT_EQ(counter->count, 1);

    ParticleSystem* capped = Make();
    capped->main().maxParticles = 20;
    capped->emission().rateOverTime = 1000.0f;
    capped->emission().bursts = {{0.0f, 15}};
    capped->Play();
    // The burst gives 15 and the rate would add about 100 in each 0.1 s frame, so the cap of 20 is
    // reached from both sources together.
    Frames(3);
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticleSystemTest, StopAndClearEndWithOneNotice)
{
    ParticleSystem* system = Make();
    // One particle per 0.1 s frame, each living 0.3 s, so a few are alive at any moment once it
    // has run a little.
    system->emission().rateOverTime = 10.0f;
    system->main().startLifetime = 0.3f;
    auto* counter = system->GetSceneObject()->AddComponent<StopCounter>();
    int called = 0;
    // Both ways of hearing the stop, the receiver component and this callback, are counted side by
    // side and have to agree.
    system->SetStoppedCallback([&called](ParticleSystem&) { ++called; });
    system->Play();
    Frames(5);
    ASSERT_GT(system->particleCount(), 0);

    // Stopping the emission lets the live particles run out; the notice comes when the last is gone.
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());
    // After 0.2 s the youngest particles still have life left, so neither the stop nor its notice
    // may have come.
    Frames(2);
    EXPECT_GT(system->particleCount(), 0);
    EXPECT_EQ(counter->count, 0);
    // Now 0.4 s have passed since Stop(), more than the 0.3 s lifetime, so the last particle is
    // gone.
    Frames(2);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(called, 1);

    // Stop with clearing removes them at once; the notice follows in the next update, once.
    system->Play();
    Frames(2);
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->particleCount(), 0);
    // One frame is enough to deliver the notice; the other two show that it is not sent again.
    Frames(3);
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(called, 2);

    // Clear alone keeps a playing system emitting.
    system->Play();
    Frames(2);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    // One frame at 10 a second emits one new particle, so the emission survived Clear(). The
    // notice count stays at 2 because clearing is not stopping.
    Frames(1);
    EXPECT_EQ(system->particleCount(), 1);
    EXPECT_EQ(counter->count, 2);
}

TEST_F(ParticleSystemTest, StopActionsActOnTheObjectAfterTheNotice)
{
    // Neither system emits anything, so each one stops as soon as its 0.1 s cycle is over, well
    // within the two frames below.
    ParticleSystem* disabling = Make("Disabling");
    disabling->main().looping = false;
    disabling->main().duration = 0.1f;
    disabling->main().stopAction = ParticleSystemStopAction::Disable;
    ParticleSystem* destroying = Make("Destroying");
    destroying->main().looping = false;
    destroying->main().duration = 0.1f;
    destroying->main().stopAction = ParticleSystemStopAction::Destroy;
    disabling->Play();
    destroying->Play();
    Frames(2);
    EXPECT_FALSE(disabling->GetSceneObject()->ActiveSelf());
    // Looked up by name, because the pointer to the destroyed system must no longer be used. The
    // disabled object still exists and can be asked directly.
    EXPECT_EQ(app->GetWorld().Find("Destroying"), nullptr);
}

TEST_F(ParticleSystemTest, GetAndSetParticlesRoundTrip)
{
    ParticleSystem* system = Make();
    system->main().maxParticles = 3;
    system->emission().bursts = {{0.0f, 2}};
    system->Play();
    Frames(1);

    std::vector<Particle> particles;
    particles.reserve(3);
    ASSERT_EQ(system->GetParticles(particles), 2);
    particles[0].position = {1.0f, 2.0f, 0.0f};
    particles[1].remainingLifetime = 0.0f;
    // Keeps its default lifetime, which has to be above zero for the copies to survive
    // SetParticles().
    Particle extra;
    extra.position = {5.0f, 5.0f, 0.0f};
    extra.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    particles.push_back(extra);
    particles.push_back(extra);
    // Four entries go in: the moved one, the spent one and two extras. Three survive and exactly
    // fill maxParticles, so the spent entry must not use up a place under the cap.
    system->SetParticles(particles);

    std::vector<Particle> back;
    // The spent particle is dropped and the cap holds.
    ASSERT_EQ(system->GetParticles(back), 3);
    // Order is kept and the gap closes: the first extra moves up to index 1, where the spent
    // particle was.
    EXPECT_EQ(back[0].position, (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(back[1].position, (Vector3{5.0f, 5.0f, 0.0f}));
    EXPECT_EQ(back[1].startColor, extra.startColor);

    // The count takes only the first entry, and the call replaces the old particles instead of
    // adding to them, leaving 1 and not 4.
    system->SetParticles(particles, 1);
    EXPECT_EQ(system->particleCount(), 1);
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParent)
{
    ParticleSystem* parent = Make("Parent");
    ParticleSystem* child = Make("Child", parent->GetTransform());
    parent->emission().rateOverTime = 10.0f;
    child->emission().rateOverTime = 10.0f;

    // With false the call leaves the children alone. The plain Play() below reaches them, even
    // though the parent is already playing.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Frames(3);
    EXPECT_EQ(child->particleCount(), 3);
    parent->Clear();
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // The system settles into its stopped state in an update, so a frame has to pass before
    // isStopped() is checked.
    Frames(1);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesMoveWithTheObject)
{
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->main().simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* s : {local, world})
    {
        s->GetTransform()->SetPosition({1.0f, 1.0f, 0.0f});
        // Without a shape, and with the start speed of 0 from Make(), the particle sits exactly at
        // the object's position and can be compared exactly.
        s->shape().shapeType = ParticleSystemShapeType::None;
        s->emission().bursts = {{0.0f, 1}};
        s->Play();
    }
    Frames(1);
    for (ParticleSystem* s : {local, world})
    {
        s->GetTransform()->SetPosition({4.0f, 1.0f, 0.0f});
    }
    std::vector<Particle> drawn;
    // No frame runs after the move, so the drawn position has to come from the current transform:
    // the local particle moves from x = 1 to x = 4, the world one stays at 1.
    local->GetWorldParticles(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].position, (Vector3{4.0f, 1.0f, 0.0f}));
    world->GetWorldParticles(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].position, (Vector3{1.0f, 1.0f, 0.0f}));

    // Switching a live system to world space keeps its particles where they are drawn.
    local->main().simulationSpace = ParticleSystemSimulationSpace::World;
    std::vector<Particle> read;
    // GetParticles() reads in the simulation space, so after the switch the stored position itself
    // is (4, 1, 0) rather than the local origin.
    local->GetParticles(read);
    EXPECT_EQ(read[0].position, (Vector3{4.0f, 1.0f, 0.0f}));
    local->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    local->GetWorldParticles(drawn);
    EXPECT_EQ(drawn[0].position, (Vector3{4.0f, 1.0f, 0.0f}));
}

TEST_F(ParticleSystemTest, ShapeScaleStretchesWhereParticlesStart)
{
    ParticleSystem* system = Make();
    system->shape().shapeType = ParticleSystemShapeType::Box;
    system->shape().boxSize = {1.0f, 1.0f, 0.0f};
    system->shape().scale = {4.0f, 0.5f, 1.0f};
    system->emission().bursts = {{0.0f, 200}};
    system->Play();
    Frames(1);
    std::vector<Particle> particles;
    system->GetParticles(particles);
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (const Particle& p : particles)
    {
        maxX = std::max(maxX, std::fabs(p.position.x));
        maxY = std::max(maxY, std::fabs(p.position.y));
    }
    // The 1 x 1 box scaled by 4 and 0.5 has half sizes 2 and 0.25. Unscaled, no particle could get
    // beyond 0.5 in x, so passing 1.0 proves the stretch.
    EXPECT_GT(maxX, 1.0f);
    EXPECT_LE(maxX, 2.0f);
    EXPECT_LE(maxY, 0.25f);

    // The same seed emits the same particles.
    ParticleSystem* twin = Make("Twin");
    // Only the shape and burst need copying, since Make() gives both systems the same seed and
    // other settings.
    twin->shape() = system->shape();
    twin->emission().bursts = {{0.0f, 200}};
    twin->Play();
    Frames(1);
    std::vector<Particle> twins;
    twin->GetParticles(twins);
    system->GetParticles(particles);
    ASSERT_EQ(twins.size(), particles.size());
    EXPECT_EQ(twins[17].position, particles[17].position);
}

TEST_F(ParticleSystemTest, TemplatesAuthorTheModulesAndPlayOnAwake)
{
    // playOnAwake is not among the fields, so its default applies and the system starts without a
    // call to Play().
    SceneObject* coin = Instantiate(Template::Parse(R"({ "name": "CoinEffect", "components": [
        { "type": "ParticleSystem", "fields": { "duration": 0.5, "looping": false, "startLifetime": 0.6,
          "startSpeed": 3, "startSize": 0.2, "startColor": "#FFD040", "gravityModifier": 1,
          "maxParticles": 30, "stopAction": "Callback", "seed": 3,
          "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 12 } ] },
          "shape": { "type": "Circle", "radius": 0.3, "scale": [2, 1, 1] } } } ] })",
                                                    "CoinEffect.json"));
    ASSERT_NE(coin, nullptr);
    auto* system = coin->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->main().duration, 0.5f);
    EXPECT_EQ(system->main().maxParticles, 30);
    EXPECT_EQ(system->shape().shapeType, ParticleSystemShapeType::Circle);
    EXPECT_EQ(system->shape().scale, (Vector3{2.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(system->isPlaying());
    Frames(1);
    EXPECT_EQ(system->particleCount(), 12);

    // Switched off, it drops its particles; switched on again, it plays afresh.
    coin->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    coin->SetActive(true);
    Frames(1);
    // Twelve and not 24: the old particles are gone, and the burst at time 0 fires again because
    // the clock started over.
    EXPECT_EQ(system->particleCount(), 12);

    // A field the component does not know costs one warning, but the object is still built.
    SceneObject* broken = Instantiate(Template::Parse(R"({ "name": "Broken", "components": [
        { "type": "ParticleSystem", "fields": { "rate": 3 } } ] })",
                                                      "Broken.json"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(LoggedAt(LogLevel::Warning, "ParticleSystem has no field 'rate'"), 1u);
}
