/*
 * Checks how decorations change the look of an arena and its plot, by loading a seeded club and
 * reading sprite names and visibility from the scene. A decoration is kept in the arena's record
 * as an id and a type. Saved ones are applied silently while the club loads; a claim first goes
 * into the record and then fires an event, which the scene answers with sparkles once the upgrade
 * form has closed. Each test calls Seed, EnterClub and ArenaWithStations in this order, because
 * the arena and its stations can take some frames to appear.
 */
#include "engine/app/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/arenas/ArenaShowFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using Type = DRDecorate::DecorationType;

// An empty path means the root itself. A missing part and a part without a renderer both give
// "(none)", so a wrong path shows up as a failed comparison.
std::string SpriteAt(engine::Transform* root, const char* path)
{
    engine::Transform* part = path[0] == '\0' ? root : root->Find(path);
    auto* renderer =
        part != nullptr ? part->GetSceneObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    return renderer != nullptr ? renderer->spriteName() : std::string("(none)");
}

// The path has to exist. This reads the part's own switch and ignores its parents, so it can still
// be asked about an arena that has been hidden.
bool ActiveAt(engine::Transform* root, const char* path)
{
    return root->Find(path)->GetSceneObject()->ActiveSelf();
}

// Every sprite and visibility under a root, to tell that nothing changed.
std::vector<std::string> Look(engine::SceneObject& root)
{
    std::vector<std::string> look;
    // The argument true includes inactive objects. Without it, a piece switched off would drop out
    // of the list instead of being marked as hidden.
    for (auto* renderer : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        look.push_back(renderer->GetSceneObject()->name() + "=" + renderer->spriteName() +
                       (renderer->GetSceneObject()->ActiveInHierarchy() ? "" : " hidden"));
    }
    return look;
}

// The sparkles shown (each lives a second).
int DecorationEffects()
{
    int count = 0;
    for (framework::EntityLogic* entity : GameEntry::Entity->GetAllLoadedEntities())
    {
        // Entities of other kinds are loaded in the club as well, so the type decides what is
        // counted.
        count += dynamic_cast<DecorationEffect*>(entity) != nullptr ? 1 : 0;
    }
    return count;
}

class ArenaDecorationTest : public clubtest::ArenaShowTest
{
protected:
    // The id has to be in the table. ASSERT cannot be used in a function that returns a value, so
    // the expectation just reports which id was wrong.
    static const DRDecorate& Row(int id)
    {
        const DRDecorate* row = GameEntry::DataTable->GetDataTable<DRDecorate>()->GetDataRow(id);
        EXPECT_NE(row, nullptr) << id;
        return *row;
    }

    // Steps frames until the plot holds an arena of this kind with exactly that many stations and
    // a free position. If the wait runs out, the expectation fails, and the result is null only
    // when the arena itself is missing or of another kind.
    template <class Kind = NotFixedArena> Kind* ArenaWithStations(size_t plot, size_t stations)
    {
        Kind* arena = nullptr;
        EXPECT_TRUE(FramesUntil(
            [&]
            {
                // Asked again on each frame, since the plot may have no arena at first; the cast
                // of a null pointer is null too.
                arena = dynamic_cast<Kind*>(Plot(plot)->Arena());
                return arena != nullptr && arena->Facilities().size() == stations && arena->HasFreePosition();
            }));
        return arena;
    }

    // What the upgrade form does when the player claims a decoration.
    static void Claim(int plot, const DRDecorate& row)
    {
        // Returns false for a row the record already holds. No event is fired then, so the scene
        // is not told to apply it again.
        if (GameController::Instance().GetClubInfo()->GetArena(plot)->AddDecoration(row))
        {
            GameEntry::Event->Fire(nullptr, ApplyDecorationEventArgs::Fill(plot, &row));
        }
    }

    void OpenUpgradeForm()
    {
        ASSERT_TRUE(UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm).has_value());
        // Opening is only a request at first. Without this wait a test could claim before the form
        // is there and would not show that claims are held back.
        ASSERT_TRUE(FramesUntil(
            [] { return UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm); }));
    }

    // The form has to be open, because the lookup result is used directly.
    static void CloseUpgradeForm()
    {
        UIExtension::CloseUIForm(*GameEntry::UI,
                                 *UIExtension::GetUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm));
    }
};

