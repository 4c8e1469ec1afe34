/*
 * Checks the club in two steps: first the authored scene templates on their own, then the business
 * mode running on the real start-up. The template tests instantiate a scene in a bare application
 * and look at its anchors, plots, flags and areas, and at whether faulty fields are reported in
 * the log. The mode tests write a save with Seed, launch the game through EnterClub, and step
 * frames until the mode has its visitors loaded. From there they question the mode, the scene and
 * the services, and end by leaving or quitting while they watch what is cleaned up. Global objects
 * such as GameEntry, GameController and the active AstarPath belong to the running game, so they
 * are read after it has started.
 */
#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/ReferencePool.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/battle/BattleMode.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RecruitTrainer.h"
#include "game/club/people/Trainer.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/UIFormId.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/procedure/ProgressEventArgs.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

namespace Pavondel2
{
namespace
{

// ---- The authored club scenes ----

struct ClubLayout
{
    // Selects the template GameScene_1 to GameScene_4; the two counts below are what that template
    // has to contain.
    int Club;
    size_t Plots;
    size_t TutorPlaces;
};

// Gathers the single anchors so that one loop can check them all. A reference the template left
// out stays in the list as null, and the caller has to test for it before use.
std::vector<engine::Transform*> Anchors(const GameSceneConfigs& c)
{
    return {c.ChiefPostion,      c.SpawnPositionLeft,       c.SpawnPositionRight,
            c.WayPointLeftDoor,  c.WayPointMidDoorEntrance, c.WayPointMidDoorExit,
            c.WayPointRightDoor, c.RecruitPosition,         c.InnerDoorPosition,
            c.TransformPoint,    c.CarSpawnPosition,        c.CarStopPosition,
            c.CarLeavePosition,  c.GiftBoySpawnPosition,    c.GiftBoyEndPosition};
}

// Compares x and y and ignores depth; a point exactly on the edge counts as inside.
bool Inside(const engine::Bounds& b, const engine::Vector3& p)
{
    return p.x >= b.min().x && p.x <= b.max().x && p.y >= b.min().y && p.y <= b.max().y;
}

TEST(ClubSceneTemplateTest, EveryClubHasEveryAnchorAndAreaInsideAPannableBoundary)
{
    // Templates name their components by type, so the types have to be registered before the first
    // one is instantiated.
    clubtest::RegisterClubComponents();
    // Plots follow the Map table's arena places; tutor places the tutors each club can have.
    const ClubLayout layouts[] = {{1, 4, 0}, {2, 6, 5}, {3, 8, 7}, {4, 9, 9}};
    for (const ClubLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.Club);
        // A new application for each club, so its world holds one scene and the active path
        // checked at the end can come from no other club.
        engine::Application app;
        // Set up before the template is loaded, so that warnings from loading as well as from
        // building are caught.
        testsupport::LogCapture log;
        const engine::Template source =
            engine::Template::Load(testsupport::SourceDir() / ("Assets/Game/Entities/GameScene_" +
                                                               std::to_string(layout.Club) + ".json"));
        engine::SceneObject* root = engine::Instantiate(source, app.GetWorld());
        ASSERT_NE(root, nullptr);
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();
        EXPECT_NE(root->GetComponent<GameScene>(), nullptr);
        const auto* configs = root->GetComponent<GameSceneConfigs>();
        ASSERT_NE(configs, nullptr);

        // The height limit below works out as 2 × 9.6 × 1.15 + 2 = 24.08 units: the zoomed view
        // plus two units to pan.
        const engine::Bounds& boundary = configs->Boundary;
        // Wider than the 10.8-unit reference view, so the camera pans sideways.
        EXPECT_GT(boundary.size.x, 10.8f);
        // Taller than the club's view (its default zoom is 1.15 times the reference), so the
        // player can pan the rows under the resource bar and the bottom buttons into sight.
        EXPECT_GT(boundary.size.y, 2.0f * 9.6f * 1.15f + 2.0f);
        for (engine::Transform* anchor : Anchors(*configs))
        {
            // Fatal, since the next line dereferences the anchor.
            ASSERT_NE(anchor, nullptr);
            EXPECT_TRUE(Inside(boundary, anchor->position())) << anchor->GetSceneObject()->name();
        }
        EXPECT_EQ(configs->RegisteredAreas.size(), 2u);
        EXPECT_NE(configs->TransformPanel, nullptr);
        EXPECT_NE(configs->ForceArea, nullptr);
        EXPECT_NE(configs->AgilityArea, nullptr);
        EXPECT_NE(configs->SkillArea, nullptr);
        EXPECT_NE(configs->GradeBoard, nullptr);
        EXPECT_GE(configs->RobberPositions.size(), 3u);
        EXPECT_FALSE(configs->StatuePositions.empty());
        // Fatal, because the loop below uses the index for the plot titles as well, and at()
        // throws when it is out of range.
        ASSERT_EQ(configs->TrainingAreas.size(), layout.Plots);
        const engine::SpriteAtlas scene =
            engine::SpriteAtlas::Load(testsupport::SourceDir() / "Assets/Game/SpriteAtlas/Scene.atlas.json");
        for (size_t i = 0; i < configs->TrainingAreas.size(); ++i)
        {
            TrainingArea* plot = configs->TrainingAreas[i];
            ASSERT_NE(plot, nullptr);
            // Staff and arenas hang under a plot by its name, so a plot sits right under the root.
            EXPECT_EQ(plot->GetTransform()->Parent(), root->GetTransform());
            EXPECT_TRUE(Inside(boundary, plot->GetTransform()->position()));
            // An empty plot's flag shows the plot's title as the template has it, on the flag.
            ASSERT_NE(plot->TransFlag, nullptr);
            ASSERT_NE(plot->TxtFlag, nullptr);
            EXPECT_EQ(plot->TxtFlag->text(), Constant::Configs::AreaTitle.at(i));
            auto* flag = plot->TransFlag->GetSceneObject()->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(flag, nullptr);
            // The template gives the flag the name of its picture. The picture itself has to come
            // from the atlas before bounds() can measure the cloth that the title must fit on.
            flag->SetSprite(engine::SpriteAtlas::ShareSprite(
                std::make_shared<const engine::SpriteAtlas>(scene), flag->spriteName()));
            const engine::Bounds cloth = flag->bounds();
            const engine::Bounds title = plot->TxtFlag->bounds();
            EXPECT_GE(title.min().x, cloth.min().x) << i;
            EXPECT_LE(title.max().x, cloth.max().x) << i;
            EXPECT_GE(title.min().y, cloth.min().y) << i;
            EXPECT_LE(title.max().y, cloth.max().y) << i;
            // The title has to be drawn later than the cloth, or the flag would cover it.
            EXPECT_GT(plot->TxtFlag->sortingOrder(), flag->sortingOrder());
            // The flag stands on the aisle side, away from the buttons down the screen's edges.
            EXPECT_LT(std::fabs(cloth.center.x), std::fabs(plot->GetTransform()->position().x)) << i;
        }
        ASSERT_EQ(configs->TotorPositions.size(), layout.TutorPlaces);
        for (engine::Transform* place : configs->TotorPositions)
        {
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->Parent(), root->GetTransform());
        }
        // Club 1 has no tutor places and must have none of the three tutor areas; the other clubs
        // must have all three. Comparing with the flag checks both directions.
        const bool hasCorners = layout.TutorPlaces > 0;
        EXPECT_EQ(configs->ExcerciseArea != nullptr, hasCorners);
        EXPECT_EQ(configs->WriteArea != nullptr, hasCorners);
        EXPECT_EQ(configs->ExclusiveArea != nullptr, hasCorners);
        // Compared with the active path and then checked for null, because two null pointers would
        // also be equal.
        EXPECT_EQ(root->GetComponentInChildren<engine::AstarPath>(), engine::AstarPath::active());
        EXPECT_NE(engine::AstarPath::active(), nullptr);
    }
}

