/*
 * Plays a started club frame by frame and checks how arenas answer saved levels, purchases,
 * pending rewards and the coach's walk against the rows of the data tables. A test seeds a save,
 * enters the club and then waits with FramesUntil, because arenas, stations and the coach turn up
 * some frames after the launch. Purchases are imitated by changing the record and firing the
 * upgrade event. Table edits have to come before the club is entered, since the launch is handed
 * the folder that holds them.
 */
#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/FixedArena.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/TrainingTrainer.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/BuildEffect.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/arenas/ArenaShowFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Pavondel2
{
namespace
{

using Attribute = Constant::Configs::ArenaAttribute;

class ArenaPlacesTest : public clubtest::ArenaShowTest
{
protected:
    static ArenaInfo Arena(int index, ArenaType type, int places, int speed = 1)
    {
        // Both attributes looked up below must come with the new record, as the results are
        // dereferenced unchecked.
        ArenaInfo info = ArenaInfo::Create(index, type);
        info.GetAttributeInfo(Attribute::Count)->Level = places;
        info.GetAttributeInfo(Attribute::TeachingSpeed)->Level = speed;
        return info;
    }

    // What the upgrade form does when the player buys a level of an attribute of plot 0.
    static void Buy(int attribute, int level)
    {
        // The record changes before the event is fired because the event carries the plot and the
        // attribute but not the level; a handler has to read that from the record.
        GameController::Instance().GetClubInfo()->GetArena(0)->GetAttributeInfo(attribute)->Level = level;
        // Callers step at least one frame before they look at the result, as Fire does not promise
        // that handlers have run when it returns.
        GameEntry::Event->Fire(nullptr,
                               UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Arena, attribute, false));
    }

    // Tells build effects from the arena's other child entities by their dynamic type, so stations
    // and the coach do not count.
    static int BuildEffects(const BaseArena& arena)
    {
        int count = 0;
        for (framework::EntityLogic* child : GameEntry::Entity->GetChildEntities(arena.Id()))
        {
            count += dynamic_cast<BuildEffect*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Searches by level and not by position, so the order of rows in the table does not matter.
    // The result is null when the table has no row for the type and attribute.
    static const DRArena* LastRow(ArenaType type, int attribute)
    {
        const DRArena* last = nullptr;
        for (const DRArena* row : GameEntry::DataTable->GetDataTable<DRArena>()->GetDataRows(
                 [&](const DRArena& r) { return r.Type() == type && r.Attribute() == attribute; }))
        {
            if (last == nullptr || row->Level() > last->Level())
            {
                last = row;
            }
        }
        return last;
    }
};

TEST_F(ArenaPlacesTest, SavedLevelsTheTableLacksStandAtTheLastRowWithAWarning)
{
    ArenaInfo wooden = Arena(0, ArenaType::Wooden, 99, 99);
    wooden.Level = 99;
    Seed(1, 5, {wooden});
    // The capture starts before the club is entered so that warnings raised while the arena is
    // being shown are counted.
    testsupport::LogCapture log;
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return Plot(0)->Arena() != nullptr; }));
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    const DRArena* places = LastRow(ArenaType::Wooden, Attribute::Count);
    const DRArena* speed = LastRow(ArenaType::Wooden, Attribute::TeachingSpeed);
    EXPECT_EQ(arena->ArenaFacility, places);
    EXPECT_EQ(arena->ArenaTeachTime, speed);
    const DRLibrary* studied = nullptr;
    for (const DRLibrary* row : GameEntry::DataTable->GetDataTable<DRLibrary>()->GetDataRows(
             [](const DRLibrary& r) { return r.Type() == ArenaType::Wooden; }))
    {
        // Keeps the library row with the highest level, which is the one expected to stand in for
        // level 99.
        studied = studied == nullptr || row->Lv() > studied->Lv() ? row : studied;
    }
    ASSERT_NE(studied, nullptr);
    // A Para of 10 and a Time of 0.2 would give 10 * 0.8 = 8 seconds. The same call is made twice
    // so that a warning repeated per call would show up as a count of 2 below.
    EXPECT_FLOAT_EQ(arena->CalTrainDuration(), speed->Para() * (1.0f - studied->Time()));
    EXPECT_FLOAT_EQ(arena->CalTrainDuration(), speed->Para() * (1.0f - studied->Time()));
    // Rounding comes before the cast because the cast alone cuts off the fraction and would turn
    // 2.9999 into 2 stations.
    const auto stations = static_cast<size_t>(std::nearbyint(places->Para()));
    EXPECT_TRUE(FramesUntil([&] { return arena->Facilities().size() == stations; }));
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning,
                  engine::Format("Arena type 1 has no row for attribute 1 at level 99; level {0} stands in.",
                                 places->Level())),
        1);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning,
                  engine::Format("Arena type 1 has no row for attribute 2 at level 99; level {0} stands in.",
                                 speed->Level())),
        1);
    // Runs ask for the study level often; the missing row is told once.
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning,
                  engine::Format("Arena type 1 has no library row for study level 99; level {0} stands in.",
                                 studied->Lv())),
        1);
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so it is not called on an empty list.
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();

    // A bought level past the table's end keeps the last row too.
    Buy(Attribute::TeachingSpeed, 100);
    Frames(2);
    EXPECT_EQ(arena->ArenaTeachTime, speed);
}

