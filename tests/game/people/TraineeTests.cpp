/*
 * Tests a club visitor from its showing to its leaving: walk orders, queueing, registration,
 * training, bubbles and saved snapshots. Each fixture test gets a fresh set of services, small
 * in-memory tables and the shipped visitor template, then shows visitors through the entity
 * service and steps frames by hand. Orders given to a visitor take effect over those frames, so
 * the checks compare its status, targets and place before and after stepping. Plots are either a
 * fake that records arrivals or a real training area. The first two tests need no services, as
 * they check the static rules for acceptance and weighted picks.
 */
#include "engine/animation/Animation.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/entity/EntityExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{
using engine::Vector3;
using Cond = DRDialog::ConditionType;
using Pos = DRDialog::TriggerPosition;

// A plot that takes or refuses arrivals as told, and counts what it was asked.
class FakePlot : public QueueArea
{
public:
    // Tests flip this before the visitor arrives; it is read at the moment of arrival, not when
    // the walk is ordered.
    bool Accept = true;
    int Enqueued = 0;
    int Dequeued = 0;
    bool Enqueue(Trainee* trainee) override
    {
        // A refusal returns before the counter and before the place is written, so a refused
        // visitor keeps the queue index it had.
        if (!Accept)
        {
            return false;
        }
        ++Enqueued;
        // The plot, not the visitor, hands out the place. Index 0 here is what the tests later
        // read back to tell an accepted visitor from one that still has -1.
        trainee->SetQueueIndex(0);
        trainee->SetQueueOrder(0);
        return true;
    }
    bool Dequeue(Trainee*) override
    {
        // Counts the call and always succeeds; the visitor's index and order are not changed here.
        ++Dequeued;
        return true;
    }
};