TEST(ClubSceneTemplateTest, AMisspeltFieldOrABadBoundaryIsReportedNotIgnored)
{
    clubtest::RegisterClubComponents();
    const struct
    {
        const char* Fields;
        const char* Expected;
    } cases[] = {
        {R"({"SpawnPostionLeft": "A"})", "SpawnPostionLeft"},
        {R"({"Boundary": {"center": [0, 0], "size": [-1, 4]}})", "negative"},
        {R"({"Boundary": {"centre": [0, 0]}})", "centre"},
        {R"({"TrainingAreas": "A"})", "TrainingAreas"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        engine::Application app;
        testsupport::LogCapture log;
        // The child A exists so that a reference by that name has something to find; what is wrong
        // is then the case's own field: a misspelt name, a negative size, an unknown key, or a
        // string where a list belongs.
        const std::string json =
            std::string(R"({"name": "S", "components": [{"type": "GameSceneConfigs", "fields": )") +
            c.Fields + R"(}], "children": [{"name": "A"}]})";
        engine::Instantiate(engine::Template::Parse(json, "S.json"), app.GetWorld());
        // The report may come as a warning or as an error. Either will do, as long as the text
        // names the offending field or value.
        bool named = false;
        for (const std::string& line : log.At(engine::LogLevel::Warning))
        {
            named = named || line.find(c.Expected) != std::string::npos;
        }
        for (const std::string& line : log.At(engine::LogLevel::Error))
        {
            named = named || line.find(c.Expected) != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
}

TEST(BusinessModeGridTest, TheGridHasTwoOddNodesPerUnitOfTheBoundary)
{
    const struct
    {
        float Extent;
        // The expected counts fit rounding the extent up to whole units, doubling it and adding
        // one: 7.2 becomes 8 and gives 17, 0.4 becomes 1 and gives 3. Zero and negative extents
        // still give one node. The result is odd in each case, so a node lies on the centre line.
        int Nodes;
    } cases[] = {{7.2f, 17}, {12.0f, 25}, {14.0f, 29}, {0.4f, 3}, {0.0f, 1}, {-2.0f, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(BusinessMode::GridNodeCount(c.Extent), c.Nodes) << c.Extent;
    }
}

// ---- The business mode on the real start-up ----

class BusinessModeTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override { clubtest::RegisterClubComponents(); }

    // The progress handler captures this, so it is removed before the base class clears up. The
    // event service is tested first because a start that failed early may not have created it.
    void TearDown() override
    {
        if (GameEntry::Event != nullptr && m_ProgressSubscribed)
        {
            GameEntry::Event->Unsubscribe(ProgressEventArgs::EventId(), this);
        }
        StartUpTest::TearDown();
    }

    // Launches on the test's save and steps until the main procedure is reached, for at most 300
    // frames. FAIL returns from this method only, which is why EnterClub checks the mode again
    // before using it.
    void StartGame()
    {
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        for (int frame = 0; frame < 300; ++frame)
        {
            m_App->Step(clubtest::Frame);
            // Subscribed in the first frame in which the event service exists, so the loading
            // steps that follow are not missed.
            if (!m_ProgressSubscribed && GameEntry::Event != nullptr)
            {
                m_ProgressSubscribed = true;
                GameEntry::Event->Subscribe(ProgressEventArgs::EventId(), this,
                                            [this](const void*, const framework::GameEventArgs& e)
                                            {
                                                const auto& p = static_cast<const ProgressEventArgs&>(e);
                                                // Just the latest pair is kept; the test asks
                                                // whether the count ended at its total.
                                                m_LastProgress = {p.Current, p.Total};
                                            });
            }
            if (clubtest::MainProcedureReached())
            {
                return;
            }
        }
        FAIL() << "the main procedure was not reached";
    }

    // Enters the club and waits until its saved visitors count as shown: the loop is running then.
    void EnterClub()
    {
        StartGame();
        ASSERT_NE(Mode(), nullptr);
        // Waiting for the saved visitors matters because the tests change settings and ask the
        // mode questions that depend on a finished load.
        ASSERT_TRUE(FramesUntil([this] { return Mode()->IsAllTraineesLoaded(); }));
    }

    bool m_ProgressSubscribed = false;
    std::pair<float, float> m_LastProgress{0.0f, 0.0f};
};

TEST_F(BusinessModeTest, EnteringTheClubShowsItsSceneBuildsTheGridAndFinishesTheLoadingCount)
{
    // The save describes club 1 with one Wooden arena on plot 0.
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    BusinessMode& mode = *Mode();
    EXPECT_TRUE(mode.IsReady());
    GameScene* scene = mode.GetGameScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameController::Instance().GetGameScene(), scene);
    EXPECT_EQ(scene->GetSceneObject()->name(), "GameScene [" + std::to_string(scene->Id()) + "]");
    ASSERT_NE(scene->Configs(), nullptr);
    EXPECT_NE(scene->GetRecruitTrainer(), nullptr);

    // The built arena stands on plot 0; the empty plot asked for is the last one.
    const auto& plots = scene->Configs()->TrainingAreas;
    // Fatal, because the checks below index up to plots[3].
    ASSERT_EQ(plots.size(), 4u);
    // GetTrainingArea takes either an arena type or a plot index. A type that has not been built
    // and an index past the last plot both give null.
    EXPECT_EQ(scene->GetTrainingArea(ArenaType::Wooden), plots[0]);
    EXPECT_EQ(scene->GetTrainingArea(ArenaType::Sword), nullptr);
    EXPECT_EQ(scene->GetTrainingArea(2), plots[2]);
    EXPECT_EQ(scene->GetTrainingArea(7), nullptr);
    EXPECT_EQ(scene->GetEmptyTrainingArea(), plots[3]);

    // The grid covers the boundary at two nodes a unit and routes around the plots.
    const engine::Bounds& boundary = scene->Configs()->Boundary;
    engine::AstarPath* path = engine::AstarPath::active();
    ASSERT_NE(path, nullptr);
    // The node count and the spacing belong together: at 0.5 units apart, two nodes a unit plus
    // the closing one span the whole boundary.
    EXPECT_EQ(path->graph().width(), BusinessMode::GridNodeCount(boundary.size.x));
    EXPECT_EQ(path->graph().depth(), BusinessMode::GridNodeCount(boundary.size.y));
    EXPECT_FLOAT_EQ(path->graph().nodeSize(), 0.5f);
    EXPECT_FLOAT_EQ(path->graph().center().y, boundary.center.y);
    int blocked = 0;
    for (int y = 0; y < path->graph().depth(); ++y)
    {
        for (int x = 0; x < path->graph().width(); ++x)
        {
            blocked += path->graph().IsWalkable({x, y}) ? 0 : 1;
        }
    }
    // Some nodes must be blocked, or visitors would walk through the plots. Fewer than half may
    // be, or the obstacles would have swallowed the walking space.
    EXPECT_GT(blocked, 0);
    EXPECT_LT(blocked, path->graph().NodeCount() / 2);

    // The camera is held inside the club.
    ASSERT_NE(GameEntry::MoveCamera, nullptr);
    EXPECT_EQ(GameEntry::MoveCamera->Boundary(), boundary);

    // Every loading step came (the last one is delivered with the next frame): the count reached its end.
    m_App->Step(1.0f / 30.0f);
    // The total is checked first because the pair starts as 0 and 0, which would pass as equal
    // without a single progress event.
    EXPECT_GT(m_LastProgress.second, 0.0f);
    EXPECT_FLOAT_EQ(m_LastProgress.first, m_LastProgress.second);
}

// The part of the camera's view in world units that no bar of the screen covers: less the resource bar
// at the top and the main screen's buttons at the bottom, where they are shown.
engine::Bounds UncoveredView(engine::World& world)
{
    // Works from the camera's centre and size, then narrows the upper and lower limits for each
    // bar found. The sides stay as they are, since the bars lie at the top and bottom.
    const BICamera& camera = *GameEntry::MoveCamera;
    const engine::Vector3 centre = camera.CachedTransform()->position();
    const engine::Vector2 size = camera.CameraSize();
    // Converts interface pixels into world units over a screen 1920 pixels high. With a view 19.2
    // units high one pixel is 0.01 units, so a bottom bar whose top edge is at pixel 200 raises
    // the lower limit by 2 units.
    const float unitsPerPixel = size.y / 1920.0f;
    const float bottom = centre.y - size.y * 0.5f;
    float low = bottom;
    float high = centre.y + size.y * 0.5f;
    for (const engine::RectTransform* rect : world.FindObjectsOfType<engine::RectTransform>())
    {
        const engine::SceneObject& object = *rect->GetSceneObject();
        // A bar on a hidden form covers nothing.
        if (!object.ActiveInHierarchy())
        {
            continue;
        }
        const engine::Rect screen = rect->GetScreenRect();
        if (object.name() == "Bar")
        {
            // Screen positions count upward from the bottom, so screen.y is the lower edge of the
            // top bar. With several bars of that name the lowest edge decides.
            high = std::min(high, bottom + screen.y * unitsPerPixel);
        }
        else if (object.name() == "BottomBar")
        {
            // Here the upper edge counts, and the highest one wins.
            low = std::max(low, bottom + (screen.y + screen.height) * unitsPerPixel);
        }
    }
    return engine::Bounds::FromMinMax({centre.x - size.x * 0.5f, low, 0.0f},
                                      {centre.x + size.x * 0.5f, high, 0.0f});
}

// The member of staff a renderer belongs to (the arena's coach stands behind it), or null.
const Trainer* StaffOf(const engine::Component& part)
{
    // Starts at the part's own object and climbs through its parents to the root, so a renderer
    // deep inside a coach is still recognised.
    for (const engine::Transform* at = part.GetTransform(); at != nullptr; at = at->Parent())
    {
        if (const auto* staff = at->GetSceneObject()->GetComponent<Trainer>())
        {
            return staff;
        }
    }
    return nullptr;
}

// The plot and what stands on it, its own art: a coach's head behind the arena may reach under the
// resource bar, as people walking there do.
TEST_F(BusinessModeTest, TheFirstViewShowsTheFirstPlotItsFlagAndItsBuildSignOrArenaClearOfTheBars)
{
    struct Case
    {
        const char* What;
        int Step;
        std::vector<ArenaInfo> Arenas;
    };
    const Case cases[] = {{"the empty plot and its build sign", 1, {}},
                          {"the first arena, built", 2, {ArenaInfo::Create(0, ArenaType::Wooden)}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        Seed(1, c.Step, c.Arenas);
        EnterClub();
        // Gives the camera and the newly shown parts a moment to settle before they are measured.
        Frames(30);
        const engine::Bounds view = UncoveredView(m_App->GetWorld());
        // Makes sure the bars leave a sensible area, which also rules out limits that have
        // crossed.
        ASSERT_GT(view.size.y, 5.0f);
        TrainingArea* plot = Plot(0);
        int checked = 0;
        for (const engine::Renderer* renderer :
             plot->GetSceneObject()->GetComponentsInChildren<engine::Renderer>())
        {
            const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(renderer);
            // Skips what cannot be seen, namely disabled renderers and sprites without a picture,
            // and also staff. The cast gives null for renderers that are not sprites, such as
            // text, and those are still checked.
            if (!renderer->enabled() || (sprite != nullptr && sprite->sprite() == nullptr) ||
                StaffOf(*renderer) != nullptr)
            {
                continue;
            }
            ++checked;
            const engine::Bounds b = renderer->bounds();
            const std::string name = renderer->GetSceneObject()->name();
            EXPECT_GE(b.min().x, view.min().x - 1e-3f) << name;
            EXPECT_LE(b.max().x, view.max().x + 1e-3f) << name;
            EXPECT_GE(b.min().y, view.min().y - 1e-3f) << name;
            EXPECT_LE(b.max().y, view.max().y + 1e-3f) << name;
        }
        // Without this the loop could pass by skipping everything.
        EXPECT_GE(checked, 4);
        EXPECT_FALSE(plot->TxtFlag->text().empty());
        // Each case launches its own game from its own save, so the running one is stopped before
        // the next is seeded.
        clubtest::StopGame(m_App);
    }
}

TEST_F(BusinessModeTest, TheModeAnswersTheIncomeAndPoolQuestions)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    BusinessMode& mode = *Mode();
    // Sets up a pool with room for three and one trainee in it; the capacity checks below depend
    // on these two numbers.
    SettingExtension::SetInnerCapacity(1, AdventureType::None, 3);
    SettingExtension::SetInnerTraineeCount(1, AdventureType::None, 1);
    ASSERT_NE(mode.Map(), nullptr);
    const int base = mode.Map()->ReceptionIncome() * mode.Map()->IncomeMutiple();
    EXPECT_EQ(GameController::Instance().GetReceptionIncome(), base);
    // The doubling is applied when the question is asked, not stored in the income, and the flag
    // is cleared again so that it does not carry over.
    GameController::Instance().InDoubleIncome = true;
    EXPECT_EQ(GameController::Instance().GetReceptionIncome(), 2 * base);
    GameController::Instance().InDoubleIncome = false;

    // Club 1 with one arena keeps its visitors out of the pool whatever the pool holds.
    EXPECT_FALSE(mode.IsCapacityInsufficient());
    // Adding a second arena to the record is enough to end the exception for the first one;
    // nothing has to be built on a plot.
    GameController::Instance().GetClubInfo()->Arenas.push_back(ArenaInfo::Create(1, ArenaType::PlumPile));
    // Despite its name, this is true while the pool still has room, counting visitors on their way
    // to it. With 1 inside and 0, then 1 moving, the sum stays below 3 and it is true; with 2
    // moving the sum is 3 and it turns false.
    EXPECT_TRUE(mode.IsCapacityInsufficient());
    mode.MoveToConvert(1);
    EXPECT_TRUE(mode.IsCapacityInsufficient());
    mode.MoveToConvert(1);
    EXPECT_FALSE(mode.IsCapacityInsufficient());
    // More leave than were counted: 2 - 5 is held at 0.
    mode.MoveToConvert(-5);
    EXPECT_EQ(mode.MoveToConvertCount(), 0);

    // The tuning comes from the Param table.
    EXPECT_EQ(mode.SmallGameInterval(), 15 * 60);
    EXPECT_EQ(mode.RobberTipInterval(), 5 * 60);
    EXPECT_EQ(mode.CurrentRobberDamage(), 1);
    EXPECT_EQ(mode.ReceptionRestDuration(), 60);
    // The interval may fall anywhere between its two limits, so it is tested as a range. The
    // limits are in minutes and the interval in seconds.
    EXPECT_GE(mode.ReceptionCheckInterval(), mode.ReceptionCheckIntervalMin() * 60);
    EXPECT_LE(mode.ReceptionCheckInterval(), mode.ReceptionCheckIntervalMax() * 60);
    EXPECT_EQ(mode.DefaultInnerCapacities().size(), 4u);
    EXPECT_GT(mode.SpawnInterval(), 0.0f);
}

TEST_F(BusinessModeTest, ARecruitUpgradeShortensTheSpawnIntervalAndLeavingHidesTheClub)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    BusinessMode* mode = Mode();
    const float before = mode->SpawnInterval();
    GameController::Instance().GetClubInfo()->SaveRecruitAttribute(1, 5, false);
    // Saving the attribute changes the record; the event tells the mode to work out its interval
    // again. FireNow delivers it before returning, so the next line already sees the new value.
    GameEntry::Event->FireNow(this, UpgradeEventArgs::Fill(-1, DRUpgradeUI::UpgradeType::Recruit, 1, false));
    EXPECT_LT(mode->SpawnInterval(), before);

    // Read before leaving, because afterwards there is no mode to ask for its scene.
    const int sceneId = mode->GetGameScene()->Id();
    const int upgradeHandlers = GameEntry::Event->Count(UpgradeEventArgs::EventId());
    GameController::Instance().StartBattleMode(BattleModeData{});
    // The frame lets the change of mode and the removal of the scene take effect.
    m_App->Step(1.0f / 30.0f);
    EXPECT_FALSE(GameEntry::Entity->HasEntity(sceneId));
    // Compared with the earlier count and not with zero, since others may listen to the same
    // event. A count that did not fall would mean the club's handlers had stayed behind.
    EXPECT_LT(GameEntry::Event->Count(UpgradeEventArgs::EventId()), upgradeHandlers);
    EXPECT_EQ(GameController::Instance().GetGameScene(), nullptr);
}

TEST_F(BusinessModeTest, QuittingLeavesTheClubWithEveryLeavingStepWhileItStillStands)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    // Visitors come in on the recruiting timer.
    ASSERT_TRUE(FramesUntil(
        [] {
            return GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Trainees)
                       ->EntityCount() > 0;
        },
        600));
    // Together with the form check below, this proves there is something to clear, so that finding
    // nothing after the quit means it was cleaned up.
    ASSERT_FALSE(GameEntry::Entity->GetAllLoadedEntities().empty());
    ASSERT_TRUE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GameForm));

    // The first half of the application's shutdown; the world is still whole after it.
    m_App->GetWorld().BroadcastApplicationQuit();
    // The mode is gone while the world still exists, which is what lets its leaving steps reach
    // entities and forms.
    EXPECT_EQ(GameController::Instance().GameMode(), nullptr);
    EXPECT_TRUE(GameEntry::Entity->GetAllLoadedEntities().empty());
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GameForm));
    // The walking visitors were saved, and the quit's flush wrote them out.
    const std::string saved = engine::PreferenceStore(m_Save.Path()).GetString("TraineeInfo_1");
    // The text comes from a new store opened on the save's path, so it shows what reached the file
    // and not what the running game holds in memory.
    EXPECT_NE(saved.find("\"Position\""), std::string::npos) << saved;
}

