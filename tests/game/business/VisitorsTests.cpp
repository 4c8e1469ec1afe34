/*
 * Runs the whole game, frame by frame, to check how visitors are recruited, routed to reception,
 * registered, saved and restored, along with the chief and the recruit point. A test first seeds
 * the save folder, then enters the club, which launches the game and waits until saved visitors
 * are back. From there it steps frames until a state is reached or a frame budget runs out.
 * Visitors are shown under an id before their entity exists, so tests wait for the entity before
 * they touch it.
 */
#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "engine/ui/PointerEvents.h"
#include "framework/core/ReferencePool.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityGroup.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/Chief.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RecruitPoint.h"
#include "game/club/people/Trainee.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/UIFormId.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <typeinfo>

namespace Pavondel2
{
namespace
{

using clubtest::Frame;

// The real start-up on a prepared save folder: a player past the first tutorial steps in club 1 with a
// wooden arena. The game can be stopped and started again on the same folder.
class VisitorsTest : public clubtest::StartUpTest
{
protected:
    // Launches nothing: the save has to be seeded before the game reads it, so each test calls
    // Seed and then EnterClub itself.
    void SetUp() override { clubtest::RegisterClubComponents(); }

    // Club 1 with its wooden arena.
    void Seed(int step, const std::function<void(engine::PreferenceStore&)>& more = {})
    {
        // The callback can write further preferences into the same save, such as the broken
        // visitor list used further down.
        StartUpTest::Seed(1, step, {ArenaInfo::Create(0, ArenaType::Wooden)}, more);
    }

    void StartGame()
    {
        // Seeded before the launch so that the random choices of entrances, doors and spots repeat
        // from run to run.
        engine::Random::InitState(11u);
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached)) << "the main procedure was not reached";
    }

    void StopGame() { clubtest::StopGame(m_App); }

    void EnterClub()
    {
        StartGame();
        // A failed ASSERT inside StartGame leaves only StartGame, so the mode is checked again
        // before the wait below dereferences it.
        ASSERT_NE(Mode(), nullptr);
        ASSERT_TRUE(FramesUntil([this] { return Mode()->IsAllTraineesLoaded(); }));
    }

    // The visitors shown now (inner-pool figures aside).
    std::vector<Trainee*> Visitors() const
    {
        // The pointers belong to the running game and must not be followed after StopGame. A
        // missing group gives an empty list, so callers need no check of their own.
        std::vector<Trainee*> out;
        framework::EntityGroup* group =
            GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Trainees);
        if (group == nullptr)
        {
            return out;
        }
        for (framework::EntityLogic* logic : group->GetAllEntities())
        {
            auto* trainee = dynamic_cast<Trainee*>(logic);
            // The group can also hold entities that are not on show or that belong to an
            // adventure; counting them would upset the totals the tests compare.
            if (trainee != nullptr && trainee->Available() && trainee->AdventureType() == AdventureType::None)
            {
                out.push_back(trainee);
            }
        }
        return out;
    }
};

// ---- Recruiting ----

TEST_F(VisitorsTest, VisitorsComeOneIntervalAndAFrameApart)
{
    Seed(5);
    EnterClub();
    BusinessMode& mode = *Mode();
    // Level 1 of recruiting brings 6 visitors a minute.
    EXPECT_FLOAT_EQ(mode.SpawnInterval(), 10.0f);

    // Record the frame at which each visitor is recruited.
    testsupport::LogCapture log;
    // The log keeps growing, so the recruiting lines are counted afresh after each frame, and a
    // higher count than before marks that frame as an arrival.
    std::vector<int> arrivals;
    std::size_t seen = 0;
    for (int frame = 1; frame <= 1000; ++frame)
    {
        m_App->Step(Frame);
        std::size_t now = 0;
        for (const std::string& line : log.At(engine::LogLevel::Info))
        {
            now += line.find("A visitor comes in") != std::string::npos ? 1 : 0;
        }
        if (now > seen)
        {
            arrivals.push_back(frame);
        }
        seen = now;
    }
    // Three arrivals give at least two gaps to measure. At 30 frames a second, 1000 frames last
    // about 33 s, which leaves room for three intervals of 10 s.
    ASSERT_GE(arrivals.size(), 3u);
    for (std::size_t i = 1; i < arrivals.size(); ++i)
    {
        // 10 s of frames fill the timer and the frame that recruits adds nothing.
        const int gap = arrivals[i] - arrivals[i - 1];
        // 10 s at 30 frames a second is 300 frames, plus the recruiting frame: 301. One more is
        // allowed because the summed frame times may end just under 10.
        EXPECT_GE(gap, 301) << i;
        EXPECT_LE(gap, 302) << i;
    }
}

