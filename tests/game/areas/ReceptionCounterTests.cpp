/*
 * Shows a small club scene with two reception counters and checks how desks are shared out between
 * them, staffed, filled with visitors, rested and brought back. Each test first puts a club record
 * into the game controller with Club, and all but the timing test then call ShowScene. That order
 * matters, because the counters take their desks from the record when the scene is shown. Later
 * changes reach them through an upgrade event or through calls on the scene, and steps are run
 * before the results that take time are read.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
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
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneData.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/entity/EntityExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{
// A club scene with nothing but its two reception counters (4 wide, at y -6), shown through the
// entity layer with the shipped clerk template.
class ReceptionCounterTest : public clubtest::ServiceWorldTest
{
protected:
    void SetUp() override
    {
        ServiceWorldTest::SetUp();
        // The templates below name their components by type string, so the types are registered
        // before a scene is loaded from them. A fatal failure in any of the assertions that follow
        // keeps the test body from running.
        engine::RegisterRenderComponents();
        engine::RegisterAnimationComponents();
        RegisterEffectComponents();
        RegisterPeopleComponents();
        RegisterBusinessComponents();
        RegisterReceptionComponents();

        ASSERT_TRUE(StartServices());
        ASSERT_TRUE(clubtest::ParseTable<DREntity>("\t21\tFastReception\n\t24\tBubble\n\t35\tRestBubble\n"
                                                   "\t36\tHand\n\t37\tSpark\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRRole>("\t1\t1\t1\t0\tReceptionist\tR,R,R,R\t0\t\t\t\t\t\t\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRDialog>("\t12\t10\t0\t0\t0\tDialog_12\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRReception>("\t101\t1\t1\t4\t20\t1\n\t102\t2\t1\t3\t30\t1\n"
                                                      "\t201\t1\t1\t5\t60\t2\n"));
        SettingExtension::SetStoppedReceptionGuideTimes(5);

        CopyShipped("Assets/Game/Entities/Receptionist.json");
        m_Folder.Write("Assets/Game/SpriteAtlas/Role.atlas.json",
                       R"({"name": "Role", "sprites": [{"name": "R", "shape": "rect", "size": [50, 50]}]})");
        WriteBareTemplates({"Entities/RestBubble", "Entities/Hand", "Entities/Bubble", "Effect/FastReception",
                            "Effect/Spark"});
        // The expected positions come from these numbers. Each floor is at y -6.4 and its counter
        // 0.4 higher, so the counters are at world y -6, centred on x -3 and 3. FloorR leaves out
        // the two wait box fields, which lets a test see the default box.
        m_Folder.Write("Assets/Game/Entities/MiniClub.json", R"({"name": "MiniClub",
            "components": [{"type": "GameScene", "fields": {}},
                           {"type": "GameSceneConfigs", "fields": {"RegisteredAreas": ["FloorL", "FloorR"]}}],
            "children": [
              {"name": "FloorL", "position": [-3, -6.4], "components": [
                 {"type": "RegisteredArea", "fields": {"position": "Left", "entrance": "FloorL/Entrance",
                  "counter": "FloorL/Counter", "waitBoundsOffset": [0, -1], "waitBoundsSize": [3, 1]}}],
               "children": [{"name": "Counter", "position": [0, 0.4],
                             "components": [{"type": "BoxCollider2D", "fields": {"size": [4, 0.8]}}]},
                            {"name": "Entrance", "position": [0, -0.5]}]},
              {"name": "FloorR", "position": [3, -6.4], "components": [
                 {"type": "RegisteredArea", "fields": {"position": "Right", "entrance": "FloorR/Entrance",
                  "counter": "FloorR/Counter"}}],
               "children": [{"name": "Counter", "position": [0, 0.4],
                             "components": [{"type": "BoxCollider2D", "fields": {"size": [4, 0.8]}}]},
                            {"name": "Entrance", "position": [0, -0.5]}]}]})");
    }

    // The new record already holds desk 0, so the loop starts at 1 and Club(6) gives desks 0 to 5.
    // The reference is taken before the move: the controller then owns the record, which stays at
    // the same address, and a test can go on changing it.
    ClubInfo& Club(int desks)
    {
        auto club = std::make_unique<ClubInfo>(ClubInfo::Create(1));
        for (int d = 1; d < desks; ++d)
        {
            club->Receptions.push_back(ReceptionInfo::Create(d));
        }
        ClubInfo& ref = *club;
        GameController::Instance().SetClubInfo(std::move(club));
        return ref;
    }

    // The id is kept so that a test can hide the scene again. The steps give the scene and its
    // clerks time to appear, and the result is null if no GameScene is found under the id, which
    // callers assert on first.
    GameScene* ShowScene()
    {
        m_SceneId = EntityExtension::GenerateSerialId();
        EntityExtension::ShowGameScene(*GameEntry::Entity,
                                       std::make_shared<GameSceneData>(m_SceneId, "MiniClub"));
        Step(4);
        return dynamic_cast<GameScene*>(EntityExtension::GetGameEntity(*GameEntry::Entity, m_SceneId));
    }

    // The positions are local to the counter, so the same slot has the same x on both counters.
    static std::vector<float> ClerkXs(const RegisteredArea& area)
    {
        std::vector<float> xs;
        for (const auto& [desk, clerk] : area.Trainers())
        {
            (void)desk;
            xs.push_back(clerk->GetTransform()->localPosition().x);
        }
        return xs;
    }

    // The fixtures leave most tables out; their complaints are expected.
    testsupport::LogCapture m_Log;
    int m_SceneId = 0;
};

TEST_F(ReceptionCounterTest, SixDesksFillTheFirstCounterAndTwoPlacesOfTheSecond)
{
    Club(6);
    GameScene* scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RegisteredAreas().size(), 2u);
    RegisteredArea& left = *scene->RegisteredAreas()[0];
    RegisteredArea& right = *scene->RegisteredAreas()[1];

    EXPECT_TRUE(left.Ready());
    EXPECT_TRUE(right.Ready());
    EXPECT_EQ(left.Trainers().size(), 4u);
    EXPECT_EQ(right.Trainers().size(), 2u);
    EXPECT_TRUE(right.HasReception(4));
    EXPECT_TRUE(right.HasReception(5));
    EXPECT_FALSE(left.HasReception(4));
    // Capacity follows the number of desks at six places each: 4 desks give 24 and 2 give 12.
    EXPECT_EQ(left.GetMaxTraineeCount(), 24);
    EXPECT_EQ(right.GetMaxTraineeCount(), 12);

    // Slots from the counter's right end (4 wide, clerks 1.1 wide), facing the visitors.
    const std::vector<float> expected = {1.55f, 0.55f, -0.45f, -1.45f};
    const std::vector<float> xs = ClerkXs(left);
    ASSERT_EQ(xs.size(), 4u);
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        EXPECT_NEAR(xs[i], expected[i], 1e-5f) << i;
    }
    RegisteredTrainer* first = left.GetTrainer(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform()->Parent()->GetSceneObject()->name(), "Counter");
    EXPECT_EQ(first->GetTransform()->Parent()->Parent()->GetSceneObject()->name(), "FloorL");
    EXPECT_FLOAT_EQ(first->GetTransform()->localPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(first->GetTransform()->localScale().x, -1.0f);

    // The registering spot and the way out lie in front of the counter (world y -6).
    const engine::Vector3 spot = left.GetRegisteringPosition(2);
    EXPECT_FLOAT_EQ(spot.x, left.GetTrainer(2)->GetTransform()->position().x);
    EXPECT_FLOAT_EQ(spot.y, -6.5f);
    // The clerk in the first slot needs one point to leave by. Desk 5 is in the second slot of its
    // counter and needs two: one in front of its own clerk, then one at y -7 in line with clerk 4.
    EXPECT_EQ(left.GetDequeuePositions(0).size(), 1u);
    const std::vector<engine::Vector3> out = right.GetDequeuePositions(5);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].x, right.GetTrainer(5)->GetTransform()->position().x);
    EXPECT_FLOAT_EQ(out[1].x, right.GetTrainer(4)->GetTransform()->position().x);
    EXPECT_FLOAT_EQ(out[1].y, -7.0f);

    const engine::Bounds wait = left.GetWaitBounds();
    EXPECT_FLOAT_EQ(wait.center.x, -3.0f);
    // The offset counts from the entrance, not from the floor: -6.4 - 0.5 - 1 = -7.9.
    EXPECT_FLOAT_EQ(wait.center.y, -7.9f);
    EXPECT_FLOAT_EQ(wait.size.x, 3.0f);
    EXPECT_FLOAT_EQ(right.GetWaitBounds().size.x, 4.0f) << "the default box";
}

TEST_F(ReceptionCounterTest, ABoughtDeskJoinsOnlyItsOwnCounter)
{
    ClubInfo& club = Club(6);
    GameScene* scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    RegisteredArea& left = *scene->RegisteredAreas()[0];
    RegisteredArea& right = *scene->RegisteredAreas()[1];

    // The desk is added to the record first and announced afterwards. Four desks belong to the
    // first counter, so desk 6 falls to the second in slot 6 - 4 = 2, and the first keeps its four
    // clerks.
    club.AddReception(ReceptionInfo::Create(6), false);
    GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(6, DRUpgradeUI::UpgradeType::Reception, -1, true));
    // A level raised on a desk adds nothing.
    GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(2, DRUpgradeUI::UpgradeType::Reception, 1, false));
    Step(4);
    EXPECT_EQ(left.Trainers().size(), 4u);
    ASSERT_EQ(right.Trainers().size(), 3u);
    ASSERT_NE(right.GetTrainer(6), nullptr);
    EXPECT_NEAR(right.GetTrainer(6)->GetTransform()->localPosition().x, -0.45f, 1e-5f) << "slot 2";
    ASSERT_NE(right.GetQueue(6), nullptr);
    EXPECT_TRUE(right.GetQueue(6)->empty());
}

TEST_F(ReceptionCounterTest, NewVisitorsFillTheFirstCounterBeforeOverflowing)
{
    Club(6);
    GameScene* scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    RegisteredArea* left = scene->RegisteredAreas()[0];
    RegisteredArea* right = scene->RegisteredAreas()[1];
    EXPECT_EQ(scene->GetRegisteredArea(AreaPosition::Right), right);

    // MoveToArea just raises the count, so no visitors have to be created. The first counter holds
    // 24: after 23 it is still the choice, and one more sends newcomers to the second, which holds
    // 12.
    for (int i = 0; i < 23; ++i)
    {
        left->MoveToArea();
    }
    EXPECT_EQ(scene->GetRegisteredArea(), left) << "room for one more";
    left->MoveToArea();
    EXPECT_EQ(scene->GetRegisteredArea(), right);
    for (int i = 0; i < 12; ++i)
    {
        right->MoveToArea();
    }
    EXPECT_EQ(scene->GetRegisteredArea(), left) << "both full: the first";
}

TEST_F(ReceptionCounterTest, TheSceneSendsARestToTheCounterHoldingTheDesk)
{
    Club(6);
    GameScene* scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    RegisteredTrainer* clerk = scene->RegisteredAreas()[1]->GetTrainer(5);
    ASSERT_NE(clerk, nullptr);

    scene->StopReception(5);
    EXPECT_FALSE(clerk->Working());
    // Desks 4 and 5 are the only ones at this counter, so with 5 resting the best clerk has to be
    // 4.
    Step(2);
    EXPECT_EQ(scene->RegisteredAreas()[1]->FindBestRegisteredTrainer(),
              scene->RegisteredAreas()[1]->GetTrainer(4));
    scene->UpdateReceptionProgress(5, 0.5f);
    scene->StopReception(9); // no counter holds it
    scene->ResumeReception(5);
    // The clerk may need some steps to get back to work. The loop is bounded, so a clerk who stays
    // away ends in a failed check instead of a hang.
    for (int i = 0; i < 10 && !clerk->Working(); ++i)
    {
        Step();
    }
    EXPECT_TRUE(clerk->Working());
}

TEST_F(ReceptionCounterTest, HidingDropsClerksAndQueuesAndTheNextShowingBringsThemBack)
{
    Club(2);
    GameScene* scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    RegisteredArea& left = *scene->RegisteredAreas()[0];
    EXPECT_EQ(left.Trainers().size(), 2u);
    EXPECT_TRUE(scene->RegisteredAreas()[1]->Ready()) << "a counter without desks is ready at once";
    left.MoveToArea();

    // The reference to the first counter is still read after hiding, so the area has to survive
    // it. Clerks, queues and the visitor count are dropped, but Ready stays true, which means it
    // cannot tell whether clerks are present at the moment.
    GameEntry::Entity->HideEntity(m_SceneId);
    Step(2);
    EXPECT_TRUE(left.Trainers().empty());
    EXPECT_TRUE(left.Queues().empty());
    EXPECT_EQ(left.TotalTraineeCount(), 0);
    EXPECT_TRUE(left.Ready()) << "latched";

    // The second showing runs under a new id and staffs the counter again from the same club
    // record, so both desks return without being added anew.
    scene = ShowScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->RegisteredAreas()[0]->Trainers().size(), 2u);
    EXPECT_EQ(scene->RegisteredAreas()[0]->Queues().size(), 2u);
}

TEST_F(ReceptionCounterTest, RegisteringTimeComesFromTheDeskLevelTheBonusAndTheBoost)
{
    ClubInfo& club = Club(2);
    // Desk 1 is raised to level 2 while desk 0 stays at level 1, and the reception rows give 4 for
    // level 1 and 3 for level 2. The addition of 0.25 then shortens the time of desk 0 to 4 * (1 -
    // 0.25) = 3, and the boost takes it to 0 whatever the level.
    club.SaveReceptionAttribute(1, 1, 2, false);
    EXPECT_FLOAT_EQ(RegisteredArea::GetRegisteringDuration(club, 0), 4.0f);
    EXPECT_FLOAT_EQ(RegisteredArea::GetRegisteringDuration(club, 1), 3.0f);
    SettingExtension::SetReceptionIncomeAddition(0.25f);
    EXPECT_FLOAT_EQ(RegisteredArea::GetRegisteringDuration(club, 0), 3.0f);
    GameController::Instance().InFastRegister = true;
    EXPECT_FLOAT_EQ(RegisteredArea::GetRegisteringDuration(club, 0), 0.0f);
}

} // namespace
} // namespace Pavondel2