TEST_F(BusinessModeTest, UnlockedTutorsTakeTheirPlacesAndAnEndedCopyFreesItsTutor)
{
    // Tutor 1 was writing at desk 0 with no start saved: the copy is over.
    Seed(2, 15, {ArenaInfo::Create(0, ArenaType::Wooden)},
         [](engine::PreferenceStore& s)
         {
             // Written into the save before launch: a level for tutor 1 makes it unlocked, and
             // desk 0 without a start time leaves its copy unfinished.
             s.SetInt("TutorLevel_1", 1);
             s.SetInt("WritePos_1", 0);
         });
    EnterClub();
    GameScene* scene = Mode()->GetGameScene();
    ASSERT_NE(scene, nullptr);
    // -1 means no desk. The mode has cleared the position while entering, and the tutor is
    // therefore available further down.
    EXPECT_EQ(SettingExtension::GetTutorWritePosition(1), -1);
    // Tutors are shown separately from the visitors EnterClub waits for, so they need a wait of
    // their own.
    ASSERT_TRUE(FramesUntil([scene] { return !scene->Tutors().empty(); }));
    EXPECT_EQ(scene->TutorCount(), 1);
    Tutor* tutor = scene->GetTutorByTutorId(1);
    ASSERT_NE(tutor, nullptr);
    // The first unlocked tutor takes place 0. Tutor 2 has no saved level and so does not appear.
    EXPECT_EQ(tutor->Index(), 0);
    EXPECT_EQ(scene->GetTutorByTutorId(2), nullptr);
    EXPECT_EQ(scene->FindAvailableTutor(), tutor);
    EXPECT_NE(scene->FindExcerciseItem(0), nullptr);
    EXPECT_NE(scene->FindWriteAreaItem(0), nullptr);
    // An index without an item gives null.
    EXPECT_EQ(scene->FindWriteAreaItem(99), nullptr);
}

} // namespace
} // namespace Pavondel2
