/*
 * Drives the real game start-up and checks how arena trainees queue, train, rest, get paid and
 * leave. A fixture builds a temporary asset tree that links to the shipped assets but swaps in
 * rewritten tables, so run and rest times are fixed. Tests seed a save, enter the club, place
 * visitors at plot 0 and step frames until a condition holds or a frame limit runs out. Seeding
 * comes before entering, because the launch is given the save and asset folders. The double-study
 * and double-income flags sit on the shared GameController, so tests that raise one also lower it.
 */
#include "engine/app/Application.h"
#include "engine/assets/BuiltinComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/FixedArena.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

namespace Pavondel2
{
namespace
{

namespace fs = std::filesystem;

using clubtest::Frame;

// A visitor figure with only what training reads: its progress bar and a sword in hand.
constexpr const char* TestTraineeTemplate = R"({"name": "TestTrainee", "children": [
    {"name": "SliderFrame", "position": [0, 1.2],
     "components": [{"type": "ProgressBar", "fields": {"Fill": "SliderFrame/Fill"}}],
     "children": [{"name": "Fill", "scale": [0, 1]}]},
    {"name": "Sword1", "components": [{"type": "SpriteRenderer", "fields": {"atlas": "Scene", "sprite": "Sword1"}}]}]})";

// Copies a shipped table, replacing cell valueColumn of the rows whose cell keyColumn is named in rows.
void WriteTable(const fs::path& from, const fs::path& to, const std::map<std::string, std::string>& rows,
                int keyColumn, int valueColumn)
{
    // The row is split on tabs, one cell is swapped and the row is joined again. With key column
    // 1, value column 5 and {"1201", "100"}, the row whose cell 1 is 1201 gets 100 in cell 5;
    // other rows pass through as they were read.
    std::ifstream in(from);
    std::ofstream out(to);
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t'))
        {
            cells.push_back(cell);
        }
        // Only the value column is checked against the row's length, so keyColumn must be the
        // smaller of the two. Lines starting with '#' and rows that are too short are copied
        // unchanged.
        if (!line.empty() && line[0] != '#' && static_cast<int>(cells.size()) > valueColumn)
        {
            if (const auto it = rows.find(cells[static_cast<size_t>(keyColumn)]); it != rows.end())
            {
                cells[static_cast<size_t>(valueColumn)] = it->second;
                // The line is rebuilt from its cells only on a match. The splitting yields no cell
                // after a final tab, so a matched row that ends in a tab loses that tab here.
                line.clear();
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    line += (i == 0 ? "" : "\t") + cells[i];
                }
            }
        }
        out << line << '\n';
    }
}

// Makes the target a real folder whose entries are symbolic links, apart from the names in except.
// Those names must stay free: opening a linked name for writing would follow the link and
// overwrite the shipped file.
void LinkEntries(const fs::path& from, const fs::path& to, const std::set<std::string>& except)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
    {
        if (except.count(entry.path().filename().string()) == 0)
        {
            fs::create_symlink(entry.path(), to / entry.path().filename());
        }
    }
}

