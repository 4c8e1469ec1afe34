/*
 * Checks how plain trainees are converted into the Force, Agility and Skill kinds, together with
 * the forms, club unlocking and counters around it. An order takes a trainee from the plain pool,
 * raises the saved to-be-converted count and queues a SwitchTraineeTask; when the task's time is
 * up, the kind is credited and a ConvertTraineeEventArgs goes out. The pool and unlock tests share
 * a fixture with club 1 as the current club, a wall clock set by hand and lists of the events
 * heard. Waiting counts are saved before tasks are queued, because the two are set up separately.
 * The pure rules at the top and the counter at the end do without that fixture.
 */
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/SamplingAlgorithm.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/ConfirmForm.h"
#include "game/club/business/GameTraineeItem.h"
#include "game/club/business/MapForm.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/PersonSwichForm.h"
#include "game/club/people/PersonSwitchItem.h"
#include "game/club/people/SwitchTraineeTask.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRAttribute.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/ChangeGameSceneEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/effects/ParticlesMove.h"
#include "game/frame/task/SerialTaskGroup.h"
#include "game/frame/task/TaskComponent.h"
#include "game/frame/ui/UIExtension.h"
#include "tests/game/ui/FormTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

constexpr int Club = 1;
// Start times are given as offsets from this moment, so saved times can be compared for equality
// and do not depend on when the test runs.
const engine::DateTime Noon = engine::DateTime::FromParts(2026, 4, 1, 12, 0, 0);

TEST(InnerPoolRules, FinishedConversionsCountOnlyWholeConversionsOnceTheTimeExceedsOne)
{
    struct Case
    {
        const char* what;
        int waiting;
        double elapsed;
        double duration;
        int finished;
    };
    // The result is the whole number of durations in the elapsed time, at most the number waiting:
    // 47 / 15 gives 3, 200 / 90 gives 2, and 1000 / 15 would give 66 but only 5 wait. The elapsed
    // time has to exceed one duration, so 15.0 gives 0 and 15.5 gives 1. A duration of 0 gives 0
    // and is never divided by.
    const Case cases[] = {
        {"exactly one conversion's time", 5, 15.0, 15.0, 0},
        {"just past it", 5, 15.5, 15.0, 1},
        {"several", 5, 47.0, 15.0, 3},
        {"more time than the orders need", 5, 1000.0, 15.0, 5},
        {"the clock moved backwards", 5, -300.0, 15.0, 0},
        {"nothing waiting", 0, 1000.0, 15.0, 0},
        {"a broken duration", 5, 1000.0, 0.0, 0},
        {"ninety-second conversions after 200 s", 5, 200.0, 90.0, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(InnerPool::FinishedConversions(c.waiting, c.elapsed, c.duration), c.finished) << c.what;
    }
}

TEST(InnerPoolRules, PivotsAreTheCornersEdgesAndMiddleOfTheBox)
{
    // Width and height differ, so a pivot that mixed up the two axes would show. The origin is the
    // bottom left corner.
    const engine::Vector2 size{2.5f, 6.0f};
    using P = SamplingAlgorithm::Pivot;
    EXPECT_EQ(SamplingAlgorithm::GetPivot(P::BottomRight, size), engine::Vector2(2.5f, 0.0f));
    EXPECT_EQ(SamplingAlgorithm::GetPivot(P::MiddleRight, size), engine::Vector2(2.5f, 3.0f));
    EXPECT_EQ(SamplingAlgorithm::GetPivot(P::MiddleCenter, size), engine::Vector2(1.25f, 3.0f));
    EXPECT_EQ(SamplingAlgorithm::GetPivot(P::TopLeft, size), engine::Vector2(0.0f, 6.0f));
    // A value outside the enum falls back to the top right corner, which is the full size.
    EXPECT_EQ(SamplingAlgorithm::GetPivot(static_cast<P>(42), size), engine::Vector2(2.5f, 6.0f));
}

TEST(InnerPoolRules, SamplesStayInTheBoxApartAndNearestTheAnchorFirst)
{
    // A fixed seed makes the samples, and so the outcome of the test, the same on each run.
    engine::Random::InitState(7);
    const engine::Vector2 size{3.5f, 3.0f};
    const std::vector<engine::Vector3> points =
        SamplingAlgorithm::GeneratePoints(0.5f, size, SamplingAlgorithm::Pivot::MiddleCenter, 30);
    // An empty or tiny result would let the loops below pass without checking much.
    ASSERT_GT(points.size(), 10u);
    // The middle of the box, half of 3.5 by 3.0, matching the MiddleCenter pivot asked for above.
    const engine::Vector3 anchor{1.75f, 1.5f, 0.0f};
    float last = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const engine::Vector3& p = points[i];
        EXPECT_TRUE(p.x >= 0.0f && p.x < size.x && p.y >= 0.0f && p.y < size.y) << i;
        for (std::size_t j = i + 1; j < points.size(); ++j)
        {
            const float dx = p.x - points[j].x;
            const float dy = p.y - points[j].y;
            // Distances stay squared, so the radius 0.5 becomes 0.25; the small allowance takes up
            // float rounding.
            EXPECT_GE(dx * dx + dy * dy, 0.25f - 1e-5f) << i << " and " << j;
        }
        // Squared distances sort in the same order as plain ones, so no root is needed to check
        // that each point is at least as far from the anchor as the one before.
        const float distance = (p.x - anchor.x) * (p.x - anchor.x) + (p.y - anchor.y) * (p.y - anchor.y);
        EXPECT_GE(distance, last) << i;
        last = distance;
    }

    // A box narrower than the radius has no point; appending keeps what was there and re-sorts.
    EXPECT_TRUE(
        SamplingAlgorithm::GeneratePoints(0.5f, {0.2f, 0.2f}, SamplingAlgorithm::Pivot::MiddleCenter, 30)
            .empty());
    std::vector<engine::Vector3> grown = points;
    // This overload adds to the vector it is given. The copy has to come out longer than it went
    // in, so a call that added nothing fails.
    SamplingAlgorithm::GeneratePoints(grown, 0.5f, size, SamplingAlgorithm::Pivot::MiddleCenter, 30);
    EXPECT_GT(grown.size(), points.size());
}