// The services a visitor uses, over the shipped visitor template, on a 20 x 20 unit floor with its
// path service. No business mode runs: no club scene, no pool room, so visitors leave by no doors.
class TraineeTest : public clubtest::ServiceWorldTest
{
protected:
    // Builds the world in dependency order: component types, path floor, services, tables, asset
    // files, then the club record. A fatal assertion here makes gtest skip the test body, so no
    // test runs on a half-built world.
    void SetUp() override
    {
        ServiceWorldTest::SetUp();
        // A fixed seed makes the random draws repeat, so a test gives the same result on each run.
        engine::Random::InitState(7);
        engine::RegisterRenderComponents();
        engine::RegisterAnimationComponents();
        RegisterPeopleComponents();
        RegisterEffectComponents();
        m_Path = m_World.CreateObject("PathService")->AddComponent<engine::AstarPath>();
        // 40 cells of 0.5 units make the 20 units of each side. The scan must follow, since it
        // works on the dimensions set here.
        ASSERT_TRUE(m_Path->graph().SetDimensions(40, 40, 0.5f));
        m_Path->Scan();

        ASSERT_TRUE(StartServices());
        ASSERT_TRUE(clubtest::ParseTable<DREntity>("\t11\tBubble\n\t24\tBubbleText\n"));
        // These values come back in the checks: a wait of 2 seconds, a speed range of 1.5 to 2.5,
        // and 0.25 as the highest chance at which a bubble shows a line of text.
        ASSERT_TRUE(clubtest::ParseTable<DRParam>("\t13\tWaitTime\t2\t\n\t14\tMoveSpeed\t1.5,2.5\t\n"
                                                  "\t15\tBubbleRectangle_Active\t0.25\t\n"));
        // Role 21 is the type id given to each visitor in these tests, so this row must exist
        // before a visitor is shown.
        ASSERT_TRUE(clubtest::ParseTable<DRRole>(
            "\t21\t3\t1\t0\tTrainee\tT_Head,T_Body,T_Arm,T_Leg\t0\t\t\t\t\t\t\n"));
        // Type, position, building, emotion, text.
        ASSERT_TRUE(clubtest::ParseTable<DRDialog>("\t1\t5\t1\t7\t3\tInner_7\n"
                                                   "\t2\t5\t0\t0\t1\tInner_Any\n"
                                                   "\t3\t5\t1\t8\t3\tInner_8\n"
                                                   "\t4\t3\t1\t0\t2\tFull_Angry\n"
                                                   "\t5\t3\t1\t0\t1\tFull_Disappoint\n"
                                                   "\t6\t9\t1\t0\t3\tReward_Excite\n"
                                                   "\t7\t9\t0\t0\t0\tReward_AtReception\n"));

        CopyShipped("Assets/Game/Entities/Trainee.json");
        m_Folder.Write("Assets/Game/SpriteAtlas/Role.atlas.json", R"({"name": "Role", "sprites": [
            {"name": "T_Head", "shape": "circle", "size": [50, 50]}]})");
        for (const char* effect : {"Bubble", "BubbleText"})
        {
            m_Folder.Write(std::string("Assets/Game/Effect/") + effect + ".json",
                           std::string(R"({"name": ")") + effect + R"("})");
        }
        m_Folder.Write("Assets/Game/Entities/Bubble.json", R"({"name": "Bubble"})");
        m_Folder.Write("Assets/Game/Entities/BubbleText.json", R"({"name": "BubbleText"})");

        // The controller takes ownership of the record. Its arena list is left as constructed, and
        // a test that needs an arena adds it through GetClubInfo.
        auto club = std::make_unique<ClubInfo>();
        club->Id = 1;
        GameController::Instance().SetClubInfo(std::move(club));
    }

    // Shows a visitor through the entity service and steps two frames, so that the entity can be
    // looked up by the id in its data. Those frames already count: a visitor that leaves at once
    // may be gone on return.
    Trainee* Show(const std::shared_ptr<TraineeData>& data, const Vector3& at = {0, 0, 0})
    {
        data->SetPosition(at);
        data->SetUseNativeScale(true);
        EntityExtension::ShowTrainee(*GameEntry::Entity, data);
        Step(2);
        // The cast gives null when the lookup finds nothing or an entity of another class, so
        // callers assert on the result where it matters.
        return dynamic_cast<Trainee*>(EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id()));
    }

    // A visitor from the right side with no arena chosen, each with a fresh serial id, so several
    // can live side by side.
    Trainee* ShowNew(const Vector3& at = {0, 0, 0})
    {
        return Show(std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), AreaPosition::Right,
                                                  ArenaType::None, 21, "Trainee"),
                    at);
    }

    FakePlot* MakePlot(const Vector3& at)
    {
        engine::SceneObject* object = m_World.CreateObject("Plot");
        // The plot is placed before OnInit runs, so initialisation already sees its final
        // position.
        object->GetTransform()->SetPosition(at);
        auto* plot = object->AddComponent<FakePlot>();
        plot->OnInit();
        return plot;
    }

    // Frames until the visitor stops walking; -1 when it still walks after limit frames.
    int WalkFrames(Trainee* trainee, int limit = 600)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            // Steps before testing, so the result is at least 1 and callers can tell arrival from
            // the -1 of a timeout with a single "greater than 0". The visitor is still read after
            // a step that may have hidden it; this relies on hidden visitors being kept for reuse.
            Step();
            if (!trainee->Moving())
            {
                return frame;
            }
        }
        return -1;
    }

    // The bubbles hung on a visitor, by entity type id.
    std::map<int, int> BubblesOn(const Trainee& trainee) const
    {
        std::map<int, int> kinds;
        for (framework::EntityLogic* child : GameEntry::Entity->GetChildEntities(trainee.Id()))
        {
            // Children that are not bubbles are skipped, so other things attached to the visitor
            // do not disturb the counts.
            if (auto* bubble = dynamic_cast<BubbleEffect*>(child))
            {
                const auto data = std::dynamic_pointer_cast<BubbleEffectData>(bubble->GetEntityData());
                // A bubble without data is counted under 0 rather than dropped, so it makes an
                // exact comparison of the map fail instead of passing unseen.
                ++kinds[data != nullptr ? data->TypeId() : 0];
            }
        }
        return kinds;
    }

    engine::AstarPath* m_Path = nullptr;
};