// The real start-up on the shipped assets, with no recruiting, slow station runs (100 s at the wooden
// dummies), a trainee rest of a minute every minute of training (5 taps end it) and no extra rewards.
class ArenaTrainingTest : public clubtest::StartUpTest
{
protected:
    // Prepares the assets only; the launch waits for EnterClub, so that a test can seed its save
    // in between. Component types are registered first because entity templates name them as text,
    // as TestTrainee does with ProgressBar and SpriteRenderer.
    void SetUp() override
    {
        engine::RegisterBuiltinComponents();
        RegisterEffectComponents();
        RegisterPeopleComponents();
        RegisterArenaComponents();
        RegisterTutorComponents();
        RegisterBusinessComponents();

        const fs::path source = testsupport::SourceDir() / "Assets/Game";
        const fs::path game = m_Assets.Path() / "Assets/Game";
        fs::create_directories(game);
        for (const auto& entry : fs::directory_iterator(source))
        {
            const std::string name = entry.path().filename().string();
            // These two folders get files of their own below, so they have to be real folders.
            // Linking them whole would send those writes into the source tree.
            if (name != "DataTables" && name != "Entities")
            {
                fs::create_directory_symlink(entry.path(), game / name);
            }
        }
        LinkEntries(source / "Entities", game / "Entities", {});
        std::ofstream(game / "Entities/TestTrainee.json") << TestTraineeTemplate;
        // The three tables left out are the ones written next. This call also creates the
        // DataTables folder, which an ofstream would not do, so it has to come before WriteTable.
        LinkEntries(source / "DataTables", game / "DataTables", {"Param.txt", "Arena.txt", "Recuit.txt"});
        // Parameters are looked up by name in cell 2 and their value is replaced in cell 3,
        // whereas the two tables below have their key in cell 1.
        WriteTable(source / "DataTables/Param.txt", game / "DataTables/Param.txt",
                   {{"Trainee_RelaxTime", "1,1"},
                    {"Trainee_RelaxCloseTime", "60"},
                    {"Relax_Click", "5"},
                    {"Reward_OccurTime", "1000,1000"}},
                   2, 3);
        // Wooden dummies: 100 s a run at teaching-time level 1.
        WriteTable(source / "DataTables/Arena.txt", game / "DataTables/Arena.txt", {{"1201", "100"}}, 1, 5);
        // Only the visitors a test brings: recruiting at level 1 brings one in a thousand minutes.
        WriteTable(source / "DataTables/Recuit.txt", game / "DataTables/Recuit.txt", {{"1", "0.001"}}, 1, 4);
    }

    // The number of places is set as the level of the Count attribute: the tests that seed 2 here
    // wait for an arena with two stations. The study level is the record's own Level, which the
    // run-length test sets to 2.
    static ArenaInfo Arena(int index, ArenaType type, int places, int studyLevel = 0)
    {
        ArenaInfo info = ArenaInfo::Create(index, type);
        info.GetAttributeInfo(Constant::Configs::ArenaAttribute::Count)->Level = places;
        info.Level = studyLevel;
        return info;
    }

    void EnterClub()
    {
        // The waits go from the outside in: main procedure, scene with its configs, then an arena
        // on plot 0 with a free place. Each null check guards the call after it, as the conditions
        // are evaluated from the first frames on. A failed ASSERT returns from this helper only,
        // not from the test that called it.
        m_App = clubtest::LaunchGame(m_Save.Path(), m_Assets.Path());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([this] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        ASSERT_TRUE(FramesUntil(
            [this] { return Plot(0)->Arena() != nullptr && Plot(0)->Arena()->HasFreePosition(); }));
    }

    // A visitor that has just come from reception to plot 0 (it queues at once).
    Trainee* Arrive(ArenaType arena, int id = EntityExtension::GenerateSerialId())
    {
        // The data is filled in completely before the entity is shown: bound for training area 0,
        // in status Moving, and just off the plot's entrance. The default id is generated anew for
        // each call, so visitors do not share one.
        auto data = std::make_shared<TraineeData>(id, AreaPosition::Left, arena, 21, "TestTrainee");
        data->SetArea(AreaType::Training);
        data->SetAreaIndex(0);
        data->SetStatus(TraineeStatus::Moving);
        data->SetPosition(Plot(0)->GetEntrancePosition() + engine::Vector3{0.5f, -1.0f, 0.0f});
        EntityExtension::ShowTrainee(*GameEntry::Entity, data);
        Trainee* trainee = nullptr;
        FramesUntil(
            [&]
            {
                // The figure may take some frames to appear. Until then the cast gives null and
                // the wait goes on; if the frame limit runs out, Arrive returns null.
                trainee = dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(id));
                return trainee != nullptr;
            });
        return trainee;
    }

    // Both the status and the presence in the training area are required, since the tests compare
    // positions and stations right after this turns true.
    static bool Training(const Trainee* t)
    {
        return t->CurrentStatus() == TraineeStatus::Training && t->InTrainingArea();
    }

    // The asset tree built by SetUp and given to LaunchGame. GoogleTest makes a new fixture object
    // for each test, so rewritten tables are not shared between tests.
    testsupport::TempFolder m_Assets;
};