TEST_F(ArenaPlacesTest, PlacesBoughtOnTheOpenFormAreBuiltOneByOneOnceItCloses)
{
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 1)});
    EnterClub();
    ASSERT_TRUE(FramesUntil(
        []
        {
            // Waiting for a free position as well as for the station means that the first station
            // is usable, and not merely listed, before anything is bought.
            auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
            return arena != nullptr && arena->Facilities().size() == 1 && arena->HasFreePosition();
        }));
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_TRUE(UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm).has_value());
    ASSERT_TRUE(
        FramesUntil([] { return UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm); }));

    // Two levels bought while the form stays open: nothing is built yet.
    Buy(Attribute::Count, 2);
    // The frame in between lets the first purchase be handled separately from the second.
    Frames(1);
    Buy(Attribute::Count, 3);
    // Sixty frames are two seconds, long enough for a build that ignored the open form to show
    // itself.
    Frames(60);
    EXPECT_EQ(arena->Facilities().size(), 1u);
    EXPECT_EQ(BuildEffects(*arena), 0);

    UIExtension::CloseUIForm(*GameEntry::UI,
                             *UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm));
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 3; }));
    // Levels 2 and 3 each add one station to the existing one, hence two effects. The check comes
    // as soon as the third station appears, while the second is still being built.
    EXPECT_EQ(BuildEffects(*arena), 2);
    EXPECT_FALSE(arena->Facilities().at(0)->Building());
    EXPECT_TRUE(arena->Facilities().at(1)->Building());
    EXPECT_TRUE(arena->Facilities().at(2)->Building());
    // The stations being built take nobody; the built one still does.
    EXPECT_TRUE(arena->HasFreePosition());
    // Occupying station 0 by hand shows that it was the free position reported above; if a station
    // under construction counted, the arena would still have room.
    arena->Facilities().at(0)->SetInUsing(true);
    EXPECT_FALSE(arena->HasFreePosition());
    arena->Facilities().at(0)->SetInUsing(false);

    // Each new station's two-second build ends, then it appears and is usable.
    ASSERT_TRUE(FramesUntil(
        [arena] { return !arena->Facilities().at(1)->Building() && !arena->Facilities().at(2)->Building(); },
        4 * 30));
    // The wait allows four seconds, twice the length of a build, and by its end the effects must
    // be gone along with the building state.
    EXPECT_EQ(BuildEffects(*arena), 0);
    for (const auto& [index, station] : arena->Facilities())
    {
        // A station's key is also the index of its container, so a station hung in the wrong place
        // is reported by that index.
        EXPECT_EQ(station->GetTransform()->Parent(), arena->Configs()->FacilityContainers.at(index)) << index;
    }
}