TEST(TraineeRulesTest, AcceptanceRateOfTheArenaDraw)
{
    struct Case
    {
        int Arenas, Kinds;
        std::optional<float> Debuff;
        float Rate;
    };
    // Base 0.6, 0.1 per further arena; every kind built accepts everyone; the debuff takes its share.
    for (const Case& c :
         {Case{3, 5, std::nullopt, 0.8f}, Case{3, 5, 0.5f, 0.4f}, Case{1, 5, std::nullopt, 0.6f},
          Case{5, 5, std::nullopt, 1.0f}, Case{5, 5, 0.5f, 0.5f}})
    {
        // For 3 of 5 arenas the rate is 0.6 + 2 x 0.1 = 0.8, and a debuff of 0.5 halves it to 0.4.
        // The tolerance covers the rounding of these float sums.
        EXPECT_NEAR(Trainee::ReceptionAcceptanceRate(c.Arenas, c.Kinds, 0.6f, 0.1f, c.Debuff), c.Rate, 1e-6f)
            << c.Arenas << " of " << c.Kinds;
    }
    // Draws r from 0 to 7999 pass at 0.8, 8000 does not.
    const float rate = Trainee::ReceptionAcceptanceRate(3, 5, 0.6f, 0.1f, std::nullopt);
    // The pair of checks pins the product to the range above 7999 and up to 8000. Rounding that
    // lifted it even slightly over 8000 would let one more draw pass.
    EXPECT_TRUE(rate * 10000.0f > 7999.0f);
    EXPECT_FALSE(rate * 10000.0f > 8000.0f);
}

TEST(TraineeRulesTest, WeightedArenaPickByPlaceCounts)
{
    // The roll is held against running sums. With weights 3 and 1, rolls from 0 up to but not
    // including 3 give index 0, and from 3 up to 4 give index 1. An entry of weight 0 has no range
    // of its own, so weights 0 and 2 give index 1 even for a roll of 0.
    struct Case
    {
        std::vector<int> Weights;
        float Roll;
        int Index;
    };
    // -1: the roll is at the total (or nothing weighs), and the caller picks uniformly.
    for (const Case& c :
         {Case{{3, 1}, 0.0f, 0}, Case{{3, 1}, 2.99f, 0}, Case{{3, 1}, 3.0f, 1}, Case{{3, 1}, 3.99f, 1},
          Case{{3, 1}, 4.0f, -1}, Case{{0, 0}, 0.0f, -1}, Case{{0, 2}, 0.0f, 1}, Case{{}, 0.0f, -1}})
    {
        EXPECT_EQ(Trainee::PickWeighted(c.Weights, c.Roll), c.Index) << "roll " << c.Roll;
    }
}

