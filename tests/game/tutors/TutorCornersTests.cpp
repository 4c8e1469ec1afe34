/*
 * Builds a small scene with three tutor corners (writing desks, exercise spots and a librarian's
 * walk) and checks how the live objects follow the saved settings. A test first writes settings
 * such as start times, levels and the current battle, then shows a corner, moves a controlled
 * clock or fires an event, and reads back the objects, tutor states and settings. The order
 * matters: a corner takes its look from the settings when it is shown, so later changes reach it
 * through events, direct calls or frame updates. Fired events are followed by Dispatch before
 * their effect is checked. The last test leaves the small scene aside and loads the shipped figure
 * files from disk.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RoleConfigs.h"
#include "game/club/people/TrainerData.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExcerciseTutorItem.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteArea.h"
#include "game/club/tutors/WriteAreaItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/StatueInfo.h"
#include "tests/game/tutors/TutorSupport.h"

#include <algorithm>
#include <vector>

namespace Pavondel2::TutorTests
{
namespace
{

using S = SettingExtension;

// The three corners of a club scene as its template lays them out.
constexpr const char* CornersTemplate = R"({
  "name": "Scene",
  "children": [
    {"name": "WriteArea",
     "components": [{"type": "WriteArea", "fields": {"WriteAreaItems": ["WriteArea/Desk0", "WriteArea/Desk1"]}}],
     "children": [
       {"name": "Desk0", "components": [{"type": "WriteAreaItem",
          "fields": {"LockObject": "WriteArea/Desk0/Lock", "BookOpen": "WriteArea/Desk0/Book", "Bubble": "WriteArea/Desk0/Bubble"}}],
        "children": [{"name": "Lock"}, {"name": "Book"}, {"name": "Bubble"}]},
       {"name": "Desk1", "components": [{"type": "WriteAreaItem",
          "fields": {"LockObject": "WriteArea/Desk1/Lock", "BookOpen": "WriteArea/Desk1/Book", "Bubble": "WriteArea/Desk1/Bubble"}}],
        "children": [{"name": "Lock"}, {"name": "Book"}, {"name": "Bubble"}]}
     ]},
    {"name": "ExcerciseArea",
     "components": [{"type": "ExcerciseArea", "fields": {"TutorItems": ["ExcerciseArea/S0", "ExcerciseArea/S1",
        "ExcerciseArea/S2", "ExcerciseArea/S3", "ExcerciseArea/S4"]}}],
     "children": [
       {"name": "S0", "components": [{"type": "ExcerciseTutorItem", "fields": {"LockObject": "ExcerciseArea/S0/Lock"}}], "children": [{"name": "Lock"}]},
       {"name": "S1", "components": [{"type": "ExcerciseTutorItem", "fields": {"LockObject": "ExcerciseArea/S1/Lock"}}], "children": [{"name": "Lock"}]},
       {"name": "S2", "components": [{"type": "ExcerciseTutorItem", "fields": {"LockObject": "ExcerciseArea/S2/Lock"}}], "children": [{"name": "Lock"}]},
       {"name": "S3", "components": [{"type": "ExcerciseTutorItem", "fields": {"LockObject": "ExcerciseArea/S3/Lock"}}], "children": [{"name": "Lock"}]},
       {"name": "S4", "components": [{"type": "ExcerciseTutorItem", "fields": {"LockObject": "ExcerciseArea/S4/Lock"}}], "children": [{"name": "Lock"}]}
     ]},
    {"name": "ExclusiveArea", "position": [5, 5],
     "components": [{"type": "ExclusiveArea", "fields": {"TrainerPositions": ["ExclusiveArea/P0", "ExclusiveArea/P1", "ExclusiveArea/P2"]}}],
     "children": [{"name": "P0", "position": [0, 0]}, {"name": "P1", "position": [1, 0]}, {"name": "P2", "position": [1, 1]}]},
    {"name": "Hall", "children": [{"name": "Place0"}]}
  ]
})";

class TutorCornersTest : public TutorFixture
{
protected:
    // The template names its components by type string, so the tutor components are registered
    // before it is instantiated. The fatal asserts matter too: a fatal failure in SetUp makes the
    // test framework skip the test body, and the helpers below dereference the three corners
    // without a check of their own.
    void SetUp() override
    {
        TutorFixture::SetUp();
        RegisterTutorComponents();
        m_Root = engine::Instantiate(engine::Template::Parse(CornersTemplate, "Corners"), m_World);
        ASSERT_NE(m_Root, nullptr);
        m_WriteArea = m_Root->GetComponentInChildren<WriteArea>();
        m_ExcerciseArea = m_Root->GetComponentInChildren<ExcerciseArea>();
        m_ExclusiveArea = m_Root->GetComponentInChildren<ExclusiveArea>();
        ASSERT_TRUE(m_WriteArea && m_ExcerciseArea && m_ExclusiveArea);
        m_WriteArea->OnInit();
        m_ExcerciseArea->OnInit();
        m_ExclusiveArea->OnInit();
    }

    // Desk and Spot dereference what the corner returns, so an index must be one the template
    // lists: 0 and 1 for desks, 0 to 4 for spots.
    WriteAreaItem& Desk(int i) { return *m_WriteArea->GetWriteAreaItem(i); }
    ExcerciseTutorItem& Spot(int i) { return *m_ExcerciseArea->FindTutorItem(i); }

    // The corner stepped frame by frame while the wall clock runs along.
    void Play(double seconds, float frame = 0.1f)
    {
        // The small margin keeps rounding in the summed time from adding a frame. Play(1.0) with
        // the default frame gives exactly ten updates, a count the speed-up test relies on.
        for (double t = 0.0; t < seconds - 1e-9; t += frame)
        {
            // The clock moves before the corner updates, so the update already sees the time at
            // the end of its frame.
            Advance(frame);
            m_WriteArea->OnUpdate(frame, frame);
        }
    }

    // A tutor figure standing at its hall place, shown as the club scene shows one.
    Tutor* ShowTutor(int tutorId)
    {
        // The level is saved before the figure is shown, because the tutor's data row depends on
        // it: tutor 2 at level 1 holds row 201.
        S::SetTutorLevel(tutorId, 1);
        engine::SceneObject* object =
            m_World.CreateObject("Tutor", m_Root->GetTransform()->Find("Hall/Place0"));
        auto* tutor = object->AddComponent<Tutor>();
        // The value 10 + tutorId is the role id: tutor 2 gets 12, the same id that
        // TutorRules::GetTutorRole(2) returns. The first argument differs by tutor as well, -101
        // for tutor 1 and -102 for tutor 2.
        auto data =
            std::make_shared<TrainerData>(-100 - tutorId, -1, "Hall/Place0", 0, 10 + tutorId, "Tutor");
        tutor->OnInit({});
        // std::any gives its content back only as the exact type stored, so the pointer is
        // converted to EntityDataPtr first. Storing the shared_ptr to TrainerData directly would
        // make a cast to the base pointer fail.
        tutor->OnShow(std::any(EntityDataPtr(data)));
        return tutor;
    }

    engine::SceneObject* m_Root = nullptr;
    WriteArea* m_WriteArea = nullptr;
    ExcerciseArea* m_ExcerciseArea = nullptr;
    ExclusiveArea* m_ExclusiveArea = nullptr;
};

// A null object counts as not shown, so EXPECT_TRUE(Shown(...)) also proves the link in the
// template was resolved, while EXPECT_FALSE(Shown(...)) passes for a missing object too.
bool Shown(const engine::SceneObject* object)
{
    return object != nullptr && object->ActiveSelf();
}

// Covers both outcomes of showing a desk with a saved start. Desk 0 is 4000 s into a 3600 s copy,
// so it shows the bubble, hides the book and reports -1 as its passed time. Desk 1 is 100 s into
// 7200 s, so its book is open and its passed time is 100.
TEST_F(TutorCornersTest, ADeskRebuildsItsCopyFromTheSavedStart)
{
    S::SetCurBattle(2);
    S::SetWriteStartTime(0, Start().AddSeconds(-4000)); // desk 0 takes 3600 s: done while away
    S::SetWriteStartTime(1, Start().AddSeconds(-100));
    m_WriteArea->OnShow(nullptr, {});

    EXPECT_FALSE(Shown(Desk(0).LockObject())) << "battle 1 is won";
    EXPECT_TRUE(Shown(Desk(1).LockObject())) << "battle 3 is not";
    EXPECT_TRUE(Shown(Desk(0).Bubble()));
    EXPECT_FALSE(Shown(Desk(0).BookOpen()));
    EXPECT_EQ(Desk(0).PassTime(), -1.0);
    EXPECT_TRUE(Shown(Desk(1).BookOpen()));
    EXPECT_NEAR(Desk(1).PassTime(), 100.0, 1e-6);
    EXPECT_EQ(Desk(1).GetRealWriteTime(), 7200);
}

// With 600 s of copying left and a factor of 2, the copy needs 300 s of play. After 1 + 297 = 298
// s it has gained 596 s and is still running; 4 s later, at 302 s, it is over.
TEST_F(TutorCornersTest, TheSpeedUpDoublesTheCopyWhileItLastsAndTheEndReadsAsFinished)
{
    // A current battle of -1 stands for having passed every battle, which opens the desks whatever
    // battle they wait for.
    S::SetCurBattle(-1);
    S::SetWriteStartTime(0, Start().AddSeconds(-3000)); // 600 s left
    // Despite its name, this setting holds the seconds of speed-up still left and is counted down
    // by the updates: 1800 here, about 1498 after the 302 s played below.
    S::SetWriteSpeedUpStartTime(1800.0f);
    m_WriteArea->OnShow(nullptr, {});

    std::vector<double> ticks;
    GameEntry::Event->Subscribe(WriteItemTickArgs::EventId(), this,
                                [&ticks](const void*, const framework::GameEventArgs& e)
                                {
                                    const auto& tick = static_cast<const WriteItemTickArgs&>(e);
                                    // The tick event is shared by the desks and carries the desk's
                                    // position, so the handler keeps desk 0 alone; otherwise ticks
                                    // from another desk could spoil the count.
                                    if (tick.Position == 0)
                                    {
                                        ticks.push_back(tick.PassTime);
                                    }
                                });
    Play(1.0);
    Dispatch();
    // Ten frames were played, so desk 0 must send one tick per frame. The assert is fatal because
    // front and back are undefined on an empty vector.
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_GT(ticks.back(), ticks.front());
    EXPECT_EQ(Utilities::WriteSpeedFac, 2);

    Play(297.0);
    EXPECT_TRUE(Shown(Desk(0).BookOpen())) << "still copying just before the end";
    Play(4.0);
    EXPECT_FALSE(Shown(Desk(0).BookOpen()));
    EXPECT_TRUE(Shown(Desk(0).Bubble()));
    EXPECT_EQ(Desk(0).PassTime(), -1.0);
    EXPECT_NEAR(S::GetWriteSpeedUpStartTime(), 1800.0f - 302.0f, 1.0f);
    // Shown again (a restart), the desk still reads as finished although only ~302 s of wall time went by.
    m_WriteArea->OnHide();
    m_WriteArea->OnShow(nullptr, {});
    // The saved start was 3000 s old and 302 s were played, which makes 3302 s, less than the 3600
    // s the copy takes. A desk rebuilt from an untouched start would be copying again, so the
    // finish has to survive in the settings.
    EXPECT_TRUE(Shown(Desk(0).Bubble()));
    EXPECT_EQ(Desk(0).PassTime(), -1.0);
    // The handler refers to the local ticks vector, so it is removed before that vector goes out
    // of scope.
    GameEntry::Event->Unsubscribe(WriteItemTickArgs::EventId(), this);
}

// One second of speed-up is left: after 0.6 s the factor is still 2, after 1.2 s it is back to 1.
// The test starts no copy, so the countdown must run on the corner's updates without one.
TEST_F(TutorCornersTest, TheSpeedUpRunsOutAndTheFactorFallsBack)
{
    S::SetWriteSpeedUpStartTime(1.0f);
    m_WriteArea->OnShow(nullptr, {});
    Play(0.6);
    EXPECT_EQ(Utilities::WriteSpeedFac, 2);
    Play(0.6);
    EXPECT_EQ(Utilities::WriteSpeedFac, 1);
    EXPECT_LE(S::GetWriteSpeedUpStartTime(), 0.0f);
}

// Covers the boundary where no time has passed. A passed time of 0.0 means a running copy and must
// not be confused with -1, the value of a finished one. The corner is shown before the start is
// saved, so the desk learns of the copy from the event, which here names no tutor.
TEST_F(TutorCornersTest, ACopyStartedThisVerySecondRuns)
{
    S::SetCurBattle(-1);
    m_WriteArea->OnShow(nullptr, {});
    S::SetWriteStartTime(0, Start());
    GameEntry::Event->Fire(nullptr, RoleWriteArgs::Fill(0, nullptr));
    Dispatch();
    EXPECT_EQ(Desk(0).PassTime(), 0.0);
    EXPECT_TRUE(Shown(Desk(0).BookOpen()));
    Play(1.0);
    EXPECT_NEAR(Desk(0).PassTime(), 1.0, 1e-3);
    // The offer closing frees the desk's look.
    GameEntry::Event->Fire(nullptr, DoubleBookFormClosedArgs::Fill(0));
    Dispatch();
    EXPECT_FALSE(Shown(Desk(0).BookOpen()));
}

// The copy has 10 s left of its 3600 s, so 11 s of play at normal speed carry it past the end.
// Finishing frees the tutor at once, but the start time stays saved: freeing the writer and
// claiming the copy are separate steps.
TEST_F(TutorCornersTest, AFinishedCopySendsTheWriterBackAndFreesIt)
{
    S::SetCurBattle(-1);
    Tutor* tutor = ShowTutor(1);
    ASSERT_NE(tutor->TutorData(), nullptr);
    // StartWrite moves the tutor under the desk, so the hall parent is remembered first for the
    // check that it returns to the same place.
    engine::Transform* hall = tutor->GetTransform()->Parent();
    S::SetTutorWritePosition(1, 0);
    S::SetWriteStartTime(0, Start().AddSeconds(-3590));
    m_WriteArea->OnShow(nullptr, {});
    Desk(0).StartWrite(tutor);
    EXPECT_EQ(tutor->InExercising(), Tutor::StateWriting);
    EXPECT_EQ(tutor->GetTransform()->Parent(), Desk(0).CachedTransform());
    EXPECT_EQ(tutor->GetTransform()->localPosition(), engine::Vector3(0, 0.5f, 0));

    Play(11.0);
    EXPECT_EQ(tutor->InExercising(), Tutor::StateInHall);
    EXPECT_EQ(tutor->GetTransform()->Parent(), hall);
    EXPECT_EQ(S::GetTutorWritePosition(1), -1);
    EXPECT_EQ(Desk(0).Tutor(), nullptr);
    EXPECT_TRUE(TutorRules::IsSet(S::GetWriteStartTime(0))) << "kept until the copy is claimed";
}

// Three bought tutors open spots 0 to 2. Saving a fourth level does not refresh the locks here;
// the unlock event does, and it opens spot 3 without touching spot 4.
TEST_F(TutorCornersTest, ExerciseSpotsLockByTutorCountAndReopenOnAnUnlock)
{
    for (int id = 1; id <= 3; ++id)
    {
        S::SetTutorLevel(id, 1);
    }
    m_ExcerciseArea->OnShow(nullptr, {});
    for (int place = 0; place < 5; ++place)
    {
        EXPECT_EQ(Shown(Spot(place).LockObject()), place >= 3) << "place " << place;
    }

    S::SetTutorLevel(4, 1);
    GameEntry::Event->Fire(nullptr, UnlockTutorEventArgs::Fill(nullptr));
    Dispatch();
    EXPECT_FALSE(Shown(Spot(3).LockObject()));
    EXPECT_TRUE(Shown(Spot(4).LockObject()));

    // Five tutors are bought by now, enough for the last spot. Its lock staying visible shows that
    // hiding the corner ended its subscription.
    m_ExcerciseArea->OnHide();
    S::SetTutorLevel(5, 1);
    GameEntry::Event->Fire(nullptr, UnlockTutorEventArgs::Fill(nullptr));
    Dispatch();
    EXPECT_TRUE(Shown(Spot(4).LockObject())) << "a hidden corner no longer listens";
}

// The base exercise time is 1800 s. Statue level 1 takes off 90 s, giving 1710, and level 2 takes
// off 180 s, giving 1620.
TEST_F(TutorCornersTest, AnExerciseRunsToItsSculptureShortenedTimeAndEndsOnTheClaim)
{
    const std::vector<AttributeInfo> level1 = {AttributeInfo::Create(11, 1)};
    const StatueInfo statue = StatueInfo::Create(3, level1);
    // The statue is saved before the corner is shown, so the spots already start with the
    // shortened time.
    S::SetSculptureInfo(3, &statue);
    m_ExcerciseArea->OnShow(nullptr, {});
    EXPECT_EQ(Spot(0).GetRealExerciseTime(), 1710);

    Tutor* tutor = ShowTutor(2);
    S::SetTutorExcercisePosition(2, 0);
    S::SetExcerciseStartTime(0, Start().AddSeconds(-100));
    Spot(0).StartExercise(tutor);
    EXPECT_EQ(tutor->InExercising(), Tutor::StateExercising);
    EXPECT_EQ(tutor->CdTime(), 1710.0f);

    // The statue rises to level 2: the held tutor takes the new time; the empty spot keeps its own.
    const std::vector<AttributeInfo> level2 = {AttributeInfo::Create(11, 2)};
    const StatueInfo upgraded = StatueInfo::Create(3, level2);
    const DRSculptureUpgrade* row = GameEntry::DataTable->GetDataTable<DRSculptureUpgrade>()->GetDataRow(11);
    // The raised statue is handed to the corner but not saved, so the settings still hold level 1.
    // The change reaches the tutor in the middle of its exercise, without StartExercise being
    // called again.
    m_ExcerciseArea->OnSculptureUpgrade(*row, upgraded);
    EXPECT_EQ(tutor->CdTime(), 1620.0f);
    EXPECT_EQ(Spot(1).GetRealExerciseTime(), 1710);

    GameEntry::Event->Fire(nullptr, TutorEndExerciseArgs::Fill(2, 0));
    Dispatch();
    EXPECT_EQ(tutor->InExercising(), Tutor::StateInHall);
    EXPECT_EQ(Spot(0).Tutor(), nullptr);
}

// Without a statue the exercise takes 1800 s and the start lies exactly 1800 s back, so reaching
// the full time counts as finished. The tutor waits in its own finished state, not in the hall,
// and has no progress bar.
TEST_F(TutorCornersTest, AnExerciseThatEndedWhileAwayWaitsToBeClaimed)
{
    m_ExcerciseArea->OnShow(nullptr, {});
    Tutor* tutor = ShowTutor(1);
    S::SetTutorExcercisePosition(1, 2);
    S::SetExcerciseStartTime(2, Start().AddSeconds(-1800));
    Spot(2).StartExercise(tutor);
    EXPECT_EQ(tutor->InExercising(), Tutor::StateExerciseFinished);
    EXPECT_EQ(tutor->ProgressBarEntityId(), 0);
}

// Runs one tutor through three cases: idle, exercising and writing. An exercise is ended as if
// claimed, with its experience paid in full, while a copy is thrown away.
TEST_F(TutorCornersTest, ForceAvailableEndsTheJobByItsKind)
{
    Tutor* tutor = ShowTutor(1);
    tutor->ForceAvailable();
    EXPECT_EQ(S::GetTutorExp(1), 0) << "a tutor in the hall changes nothing";

    // Exercising with experience book 3 (150) at place 1.
    m_ExcerciseArea->OnShow(nullptr, {});
    S::SetTutorExp(1, 30);
    S::SetTutorExcercisePosition(1, 1);
    S::SetExpBookIdByPosition(1, 3);
    S::SetExcerciseStartTime(1, Start());
    Spot(1).StartExercise(tutor);
    tutor->ForceAvailable();
    // The sum is 30 saved before, 50 for the exercise itself and 150 from the book. It is paid in
    // full although the exercise started this very moment.
    EXPECT_EQ(S::GetTutorExp(1), 30 + 50 + 150);
    EXPECT_EQ(S::GetExpBookIdByPosition(1), 0);
    EXPECT_EQ(S::GetTutorExcercisePosition(1), -1);
    EXPECT_FALSE(TutorRules::IsSet(S::GetExcerciseStartTime(1)));
    EXPECT_EQ(tutor->InExercising(), Tutor::StateInHall);

    // Writing at desk 1: freed, the copy dropped, no book given.
    S::SetCurBattle(-1);
    m_WriteArea->OnShow(nullptr, {});
    S::SetTutorWritePosition(1, 1);
    S::SetWriteStartTime(1, Start());
    Desk(1).StartWrite(tutor);
    tutor->ForceAvailable();
    EXPECT_EQ(S::GetTutorWritePosition(1), -1);
    EXPECT_FALSE(TutorRules::IsSet(S::GetWriteStartTime(1)));
    // Still the 230 from the exercise above: leaving the desk adds no experience.
    EXPECT_EQ(S::GetTutorExp(1), 230);
    EXPECT_EQ(tutor->InExercising(), Tutor::StateInHall);
}

// Row ids join tutor and level, so tutor 2 moves from 201 to 202. The saved level is left at 1,
// which means the tutor follows the level the event carries, and it must first check that the
// event names its own id.
TEST_F(TutorCornersTest, ATutorTakesTheRowOfItsNewLevel)
{
    Tutor* tutor = ShowTutor(2);
    EXPECT_EQ(tutor->TutorData()->Id(), 201);
    GameEntry::Event->Fire(nullptr, TutorUpgradeArgs::Fill(1, 2));
    Dispatch();
    EXPECT_EQ(tutor->TutorData()->Id(), 201) << "another tutor's upgrade";
    GameEntry::Event->Fire(nullptr, TutorUpgradeArgs::Fill(2, 2));
    Dispatch();
    EXPECT_EQ(tutor->TutorData()->Id(), 202);
}

class LibraryCornerTest : public TutorCornersTest
{
protected:
    // The librarian is created under the corner, so its local position shares the space of the
    // corner's points. It gets no route here; attaching it to the corner or calling MoveTo does
    // that.
    Librarian* AddLibrarian()
    {
        engine::SceneObject* object = m_World.CreateObject("Librarian", m_ExclusiveArea->GetTransform());
        return object->AddComponent<Librarian>();
    }
};

TEST_F(LibraryCornerTest, TheCornerTakesItsLibrarianAndSendsItRoundThePoints)
{
    Librarian* librarian = AddLibrarian();
    engine::SceneObject* other = m_World.CreateObject("Other");
    Tutor* notLibrarian = other->AddComponent<Tutor>();

    // The corner is told of any attached entity and must pick out a librarian by type; a tutor
    // leaves its librarian null.
    m_ExclusiveArea->OnAttached(notLibrarian, nullptr, {});
    EXPECT_EQ(m_ExclusiveArea->Librarian(), nullptr);
    m_ExclusiveArea->OnAttached(librarian, nullptr, {});
    ASSERT_EQ(m_ExclusiveArea->Librarian(), librarian);
    EXPECT_TRUE(librarian->Moving());
    // The librarian stands at point 0 when attached, so its walk begins towards point 1. The
    // corner itself sits at (5, 5), yet the last point reads (1, 1), not (6, 6).
    EXPECT_EQ(librarian->TargetIndex(), 1);
    ASSERT_EQ(librarian->Targets().size(), 3u);
    EXPECT_EQ(librarian->Targets()[2], engine::Vector3(1, 1, 0)) << "points in the corner's own space";

    engine::Transform* t = librarian->GetTransform();
    librarian->OnUpdate(0.5f, 0.5f);
    // Half a second covers half a unit, so it walks one unit per second. A negative x scale turns
    // it to the right, since the unmirrored figure looks left.
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    EXPECT_LT(t->localScale().x, 0.0f) << "faces the point on its right by mirroring";
    // On round the loop: 1, 2, then back to 0 and on to 1 again.
    std::vector<int> visited;
    // A changed target means the previous one was reached, so the old index is recorded. About 3.9
    // units remain for four arrivals, near 79 steps of 0.05; the cap of 200 leaves room and ends
    // the loop if the librarian gets stuck.
    for (int i = 0; i < 200 && visited.size() < 4; ++i)
    {
        const int before = librarian->TargetIndex();
        librarian->OnUpdate(0.05f, 0.05f);
        if (librarian->TargetIndex() != before)
        {
            visited.push_back(before);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));

    m_ExclusiveArea->OnDetached(librarian, {});
    EXPECT_EQ(m_ExclusiveArea->Librarian(), nullptr);
}

TEST_F(LibraryCornerTest, ALibrarianWithASinglePointStaysThere)
{
    Librarian* librarian = AddLibrarian();
    librarian->GetTransform()->SetLocalPosition({2, 3, 0});
    // The single target is the spot it already stands on, so the distance is zero and a whole
    // second of update must not move it. Looking at x = 1 from x = 2 means looking left, hence the
    // positive scale.
    librarian->MoveTo(1, {engine::Vector3(2, 3, 0)});
    librarian->OnUpdate(1.0f, 1.0f);
    EXPECT_EQ(librarian->GetTransform()->localPosition(), engine::Vector3(2, 3, 0));
    librarian->LookAt({1, 3, 0});
    EXPECT_GT(librarian->GetTransform()->localScale().x, 0.0f);
}

TEST_F(TutorCornersTest, TheShippedFiguresCarryTheirLogicAndClips)
{
    // SetUp registers the tutor components alone; the shipped figures also carry render and people
    // components, which must be known before they are instantiated.
    engine::RegisterRenderComponents();
    RegisterPeopleComponents();
    struct Case
    {
        std::string Name;
        std::vector<std::string> Clips;
    };
    std::vector<Case> cases = {{"Librarian", {"Trainer1_Wait", "Trainer1_Walk"}}};
    for (int i = 1; i <= 9; ++i)
    {
        cases.push_back({"Tutor" + std::to_string(i),
                         {"Trainer1_Wait1", "Trainer1_Teach", "Trainer1_Sit", "Trainer1_Write"}});
    }
    for (const Case& c : cases)
    {
        const engine::Template figureTemplate =
            engine::Template::Load(testsupport::SourceDir() / "Assets/Game/Entities" / (c.Name + ".json"));
        std::vector<std::string> clips;
        // Only the root object's components are searched, so an Animation further down the figure
        // would not count. A missing "clips" or "name" key makes at throw, which fails the test
        // instead of passing with an empty list.
        for (const engine::TemplateComponent& component : figureTemplate.Root().Components)
        {
            if (component.Type == "Animation")
            {
                for (const auto& clip : component.Fields.at("clips"))
                {
                    clips.push_back(clip.at("name").get<std::string>());
                }
            }
        }
        for (const std::string& clip : c.Clips)
        {
            EXPECT_NE(std::find(clips.begin(), clips.end(), clip), clips.end()) << c.Name << " " << clip;
        }

        engine::SceneObject* figure = engine::Instantiate(figureTemplate, m_World);
        ASSERT_NE(figure, nullptr) << c.Name;
        const bool hasLogic = c.Name == "Librarian" ? figure->GetComponent<Librarian>() != nullptr
                                                    : figure->GetComponent<Tutor>() != nullptr;
        EXPECT_TRUE(hasLogic) << c.Name;
        const auto* roleConfigs = figure->GetComponent<RoleConfigs>();
        // Fatal because the next lines dereference the pointer. The softer checks around it let
        // one run report several faulty figures by name.
        ASSERT_NE(roleConfigs, nullptr) << c.Name;
        EXPECT_NE(roleConfigs->ImgHead, nullptr) << c.Name;
        EXPECT_NE(roleConfigs->ImgLegRight, nullptr) << c.Name;
    }
}

} // namespace
} // namespace Pavondel2::TutorTests