TEST_F(ArenaDecorationTest, SavedDecorationsShowAtOnceWithoutEffectAndAClaimWaitsForTheFormThenSparkles)
{
    // The floor, the platform and the flowers are saved. The station (103), the tree (105) and the
    // carpet (106) are left out, to be claimed later in the test.
    ArenaInfo wooden = ArenaInfo::Create(0, ArenaType::Wooden);
    // Spelling out the first pair gives the list its element type; the other entries are built to
    // match it.
    for (const auto& [id, type] : {std::pair{101, Type::Floor}, {102, Type::Platform}, {104, Type::Flower}})
    {
        wooden.Decorations.push_back(DecorationInfo::Create(id, type));
    }
    Seed(1, 5, {wooden});
    EnterClub();
    auto* arena = ArenaWithStations(0, 1);
    ASSERT_NE(arena, nullptr);
    TrainingArea* plot = Plot(0);
    // A floor belongs to the plot, so its sprite is looked up there and not under the arena.
    EXPECT_EQ(SpriteAt(plot->GetTransform(), ""), "Wooden_Ground_Deco");
    // With no edges the loop below would pass without checking anything.
    ASSERT_FALSE(plot->ImgGrassEdges.empty());
    for (engine::SpriteRenderer* edge : plot->ImgGrassEdges)
    {
        EXPECT_EQ(edge->spriteName(), "Wooden_GrassEdge_Deco");
    }
    engine::Transform* root = arena->GetTransform();
    EXPECT_EQ(SpriteAt(root, "Platform"), "Wooden_Platform_Deco");
    // The flowers replace the weeds; the other optional pieces stay away.
    EXPECT_FALSE(ActiveAt(root, "Weeds"));
    EXPECT_TRUE(ActiveAt(root, "Flower"));
    EXPECT_FALSE(ActiveAt(root, "Arena/Tree"));
    EXPECT_FALSE(ActiveAt(root, "Platform/Carpet"));
    Facility* dummy = arena->Facilities().at(0);
    // The station keeps its plain sprite, as its decoration is not among the saved ones.
    EXPECT_EQ(SpriteAt(dummy->GetTransform(), "WoodenDummy"), "WoodenDummy");
    EXPECT_EQ(DecorationEffects(), 0);

    // Claimed on the open upgrade form: nothing shows until the form has closed.
    OpenUpgradeForm();
    Claim(0, Row(103));
    Claim(0, Row(105));
    Claim(0, Row(106));
    // Long enough for the claims to show if they did not wait for the form.
    Frames(30);
    EXPECT_EQ(SpriteAt(dummy->GetTransform(), "WoodenDummy"), "WoodenDummy");
    EXPECT_FALSE(ActiveAt(root, "Platform/Carpet"));
    EXPECT_EQ(DecorationEffects(), 0);
    CloseUpgradeForm();
    // The carpet was claimed last, so once it shows, the station and the tree are expected to be
    // done as well.
    ASSERT_TRUE(FramesUntil([&] { return ActiveAt(root, "Platform/Carpet"); }));
    EXPECT_EQ(SpriteAt(dummy->GetTransform(), "WoodenDummy"), "Wooden_Dummy_Deco");
    EXPECT_TRUE(ActiveAt(root, "Arena/Tree"));
    // The sparkles play on the station, the tree and the carpet where they stand.
    ASSERT_TRUE(FramesUntil([] { return DecorationEffects() >= 3; }, 10));
    std::set<engine::Transform*> sparkled;
    for (framework::EntityLogic* entity : GameEntry::Entity->GetAllLoadedEntities())
    {
        if (dynamic_cast<DecorationEffect*>(entity) != nullptr)
        {
            // An effect hangs under the part it plays on, so its parent tells where the sparkle
            // is.
            sparkled.insert(entity->GetTransform()->Parent());
        }
    }
    EXPECT_TRUE(sparkled.contains(root->Find("Arena/Tree")));
    EXPECT_TRUE(sparkled.contains(root->Find("Platform/Carpet")));
    EXPECT_TRUE(sparkled.contains(dummy->GetTransform()));
}