TEST_F(TraineeTest, ShownFromItsDataWithTheTemplatesParts)
{
    Trainee* trainee = ShowNew({1, 2, 0});
    ASSERT_NE(trainee, nullptr);
    EXPECT_EQ(trainee->GetSceneObject()->name(), "Trainee [" + std::to_string(trainee->Id()) + "]");
    EXPECT_EQ(trainee->CurrentStatus(), TraineeStatus::Free);
    EXPECT_EQ(trainee->SpawnPosition(), AreaPosition::Right);
    // -1 means that the visitor holds no place in a queue.
    EXPECT_EQ(trainee->QueueIndex(), -1);
    EXPECT_EQ(trainee->QueueOrder(), -1);
    EXPECT_FLOAT_EQ(trainee->WaitDuration(), 2.0f);
    EXPECT_EQ(trainee->PathFindingSpeedRange(), (std::array<float, 2>{1.5f, 2.5f}));
    EXPECT_EQ(trainee->SortingOrder(), -20);
    ASSERT_NE(trainee->GetProgressBar(), nullptr);
    // The bar exists from the start but stays inactive; starting a registration is what turns it
    // on.
    EXPECT_FALSE(trainee->GetProgressBar()->GetSceneObject()->ActiveSelf());
    ASSERT_NE(trainee->CachedAnimation(), nullptr);
    EXPECT_TRUE(trainee->CachedAnimation()->IsPlaying("Trainee1_Wait"));
    // Every clip the visitor and the arenas play is in the figure.
    for (const char* clip : {"Trainee1_Walk", "Trainee1_Out", "Trainee1_In", "Trainee1_Move"})
    {
        EXPECT_NE(trainee->CachedAnimation()->GetState(clip), nullptr) << clip;
    }
    for (ArenaType type :
         {ArenaType::Wooden, ArenaType::PlumPile, ArenaType::Stone, ArenaType::TieTouGong, ArenaType::Balance,
          ArenaType::Sword, ArenaType::Dart, ArenaType::Archery, ArenaType::Pole})
    {
        // The clip name depends on the visitor's arena, so one visitor is shown for each type.
        // Nine types at three levels make 27 names that must be found in the figure.
        auto data = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), AreaPosition::Left,
                                                  type, 21, "Trainee");
        Trainee* other = Show(data);
        for (int level = 0; level < 3; ++level)
        {
            EXPECT_NE(other->CachedAnimation()->GetState(other->GetAnimationName(level)), nullptr)
                << other->GetAnimationName(level);
        }
    }
}

TEST_F(TraineeTest, AVisitorShownAgainFromThePoolKeepsNothingOfItsLastShowing)
{
    FakePlot* plot = MakePlot({2, 0, 0});
    Trainee* first = ShowNew();
    // Leaves as much behind as possible before hiding: two targets, a plot, and a queue place.
    first->MoveToArea(plot, 2.0f, {{2, 0, 0}, {3, 1, 0}});
    ASSERT_GT(WalkFrames(first), 0);
    ASSERT_EQ(first->QueueIndex(), 0);
    // Copied before hiding, because the same object carries another id once it is shown again.
    const int firstId = first->Id();
    GameEntry::Entity->HideEntity(first);

    Trainee* again = ShowNew({-1, 1, 0});
    // The same address proves that the pool handed the object back; without that, the checks below
    // would pass on a newly made visitor and show nothing.
    ASSERT_EQ(again, first) << "the hidden visitor is reused";
    EXPECT_NE(again->Id(), firstId);
    EXPECT_EQ(again->GetSceneObject()->name(), "Trainee [" + std::to_string(again->Id()) + "]");
    EXPECT_EQ(again->CurrentStatus(), TraineeStatus::Free);
    EXPECT_EQ(again->QueueIndex(), -1);
    EXPECT_EQ(again->QueueOrder(), -1);
    EXPECT_FALSE(again->Leaving());
    EXPECT_FALSE(again->Moving());
    EXPECT_EQ(again->GetTransform()->position(), Vector3(-1, 1, 0));

    // Its next walk is its own, and its way home (no doors here) hides it at once.
    again->MoveToArea(plot, 2.0f, {{2, 0, 0}});
    // Exactly the new target: a leftover of the first showing would make the list longer.
    EXPECT_EQ(again->Targets(), (std::vector<Vector3>{{2, 0, 0}}));
    ASSERT_GT(WalkFrames(again), 0);
    // The place in the queue is given up before the visitor is sent home.
    again->Dequeue();
    again->LeaveClub();
    EXPECT_FALSE(GameEntry::Entity->HasEntity(again->Id()));
}