TEST_F(ArenaTrainingTest, AVisitorQueuesTrainsAtTheFirstFreeStationIsPaidAndFreesIt)
{
    // Two places for two visitors: the second arrival fills the arena, which lets HasFreePosition
    // be checked both when full and after the first has left.
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 2)});
    EnterClub();
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 2; }));

    Trainee* first = Arrive(ArenaType::Wooden);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(FramesUntil([first] { return Training(first); }));
    Facility* station0 = arena->Facilities().at(0);
    EXPECT_EQ(arena->GetFaility(first), station0);
    EXPECT_TRUE(station0->InUsing());
    EXPECT_FALSE(arena->Facilities().at(1)->InUsing());
    // Out of the line, standing on its station, facing the arena of a left plot.
    EXPECT_TRUE(Plot(0)->Trainees().empty());
    EXPECT_EQ(first->QueueOrder(), -1);
    EXPECT_LT(engine::Vector3::Distance(first->GetTransform()->position(), station0->TrainingPosition()),
              1e-4f);
    // The sign of the x scale gives the facing: positive on a left plot, not positive elsewhere.
    EXPECT_EQ(first->GetTransform()->localScale().x > 0.0f, Plot(0)->Position == AreaPosition::Left);

    // The second takes the next station.
    Trainee* second = Arrive(ArenaType::Wooden);
    ASSERT_TRUE(FramesUntil([second] { return Training(second); }));
    EXPECT_EQ(arena->GetFaility(second), arena->Facilities().at(1));
    EXPECT_FALSE(arena->HasFreePosition());

    // At the end of the run the first is paid the arena's income and, once it has stepped out, its
    // station is free for the next visitor.
    ASSERT_TRUE(FramesUntil(
        [first]
        {
            // The run has really begun once its duration is set and the bar is visible. Waiting
            // for both keeps the next check from reading a duration that is still 0.
            return first->TrainingDuration() > 0.0f && first->GetProgressBar() != nullptr &&
                   first->GetProgressBar()->GetSceneObject()->ActiveSelf();
        }));
    EXPECT_FLOAT_EQ(first->TrainingDuration(), 100.0f);
    // The balance is read while both are still training, so the difference at the end of the first
    // run is one payment. The second started later and has not finished by then.
    const double coins = SettingExtension::GetCoinCount(1);
    const double income = static_cast<double>(arena->ArenaTeachIncome->GetRealIncome());
    // A 100 s run is 3000 frames at 30 a second; 3100 leaves about three seconds to spare.
    ASSERT_TRUE(FramesUntil([first] { return first->CurrentStatus() != TraineeStatus::Training; }, 3100));
    EXPECT_NEAR(SettingExtension::GetCoinCount(1), coins + income, 1e-6);
    EXPECT_TRUE(station0->InUsing()); // still stepping out
    // Leaving the Training status and giving up the station are separate steps. The station stays
    // assigned until GetFaility returns null for the trainee, and only then may it count as free.
    ASSERT_TRUE(FramesUntil([arena, first] { return arena->GetFaility(first) == nullptr; }));
    EXPECT_FALSE(station0->InUsing());
    EXPECT_TRUE(arena->HasFreePosition());
    EXPECT_EQ(arena->GetFaility(second), arena->Facilities().at(1));
}