// The saved keys of club 1 with the shipped tables, a manual wall clock, the task scheduler and the
// analytics back end.
class InnerPoolTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        LoadTable<DRParam>("Param");
        LoadTable<DRAttribute>("Attribute");
        LoadTable<DRMap>("Map");
        LoadTable<DRSculptureUpgrade>("SculptureUpgrade");
        LoadTable<DRChapter>("Chapter");
        LoadTable<DRAdventureMap>("AdventureMap");
        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Save.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        GameEntry::Task = m_Launcher->AddComponent<TaskComponent>();
        // The fixture keeps the same clock object that it installs, so both refer to one time.
        m_Clock = std::make_shared<engine::ManualClock>(Noon);
        engine::Clock::Set(m_Clock);
        SettingExtension::SetStepId(20);
        SettingExtension::SetCurrentClubId(Club);
        SettingExtension::SetIsMapUnlocked(Club, true);
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(Club)));
        // Passing this as the owner lets TearDown unsubscribe with the same pair of event id and
        // owner.
        GameEntry::Event->Subscribe(ConvertTraineeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        const auto& c = static_cast<const ConvertTraineeEventArgs&>(e);
                                        // Kind and count are stored in the order the events
                                        // arrive, so tests can compare the whole history and
                                        // notice an event too many.
                                        m_Converted.push_back({c.Type, c.Count});
                                    });
        GameEntry::Event->Subscribe(
            AddInnerCapacityEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            { m_Capacities.push_back(static_cast<const AddInnerCapacityEventArgs&>(e).Type); });
    }

    void TearDown() override
    {
        // The handlers write into this fixture's lists, so they are removed before anything else
        // is taken down.
        GameEntry::Event->Unsubscribe(ConvertTraineeEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(AddInnerCapacityEventArgs::EventId(), this);
        GameEntry::MobileSDK = nullptr;
        GameEntry::Task = nullptr;
        FormFixture::TearDown();
        // The controller, host and clock are let go after the base fixture, so whatever its
        // teardown still runs finds them in place.
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        // The clock is global; if the manual one stayed, later tests would read its time in place
        // of the real one.
        engine::Clock::ResetToSystem();
    }

    static const DRMap* MapRow(int id) { return GameEntry::DataTable->GetDataTable<DRMap>()->GetDataRow(id); }

    // Sets up a club's saved orders without creating a task. No value for the start is saved as
    // MinValue, the mark for a conversion that has not begun. A negative value puts the start in
    // the future: -600 gives noon plus 600 seconds.
    static void Waiting(AdventureType type, int count, std::optional<double> startedSecondsAgo)
    {
        SettingExtension::SetToBeConvertedCount(Club, type, count);
        SettingExtension::SetToBeConvertedTime(Club, type,
                                               startedSecondsAgo ? Noon.AddSeconds(-*startedSecondsAgo)
                                                                 : engine::DateTime::MinValue());
    }

    // Frames of one second each; the frame loop moves the wall clock with them.
    void Seconds(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(1.0f);
        }
    }

    std::shared_ptr<engine::ManualClock> m_Clock;
    std::vector<std::pair<AdventureType, int>> m_Converted;
    std::vector<AdventureType> m_Capacities;
};