TEST_F(TraineeTest, StatusMachineOfTheWalkOrders)
{
    Trainee* trainee = ShowNew();
    ASSERT_NE(trainee, nullptr);
    // This local type hides the fixture's Step function inside the test body, so frames are run
    // through WalkFrames here.
    struct Step
    {
        const char* What;
        // Returns void, as gtest's fatal assertions require. One that fails inside an order ends
        // just that order, and the loop still checks the status and clip.
        std::function<void()> Order;
        TraineeStatus After;
        const char* Clip;
    };
    const std::vector<Vector3> near = {{0.5f, 0, 0}};
    // The orders form one chain: each starts from the status the one before left behind, so they
    // can't be reordered freely. The stop has to come while the visitor walks, and the new target
    // has to find it standing.
    const std::vector<Step> steps = {
        {"straight walk", [&] { trainee->MoveWithoutPathFinding(2.0f, near); }, TraineeStatus::Moving,
         "Trainee1_Walk"},
        {"stop", [&] { trainee->StopMove(); }, TraineeStatus::Wait, "Trainee1_Wait"},
        {"new final target",
         [&] {
             trainee->ChangeFinalTarget({1, 0, 0});
         },
         TraineeStatus::Moving, "Trainee1_Walk"},
        {"arrival", [&] { ASSERT_GT(WalkFrames(trainee), 0); }, TraineeStatus::Wait, "Trainee1_Wait"},
        {"walk by path",
         [&] {
             // Without an area there is no plot to queue at; this checks the walk alone.
             trainee->MoveToArea(nullptr, 2.0f, {{2, 0, 0}});
         },
         TraineeStatus::Moving, "Trainee1_Walk"},
    };
    for (const Step& s : steps)
    {
        s.Order();
        EXPECT_EQ(trainee->CurrentStatus(), s.After) << s.What;
        EXPECT_TRUE(trainee->CachedAnimation()->IsPlaying(s.Clip)) << s.What;
    }
}

TEST_F(TraineeTest, ArrivalAtAnAreaQueuesOrLeavesWhenRefused)
{
    // Accepted: it holds a place and stands.
    FakePlot* plot = MakePlot({2, 0, 0});
    Trainee* trainee = ShowNew();
    trainee->MoveToArea(plot, 2.0f, {{2, 0, 0}});
    // The plot counts the visitor from the order on, before a single frame has run, so visitors
    // still on their way are part of the total.
    EXPECT_EQ(plot->TotalTraineeCount(), 1);
    ASSERT_GT(WalkFrames(trainee), 0);
    EXPECT_EQ(plot->Enqueued, 1);
    EXPECT_EQ(trainee->CurrentStatus(), TraineeStatus::Wait);
    EXPECT_EQ(trainee->QueueIndex(), 0);
    // The walk was ordered at speed 2; once queued, the visitor drops to 1.5, the lower end of the
    // range in the parameter table.
    EXPECT_FLOAT_EQ(trainee->Speed(), 1.5f) << "steps along a queue at the slowest speed";

    // A second area it is sent to counts it, the first lets it go.
    FakePlot* other = MakePlot({-2, 0, 0});
    trainee->Dequeue();
    trainee->MoveToArea(other, 2.0f, {{-2, 0, 0}});
    EXPECT_EQ(plot->TotalTraineeCount(), 0);
    EXPECT_EQ(other->TotalTraineeCount(), 1);

    // Refused by a reception-like area it stands where it is and waits for a place.
    other->Accept = false;
    // Refused by the fake plot, the visitor ends its walk and stays in the world, unlike at the
    // training area below.
    ASSERT_GT(WalkFrames(trainee), 0);
    EXPECT_EQ(trainee->CurrentStatus(), TraineeStatus::Wait);
    EXPECT_FALSE(trainee->Leaving());
    EXPECT_TRUE(GameEntry::Entity->HasEntity(trainee->Id()));

    // Refused by a full arena plot it leaves (angry), here by no doors, so it is gone at once.
    engine::SceneObject* object = m_World.CreateObject("FullPlot");
    object->GetTransform()->SetPosition({2, 2, 0});
    auto* full = object->AddComponent<TrainingArea>();
    engine::TemplateReferences refs("test");
    // A queue length of 0 leaves no place even for the first arrival. It is loaded before OnInit,
    // so the area starts with the limit already set.
    full->Deserialize(engine::JsonValue::parse(R"({"maxQueueLength": 0})"), refs);
    full->OnInit();
    trainee->MoveToArea(full, 2.0f, {{2, 2, 0}});
    ASSERT_GT(WalkFrames(trainee), 0);
    EXPECT_FALSE(GameEntry::Entity->HasEntity(trainee->Id()));
    // The full area has let go of the visitor too, so a refusal leaves no count behind.
    EXPECT_EQ(full->TotalTraineeCount(), 0);
}