TEST_F(ArenaTrainingTest, TheTraineeFurthestBehindRestsItsTimerStandsAndTapsEndTheRest)
{
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 2)});
    EnterClub();
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 2; }));
    // Capture starts before anyone trains, so the line logged when the rest begins is in it.
    testsupport::LogCapture log;

    // Ids are handed out downwards and the arena walks its trainees by id: the one further ahead
    // comes first there, so picking it would be the tie rule, not the progress.
    const int behindId = EntityExtension::GenerateSerialId();
    Trainee* ahead = Arrive(ArenaType::Wooden, EntityExtension::GenerateSerialId());
    ASSERT_TRUE(FramesUntil([ahead] { return Training(ahead); }));
    // A 20 s head start is 0.2 of a 100 s run, comfortably above the 0.1 progress gap checked
    // below.
    Frames(20 * 30);
    Trainee* behind = Arrive(ArenaType::Wooden, behindId);
    ASSERT_TRUE(FramesUntil([behind] { return Training(behind); }));

    // A minute of training after the first started, the one with less progress rests.
    ASSERT_TRUE(FramesUntil([arena] { return arena->DisabledFacilityIndex() >= 0; }, 60 * 30));
    // The index is that of the station: the one ahead took station 0, so the one behind stands on
    // station 1. A value of -1 means that no station is resting.
    EXPECT_EQ(arena->DisabledFacilityIndex(), 1);
    EXPECT_TRUE(behind->SuspendTraining);
    EXPECT_FALSE(ahead->SuspendTraining);
    EXPECT_LT(behind->TrainingProgress(), ahead->TrainingProgress() - 0.1f);
    EXPECT_NE(behind->EffectBubbleRestEntityId(), 0);
    const auto infos = log.At(engine::LogLevel::Info);
    EXPECT_NE(std::find(infos.begin(), infos.end(), "DisabledFacilityIndex:1 all:2"), infos.end());
    // WaitTime is the clock of the run. It must stand still for the resting trainee over these 60
    // frames while it keeps counting for the other.
    const float waited = behind->WaitTime();
    Frames(60);
    EXPECT_FLOAT_EQ(behind->WaitTime(), waited);
    EXPECT_GT(ahead->WaitTime(), waited);

    // Taps on other figures do nothing; four of the five taps leave it resting.
    const auto tap = [](const Trainee* sender)
    {
        // The sender travels as an untyped pointer, so it is first converted to Entity. Going
        // straight from Trainee to void could give another address if Entity is not its first
        // base.
        GameEntry::Event->FireNow(static_cast<const void*>(static_cast<const Entity*>(sender)),
                                  ReceptionClickEventArgs::Fill(1));
    };
    // This tap must not count. If it did, the four that follow would make five, which is the
    // Relax_Click value, and the rest would already be over.
    tap(ahead);
    for (int i = 0; i < 4; ++i)
    {
        tap(behind);
    }
    Frames(1);
    EXPECT_EQ(arena->DisabledFacilityIndex(), 1);
    // The guide counter reads 1 while the rest is still on, and the check after the fifth tap
    // shows that ending the rest does not raise it again.
    EXPECT_EQ(SettingExtension::GetDisableFacilityGuideTimes(), 1);
    // The fifth tap. The arena gives up its resting index within one frame, but the trainee stays
    // suspended a little longer, hence the separate wait of up to 150 frames below.
    tap(behind);
    Frames(1);
    EXPECT_EQ(arena->DisabledFacilityIndex(), -1);
    EXPECT_EQ(SettingExtension::GetDisableFacilityGuideTimes(), 1);
    // After its spark it trains on from where it stopped.
    ASSERT_TRUE(FramesUntil([behind] { return !behind->SuspendTraining; }, 150));
    Frames(30);
    EXPECT_GT(behind->WaitTime(), waited);
}

// Timeline for 100 s runs: the second arrives 50 s in, the rest starts at about 60 s, the first
// finishes at about 100 s and the rest ends at about 120 s. The first therefore leaves in the
// middle of the rest.
TEST_F(ArenaTrainingTest, AnotherTraineeFinishingDoesNotEndOrStrandARest)
{
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 2)});
    EnterClub();
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 2; }));

    Trainee* ahead = Arrive(ArenaType::Wooden);
    ASSERT_TRUE(FramesUntil([ahead] { return Training(ahead); }));
    Frames(50 * 30);
    Trainee* behind = Arrive(ArenaType::Wooden);
    ASSERT_TRUE(FramesUntil([arena] { return arena->DisabledFacilityIndex() >= 0; }, 60 * 30));
    ASSERT_TRUE(behind->SuspendTraining);

    // The first finishes and leaves while the second rests (a minute from 60 s on): the rest runs on
    // and ends by itself, and the second trains again.
    ASSERT_TRUE(FramesUntil([arena, ahead] { return arena->GetFaility(ahead) == nullptr; }, 45 * 30));
    // The resting index must still name station 1 although only one trainee is left in the arena.
    EXPECT_EQ(arena->DisabledFacilityIndex(), 1);
    EXPECT_TRUE(behind->SuspendTraining);
    ASSERT_TRUE(FramesUntil([behind] { return !behind->SuspendTraining; }, 30 * 30));
    EXPECT_EQ(arena->DisabledFacilityIndex(), -1);
    EXPECT_EQ(behind->EffectBubbleRestEntityId(), 0);
}

