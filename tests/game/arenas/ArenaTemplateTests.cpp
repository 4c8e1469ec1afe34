/*
 * Checks the shipped templates in two ways. The first tests load single templates under a bare
 * plot, without a game, and look for the children, components, tweens and clips that the arena
 * code finds by name. The later ones launch the whole game and follow arenas through showing,
 * building and study upgrades. The build table is read straight from its text file, so a row added
 * there is held against the templates without the game's own table code taking part.
 */
#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/BuiltinComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/BuildTrainer.h"
#include "game/club/arenas/EmptyArena.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/FixedArena.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/TrainingTrainer.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RoleConfigs.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/UGuiForm.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/arenas/ArenaShowFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <typeinfo>

namespace Pavondel2
{
namespace
{

namespace fs = std::filesystem;

using clubtest::RegisterArenaTemplateComponents;

// The rows of the shipped build table that the templates must serve.
struct BuildRow
{
    // The members are filled by position in ReadBuildRows, so their order must match the list
    // there. Swapping the two strings would compile and mix up arena and station templates.
    int Id = 0;
    int Places = 0;
    std::string Entity;
    std::string Prefab;
    int ShowType = 0;
};

std::vector<BuildRow> ReadBuildRows()
{
    // A file that cannot be opened gives an empty list and no error; the test that expects nine
    // rows is what notices.
    std::ifstream in(testsupport::SourceDir() / "Assets/Game/DataTables/Build.txt");
    std::vector<BuildRow> rows;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        // Data lines begin with a tab, so cell 0 is empty and the id stands in cell 1. Splitting
        // this way drops an empty cell at the very end of a line.
        while (std::getline(cellStream, cell, '\t'))
        {
            cells.push_back(cell);
        }
        // Cell 11 is the last one read, so a row needs twelve cells. Shorter ones are skipped
        // silently and show up as a wrong row count.
        if (cells.size() < 12)
        {
            continue;
        }
        // Text that is not a number makes stoi throw, which fails the calling test.
        rows.push_back({std::stoi(cells[1]), std::stoi(cells[8]), cells[9], cells[10], std::stoi(cells[11])});
    }
    return rows;
}

// Sprite names of an atlas file, so a misspelt sprite in a template fails here and not on screen.
std::set<std::string> AtlasSprites(const std::string& atlas)
{
    const std::string text = testsupport::ReadFile(testsupport::SourceDir() /
                                                   ("Assets/Game/SpriteAtlas/" + atlas + ".atlas.json"));
    const engine::JsonValue atlasJson = engine::JsonValue::parse(text);
    std::set<std::string> names;
    // Lookups with at() throw when a key is missing, so a malformed atlas file fails the test and
    // does not pass as an empty set.
    for (const auto& sprite : atlasJson.at("sprites"))
    {
        names.insert(sprite.at("name").get<std::string>());
    }
    return names;
}

// Reports each renderer whose sprite name its atlas does not hold, with the template and object,
// and carries on so that one run lists them all.
void ExpectKnownSprites(engine::SceneObject& root, const std::string& source)
{
    // Being static, the two sets are read from disk once and shared by all later calls.
    static const std::set<std::string> scene = AtlasSprites("Scene");
    static const std::set<std::string> role = AtlasSprites("Role");
    // The argument true takes in inactive objects too, such as decoration materials that start
    // hidden.
    for (auto* renderer : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        // Every atlas name other than Role is looked up in the Scene set, so a renderer that uses
        // a third atlas would be reported here unless the sprite name also occurs in Scene.
        const auto& names = renderer->atlasName() == "Role" ? role : scene;
        EXPECT_TRUE(names.count(renderer->spriteName()) == 1)
            << source << ": " << renderer->GetSceneObject()->name() << " shows unknown sprite '"
            << renderer->spriteName() << "'";
    }
}

// Offers a world with one plot object and no launched game, which is enough to instantiate
// templates and inspect their parts.
class ArenaTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterArenaTemplateComponents(); }

    // Instantiates a shipped template under a stand-in plot at the origin, where arenas hang at (0, 0.3).
    engine::SceneObject* Load(const std::string& folder, const std::string& asset)
    {
        const engine::Template source = engine::Template::Load(
            testsupport::SourceDir() / ("Assets/Game/" + folder + "/" + asset + ".json"));
        // A template that cannot be instantiated gives null. The sprite check is then skipped, and
        // the calling test asserts on the pointer.
        engine::SceneObject* object = engine::Instantiate(source, m_Plot->GetTransform());
        if (object != nullptr)
        {
            ExpectKnownSprites(*object, asset);
        }
        return object;
    }

    // The application must be declared before the plot, because members are initialised in order
    // of declaration and the plot is created in its world.
    engine::Application m_App;
    engine::SceneObject* m_Plot = m_App.GetWorld().CreateObject("Plot");
};