TEST_F(InnerPoolTest, CatchUpCreditsTheFinishedConversionsAndKeepsThePartialOne)
{
    // 90-second conversions, five waiting, the running one started 200 s ago.
    Waiting(AdventureType::Force, 5, 200.0);
    SettingExtension::SetInnerTraineeCount(Club, AdventureType::Force, 1);
    // 200 s hold two whole conversions of 90 s, so 2 of the 5 are credited and the return value is
    // the 3 still waiting.
    EXPECT_EQ(InnerPool::CatchUp(Club, AdventureType::Force, Noon, 90.0), 3);
    EXPECT_EQ(SettingExtension::GetToBeConvertedCount(Club, AdventureType::Force), 3);
    // The one trainee already there plus the two new ones.
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Force), 3);
    // The running total of conversions takes only the 2 just made, not the trainee that was there
    // before.
    EXPECT_EQ(SettingExtension::GetTransformTraineeCount(Club, AdventureType::Force), 2);
    // Two conversions used 180 of the 200 s. The other 20 belong to the third, so its start moves
    // to 20 s before noon and no progress is lost.
    EXPECT_EQ(SettingExtension::GetToBeConvertedTime(Club, AdventureType::Force), Noon.AddSeconds(-20.0));

    // All of them done: the start is unset.
    Waiting(AdventureType::Skill, 5, 1000.0);
    // 1000 s would be enough for 11 conversions, but only 5 wait, so none is left and no partial
    // one is carried over.
    EXPECT_EQ(InnerPool::CatchUp(Club, AdventureType::Skill, Noon, 90.0), 0);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Skill), 5);
    EXPECT_EQ(SettingExtension::GetToBeConvertedTime(Club, AdventureType::Skill),
              engine::DateTime::MinValue());

    // A clock moved back before the start credits nothing and changes nothing.
    Waiting(AdventureType::Agility, 4, -600.0);
    // The elapsed time is -600 s. The four stay waiting and the future start is kept as it is.
    EXPECT_EQ(InnerPool::CatchUp(Club, AdventureType::Agility, Noon, 90.0), 4);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Agility), 0);
    EXPECT_EQ(SettingExtension::GetToBeConvertedTime(Club, AdventureType::Agility), Noon.AddSeconds(600.0));
}

TEST_F(InnerPoolTest, AConversionRunningAtQuitGoesOnFromItsSavedStart)
{
    const float duration = InnerPool::SwitchTime();
    // Five seconds count as already gone and the wait below is the duration less six, so a shorter
    // duration would leave nothing to wait for.
    ASSERT_GT(duration, 6.0f);
    // Started 5 s before the game was closed (no catch-up: it has not ended).
    Waiting(AdventureType::Force, 1, 5.0);
    InnerPool::StartTasks(Club);
    // Frames of zero length let the scheduler start the task while no time passes.
    Frames(2, 0.0f);
    const auto tasks = GameEntry::Task->GetAllAvailableTasks<SwitchTraineeTask>();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->Start(), Noon.AddSeconds(-5.0));
    // Current() counts down: after the 5 saved seconds the rest of the duration is left, not the
    // whole of it.
    EXPECT_NEAR(tasks.front()->Current(), duration - 5.0f, 0.01f);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Force), 0);

    // With the 5 s before the quit this comes to one second short of the duration. A task that had
    // started over would still be far from done after the two seconds that follow.
    Seconds(static_cast<int>(duration) - 6);
    EXPECT_TRUE(m_Converted.empty()) << "finished before its time";
    Seconds(2);
    // One more frame without time lets the event reach the handler before the list is read.
    Frame(0.0f);
    ASSERT_EQ(m_Converted.size(), 1u);
    EXPECT_EQ(m_Converted.front(), std::make_pair(AdventureType::Force, 1));
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Force), 1);
    EXPECT_EQ(SettingExtension::GetToBeConvertedCount(Club, AdventureType::Force), 0);
    EXPECT_EQ(SettingExtension::GetToBeConvertedTime(Club, AdventureType::Force),
              engine::DateTime::MinValue());
}