TEST_F(VisitorsTest, BeforeTheSecondTutorialStepNobodyIsRecruited)
{
    Seed(1);
    EnterClub();
    // About 23 s, more than two of the 10 s intervals, so recruiting would have shown itself by
    // now.
    Frames(700);
    // Only the tutorial brings its own visitor in.
    const std::vector<Trainee*> visitors = Visitors();
    EXPECT_TRUE(
        std::all_of(visitors.begin(), visitors.end(), [](const Trainee* t) { return t->IsGuideRole(); }));
    EXPECT_LE(visitors.size(), 1u);
    // The timer has to stand still too, not just hold visitors back; otherwise one would be due
    // the moment the step is reached.
    EXPECT_FLOAT_EQ(Mode()->SpawnTimer(), 0.0f);
}

TEST_F(VisitorsTest, NewVisitorsAppearAtTheirEntranceWithALookOfAVisitorRow)
{
    Seed(5);
    EnterClub();
    BusinessMode& mode = *Mode();
    const GameSceneConfigs& configs = *mode.GetGameScene()->Configs();
    const int left = mode.ShowTrainee(AreaPosition::Left);
    const int right = mode.ShowTrainee(AreaPosition::Right);
    // An id of 0 means that no visitor was shown.
    ASSERT_NE(left, 0);
    ASSERT_NE(right, 0);
    ASSERT_TRUE(FramesUntil(
        [&] { return GameEntry::Entity->HasEntity(left) && GameEntry::Entity->HasEntity(right); }));
    const struct
    {
        int Id;
        AreaPosition Side;
        const engine::Transform* Entrance;
    } cases[] = {{left, AreaPosition::Left, configs.SpawnPositionLeft},
                 {right, AreaPosition::Right, configs.SpawnPositionRight}};
    for (const auto& c : cases)
    {
        auto* trainee = dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(c.Id));
        ASSERT_NE(trainee, nullptr);
        EXPECT_EQ(trainee->SpawnPosition(), c.Side);
        EXPECT_EQ(trainee->Arena(), ArenaType::None);
        ASSERT_NE(trainee->Role(), nullptr);
        EXPECT_EQ(trainee->Role()->Type(), DRRole::RoleType::Trainee);
        // Shown where it came in (within a unit up or down), then sent on.
        EXPECT_TRUE(FramesUntil([trainee] { return trainee->CurrentStatus() != TraineeStatus::Free; }, 3));
        // The x must be that of the entrance exactly, while y may be up to one unit off.
        EXPECT_EQ(trainee->Data()->Position().x, c.Entrance->position().x);
        EXPECT_LE(std::abs(trainee->Data()->Position().y - c.Entrance->position().y), 1.0f);
    }
}

// ---- Routing to reception ----

TEST_F(VisitorsTest, ANewVisitorWalksThroughADoorToTheWaitingBoxOfAReceptionArea)
{
    Seed(5);
    EnterClub();
    BusinessMode& mode = *Mode();
    GameScene& scene = *mode.GetGameScene();
    RegisteredArea* area = scene.GetRegisteredArea();
    ASSERT_NE(area, nullptr);
    const engine::Bounds box = area->GetWaitBounds();
    const AreaPosition otherSide =
        area->Position == AreaPosition::Left ? AreaPosition::Right : AreaPosition::Left;

    // Visitors from the far side always take the middle door; those from the area's own side take
    // their side door about half the time.
    std::map<AreaPosition, std::vector<int>> ids;
    for (int i = 0; i < 12; ++i)
    {
        ids[area->Position].push_back(mode.ShowTrainee(area->Position));
        ids[otherSide].push_back(mode.ShowTrainee(otherSide));
    }
    // A few frames for the entities to appear and receive their routes.
    Frames(3);
    std::map<AreaPosition, std::map<std::size_t, int>> routeLengths;
    for (const auto& [side, list] : ids)
    {
        for (int id : list)
        {
            auto* trainee = dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(id));
            ASSERT_NE(trainee, nullptr);
            EXPECT_EQ(trainee->Area(), area);
            const std::vector<engine::Vector3>& targets = trainee->Targets();
            ASSERT_FALSE(targets.empty());
            // The number of targets tells the doors apart: a route through the middle door has
            // three, one through the side door has two.
            ++routeLengths[side][targets.size()];
            const engine::Vector3 spot = targets.back();
            // The waiting spot may lie anywhere but in the left quarter of the box, with 0.3 of
            // slack at each edge. For a box 4 wide centred on 0, x runs from -1.3 to 2.3.
            EXPECT_GE(spot.x, box.center.x - 0.25f * box.size.x - 0.3f);
            EXPECT_LE(spot.x, box.center.x + 0.5f * box.size.x + 0.3f);
            EXPECT_GE(spot.y, box.center.y - 0.5f * box.size.y - 0.3f);
            EXPECT_LE(spot.y, box.center.y + 0.5f * box.size.y + 0.3f);
        }
    }
    // Checked before the lookups by length, because operator[] adds a missing key and would change
    // the size.
    EXPECT_EQ(routeLengths[otherSide].size(), 1u);
    EXPECT_EQ(routeLengths[otherSide][3], 12);
    EXPECT_EQ(routeLengths[area->Position][2] + routeLengths[area->Position][3], 12);
    // Both doors must turn up. With even odds, twelve visitors would all pick the same one about
    // once in 2048 runs, and the fixed seed keeps the outcome steady.
    EXPECT_GT(routeLengths[area->Position][2], 0);
    EXPECT_GT(routeLengths[area->Position][3], 0);
}