TEST_F(ArenaTrainingTest, PostTraineesJumpPostToPostInOrderAndTheNextStartsOnlyOnceTheLastMovedOn)
{
    Seed(1, 5, {Arena(0, ArenaType::PlumPile, 2)});
    EnterClub();
    auto* arena = dynamic_cast<PlumPileArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->MaxQueueLength, 2);
    const auto& points = arena->Configs()->WayPoints;
    ASSERT_GE(points.size(), 3u);
    // A trainee stands 0.25 above the way point of its post, so standing positions are compared
    // with this offset added.
    const engine::Vector3 up{0.0f, 0.25f, 0.0f};

    Trainee* first = Arrive(ArenaType::PlumPile);
    Trainee* second = Arrive(ArenaType::PlumPile);
    ASSERT_TRUE(FramesUntil([first] { return Training(first); }));
    // The run starts on post 0 itself, so the loop below can record 0 as its first entry before it
    // steps a frame.
    EXPECT_LT(engine::Vector3::Distance(first->GetTransform()->position(), points[0]->position() + up),
              1e-4f);
    const float duration = arena->CalTrainDuration();

    // Record which post the first stands on, frame by frame, until its run ends.
    std::vector<size_t> visited;
    // Latches to true on a single offending frame, so a brief overlap is caught even if it is gone
    // by the end.
    bool secondStartedEarly = false;
    float seconds = 0.0f;
    // The extra 5 s only bound the loop: a run that never ends then fails the checks below instead
    // of hanging the test.
    while (first->CurrentStatus() == TraineeStatus::Training && seconds < duration + 5.0f)
    {
        for (size_t i = 0; i < points.size(); ++i)
        {
            // The tight tolerance matches a trainee standing on a post, not one in mid-jump. An
            // index is added only when it differs from the last, so many frames on one post give
            // one entry, while going back to an earlier post would show up.
            if (engine::Vector3::Distance(first->GetTransform()->position(), points[i]->position() + up) <
                    1e-4f &&
                (visited.empty() || visited.back() != i))
            {
                visited.push_back(i);
            }
        }
        // A second trainee steps onto post 0 only once the first has left it by a post gap.
        if (second->CurrentStatus() == TraineeStatus::Training &&
            engine::Vector3::Distance(first->GetTransform()->position(), points[0]->position()) <
                engine::Vector3::Distance(points[0]->position(), points[1]->position()))
        {
            // The gap is measured from the bare way point of post 0. Standing there, the first is
            // only 0.25 away; on a level post 1 it is slightly more than one gap away, so the
            // second may start from then on.
            secondStartedEarly = true;
        }
        m_App->Step(Frame);
        seconds += Frame;
    }
    // Each post once and in order: 0, 1, 2 for three posts.
    std::vector<size_t> expected(points.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        expected[i] = i;
    }
    EXPECT_EQ(visited, expected);
    EXPECT_FALSE(secondStartedEarly);
    // Time advances in whole frames, so one frame of slack is allowed per post on top of 0.1 s.
    EXPECT_NEAR(seconds, duration, 0.1f + Frame * static_cast<float>(points.size()));
    // A jump enlarges the figure, so the scale has to be back at 1 when the run ends.
    EXPECT_FLOAT_EQ(first->GetTransform()->localScale().y, 1.0f);
    EXPECT_EQ(arena->TrainingTrainees().front(), first); // keeps its place until it has stepped out
    ASSERT_TRUE(FramesUntil(
        [arena, first]
        {
            const auto& on = arena->TrainingTrainees();
            return std::find(on.begin(), on.end(), first) == on.end();
        }));
    EXPECT_EQ(second->CurrentStatus(), TraineeStatus::Training);
}

TEST_F(ArenaTrainingTest, TheBeamIsWalkedAtAnEvenPaceThatDoubleStudyDoublesAtOnce)
{
    Seed(1, 5, {Arena(0, ArenaType::Balance, 1)});
    EnterClub();
    auto* arena = dynamic_cast<BalanceArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    const auto& points = arena->Configs()->WayPoints;
    ASSERT_GE(points.size(), 2u);

    Trainee* walker = Arrive(ArenaType::Balance);
    ASSERT_TRUE(FramesUntil([walker] { return Training(walker); }));
    // Read before double study is switched on, so this is the normal length that both halves are
    // measured against.
    const float duration = arena->CalTrainDuration();
    float seconds = 0.0f;
    while (seconds < duration * 0.5f)
    {
        m_App->Step(Frame);
        seconds += Frame;
    }
    // Half way, double study halves what is left.
    GameController::Instance().InDoubleStudy = true;
    // With a normal length of 20 s, 10 s are walked at normal pace and the other half takes 5 s,
    // 15 s in all or 0.75 of the length. The limit of twice the length only stops a walk that
    // never ends.
    while (walker->CurrentStatus() == TraineeStatus::Training && seconds < duration * 2.0f)
    {
        m_App->Step(Frame);
        seconds += Frame;
    }
    GameController::Instance().InDoubleStudy = false;
    // Each way point counts as reached a little short of it, so the walk ends a few frames early.
    EXPECT_NEAR(seconds, duration * 0.75f, 0.5f);
    // The walk is over once the last way point is within NextWayPointDistance, so the walker may
    // stop short of it by up to that much.
    EXPECT_LT(engine::Vector3::Distance(walker->GetTransform()->position(), points.back()->position()),
              walker->NextWayPointDistance());
}