TEST_F(InnerPoolTest, OrdersNeedAPlainTraineeAndRoomAndSayWhichLimitStopsThem)
{
    const DRMap* map = MapRow(Club);
    ASSERT_NE(map, nullptr);
    SettingExtension::SetInnerCapacity(Club, AdventureType::Force, 5);
    // There is room for five, so the refusal can only come from the empty plain pool.
    EXPECT_EQ(InnerPool::OrderConversion(Club, AdventureType::Force, map, this),
              InnerPool::OrderResult::NoPeople);

    SettingExtension::SetInnerTraineeCount(Club, AdventureType::None, 3);
    SettingExtension::SetInnerTraineeCount(Club, AdventureType::Force, 4);
    EXPECT_EQ(InnerPool::OrderConversion(Club, AdventureType::Force, map, this),
              InnerPool::OrderResult::Ordered);
    // The trainee leaves the plain pool when the order is placed, not when the conversion ends.
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::None), 2);
    EXPECT_EQ(SettingExtension::GetToBeConvertedCount(Club, AdventureType::Force), 1);
    EXPECT_EQ(GameEntry::Task->GetAllAvailableTasks<SwitchTraineeTask>().size(), 1u);
    // Count 4 and one ordered fill the 5 places: full below the club's maximum, at the maximum there.
    EXPECT_EQ(InnerPool::OrderConversion(Club, AdventureType::Force, map, this),
              InnerPool::OrderResult::Full);
    SettingExtension::SetInnerCapacity(Club, AdventureType::Force, map->StrengthNum());
    // The waiting order from above still counts, so one less than the maximum plus that order
    // fills the pool. Capacity now equals the club's maximum, and the answer is Max where it was
    // Full before.
    SettingExtension::SetInnerTraineeCount(Club, AdventureType::Force, map->StrengthNum() - 1);
    EXPECT_EQ(InnerPool::OrderConversion(Club, AdventureType::Force, map, this), InnerPool::OrderResult::Max);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::None), 2)
        << "a refused order takes nobody";
}

TEST_F(InnerPoolTest, APlaceIsBoughtAtTheNextLevelsPriceUntilTheMaximum)
{
    const DRMap* map = MapRow(Club);
    ASSERT_NE(map, nullptr);
    struct Case
    {
        AdventureType type;
        DRAttribute::AttributeType priceRows;
        int capacity;
        int maximum;
    };
    // Each kind has its own price rows: places for plain trainees are priced by the Normal rows,
    // those for Force by the Inner rows.
    for (const Case& c :
         {Case{AdventureType::None, DRAttribute::AttributeType::Normal, 10, map->PeopleCount()},
          Case{AdventureType::Force, DRAttribute::AttributeType::Inner, 5, map->StrengthNum()}})
    {
        // Adds the kind to each failure message, as both cases run through the same lines.
        SCOPED_TRACE(static_cast<int>(c.type));
        // The list belongs to the fixture and would still hold the first case's event in the
        // second round.
        m_Capacities.clear();
        SettingExtension::SetInnerCapacity(Club, c.type, c.capacity);
        const DRAttribute* step = DRAttribute::GetNextStep(*GameEntry::DataTable->GetDataTable<DRAttribute>(),
                                                           c.priceRows, c.capacity);
        ASSERT_NE(step, nullptr);
        // Compares pointers: both lookups have to end at the same table row.
        ASSERT_EQ(InnerPool::NextCapacityStep(c.type, c.capacity), step);

        // Short by one coin: nothing is paid or bought.
        SettingExtension::SetCoinCount(Club, step->Cost() - 1.0);
        EXPECT_EQ(InnerPool::BuyCapacity(Club, c.type, map, this), InnerPool::PurchaseResult::NoMoney);
        EXPECT_EQ(SettingExtension::GetInnerCapacity(Club, c.type), c.capacity);

        // Ten coins more than the price, so exactly 10 must be left; taking another level's price
        // would show.
        SettingExtension::SetCoinCount(Club, step->Cost() + 10.0);
        EXPECT_EQ(InnerPool::BuyCapacity(Club, c.type, map, this), InnerPool::PurchaseResult::Bought);
        EXPECT_EQ(SettingExtension::GetInnerCapacity(Club, c.type), c.capacity + 1);
        EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(Club), 10.0);
        // One frame lets the event be delivered before the list is read.
        Frame();
        EXPECT_EQ(m_Capacities, std::vector<AdventureType>{c.type});

        // At the club's maximum no price is asked.
        SettingExtension::SetInnerCapacity(Club, c.type, c.maximum);
        // With this many coins a refusal cannot be about the price, and the balance must stay
        // whole.
        SettingExtension::SetCoinCount(Club, 1e12);
        EXPECT_EQ(InnerPool::BuyCapacity(Club, c.type, map, this), InnerPool::PurchaseResult::AtMax);
        EXPECT_EQ(SettingExtension::GetInnerCapacity(Club, c.type), c.maximum);
        EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(Club), 1e12);
    }
}