// Points on the border count as inside, and z is ignored.
bool InsideRect(const engine::Vector3& p, float minX, float maxX, float minY, float maxY)
{
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

TEST_F(ArenaTemplateTest, EveryBuildRowHasAnArenaThatFitsItsPlotWithThePartsItsLogicBinds)
{
    const std::vector<BuildRow> rows = ReadBuildRows();
    // A fixed count keeps the loop below from passing merely because few or no rows were read. It
    // has to change when the table gains or loses an arena.
    ASSERT_EQ(rows.size(), 9u);
    for (const BuildRow& row : rows)
    {
        SCOPED_TRACE(row.Entity);
        // A fresh capture for each row, opened before loading, ties any warning to the template
        // that caused it.
        testsupport::LogCapture log;
        engine::SceneObject* root = Load("Entities", row.Entity);
        ASSERT_NE(root, nullptr);
        // The arena is lifted to where it hangs in the club before positions are read. As the plot
        // is at the origin, world positions below are also positions on the plot.
        root->GetTransform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
        EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();

        auto* configs = root->GetComponent<ArenaConfigs>();
        ASSERT_NE(configs, nullptr);
        ASSERT_NE(configs->ImgPlatform, nullptr);
        engine::Transform* container = root->GetTransform()->Find("Arena");
        ASSERT_NE(container, nullptr);
        // The coach and the decoration effects are attached by these paths below the root.
        ASSERT_NE(root->GetTransform()->Find("TutorPlate"), nullptr);
        // The platform has to be found from the root under its own name, since decoration effects
        // are attached by that path and not through the configs.
        EXPECT_NE(root->GetTransform()->Find(configs->ImgPlatform->GetSceneObject()->name()), nullptr);
        EXPECT_NE(engine::TweenAnimation::Find(*root, "Show"), nullptr);
        EXPECT_NE(engine::TweenAnimation::Find(*root, "Scale"), nullptr);
        // Carpets hang under the platform, trees in the mirrored container (away from the plot's flag on
        // either side of the club), every other material right under the root.
        ASSERT_FALSE(configs->DecorationMaterials.empty());
        for (DecorationMaterial* material : configs->DecorationMaterials)
        {
            ASSERT_NE(material, nullptr);
            engine::Transform* parent = material->GetTransform()->Parent();
            if (material->Type == DRDecorate::DecorationType::Carpet)
            {
                EXPECT_EQ(parent, configs->ImgPlatform->GetTransform());
            }
            else if (material->Type == DRDecorate::DecorationType::Tree)
            {
                EXPECT_EQ(parent, root->GetTransform()->Find("Arena"));
            }
            else
            {
                EXPECT_EQ(parent, root->GetTransform());
            }
            // A discardable material starts shown and any other starts hidden; comparing the two
            // flags checks both directions.
            EXPECT_EQ(material->GetSceneObject()->ActiveSelf(), material->Discardable);
        }

        // Taps land on the arena inside the plot's 4.2 x 3.0 ground; stations and routes lie within.
        auto* collider = root->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        // If the lowest and the highest corner both lie on the ground, so does the whole box. Half
        // of 4.2 is 2.1 and half of 3.0 is 1.5.
        const engine::Bounds area = collider->bounds();
        EXPECT_TRUE(InsideRect(area.min(), -2.1f, 2.1f, -1.5f, 1.5f));
        EXPECT_TRUE(InsideRect(area.max(), -2.1f, 2.1f, -1.5f, 1.5f));
        // The null check comes first, so an unset reference in the configs fails the expectation
        // instead of crashing the test.
        auto inside = [&](engine::Transform* t) {
            return t != nullptr &&
                   InsideRect(t->position(), area.min().x, area.max().x, area.min().y, area.max().y);
        };

        if (row.ShowType == static_cast<int>(DRBuild::ArenaShowType::BuildFacility))
        {
            // A fully upgraded arena needs one container per place, so a row with 6 places
            // requires at least 6. Spare containers are allowed.
            ASSERT_GE(configs->FacilityContainers.size(), static_cast<size_t>(row.Places));
            EXPECT_TRUE(configs->WayPoints.empty());
            for (engine::Transform* place : configs->FacilityContainers)
            {
                // Stations are attached at "Arena/<name>".
                ASSERT_NE(place, nullptr);
                // A container nested any deeper would not be found under the two-part path, even
                // though the configs still point at it.
                EXPECT_EQ(place->Parent(), container);
                EXPECT_TRUE(inside(place)) << place->GetSceneObject()->name();
            }
        }
        else
        {
            // A route needs two way points at the least, one to start from and one to walk to.
            ASSERT_GE(configs->WayPoints.size(), 2u);
            for (engine::Transform* point : configs->WayPoints)
            {
                EXPECT_TRUE(inside(point));
            }
            // On routes the containers are the posts themselves, so each must carry a sprite,
            // while on the other arenas they are places to attach stations to.
            ASSERT_FALSE(configs->FacilityContainers.empty());
            for (engine::Transform* post : configs->FacilityContainers)
            {
                ASSERT_NE(post, nullptr);
                EXPECT_NE(post->GetSceneObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
            }
        }
    }
}

TEST_F(ArenaTemplateTest, EveryStationTemplateHasThePartsOfItsKind)
{
    using Parts = std::function<void(engine::SceneObject&)>;
    auto renderer = [](engine::SceneObject& root, const char* path)
    {
        // An empty path means the root itself. A missing part and a missing renderer both give
        // null, so one expectation covers the two.
        engine::Transform* part = path[0] == '\0' ? root.GetTransform() : root.GetTransform()->Find(path);
        return part != nullptr ? part->GetSceneObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    // Looks below the root alone; the tween on the root is common to all stations and is checked
    // in the loop at the end.
    auto tween = [](engine::SceneObject& root, const char* path)
    {
        engine::Transform* part = root.GetTransform()->Find(path);
        return part != nullptr ? part->GetSceneObject()->GetComponent<engine::TweenAnimation>() : nullptr;
    };
    // Pairs each template with the parts particular to its kind. An ASSERT inside one of these
    // checks ends that check and not the test, so the remaining templates are still examined.
    const struct
    {
        const char* Asset;
        Parts Check;
    } cases[] = {
        {"Facility_Wooden",
         [&](engine::SceneObject& r)
         {
             EXPECT_NE(renderer(r, "WoodenDummy"), nullptr);
             EXPECT_NE(tween(r, "WoodenDummy"), nullptr);
         }},
        {"Facility_Stone",
         [&](engine::SceneObject& r)
         {
             EXPECT_NE(renderer(r, ""), nullptr);
             EXPECT_NE(renderer(r, "Stone"), nullptr);
         }},
        {"Facility_TieTouGong",
         [&](engine::SceneObject& r)
         {
             EXPECT_NE(renderer(r, ""), nullptr);
             EXPECT_NE(renderer(r, "Stone"), nullptr);
             ASSERT_NE(tween(r, "Stone"), nullptr);
             // Relies on the ASSERT before it, because the tween is looked up again here and
             // dereferenced.
             EXPECT_GT(tween(r, "Stone")->duration(), 0.0f);
         }},
        {"Facility_Sword",
         [&](engine::SceneObject& r) { EXPECT_NE(renderer(r, "SwordPed/Sword"), nullptr); }},
        {"Facility_Dart",
         [&](engine::SceneObject& r)
         {
             EXPECT_NE(renderer(r, "Box1"), nullptr);
             EXPECT_NE(renderer(r, "Dart1"), nullptr);
             auto* animation = r.GetComponent<engine::Animation>();
             // The checks go from component to clip to length, as each one dereferences what the
             // one before it has established.
             ASSERT_NE(animation, nullptr);
             ASSERT_NE(animation->GetState("Trainee_Box"), nullptr);
             EXPECT_GT(animation->GetState("Trainee_Box")->length(), 0.0f);
         }},
        {"Facility_Archery",
         [&](engine::SceneObject& r)
         {
             EXPECT_NE(renderer(r, "Target"), nullptr);
             EXPECT_NE(tween(r, "Target"), nullptr);
         }},
        {"Facility_Pole", [&](engine::SceneObject& r) { EXPECT_NE(renderer(r, ""), nullptr); }},
    };
    // Every station an arena of the build table spawns is covered here.
    std::set<std::string> covered;
    // The names come from the cases themselves, so a case that is removed stops counting as
    // covered.
    for (const auto& c : cases)
    {
        covered.insert(c.Asset);
    }
    for (const BuildRow& row : ReadBuildRows())
    {
        // Route arenas are left out, since they do not spawn stations from the table's prefab
        // column.
        if (row.ShowType == static_cast<int>(DRBuild::ArenaShowType::BuildFacility))
        {
            // A new station in the build table fails here by name until a case for it is added
            // above.
            EXPECT_EQ(covered.count(row.Prefab), 1u) << row.Prefab;
        }
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Asset);
        testsupport::LogCapture log;
        engine::SceneObject* root = Load("Entities", c.Asset);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();
        // The appearance tween on the root and the trainee's place.
        EXPECT_NE(root->GetComponent<engine::TweenAnimation>(), nullptr);
        EXPECT_NE(root->GetTransform()->Find("Position"), nullptr);
        // The particular checks come last, after the root is known to exist.
        c.Check(*root);
    }
}

TEST_F(ArenaTemplateTest, EveryClubsPlotsHaveTheGroundAndGrassEdgesAFloorDecorationReplaces)
{
    for (int club = 1; club <= 4; ++club)
    {
        SCOPED_TRACE(club);
        // The four clubs' scenes differ only in the number at the end of the asset name, as in
        // GameScene_1.
        engine::SceneObject* scene = Load("Entities", "GameScene_" + std::to_string(club));
        ASSERT_NE(scene, nullptr);
        const auto plots = scene->GetComponentsInChildren<TrainingArea>(true);
        // Without this a scene that had lost its plots would pass, because the loop below would
        // have nothing to check.
        ASSERT_FALSE(plots.empty());
        for (TrainingArea* plot : plots)
        {
            SCOPED_TRACE(plot->GetSceneObject()->name());
            EXPECT_NE(plot->GetSceneObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
            // The edges are held by reference in the plot, so both an empty list and an unset
            // entry would leave a floor decoration with grass it cannot replace.
            ASSERT_FALSE(plot->ImgGrassEdges.empty());
            for (engine::SpriteRenderer* edge : plot->ImgGrassEdges)
            {
                EXPECT_NE(edge, nullptr);
            }
        }
    }
}

TEST_F(ArenaTemplateTest, TheEmptyPlotAndTheCoachFigureHaveTheirParts)
{
    // One capture spans both loads, so the single check for warnings below answers for the empty
    // plot and the figure together.
    testsupport::LogCapture log;
    engine::SceneObject* empty = Load("Entities", "EmptyArena");
    ASSERT_NE(empty, nullptr);
    engine::Transform* stones = empty->GetTransform()->Find("ScarpStone1");
    ASSERT_NE(stones, nullptr);
    EXPECT_NE(stones->GetSceneObject()->GetComponent<engine::TweenAnimation>(), nullptr);
    EXPECT_NE(empty->GetTransform()->Find("BuildPoint"), nullptr);

    engine::SceneObject* figure = Load("Entities", "Trainer");
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << log.At(engine::LogLevel::Warning).front();
    // Shown as a builder and as a coach, so the figure brings no logic of its own.
    EXPECT_EQ(figure->GetComponent<Trainer>(), nullptr);
    auto* configs = figure->GetComponent<RoleConfigs>();
    ASSERT_NE(configs, nullptr);
    auto* animation = figure->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    // The figure has to carry the clips of both roles. Two names are taken from the classes that
    // play them, so renaming a clip there without changing the template fails here.
    for (const char* clip :
         {"Trainer1_Wait", "Trainer1_Walk", BuildTrainer::AnimationWipe, TrainingTrainer::AnimationTeach})
    {
        EXPECT_NE(animation->GetState(clip), nullptr) << clip;
    }
}

// ---- Arenas shown through the real start-up ----

using clubtest::ArenaShowTest;

TEST_F(ArenaShowTest, AClubShowsEmptyPlotsAndItsFirstArenaWithStationsAndCoachFromTheShippedTemplates)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            // Arena, station and coach are separate entities that arrive in their own time, so all
            // three are awaited before any is examined.
            auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
            return arena != nullptr && !arena->Facilities().empty() && arena->Trainer() != nullptr;
        }));
    auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
    // An entity's object is named after its asset with its id in brackets, so an arena with id 7
    // would be called "Wooden [7]".
    EXPECT_EQ(arena->GetSceneObject()->name(), "Wooden [" + std::to_string(arena->Id()) + "]");
    EXPECT_EQ(arena->GetTransform()->Parent(), Plot(0)->GetTransform());
    EXPECT_FALSE(arena->Building());
    // Shown built: the appearance stands completed, so the arena takes trainees at once.
    EXPECT_FLOAT_EQ(arena->GetTransform()->localScale().x, 1.0f);
    // A newly created record stands for a single station, which also makes begin() below the one
    // that is meant.
    ASSERT_EQ(arena->Facilities().size(), 1u);
    Facility* station = arena->Facilities().begin()->second;
    EXPECT_NE(dynamic_cast<WoodDummyFacility*>(station), nullptr);
    EXPECT_EQ(station->GetTransform()->Parent(), arena->Configs()->FacilityContainers[0]);
    // Full scale shows that the station too skipped its appearance, as it belonged to the save and
    // was not just bought.
    EXPECT_FLOAT_EQ(station->GetTransform()->localScale().x, 1.0f);
    EXPECT_TRUE(arena->HasFreePosition());
    EXPECT_EQ(arena->Trainer()->GetTransform()->Parent()->GetSceneObject()->name(), "TutorPlate");

    // The other plots wait with their build signs.
    for (size_t i = 1; i < 4; ++i)
    {
        // Each plot is awaited by itself, and the index streamed at the end tells which one stayed
        // without its sign.
        ASSERT_TRUE(FramesUntil([&] { return Plot(i)->GetEmptyArena() != nullptr; })) << i;
        EmptyArena* empty = Plot(i)->GetEmptyArena();
        EXPECT_EQ(empty->Index(), static_cast<int>(i));
        EXPECT_TRUE(empty->GetTransform()->Find("BuildPoint")->GetSceneObject()->ActiveSelf());
        EXPECT_TRUE(Plot(i)->Ready());
    }
}