TEST_F(ArenaTrainingTest, RunLengthAndIncomeFollowTheStudyLevelAndTheBoosts)
{
    // Stone-board arena at study level 2 (its library row cuts 30 %).
    Seed(1, 5, {Arena(0, ArenaType::TieTouGong, 1, 2)});
    EnterClub();
    BaseArena* arena = Plot(0)->Arena();
    ASSERT_NE(arena->ArenaTeachTime, nullptr);
    // The expected values are built from the arena's own Para, so the test does not depend on the
    // shipped base time. A Para of 10 would give 7 at this level and 3.5 with double study.
    const float para = arena->ArenaTeachTime->Para();
    GameController& controller = GameController::Instance();
    EXPECT_FLOAT_EQ(arena->CalTrainDuration(), para * (1.0f - 0.3f));
    // No frame is stepped between setting the flag and reading the duration, so the boost must be
    // applied at the moment of the call.
    controller.InDoubleStudy = true;
    EXPECT_FLOAT_EQ(arena->CalTrainDuration(), para * (1.0f - 0.3f) * 0.5f);
    controller.InDoubleStudy = false;

    const float income = arena->ArenaTeachIncome->Para();
    // The income equals its plain Para even at study level 2: here the level shortens the run and
    // leaves the pay alone.
    EXPECT_FLOAT_EQ(arena->ArenaTeachIncome->GetRealIncome(), income);
    controller.InDoubleIncome = true;
    EXPECT_FLOAT_EQ(arena->ArenaTeachIncome->GetRealIncome(), income * 2.0f);
    controller.InDoubleIncome = false;
}

TEST_F(ArenaTrainingTest, SwordTraineesHoldTheDecoratedSwordWhenClaimedMidRunAndWhenStartingAfter)
{
    Seed(1, 5, {Arena(0, ArenaType::Sword, 2)});
    EnterClub();
    auto* arena = dynamic_cast<SwordArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 2; }));
    // Decoration 603 is the sword arena's station decoration.
    const DRDecorate* row = GameEntry::DataTable->GetDataTable<DRDecorate>()->GetDataRow(603);
    ASSERT_NE(row, nullptr);
    // Checked before the image name is read, because the test needs a row that decorates stations.
    ASSERT_EQ(row->Type(), DRDecorate::DecorationType::Facility);
    const std::string decorated = row->ReplaceImageNames()->at(0);
    // Reads the sprite shown by the Sword1 child of the TestTrainee template. That child starts
    // with the sprite "Sword1", which is the undecorated value expected first.
    const auto sword = [](Trainee* t)
    {
        return t->GetTransform()
            ->Find("Sword1")
            ->GetSceneObject()
            ->GetComponent<engine::SpriteRenderer>()
            ->spriteName();
    };

    Trainee* early = Arrive(ArenaType::Sword);
    ASSERT_TRUE(FramesUntil([early] { return Training(early); }));
    EXPECT_EQ(sword(early), "Sword1");
    // The sword is read again without stepping a frame, so the decoration has to reach trainees
    // already in their run during this call.
    arena->ApplyDecoration(*row, false);
    EXPECT_EQ(sword(early), decorated);

    Trainee* late = Arrive(ArenaType::Sword);
    ASSERT_TRUE(FramesUntil([late] { return Training(late); }));
    EXPECT_EQ(sword(late), decorated);
}