TEST_F(InnerPoolTest, ConvertAllTakesEveryOrderAlsoBetweenOneConversionAndTheNext)
{
    // Agility: two waiting, the last one just ended and the next not started (no start saved).
    Waiting(AdventureType::Agility, 2, std::nullopt);
    // This only creates the tasks; the saved counts were written just before by Waiting and have
    // to agree with the number queued here.
    InnerPool::QueueConversions(AdventureType::Agility, 2);
    // Skill: one running.
    Waiting(AdventureType::Skill, 1, 3.0);
    InnerPool::QueueConversions(AdventureType::Skill, 1);

    // Neither of the two has a saved start, so going by running conversions alone would miss them.
    EXPECT_EQ(InnerPool::ConvertAllNow(Club, AdventureType::Agility, this), 2);
    EXPECT_EQ(InnerPool::ConvertAllNow(Club, AdventureType::Skill, this), 1);
    EXPECT_EQ(InnerPool::ConvertAllNow(Club, AdventureType::Force, this), 0) << "nothing waits";
    for (auto [type, count] : {std::pair{AdventureType::Agility, 2}, std::pair{AdventureType::Skill, 1}})
    {
        EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, type), count);
        EXPECT_EQ(SettingExtension::GetTransformTraineeCount(Club, type), count);
        EXPECT_EQ(SettingExtension::GetToBeConvertedCount(Club, type), 0);
        EXPECT_EQ(SettingExtension::GetToBeConvertedTime(Club, type), engine::DateTime::MinValue());
    }
    // The queued tasks have to go as well, or they would credit the same trainees again later.
    EXPECT_TRUE(GameEntry::Task->GetAllAvailableTasks<SwitchTraineeTask>().empty());
    // Time goes on so that a task left alive gets the chance to show up as an extra event.
    Seconds(40);
    // Force is missing from the list: a call that converts nobody raises no event.
    const std::vector<std::pair<AdventureType, int>> expected{{AdventureType::Agility, 2},
                                                              {AdventureType::Skill, 1}};
    EXPECT_EQ(m_Converted, expected) << "one event per kind and no cancelled task finishing later";
}

// Convert-all pays at once; the burst only shows it: it flies to the count, which lights up when it is
// there, and a second report of the same video pays nothing.
TEST_F(InnerPoolTest, ConvertAllPaysOnceAndItsBurstFliesToTheCountThenLightsIt)
{
    // Comes before the form is opened, as the burst looked at below belongs to an effect component
    // in that form.
    RegisterEffectComponents();
    Waiting(AdventureType::Force, 2, 3.0);
    InnerPool::QueueConversions(AdventureType::Force, 2);
    auto* form = Open<PersonSwichForm>(UIFormId::PersonSwitchForm);
    ASSERT_NE(form, nullptr);
    // Lets the form settle before its items are looked up.
    Frames(20);
    PersonSwitchItem* force = form->GetSwitchItem(AdventureType::Force);
    PersonSwitchItem* agility = form->GetSwitchItem(AdventureType::Agility);
    ASSERT_NE(force, nullptr);
    ASSERT_NE(agility, nullptr);
    ASSERT_NE(force->ParticleLevelUp, nullptr);
    // The animation is found by its name on the object of the count text, so renaming it would
    // fail at the check below.
    const engine::TweenAnimation* light =
        engine::TweenAnimation::Find(*force->TxtCurrent->GetSceneObject(), "Light");
    ASSERT_NE(light, nullptr);

    // Both reports come before the next frame. The first one converts the two waiting trainees,
    // and the second finds nobody left.
    form->AdEvent(true, AdType::SwitchAllTrainee);
    form->AdEvent(true, AdType::SwitchAllTrainee);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Force), 2)
        << "paid before the flight";

    // A quarter of a second in all: long enough for the event to arrive, but with the burst still
    // on its way.
    Frames(5, 0.05f);
    const std::vector<std::pair<AdventureType, int>> paid{{AdventureType::Force, 2}};
    EXPECT_EQ(m_Converted, paid);
    const engine::ParticleSystem* burst = force->ParticleLevelUp->GetParticleSystem();
    EXPECT_GT(burst->particleCount(), 0) << "in flight";
    EXPECT_EQ(agility->ParticleLevelUp->GetParticleSystem()->particleCount(), 0) << "nothing converted there";
    EXPECT_FALSE(light->IsPlaying()) << "the count lights up only when the burst is there";
    EXPECT_TRUE(FramesUntil([&] { return burst->particleCount() == 0; }, 100, 0.05f)) << "the burst arrives";
    // The burst is empty by now; two further frames give the form time to notice and start the
    // light.
    Frames(2, 0.05f);
    EXPECT_TRUE(light->IsPlaying());
    // Two more seconds show that the end of the flight pays nothing on top.
    Frames(40, 0.05f);
    EXPECT_EQ(m_Converted, paid);
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(Club, AdventureType::Force), 2);
    EXPECT_EQ(SettingExtension::GetTransformTraineeCount(Club, AdventureType::Force), 2);
}