TEST_F(TraineeTest, WaitingForADeskPlaceEndsInTheFirstFrameAtTheWaitTime)
{
    Trainee* trainee = ShowNew();
    // Stopping gives the status Wait without a queue place, which is the state in which the
    // waiting time runs out.
    trainee->StopMove();
    // Kept apart from the visitor, since the loop goes on asking until that entity is gone.
    const int id = trainee->Id();
    int frames = 0;
    // The cap of 200 frames ends the loop if the visitor never leaves; the upper bound below then
    // fails.
    while (GameEntry::Entity->HasEntity(id) && frames < 200)
    {
        Step();
        ++frames;
    }
    // 2 s at 30 frames a second: the timer reaches 2 after 60 frames (float sums may need one more)
    // and the test comes before the frame's time is added.
    EXPECT_GE(frames, 61);
    EXPECT_LE(frames, 62);
}

TEST_F(TraineeTest, ArenaDrawFailsWithoutArenasAndTheVisitorLeaves)
{
    Trainee* trainee = ShowNew();
    // The club record has no arenas, so there is nothing to draw: the visitor never enters
    // registration and is gone within this call, without a frame being stepped.
    trainee->StartRegister(3.0f);
    EXPECT_EQ(trainee->Arena(), ArenaType::None);
    EXPECT_NE(trainee->CurrentStatus(), TraineeStatus::Registering);
    EXPECT_FALSE(GameEntry::Entity->HasEntity(trainee->Id()));
}

TEST_F(TraineeTest, RegistrationTimerPausesWhileTheDeskRestsAndFastReceptionEndsIt)
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    // The visitor's arena is one the club has, so registration can begin.
    club->Arenas.push_back(ArenaInfo::Create(0, ArenaType::Wooden));
    auto data = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), AreaPosition::Left,
                                              ArenaType::Wooden, 21, "Trainee");
    Trainee* trainee = Show(data);
    trainee->StartRegister(1.0f);
    EXPECT_EQ(trainee->CurrentStatus(), TraineeStatus::Registering);
    EXPECT_TRUE(trainee->GetProgressBar()->GetSceneObject()->ActiveSelf());
    // 15 frames at 30 a second bring the timer to 0.5 of the 1 second asked for.
    Step(15);
    const float half = trainee->WaitTime();
    EXPECT_NEAR(half, 0.5f, 0.01f);
    trainee->StopReception(false);
    // A full second passes, twice what was left, so a timer that still ran would have finished the
    // registration here.
    Step(30);
    EXPECT_FLOAT_EQ(trainee->WaitTime(), half);
    trainee->ResumeReception();
    // Jumps the timer to its full length but does not finish the registration itself; the next
    // frame does that, which is why one step follows.
    trainee->OnFastReception(true);
    EXPECT_FLOAT_EQ(trainee->WaitTime(), 1.0f);
    Step();
    // Done: the plot of its arena is not in this club, so it goes home.
    EXPECT_FALSE(GameEntry::Entity->HasEntity(trainee->Id()));
}