TEST_F(ArenaTrainingTest, DoubleStudyEndsARestAtOnceAndLetsNoneStart)
{
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 2)});
    EnterClub();
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().size() == 2; }));
    Trainee* first = Arrive(ArenaType::Wooden);
    Trainee* second = Arrive(ArenaType::Wooden);
    ASSERT_TRUE(FramesUntil([&] { return Training(first) && Training(second); }));
    // Both trainees start at nearly the same time, so either may be the one that rests; the checks
    // below therefore look at both.
    ASSERT_TRUE(FramesUntil([arena] { return arena->DisabledFacilityIndex() >= 0; }, 61 * 30));

    GameController::Instance().InDoubleStudy = true;
    // One frame is enough for the arena to drop the rest. The trainee itself resumes later, so its
    // suspension gets its own wait.
    Frames(1);
    EXPECT_EQ(arena->DisabledFacilityIndex(), -1);
    ASSERT_TRUE(FramesUntil([&] { return !first->SuspendTraining && !second->SuspendTraining; }, 150));
    // Well past the next rest's time, nobody rests.
    Frames(65 * 30);
    EXPECT_EQ(arena->DisabledFacilityIndex(), -1);
    GameController::Instance().InDoubleStudy = false;
}

TEST_F(ArenaTrainingTest, HidingThePostsMidJumpLeavesNoTraineeEnlarged)
{
    Seed(1, 5, {Arena(0, ArenaType::PlumPile, 1)});
    EnterClub();
    auto* arena = dynamic_cast<PlumPileArena*>(Plot(0)->Arena());
    ASSERT_NE(arena, nullptr);
    // The standing position on post 0, with the same 0.25 lift as in the jump-order test. Being
    // away from it means that the jump has begun.
    const engine::Vector3 post0 =
        arena->Configs()->WayPoints.at(0)->position() + engine::Vector3{0.0f, 0.25f, 0.0f};
    Trainee* jumper = Arrive(ArenaType::PlumPile);
    ASSERT_TRUE(FramesUntil([jumper] { return Training(jumper); }));
    // Lift-off: it has left post 0 and grows toward the top of the jump.
    ASSERT_TRUE(FramesUntil(
        [&] { return engine::Vector3::Distance(jumper->GetTransform()->position(), post0) > 1e-4f; },
        20 * 30));
    m_App->Step(Frame);
    // Makes sure the figure really is enlarged at this point; otherwise the scale check after
    // hiding would pass without proving anything.
    ASSERT_GT(jumper->GetTransform()->localScale().y, 1.0f);

    // Hiding the arena cuts the jump short, so the normal end of a jump cannot restore the scale.
    // The figure itself stays, and both its size and the arena's trainee list must be put right
    // within two frames.
    GameEntry::Entity->HideEntity(arena);
    Frames(2);
    EXPECT_EQ(jumper->GetTransform()->localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(arena->TrainingTrainees().empty());
}

TEST_F(ArenaTrainingTest, ArenasAddedLaterLeaveTheShownPlotOnItsOwnSavedRecord)
{
    Seed(1, 5, {Arena(0, ArenaType::Wooden, 2)});
    EnterClub();
    ASSERT_NE(Plot(0)->Info(), nullptr);
    ASSERT_NE(Plot(0)->Arena(), nullptr);
    // Adding records moves the club's arena list in memory; the shown plot and its arena must read
    // the record where it is now (a kept address would read freed memory).
    for (int index = 1; index < 6; ++index)
    {
        const ArenaInfo more = Arena(index, ArenaType::Wooden, 1);
        // The argument is the address of a loop local that is gone after each pass, so the
        // comparisons below use the record held by the club.
        GameController::Instance().AddArena(&more);
    }
    // Fetched only after the last addition, since a pointer taken earlier could be out of date.
    // The checks compare addresses, so an equal copy of the record would not pass.
    const ArenaInfo* saved = GameController::Instance().GetClubInfo()->GetArena(0);
    EXPECT_EQ(Plot(0)->Info(), saved);
    EXPECT_EQ(Plot(0)->Arena()->GetArenaInfo(), saved);
    EXPECT_EQ(Plot(0)->Info()->Type, ArenaType::Wooden);
    // Lets the plot and its arena run for 30 more frames on the moved record, beyond the direct
    // reads above.
    Frames(30);
}

} // namespace
} // namespace Pavondel2