// The tutorial's hand points into the convert-all button and at the corner of each kind's order button.
TEST_F(InnerPoolTest, TheTutorialsHandPointsAtTheConversionButtons)
{
    auto* form = Open<PersonSwichForm>(UIFormId::PersonSwitchForm);
    ASSERT_NE(form, nullptr);
    Frames(20);
    const auto* all = dynamic_cast<const engine::RectTransform*>(form->BtnSwitchImmediately->GetTransform());
    ASSERT_NE(all, nullptr);
    // A button without a size would make the offsets below zero, and the position checks would
    // prove nothing.
    ASSERT_GT(all->rect().width, 0.0f);
    const engine::Vector3 hand = form->GetBtnSwitchImmediatelyPosition();
    // The hand sits right of and below the button's position by 0.4 of its size: for a button 100
    // wide and 50 high that is 40 to the right and 20 down, as y grows upwards.
    EXPECT_FLOAT_EQ(hand.x, all->position().x + all->rect().width * 0.4f);
    EXPECT_FLOAT_EQ(hand.y, all->position().y - all->rect().height * 0.4f);
    for (AdventureType type : {AdventureType::Force, AdventureType::Agility, AdventureType::Skill})
    {
        const PersonSwitchItem* row = form->GetSwitchItem(type);
        ASSERT_NE(row, nullptr) << static_cast<int>(type);
        const auto* button = dynamic_cast<const engine::RectTransform*>(row->BtnSwitch->GetTransform());
        ASSERT_NE(button, nullptr);
        const engine::Vector3 touch = row->GetTouchPosition();
        // Here the factor is 0.5, so the point lies half the button's width and height away from
        // its position.
        EXPECT_FLOAT_EQ(touch.x, button->position().x + button->rect().width * 0.5f)
            << static_cast<int>(type);
        EXPECT_FLOAT_EQ(touch.y, button->position().y - button->rect().height * 0.5f)
            << static_cast<int>(type);
    }
}

TEST_F(InnerPoolTest, AfterTheCancelledGroupsAreGoneTheNextClubsConversionsQueueAtOnce)
{
    Waiting(AdventureType::Force, 2, 1.0);
    InnerPool::StartTasks(Club);
    // A frame without time gives the scheduler the chance to start the first task, so a running
    // one is among those cancelled.
    Frame(0.0f);
    GameEntry::Task->CancelAllTasks();
    // Cancelling and clearing away are two steps; only after this one must the list of groups be
    // empty.
    GameEntry::Task->ReleaseSpentTaskGroups();
    EXPECT_TRUE(GameEntry::Task->TaskGroups().empty());

    const int other = 2;
    SettingExtension::SetToBeConvertedCount(other, AdventureType::Force, 3);
    InnerPool::StartTasks(other);
    // Checked with no frame in between: all three orders have to be queued by the call itself,
    // with nothing of the cancelled groups holding them back.
    EXPECT_EQ(GameEntry::Task->GetAllAvailableTasks<SwitchTraineeTask>().size(), 3u);
}

// ---- The map's unlock rule and the adventure map a club plays on ----

class ClubUnlockTest : public InnerPoolTest
{
protected:
    // The saved record of the adventure map holding club 2's chapter, with that chapter passed or not.
    static void SaveChapterOfClub2(bool passed)
    {
        // The way leads from club 2's map row to its chapter row, and from there to the adventure
        // map whose record has to be saved.
        const DRChapter* chapter =
            GameEntry::DataTable->GetDataTable<DRChapter>()->GetDataRow(MapRow(2)->ChapterId());
        ASSERT_NE(chapter, nullptr);
        AdventureInfo info;
        info.AdventureMapId = chapter->AdventureMapId();
        ChapterInfo node;
        // The record knows a chapter by the row's Chapter() number, not by the id of the row.
        node.Id = chapter->Chapter();
        node.Type = chapter->Type();
        node.Passed = passed;
        info.ChapterInfos.push_back(node);
        // Saving again for the same adventure map replaces the earlier record, which lets a test
        // turn the chapter from not passed to passed.
        info.Save();
    }
};