TEST_F(VisitorsTest, ARecruitedVisitorQueuesAtADeskIsRegisteredAndPaysTheReceptionIncome)
{
    Seed(5);
    EnterClub();
    BusinessMode& mode = *Mode();
    // Read before the visitor is shown, so that its payment falls between the two readings.
    const double coinsBefore = SettingExtension::GetCoinCount(1);
    const int id = mode.ShowTrainee(AreaPosition::Left);
    ASSERT_TRUE(FramesUntil([&] { return GameEntry::Entity->HasEntity(id); }));
    auto* trainee = dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(id));
    ASSERT_NE(trainee, nullptr);
    // Until it holds a desk place it is among the visitors to be placed.
    ASSERT_TRUE(FramesUntil([&] { return trainee->QueueIndex() != -1; }, 30 * 30));
    // Holding a desk place takes the visitor off the mode's list; if it stayed there it could be
    // given a second place.
    EXPECT_EQ(std::count(mode.Trainees().begin(), mode.Trainees().end(), trainee), 0);
    ASSERT_TRUE(FramesUntil([&] { return trainee->CurrentStatus() == TraineeStatus::Registering; }, 30 * 30));
    // Moving alone would not do, since the visitor also walks on its way to the desk. An arena
    // together with Moving shows that registration is over.
    ASSERT_TRUE(FramesUntil(
        [&]
        { return trainee->Arena() != ArenaType::None && trainee->CurrentStatus() == TraineeStatus::Moving; },
        30 * 30));
    EXPECT_EQ(trainee->Arena(), ArenaType::Wooden);
    // At least, not exactly: recruiting goes on during the waits, and other visitors may pay as
    // well.
    EXPECT_GE(SettingExtension::GetCoinCount(1), coinsBefore + mode.GetReceptionIncome());
}

// ---- Save and restore ----