TEST_F(TraineeTest, BubbleCandidatesFollowConditionPositionAndEmotion)
{
    Trainee* trainee = ShowNew();
    // Returns the texts in the order of the candidates, which the last check relies on: row 4
    // comes before row 5.
    auto texts = [&](Pos position, Cond condition, Emotion emotion)
    {
        std::vector<std::string> out;
        for (const DRDialog* row : trainee->GetDialogCandidates(position, condition, emotion))
        {
            out.push_back(row->Text());
        }
        return out;
    };
    using V = std::vector<std::string>;
    // Without a plot the building is 0: only the rows for any building, whatever their position or emotion.
    EXPECT_EQ(texts(Pos::AllArena, Cond::InnerFull, Emotion::Excite), V{"Inner_Any"});
    EXPECT_EQ(texts(Pos::AllArena, Cond::ArenaFull, Emotion::Angry), V{"Full_Angry"});
    // Emotion None ignores the rows' emotion, not their position.
    EXPECT_EQ(texts(Pos::AllArena, Cond::ExtraTraineeReward, Emotion::None), V{"Reward_Excite"});
    // The parentheses keep the commas in the braces from being read as further macro arguments.
    EXPECT_EQ(texts(Pos::AllArena, Cond::ArenaFull, Emotion::None), (V{"Full_Angry", "Full_Disappoint"}));
}

TEST_F(TraineeTest, TextOrFaceByTheChance)
{
    Trainee* trainee = ShowNew();
    struct Case
    {
        Cond Condition;
        Emotion Mood;
        float Chance;
        // The entity type id of the one bubble expected, or 0 when none may appear.
        int Type;
    };
    // At or under the threshold a line when there is one; over it a face; no line for a face-less
    // comment shows nothing; no line for a mood shows the face.
    for (const Case& c :
         {Case{Cond::ArenaFull, Emotion::Angry, 0.25f, Constant::Entity::EffectBubbleRectangle},
          Case{Cond::ArenaFull, Emotion::Angry, 0.26f, Constant::Entity::EffectBubble},
          Case{Cond::GoToInner, Emotion::Excite, 0.1f, Constant::Entity::EffectBubble},
          Case{Cond::GoToInner, Emotion::None, 0.1f, 0}})
    {
        trainee->ShowEffectBubble(Pos::AllArena, c.Condition, c.Mood, c.Chance);
        // Gives the bubble its frames to be shown and attached before the children are counted.
        Step(2);
        const std::map<int, int> shown = BubblesOn(*trainee);
        if (c.Type == 0)
        {
            EXPECT_TRUE(shown.empty());
        }
        else
        {
            EXPECT_EQ(shown, (std::map<int, int>{{c.Type, 1}}));
        }
        // Clears the visitor for the next case, which expects exactly one bubble or none.
        for (framework::EntityLogic* child : GameEntry::Entity->GetChildEntities(trainee->Id()))
        {
            GameEntry::Entity->HideEntity(child);
        }
    }
}

TEST_F(TraineeTest, SnapshotOfQueuedAndWalkingVisitorsRoundTrips)
{
    FakePlot* plot = MakePlot({3, 0, 0});
    Trainee* trainee = ShowNew();
    trainee->MoveToArea(plot, 2.0f, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Five frames at speed 2 cover at most a third of a unit, short of the first target at x = 1,
    // so all three targets are still in the snapshot.
    Step(5);
    std::optional<TraineeInfo> walking = trainee->ToTraineeInfo();
    ASSERT_TRUE(walking.has_value());
    EXPECT_EQ(walking->Status, TraineeStatus::Moving);
    ASSERT_TRUE(walking->Targets.has_value());
    EXPECT_EQ(walking->Targets->size(), 3u);
    EXPECT_EQ(walking->SpawnPosition, AreaPosition::Right);

    // Restored from the snapshot, it walks the rest of the way.
    auto restored =
        std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), 21, "Trainee", *walking);
    // Placed at the saved position, so the remaining targets lead on from where the first visitor
    // was saved.
    Trainee* again = Show(restored, walking->Position);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurrentStatus(), TraineeStatus::Moving);
    EXPECT_EQ(again->Targets(), *walking->Targets);

    // A queued visitor is saved waiting with its place.
    again->SetQueueIndex(2);
    again->SetQueueOrder(1);
    std::optional<TraineeInfo> queued = again->ToTraineeInfo();
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->Status, TraineeStatus::Wait);
    EXPECT_EQ(queued->QueueIndex, 2);
    EXPECT_EQ(queued->QueueOrder, 1);

    // Not saved: the inner-pool figures and the tutorial's visitor.
    Trainee* figure = Show(std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), 21, "Trainee",
                                                         AdventureType::Force));
    EXPECT_FALSE(figure->ToTraineeInfo().has_value());
    auto guide = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), AreaPosition::Left,
                                               ArenaType::Wooden, 21, "Trainee");
    // This flag alone sets it apart from an ordinary visitor of the same arena, which could be
    // saved.
    guide->SetIsGuideRole(true);
    EXPECT_FALSE(Show(guide)->ToTraineeInfo().has_value());
}