// On a route the places attribute sets how many trainees may be under way together, where other
// arenas turn it into stations.
TEST_F(ArenaPlacesTest, ARouteTakesMoreTraineesAtOnceFromTheNextStart)
{
    Seed(1, 5, {Arena(0, ArenaType::Balance, 1)});
    EnterClub();
    ASSERT_TRUE(FramesUntil([] { return dynamic_cast<BalanceArena*>(Plot(0)->Arena()) != nullptr; }));
    BaseArena* arena = Plot(0)->Arena();
    EXPECT_EQ(arena->MaxQueueLength, 1);
    Buy(Attribute::Count, 3);
    Frames(2);
    ASSERT_EQ(arena->ArenaFacility->Level(), 3);
    // Guards the next check: with a Para of 1 an unchanged queue length of 1 would pass unnoticed.
    EXPECT_GT(arena->ArenaFacility->Para(), 1.0f);
    EXPECT_EQ(arena->MaxQueueLength, static_cast<int>(std::nearbyint(arena->ArenaFacility->Para())));
}

// ---- The extra reward ----

// An extra reward every minute, and no visitors to take one.
class ArenaRewardTest : public clubtest::ArenaShowTest
{
protected:
    // The base set-up has to run first, because it lays out the asset folder in which EditRows
    // replaces tables.
    void SetUp() override
    {
        clubtest::ArenaShowTest::SetUp();
        EditRows("Param",
                 [](std::vector<std::string>& cells)
                 {
                     if (cells.size() > 3 && cells[2] == "Reward_OccurTime")
                     {
                         cells[3] = "1,1";
                     }
                     // Returning true keeps the row, so every row other than the edited one is
                     // copied as it stands.
                     return true;
                 });
        EditRows("Recuit",
                 [](std::vector<std::string>& cells)
                 {
                     if (cells.size() > 4 && cells[1] == "1")
                     {
                         cells[4] = "0.001";
                     }
                     return true;
                 });
    }

    // A function that returns a value cannot use ASSERT, so a failed wait is recorded and the
    // result may be null; callers check it before use.
    BaseArena* EnterClubAt(int step)
    {
        Seed(1, step, {ArenaInfo::Create(0, ArenaType::Wooden)});
        EnterClub();
        EXPECT_TRUE(FramesUntil([] { return Plot(0)->Arena() != nullptr; }));
        return Plot(0)->Arena();
    }

    // Seconds until the arena has a reward pending, at most limit.
    float SecondsUntilReward(BaseArena& arena, float limit)
    {
        // Time is counted in steps of a thirtieth of a second. A reward already pending gives 0,
        // and when none comes the result is the limit itself: 150 seconds end after 4500 frames.
        int frames = 0;
        while (!arena.RewardOccurred && frames < static_cast<int>(limit * 30.0f))
        {
            m_App->Step(clubtest::Frame);
            ++frames;
        }
        return static_cast<float>(frames) / 30.0f;
    }
};

TEST_F(ArenaRewardTest, ARewardComesEachIntervalFromStepFiveAndWaitsForATraineeWithoutPilingUp)
{
    // Before step 5 none ever comes.
    BaseArena* arena = EnterClubAt(4);
    ASSERT_NE(arena, nullptr);
    EXPECT_GE(SecondsUntilReward(*arena, 150.0f), 150.0f);
    EXPECT_FALSE(arena->RewardOccurred);
    // The first game is stopped before the second is launched into m_App. The old arena pointer
    // must not be used from here until it is assigned again.
    clubtest::StopGame(m_App);

    // From step 5 the first comes after the first interval.
    arena = EnterClubAt(5);
    ASSERT_NE(arena, nullptr);
    // The limit lies well above the expected minute so that a late reward is reported with its
    // real time.
    EXPECT_NEAR(SecondsUntilReward(*arena, 90.0f), 60.0f, 0.5f);
    ASSERT_TRUE(arena->RewardOccurred);
    // It waits, however long, and no time counts toward the next meanwhile: once a finishing trainee
    // takes it, the next is a whole interval away.
    Frames(150 * 30);
    EXPECT_TRUE(arena->RewardOccurred);
    // Clearing the flag by hand stands for a trainee taking the reward. Had the timer run on
    // during the 150 seconds, the next one would be due after about 30 seconds and not 60.
    arena->RewardOccurred = false;
    EXPECT_NEAR(SecondsUntilReward(*arena, 90.0f), 60.0f, 0.5f);
}

// ---- The coach ----