TEST_F(ArenaDecorationTest, TheTreeStandsOnTheSideAwayFromThePlotsFlagOnBothSidesOfTheClub)
{
    // Both plots get the same arena kind and the same tree, so just the side of the club differs.
    ArenaInfo left = ArenaInfo::Create(0, ArenaType::Wooden);
    ArenaInfo right = ArenaInfo::Create(1, ArenaType::Wooden);
    left.Decorations.push_back(DecorationInfo::Create(105, Type::Tree));
    right.Decorations.push_back(DecorationInfo::Create(105, Type::Tree));
    Seed(1, 5, {left, right});
    EnterClub();
    for (size_t plot : {0u, 1u})
    {
        SCOPED_TRACE(plot);
        ASSERT_NE(ArenaWithStations(plot, 1), nullptr);
        const float middle = Plot(plot)->GetTransform()->position().x;
        engine::Transform* tree = Plot(plot)->Arena()->GetTransform()->Find("Arena/Tree");
        ASSERT_TRUE(tree->GetSceneObject()->ActiveInHierarchy());
        // The product is negative only when tree and flag lie on opposite sides of the plot's
        // middle. A flag at +2 and a tree at -3 give -6, while a tree at +3 would give 6.
        EXPECT_LT((tree->position().x - middle) * (Plot(plot)->TransFlag->position().x - middle), 0.0f);
    }
}

TEST_F(ArenaDecorationTest, ASecondFloorReplacesTheFirstAndAClaimAlreadySavedChangesNothing)
{
    ArenaInfo stone = ArenaInfo::Create(0, ArenaType::Stone);
    stone.Decorations.push_back(DecorationInfo::Create(301, Type::Floor));
    stone.Decorations.push_back(DecorationInfo::Create(302, Type::Platform));
    Seed(1, 5, {stone});
    EnterClub();
    ASSERT_NE(ArenaWithStations(0, 1), nullptr);
    // The live record of the loaded club; the local one served only as the seed.
    ArenaInfo* record = GameController::Instance().GetClubInfo()->GetArena(0);

    // The same row again is refused: nothing to fire, the record stays as it was.
    EXPECT_FALSE(record->AddDecoration(Row(301)));
    EXPECT_FALSE(record->AddDecoration(Row(302)));
    ASSERT_EQ(record->Decorations.size(), 2u);

    // A second floor (another kind's, which the record does not ask about) takes the first one's place.
    EXPECT_TRUE(record->AddDecoration(Row(601)));
    ASSERT_EQ(record->Decorations.size(), 2u);
    // The new entry takes over index 0 and does not go to the end, so the platform keeps index 1.
    EXPECT_EQ(record->Decorations[0].Id, 601);
    EXPECT_EQ(record->Decorations[1].Id, 302);

    // The next club load applies only the second floor: ground, edges and the rock stands.
    SettingExtension::SetClubInfo(1, GameController::Instance().GetClubInfo());
    clubtest::StopGame(m_App);
    EnterClub();
    auto* arena = ArenaWithStations(0, 1);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(SpriteAt(Plot(0)->GetTransform(), ""), "Sword_Ground_Deco");
    EXPECT_EQ(Plot(0)->ImgGrassEdges.front()->spriteName(), "Sword_GrassEdge_Deco");
    // A floor reaches the station too: its stand is the station's own sprite, hence the empty
    // path.
    EXPECT_EQ(SpriteAt(arena->Facilities().at(0)->GetTransform(), ""), "Sword_Stand_Deco");
    // The platform keeps its stone look, since a floor replaces just what belongs to floors.
    EXPECT_EQ(SpriteAt(arena->GetTransform(), "Platform"), "Stone_Platform_Deco");
    EXPECT_EQ(DecorationEffects(), 0);
}

TEST_F(ArenaDecorationTest, AStationBuiltAfterAStationDecorationIsDecoratedFromTheStartWithoutEffect)
{
    ArenaInfo wooden = ArenaInfo::Create(0, ArenaType::Wooden);
    wooden.Decorations.push_back(DecorationInfo::Create(103, Type::Facility));
    Seed(1, 5, {wooden});
    EnterClub();
    auto* arena = ArenaWithStations(0, 1);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(SpriteAt(arena->Facilities().at(0)->GetTransform(), "WoodenDummy"), "Wooden_Dummy_Deco");

    // The record gets the new level before the event goes out, in the same order as a claim. The
    // event then leads to a second station under key 1.
    GameController::Instance().GetClubInfo()->GetArena(0)->GetAttributeInfo(1)->Level = 2;
    GameEntry::Event->Fire(nullptr, UpgradeEventArgs::Fill(0, DRUpgradeUI::UpgradeType::Arena, 1, false));
    ASSERT_TRUE(FramesUntil([arena] { return arena->Facilities().contains(1); }));
    Facility* added = arena->Facilities().at(1);
    // The look is checked while the station is still being built, to show that it does not wait
    // for the end of the work.
    EXPECT_TRUE(added->Building());
    EXPECT_EQ(SpriteAt(added->GetTransform(), "WoodenDummy"), "Wooden_Dummy_Deco");
    // Some frames more, so that an effect arriving late would be counted.
    Frames(5);
    EXPECT_EQ(DecorationEffects(), 0);
}