TEST_F(TraineeTest, AVisitorSavedWhileSteppingOutDoesNotTrainAgain)
{
    engine::SceneObject* object = m_World.CreateObject("Plot");
    object->GetTransform()->SetPosition({4, 0, 0});
    auto* plot = object->AddComponent<TrainingArea>();
    plot->OnInit();
    plot->Position = AreaPosition::Left;

    auto data = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), AreaPosition::Left,
                                              ArenaType::Wooden, 21, "Trainee");
    Trainee* trainee = Show(data, {4, -1, 0});
    // Ties the visitor to the plot. Training is then started directly, without waiting for the
    // arrival.
    trainee->MoveToArea(plot, 2.0f, {{4, -1, 0}});
    trainee->StartTraining({4, 0.5f, 0}, nullptr);
    EXPECT_FALSE(trainee->ToTraineeInfo().has_value()) << "a training visitor is not saved";
    // Two seconds, enough for the 1.5 units from y = -1 up to the training spot at y = 0.5.
    Step(60);
    ASSERT_TRUE(trainee->InTrainingArea());
    // Read just before stopping, so that the comparison does not depend on earlier counts in the
    // settings.
    const int trained = SettingExtension::GetTrainedCount();
    trainee->StopTraining();
    // The repeated call is deliberate: the first has already moved the visitor on to stepping out,
    // and the second must not count it again.
    trainee->StopTraining();
    EXPECT_EQ(SettingExtension::GetTrainedCount(), trained + 1) << "paid and counted once";
    ASSERT_TRUE(trainee->SteppingOut());

    std::optional<TraineeInfo> info = trainee->ToTraineeInfo();
    ASSERT_TRUE(info.has_value());
    // With no area in the snapshot, a restored visitor has nothing that would bind it to the plot
    // again.
    EXPECT_EQ(info->Area, AreaType::None);
    EXPECT_EQ(info->Status, TraineeStatus::Moving);
    EXPECT_EQ(info->QueueIndex, -1);
    EXPECT_EQ(info->Position, Vector3(5, 0, 0)) << "the plot's entrance, one unit out";
    // No room in a pool without a business mode: it is on its way out.
    EXPECT_TRUE(info->Leaving);
    EXPECT_FALSE(info->MovingToInner);

    GameEntry::Entity->HideEntity(trainee);
    // Taken after the first visitor is hidden, so a rise in the count could come only from the
    // restored one.
    const int before = plot->TotalTraineeCount();
    auto restored = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), 21, "Trainee", *info);
    // The result is not used, since a visitor restored as leaving may be gone already; the id is
    // read from its data instead.
    Show(restored, info->Position);
    Step(5);
    EXPECT_EQ(plot->TotalTraineeCount(), before) << "not bound for the plot again";
    EXPECT_TRUE(plot->Trainees().empty());
    EXPECT_FALSE(GameEntry::Entity->HasEntity(restored->Id())) << "gone the way out";
}

} // namespace
} // namespace Pavondel2