TEST_F(ClubUnlockTest, AClubUnlocksOnlyWithThePreviousClubItsChapterAndTheCoins)
{
    const DRMap& club2 = *MapRow(2);
    const DRMap& club3 = *MapRow(3);
    // Exactly the price is enough, so with the coins in place the next refusals can only come from
    // the chapter.
    SettingExtension::SetCoinCount(Club, club2.UnlockCost());
    EXPECT_FALSE(MapForm::CanUnlock(club2)) << "no adventure record yet";
    SaveChapterOfClub2(false);
    EXPECT_FALSE(MapForm::CanUnlock(club2)) << "the chapter is not passed";
    SaveChapterOfClub2(true);
    EXPECT_TRUE(MapForm::CanUnlock(club2));
    SettingExtension::SetCoinCount(Club, club2.UnlockCost() - 1.0);
    EXPECT_FALSE(MapForm::CanUnlock(club2)) << "one coin short";
    // The chapter rule is asked by itself and still holds, so the refusal above was about the one
    // missing coin.
    EXPECT_TRUE(MapForm::IsChapterPassed(club2));

    // Club 3 waits for club 2, whatever the coins.
    SettingExtension::SetCoinCount(Club, 1e15);
    EXPECT_FALSE(MapForm::IsPreviousUnlocked(club3));
    EXPECT_FALSE(MapForm::CanUnlock(club3));
    SettingExtension::SetIsMapUnlocked(2, true);
    EXPECT_TRUE(MapForm::IsPreviousUnlocked(club3));
    // Coins and chapter would both do here; it is the unlocked state alone that refuses.
    EXPECT_FALSE(MapForm::CanUnlock(club2)) << "an unlocked club is not unlocked again";
}

TEST_F(ClubUnlockTest, TheCurrentAdventureMapIsTheClubsFirstNotPassedElseItsLast)
{
    const std::vector<const DRAdventureMap*> maps =
        GameEntry::DataTable->GetDataTable<DRAdventureMap>()->GetDataRows([](const DRAdventureMap& row)
                                                                          { return row.MapId() == Club; });
    ASSERT_FALSE(maps.empty());
    // Without any saved record the first of the club's maps in table order counts as the current
    // one.
    EXPECT_EQ(BusinessMode::CurrentAdventureMapOf(Club), maps.front()) << "nothing played yet";
    for (const DRAdventureMap* map : maps)
    {
        AdventureInfo info = AdventureInfo::Create(*map);
        for (ChapterInfo& node : info.ChapterInfos)
        {
            node.Passed = true;
            // Chapters can hold chapters of their own, and those are marked too so that no map
            // still counts as not passed.
            for (ChapterInfo& sub : node.SubChapterInfos)
            {
                sub.Passed = true;
            }
        }
        info.Save();
    }
    EXPECT_EQ(BusinessMode::CurrentAdventureMapOf(Club), maps.back())
        << "all passed: the club's own last map";
    // A club without adventure maps gives null, so callers have to be ready for it.
    EXPECT_EQ(BusinessMode::CurrentAdventureMapOf(99), nullptr);
}