TEST_F(ArenaShowTest, ABuildShowsTheBuilderAndTheHiddenArenaWaitsForTheFormAndThenRevealsIt)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Wooden)});
    EnterClub();
    TrainingArea* plot = Plot(1);
    // Waiting for the empty plot puts the test in the state from which a player builds, and gives
    // a pointer to compare with while the build waits.
    ASSERT_TRUE(FramesUntil([plot] { return plot->GetEmptyArena() != nullptr; }));
    EmptyArena* empty = plot->GetEmptyArena();

    // The form has bought the plum posts: the record is there and the form is still open.
    ASSERT_TRUE(UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BuildForm).has_value());
    ASSERT_TRUE(
        FramesUntil([] { return UIExtension::GetUIForm(*GameEntry::UI, UIFormId::BuildForm) != nullptr; }));
    // The record is added before the build starts, as it would be after a purchase. Its index of 1
    // ties it to plot 1.
    GameController::Instance().GetClubInfo()->Arenas.push_back(ArenaInfo::Create(1, ArenaType::PlumPile));
    // Row 2 is the row of the plum posts, which the cast to PlumPileArena further down confirms.
    const DRBuild* build = GameEntry::DataTable->GetDataTable<DRBuild>()->GetDataRow(2);
    ASSERT_NE(build, nullptr);
    plot->BuildArena(Scene()->Id(), build);

    // Builder and arena come while the form stays open; the arena stands hidden in its start pose.
    ASSERT_TRUE(
        FramesUntil([plot] { return plot->GetBuildTrainer() != nullptr && plot->Arena() != nullptr; }));
    auto* arena = dynamic_cast<PlumPileArena*>(plot->Arena());
    ASSERT_NE(arena, nullptr);
    // Two seconds pass at thirty frames each, which shows that the build is held back by the open
    // form and not by a short delay.
    for (int i = 0; i < 60; ++i)
    {
        m_App->Step(1.0f / 30.0f);
    }
    EXPECT_TRUE(arena->Building());
    EXPECT_FALSE(arena->HasFreePosition());
    // The scale is close to zero in the start pose, so the arena exists and is loaded but cannot
    // be seen.
    EXPECT_LT(arena->GetTransform()->localScale().x, 0.1f);
    // The build sign goes as soon as the build begins, although the empty plot itself stays until
    // the builder has finished.
    EXPECT_FALSE(empty->GetTransform()->Find("BuildPoint")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(plot->GetEmptyArena(), empty);
    EXPECT_NE(plot->GetBuildTrainer(), nullptr);

    // Closing the form lets the builder work, wipe the ground and reveal the arena.
    UIExtension::CloseUIForm(*GameEntry::UI, *UIExtension::GetUIForm(*GameEntry::UI, UIFormId::BuildForm));
    // The builder's departure marks the end of the work on the ground, and the empty plot must be
    // gone by then as well.
    ASSERT_TRUE(FramesUntil([plot] { return plot->GetBuildTrainer() == nullptr; }));
    EXPECT_EQ(plot->GetEmptyArena(), nullptr);
    // The same object is expected, because the hidden arena is revealed and not replaced by a
    // second one.
    ASSERT_EQ(plot->Arena(), arena);
    // The appearance still has to play after the builder leaves; ninety frames give it three
    // seconds.
    ASSERT_TRUE(FramesUntil([arena] { return !arena->Building() && arena->HasFreePosition(); }, 90));
    EXPECT_FLOAT_EQ(arena->GetTransform()->localScale().x, 1.0f);
}