class ArenaCoachTest : public clubtest::ArenaShowTest
{
protected:
    TrainingTrainer* Coach()
    {
        TrainingTrainer* coach = nullptr;
        EXPECT_TRUE(FramesUntil(
            [&]
            {
                // The arena and its coach can arrive in different frames, so either may still be
                // null while waiting.
                coach = Plot(0)->Arena() != nullptr ? Plot(0)->Arena()->Trainer() : nullptr;
                return coach != nullptr;
            }));
        return coach;
    }

    static BubbleEffect* Bubble(const TrainingTrainer& coach)
    {
        for (framework::EntityLogic* child : GameEntry::Entity->GetChildEntities(coach.Id()))
        {
            if (auto* bubble = dynamic_cast<BubbleEffect*>(child))
            {
                return bubble;
            }
        }
        return nullptr;
    }
};

TEST_F(ArenaCoachTest, TheCoachPacesHalfItsRangeAndBackAlternatingSidesAfterFiveSeconds)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    TrainingTrainer* coach = Coach();
    ASSERT_NE(coach, nullptr);
    // The position is local to the coach's parent, so the distances below do not depend on where
    // the plot lies.
    const float start = coach->GetTransform()->localPosition().x;

    // The first walk starts five seconds after the showing.
    int waited = 0;
    while (!coach->IsMoving() && waited < 10 * 30)
    {
        m_App->Step(clubtest::Frame);
        ++waited;
    }
    EXPECT_NEAR(waited / 30.0f, 5.0f, 0.2f);

    // One pass covers a walk out to one side and back, and it expects the coach to be moving
    // already when it begins.
    for (int side : {+1, -1, +1})
    {
        float furthest = start;
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                const float x = coach->GetTransform()->localPosition().x;
                // The condition runs once per frame, so it also records the turning point: the
                // largest x on a walk to the right, the smallest on one to the left.
                furthest = side > 0 ? std::max(furthest, x) : std::min(furthest, x);
                return !coach->IsMoving();
            },
            10 * 30));
        EXPECT_NEAR(furthest - start, 1.6f * static_cast<float>(side), 0.02f);
        EXPECT_FLOAT_EQ(coach->GetTransform()->localPosition().x, start);
        // The coach keeps facing the way it came back, so after a walk to +1 its direction is -1.
        EXPECT_EQ(coach->MoveDirection(), -side);
        // Hands the next pass a coach that is walking; otherwise its wait for the walk to end
        // would be over at once.
        ASSERT_TRUE(FramesUntil([coach] { return coach->IsMoving(); }, 10 * 30));
    }
}

TEST_F(ArenaCoachTest, TheComplaintIsALineOfTheTableInABubbleThatIsNeverMirrored)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    TrainingTrainer* coach = Coach();
    ASSERT_NE(coach, nullptr);
    coach->ShowEffectBubble();
    ASSERT_TRUE(FramesUntil([coach] { return Bubble(*coach) != nullptr; }));
    BubbleEffect* bubble = Bubble(*coach);
    for (int side : {-1, 1, -1})
    {
        coach->LookAt(side);
        EXPECT_FLOAT_EQ(std::copysign(1.0f, coach->GetTransform()->localScale().x), static_cast<float>(side));
        // The bubble hangs on the coach and inherits its mirroring. The product stays positive
        // when both are mirrored or neither is, as in -1 * -1 = 1.
        EXPECT_GT(coach->GetTransform()->localScale().x * bubble->GetTransform()->localScale().x, 0.0f);
    }
}

// The edit drops a row only if both cells match, so other lines of occasion 8 and other lines for
// specific arenas stay in the table.
TEST_F(ArenaCoachTest, WithoutComplaintLinesTheCoachSaysNothing)
{
    // The dialog table without its complaint lines (occasion 8 at specific arenas, 4).
    EditRows("Dialog", [](std::vector<std::string>& cells)
             { return cells.size() <= 3 || cells[2] != "8" || cells[3] != "4"; });
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    TrainingTrainer* coach = Coach();
    ASSERT_NE(coach, nullptr);
    testsupport::LogCapture log;
    coach->ShowEffectBubble();
    // A bubble arrives some frames after it is asked for, so an immediate check would find none
    // even if one were on its way.
    Frames(10);
    EXPECT_EQ(Bubble(*coach), nullptr);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

} // namespace
} // namespace Pavondel2