TEST_F(VisitorsTest, WalkingVisitorsAreSavedOnQuitAndComeBackWhereTheyWere)
{
    Seed(5);
    EnterClub();
    // A minute of play: visitors walk, queue and train.
    Frames(60 * 30);
    std::vector<Trainee*> before = Visitors();
    ASSERT_GE(before.size(), 3u);
    std::vector<engine::Vector3> walking;
    int training = 0;
    int queued = 0;
    // Counted while the game still runs, since the statuses can't be read from these pointers once
    // it has stopped. Training is tested first, so no visitor falls into both counts.
    for (Trainee* t : before)
    {
        if (t->CurrentStatus() == TraineeStatus::Training)
        {
            ++training;
        }
        else if (t->QueueIndex() != -1)
        {
            ++queued;
        }
    }
    StopGame();

    // Opens the save folder with a store of its own, so this sees what the stopped game wrote and
    // not what it held in memory.
    const std::string savedText = engine::PreferenceStore(m_Save.Path()).GetString("TraineeInfo_1");
    const auto saved =
        std::make_unique<std::vector<TraineeInfo>>(engine::ToObject<std::vector<TraineeInfo>>(savedText));
    // Visitors in training are lost with their training; all others are kept.
    EXPECT_EQ(saved->size(), before.size() - static_cast<std::size_t>(training));
    int savedQueued = 0;
    for (const TraineeInfo& info : *saved)
    {
        if (info.QueueIndex != -1)
        {
            // A visitor with a desk place is saved as waiting, even if it was still walking there
            // or being registered.
            ++savedQueued;
            EXPECT_EQ(info.Status, TraineeStatus::Wait);
        }
        EXPECT_NE(info.Status, TraineeStatus::Training);
        if (info.Status == TraineeStatus::Moving)
        {
            // A walk can go on after loading only if its targets were saved and the index still
            // points at one of them.
            ASSERT_TRUE(info.Targets.has_value());
            EXPECT_LT(info.TargetIndex, static_cast<int>(info.Targets->size()));
        }
    }
    EXPECT_EQ(savedQueued, queued);

    // Started again: every saved visitor is shown where it stood before the club's work goes on.
    testsupport::LogCapture log;
    StartGame();
    BusinessMode* mode = Mode();
    ASSERT_NE(mode, nullptr);
    // The flags exist only while saved visitors are being loaded, so this stops at the first frame
    // that has them. There is one for each saved visitor, and they are gone once loading is done.
    ASSERT_TRUE(FramesUntil([mode] { return !mode->LoadTraineeFlag().empty(); }));
    EXPECT_FALSE(mode->IsAllTraineesLoaded());
    EXPECT_EQ(mode->LoadTraineeFlag().size(), saved->size());
    ASSERT_TRUE(FramesUntil([mode] { return mode->IsAllTraineesLoaded(); }));
    EXPECT_TRUE(mode->LoadTraineeFlag().empty());
    std::vector<Trainee*> after = Visitors();
    ASSERT_EQ(after.size(), saved->size());
    int restoredQueued = 0;
    for (Trainee* t : after)
    {
        restoredQueued += t->QueueIndex() != -1 ? 1 : 0;
    }
    EXPECT_EQ(restoredQueued, queued);
    // Each visitor stands (or walks on from) a saved position.
    for (Trainee* t : after)
    {
        const engine::Vector3 at = t->Data()->Position();
        // Entities need not come back in the order of the save, so a position may match any saved
        // visitor.
        const bool known = std::any_of(saved->begin(), saved->end(),
                                       [&](const TraineeInfo& info) { return info.Position == at; });
        EXPECT_TRUE(known);
    }
    // One more second of play, to bring out errors that arise only when restored visitors carry
    // on. The log capture began before the restart and covers the loading too.
    Frames(30);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

TEST_F(VisitorsTest, ADamagedVisitorSaveLeavesTheClubEmptyButRunning)
{
    // The text breaks off in the middle of an object and does not parse. The club must then start
    // as if no visitors had been saved, and loading must still count as finished.
    Seed(5, [](engine::PreferenceStore& s) { s.SetString("TraineeInfo_1", "[{\"Area\": oops"); });
    EnterClub();
    EXPECT_TRUE(Mode()->IsAllTraineesLoaded());
    EXPECT_TRUE(Visitors().empty());
    // 330 frames, a little over the 301 that one recruiting interval takes, so the first new
    // visitor should be there.
    Frames(11 * 30);
    EXPECT_FALSE(Visitors().empty());
}

// ---- The chief and the recruit point ----

TEST_F(VisitorsTest, TheChiefWorksAtItsPlaceAndRestsWhenHidden)
{
    Seed(5);
    EnterClub();
    GameScene& scene = *Mode()->GetGameScene();
    framework::EntityGroup* background =
        GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Background);
    ASSERT_NE(background, nullptr);
    Chief* chief = nullptr;
    // The chief is loaded in the background, so its group is searched again after each frame until
    // it is on show.
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            for (framework::EntityLogic* logic : background->GetAllEntities())
            {
                if (auto* c = dynamic_cast<Chief*>(logic); c != nullptr && c->Available())
                {
                    chief = c;
                }
            }
            return chief != nullptr;
        }));
    EXPECT_EQ(chief->GetSceneObject()->name(), "Chief [" + std::to_string(chief->Id()) + "]");
    EXPECT_EQ(chief->GetTransform()->Parent(), scene.Configs()->ChiefPostion);
    ASSERT_NE(chief->CachedAnimation(), nullptr);
    EXPECT_TRUE(chief->CachedAnimation()->IsPlaying("Chief_Work"));
    // No frame is stepped before the next check, so the change of animation has to happen within
    // the hiding call itself.
    EntityExtension::HideEntity(*GameEntry::Entity, *chief);
    EXPECT_TRUE(chief->CachedAnimation()->IsPlaying("Chief_Wait"));
}

TEST_F(VisitorsTest, ATapOnTheRecruitPointOpensTheRecruitUpgradesAndAPanDoesNot)
{
    Seed(5);
    EnterClub();
    // The point is built by hand and its click handler called directly, so no camera or hit test
    // takes part.
    engine::SceneObject* object = m_App->GetWorld().CreateObject("RecruitPoint");
    auto* point = object->AddComponent<RecruitPoint>();
    engine::PointerEventData drag;
    // The pointer moves 6 across and 8 up, 10 in a straight line. The tap below moves 4 and 3,
    // which makes 5, so the limit between tap and pan lies between the two.
    drag.pressPosition = {100.0f, 100.0f};
    drag.position = {106.0f, 108.0f};
    point->OnPointerClick(drag);
    // A form can be loading or already open; both are ruled out here, and either one will do for
    // the tap.
    EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm));
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm));

    engine::PointerEventData tap;
    tap.pressPosition = {100.0f, 100.0f};
    tap.position = {104.0f, 103.0f};
    point->OnPointerClick(tap);
    EXPECT_TRUE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm) ||
                UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm));
}

} // namespace
} // namespace Pavondel2