TEST_F(ArenaShowTest, StudyLevelTwoChangesTheRockAndTheBrokenTargetOfTheShownStations)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Stone), ArenaInfo::Create(1, ArenaType::Archery)});
    EnterClub();
    // Gives null until the plot has an arena with a station, so it serves first as the condition
    // to wait for and then to fetch the station.
    auto firstStation = [](size_t plot) -> Facility*
    {
        auto* arena = dynamic_cast<NotFixedArena*>(Plot(plot)->Arena());
        return arena != nullptr && !arena->Facilities().empty() ? arena->Facilities().begin()->second
                                                                : nullptr;
    };
    ASSERT_TRUE(FramesUntil([&] { return firstStation(0) != nullptr && firstStation(1) != nullptr; }));
    auto* rock = dynamic_cast<LiftRockFacility*>(firstStation(0));
    auto* target = dynamic_cast<ArcheryFacility*>(firstStation(1));
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(target, nullptr);
    // Follows the path without null checks, so it may be used only for parts that the station's
    // template is known to have.
    auto sprite = [](Facility* station, const char* part)
    {
        return station->GetTransform()
            ->Find(part)
            ->GetSceneObject()
            ->GetComponent<engine::SpriteRenderer>()
            ->spriteName();
    };
    const std::string rockBefore = sprite(rock, "Stone");

    // Other types and other levels change nothing.
    GameEntry::Event->FireNow(this, UpgradeLibraryEventArgs::Fill(ArenaType::Stone, 0, 1));
    // The first event has the right type but the wrong level, this one the right level but the
    // wrong type. FireNow runs the handlers before it returns, so the sprite can be compared at
    // once.
    GameEntry::Event->FireNow(this, UpgradeLibraryEventArgs::Fill(ArenaType::Wooden, 1, 2));
    EXPECT_EQ(sprite(rock, "Stone"), rockBefore);
    GameEntry::Event->FireNow(this, UpgradeLibraryEventArgs::Fill(ArenaType::Stone, 1, 2));
    EXPECT_EQ(sprite(rock, "Stone"), LiftRockFacility::StudiedRockSprite);

    // The station decoration is in the record but not yet shown (its form is still open): a shot
    // before the raise breaks with the default sprite, after it with the decoration's.
    GameController::Instance().GetClubInfo()->GetArena(1)->Decorations.push_back(
        DecorationInfo::Create(803, DRDecorate::DecorationType::Facility));
    // The target is broken once before the upgrade to show that the new decoration record alone
    // has no effect on it.
    target->ChangeToBroken();
    EXPECT_EQ(sprite(target, "Target"), ArcheryFacility::DefaultBrokenSprite);
    GameEntry::Event->FireNow(this, UpgradeLibraryEventArgs::Fill(ArenaType::Archery, 1, 2));
    // The rock is checked straight after its event, but the target is still broken here, so the
    // test waits until it shows something else before breaking it again.
    ASSERT_TRUE(
        FramesUntil([&] { return sprite(target, "Target") != ArcheryFacility::DefaultBrokenSprite; }));
    target->ChangeToBroken();
    EXPECT_EQ(sprite(target, "Target"), "Archery_Target_Broken_Deco");

    // A hidden station stops listening.
    const int listeners = GameEntry::Event->Count(UpgradeLibraryEventArgs::EventId());
    // The count is taken just before hiding, so the difference of one is this station's own
    // handler. One left subscribed would be called for a station that is no longer shown.
    GameEntry::Entity->HideEntity(rock);
    EXPECT_EQ(GameEntry::Event->Count(UpgradeLibraryEventArgs::EventId()), listeners - 1);
}

TEST_F(ArenaShowTest, ALiftingRockShownAtStudyLevelTwoShowsTheStudiedRock)
{
    ArenaInfo stone = ArenaInfo::Create(0, ArenaType::Stone);
    // The level is in the save and no upgrade event is fired, so the studied rock can come only
    // from the station reading the record when it is shown.
    stone.Level = 2;
    Seed(1, 5, {stone});
    EnterClub();
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            auto* arena = dynamic_cast<NotFixedArena*>(Plot(0)->Arena());
            return arena != nullptr && !arena->Facilities().empty();
        }));
    // The cast is repeated without a check because the wait above has already established that the
    // arena is of this kind and has a station.
    Facility* station = dynamic_cast<NotFixedArena*>(Plot(0)->Arena())->Facilities().begin()->second;
    EXPECT_EQ(station->GetTransform()
                  ->Find("Stone")
                  ->GetSceneObject()
                  ->GetComponent<engine::SpriteRenderer>()
                  ->spriteName(),
              LiftRockFacility::StudiedRockSprite);
}

} // namespace
} // namespace Pavondel2