TEST_F(ArenaDecorationTest, ATrainerDecorationChangesNothingInTheScene)
{
    Seed(1, 5, {ArenaInfo::Create(0, ArenaType::Sword)});
    EnterClub();
    auto* arena = ArenaWithStations(0, 1);
    ASSERT_NE(arena, nullptr);
    // The coach's decoration, as a row of the table would carry it.
    DRDecorate trainer;
    // The row names ground, edge and stand sprites, so the plot would visibly change if its type
    // were ignored.
    ASSERT_TRUE(
        trainer.ParseDataRow("\t699\t6\t5\tDeco_Sword_Floor\t0.8,0.8,1\tDecorate_Desc_Sword_10\t1\tScene\t2,"
                             "1\t40\tSword_Ground_Deco,Sword_GrassEdge_Deco,Sword_Stand_Deco",
                             {}));
    // With any other type the comparison below would prove nothing about trainers.
    ASSERT_EQ(trainer.Type(), Type::Trainer);
    // Taken right before the row is applied, so a difference can only come from the calls and
    // frames that follow.
    const std::vector<std::string> before = Look(*Plot(0)->GetSceneObject());

    Plot(0)->ApplyDecoration(trainer, true);
    arena->ApplyDecoration(trainer, true);
    Frames(3);
    EXPECT_EQ(Look(*Plot(0)->GetSceneObject()), before);
    EXPECT_EQ(DecorationEffects(), 0);
}

TEST_F(ArenaDecorationTest, HidingPutsTheTemplateLookBackForTheNextUse)
{
    ArenaInfo archery = ArenaInfo::Create(0, ArenaType::Archery);
    // One decoration for each of five types, so that each reset checked below starts from a
    // changed look.
    for (const auto& [id, type] : {std::pair{801, Type::Floor},
                                   {802, Type::Platform},
                                   {803, Type::Facility},
                                   {804, Type::Flower},
                                   {808, Type::Exclusive}})
    {
        archery.Decorations.push_back(DecorationInfo::Create(id, type));
    }
    Seed(1, 5, {archery});
    EnterClub();
    auto* arena = ArenaWithStations(0, 1);
    ASSERT_NE(arena, nullptr);
    // Stops the test here if the station is of another kind, before it is told to break.
    auto* target = dynamic_cast<ArcheryFacility*>(arena->Facilities().at(0));
    ASSERT_NE(target, nullptr);
    engine::Transform* root = arena->GetTransform();
    EXPECT_EQ(SpriteAt(target->GetTransform(), "Target"), "Archery_Target_Deco");
    // A decorated target shown breaks with its own broken sprite, not the plain one.
    target->ChangeToBroken();
    EXPECT_EQ(SpriteAt(target->GetTransform(), "Target"), "Archery_Target_Broken_Deco");
    EXPECT_TRUE(ActiveAt(root, "Exclusive"));

    // The root and the target are still read afterwards. This works because a hidden entity is
    // kept for its next use and its objects stay alive.
    GameEntry::Entity->HideEntity(arena);
    Frames(2);
    EXPECT_EQ(SpriteAt(root, "Platform"), "Archery_Platform");
    // The flowers had replaced the weeds, so the reset has to switch both back.
    EXPECT_TRUE(ActiveAt(root, "Weeds"));
    EXPECT_FALSE(ActiveAt(root, "Flower"));
    EXPECT_FALSE(ActiveAt(root, "Exclusive"));
    // The target was both decorated and broken, and hiding undoes the two together.
    EXPECT_EQ(SpriteAt(target->GetTransform(), "Target"), "Target1");

    // The plot, hidden with its club, gives back its ground and grass edges.
    TrainingArea* plot = Plot(0);
    // Hiding the arena leaves the plot as it was: the ground belongs to the plot, which restores
    // it in its own OnHide.
    EXPECT_EQ(SpriteAt(plot->GetTransform(), ""), "Archery_Ground_Deco");
    plot->OnHide();
    // The plot falls back to the ground of an empty plot and not to the plain ground of the
    // archery arena, because the next use may bring another kind.
    EXPECT_EQ(SpriteAt(plot->GetTransform(), ""), "EmptyArena");
    for (engine::SpriteRenderer* edge : plot->ImgGrassEdges)
    {
        EXPECT_EQ(edge->spriteName(), "Plot_GrassEdge");
    }
}

} // namespace
} // namespace Pavondel2