TEST_F(ClubUnlockTest, EnterSwitchesOnceAndTheConfirmChecksTheRuleAgain)
{
    std::vector<std::pair<int, bool>> switches;
    // The handler refers to the local list, so it is unsubscribed at the end of the test, before
    // the list goes out of scope.
    GameEntry::Event->Subscribe(ChangeGameSceneEventArgs::EventId(), this,
                                [&switches](const void*, const framework::GameEventArgs& e)
                                {
                                    const auto& change = static_cast<const ChangeGameSceneEventArgs&>(e);
                                    switches.emplace_back(change.Map->Id(), change.Unlock);
                                });
    SettingExtension::SetIsMapUnlocked(2, true);
    auto* map = Open<MapForm>(UIFormId::MapForm);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->SelectedIndex(), 0);
    EXPECT_FALSE(map->BtnEnter->GetSceneObject()->ActiveSelf()) << "the current club cannot be entered";
    map->BtnRight->onClick().Invoke();
    EXPECT_EQ(map->SelectedIndex(), 1);
    ASSERT_TRUE(map->BtnEnter->GetSceneObject()->ActiveSelf());
    // Two clicks before any frame has passed must still give a single switch.
    map->BtnEnter->onClick().Invoke();
    map->BtnEnter->onClick().Invoke();
    Frames(3);
    // The false says that club 2 was already unlocked, so this is a plain change of club.
    EXPECT_EQ(switches, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::MapForm)) << "the map closes on the switch";

    // Club 2 offered while the coins sufficed: they are gone by the time the player confirms.
    switches.clear();
    // Club 2 is locked again and its chapter saved as passed, so only the coins decide in the next
    // part.
    SettingExtension::SetIsMapUnlocked(2, false);
    SaveChapterOfClub2(true);
    const DRMap* club2 = MapRow(2);
    auto* confirm = Open<ConfirmForm>(UIFormId::ConfirmForm, club2);
    ASSERT_NE(confirm, nullptr);
    SettingExtension::SetCoinCount(Club, club2->UnlockCost() - 1.0);
    // The form is already open when the coins drop, so the rule has to be checked again at the
    // moment of confirming.
    EXPECT_FALSE(confirm->Confirm());
    Frames(3);
    EXPECT_FALSE(SettingExtension::IsMapUnlocked(2));
    EXPECT_TRUE(switches.empty());

    // With the coins back it unlocks, and the saved current adventure map and the controller's record
    // both name club 2's first map.
    SettingExtension::SetCoinCount(Club, club2->UnlockCost());
    confirm = Open<ConfirmForm>(UIFormId::ConfirmForm, club2);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->Confirm());
    Frames(3);
    EXPECT_TRUE(SettingExtension::IsMapUnlocked(2));
    // The list was cleared above and the refused try added nothing, so this one entry, marked as
    // an unlock, comes from the second confirm.
    EXPECT_EQ(switches, (std::vector<std::pair<int, bool>>{{2, true}}));
    const DRAdventureMap* first = GameEntry::DataTable->GetDataTable<DRAdventureMap>()->GetDataRow(
        [](const DRAdventureMap& row) { return row.MapId() == 2; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SettingExtension::GetCurrentAdventureMapId(0), first->Id());
    ASSERT_NE(GameController::Instance().GetAdventureInfo(), nullptr);
    // The controller's record in memory must agree with the saved id, or the two would name
    // different maps after the switch.
    EXPECT_EQ(GameController::Instance().GetAdventureInfo()->AdventureMapId, first->Id());
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(Club), club2->UnlockCost()) << "unlocking spends nothing";
    GameEntry::Event->Unsubscribe(ChangeGameSceneEventArgs::EventId(), this);
}

// ---- The main screen's counters ----

class InnerCounterTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // The item is put together by hand, without a form around it. Its button and count text
        // are in place before OnInit runs.
        engine::SceneObject* object = m_App->GetWorld().CreateObject("Item_None");
        object->AddComponent<engine::Button>();
        m_Item = object->AddComponent<GameTraineeItem>();
        m_Item->TxtCount = m_App->GetWorld().CreateObject("TxtCount")->AddComponent<engine::Text>();
        m_Item->OnInit();
    }

    float X() const { return m_Item->CachedTransform()->localPosition().x; }
    // Thirty frames let a slide run to its end, so positions are read at rest.
    void Settle() { Frames(30); }

    GameTraineeItem* m_Item = nullptr;
};

TEST_F(InnerCounterTest, AFullPoolSlidesTheCounterOutUnlessThePlayerHeldItOpen)
{
    // The resting position is read from the item, so the checks measure the distance moved and not
    // a fixed coordinate.
    const float home = X();
    // The arguments are capacity, then count; the text shows them the other way round, so (8, 6)
    // reads 6/8.
    m_Item->UpdateCount(8, 8);
    EXPECT_TRUE(m_Item->Expanded());
    EXPECT_TRUE(m_Item->Animating());
    m_Item->OnTap();
    EXPECT_TRUE(m_Item->Expanded()) << "a tap while sliding does nothing";
    Settle();
    EXPECT_FLOAT_EQ(X(), home - GameTraineeItem::MoveOffset);
    EXPECT_EQ(m_Item->TxtCount->text(), "8/8");

    // One place is free again. The counter had opened by itself, so it also goes back by itself.
    m_Item->UpdateCount(8, 7);
    Settle();
    EXPECT_FALSE(m_Item->Expanded());
    EXPECT_FLOAT_EQ(X(), home);

    // Opened by hand, it stays open when the count changes below the capacity.
    m_Item->OnTap();
    Settle();
    m_Item->UpdateCount(8, 6);
    Settle();
    EXPECT_TRUE(m_Item->Expanded());
    EXPECT_TRUE(m_Item->Manual());

    // A pool with no capacity yet leaves the text as it was.
    m_Item->UpdateCount(0, 3);
    EXPECT_EQ(m_Item->TxtCount->text(), "6/8");
    // Hiding puts the counter home at once, without a slide to wait for, even though it was held
    // open by hand.
    m_Item->OnHide();
    EXPECT_FLOAT_EQ(X(), home);
    EXPECT_FALSE(m_Item->Expanded());
}

} // namespace
} // namespace Pavondel2
