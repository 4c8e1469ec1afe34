/*
 * Checks how staff figures (clerks, a coach and the recruiter) are dressed, hung, animated and put
 * away, using running entity services instead of mocks. The fixture builds tables, templates and
 * one counter, and each test then shows a figure under that counter, calls its methods and reads
 * back its state and the entities around it. Figures and effects arrive some frames after they are
 * requested, so the number of frames run between a call and its check is part of what is tested.
 * Hidden figures return to a pool, so a later showing can hand back the same object with a new id.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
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
#include "game/club/people/PeopleComponents.h"
#include "game/club/people/RecruitTrainer.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/club/people/RoleConfigs.h"
#include "game/club/people/Trainer.h"
#include "game/club/people/TrainerData.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/ParticleEffects.h"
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
using engine::Vector3;

// An empty logic type is enough here, because the counter only has to exist as a parent with a
// transform tree.
class CounterEntity : public Entity
{
};

// The entity, resource, table and setting services over a small asset folder: the shipped person
// templates, a Role atlas of four sprites, a counter with a desk to hang clerks on and bare effect
// templates (the spark has no particles, so it hides itself at the next entity update).
class StaffTest : public clubtest::ServiceWorldTest
{
protected:
    // The counter is shown last: its template must be written first, and every figure names it as
    // parent. A failed ASSERT here makes GoogleTest skip the test body, so tests can rely on the
    // services and the counter being there.
    void SetUp() override
    {
        ServiceWorldTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimationComponents();
        RegisterPeopleComponents();

        ASSERT_TRUE(StartServices());
        // The leading tab leaves the first column empty, so the id is the second field. Each name
        // in these rows has a bare template of the same name written further down.
        ASSERT_TRUE(clubtest::ParseTable<DREntity>("\t21\tFastReception\n\t24\tBubble\n\t35\tRestBubble\n"
                                                   "\t36\tHand\n\t37\tSpark\n"));
        // Four sprite names dress six parts, in the order head, body, arm, leg. Role 2 names
        // Missing_Body, which the atlas below does not contain, to give the case of a part without
        // a sprite.
        ASSERT_TRUE(clubtest::ParseTable<DRRole>(
            "\t1\t1\t1\t0\tReceptionist\tR_Head,R_Body,R_Arm,R_Leg\t0\t\t\t\t\t\t\n"
            "\t2\t2\t1\t0\tRecruiter\tR_Head,Missing_Body,R_Arm,R_Leg\t0\t\t\t\t\t\t\n"));
        ASSERT_TRUE(clubtest::ParseTable<DRDialog>("\t12\t10\t0\t0\t0\tDialog_12\n"
                                                   "\t13\t10\t0\t0\t0\tDialog_13\n"
                                                   "\t20\t10\t1\t0\t0\tDialog_20\n"
                                                   "\t21\t11\t0\t0\t0\tDialog_21\n"));

        for (const char* person : {"Receptionist", "Recruiter"})
        {
            CopyShipped(std::string("Assets/Game/Entities/") + person + ".json");
        }
        m_Folder.Write("Assets/Game/SpriteAtlas/Role.atlas.json", R"({"name": "Role", "sprites": [
            {"name": "R_Head", "shape": "circle", "size": [50, 50]},
            {"name": "R_Body", "shape": "rect", "size": [60, 70]},
            {"name": "R_Arm", "shape": "rect", "size": [16, 50]},
            {"name": "R_Leg", "shape": "rect", "size": [18, 50]}]})");
        m_Folder.Write("Assets/Game/Entities/Counter.json",
                       R"({"name": "Counter", "children": [{"name": "Desks", "position": [2, 0],
                           "children": [{"name": "Desk1", "position": [0, 1]}]}]})");
        // Its only child carries no sprite renderer, which gives the figure without body parts.
        m_Folder.Write("Assets/Game/Entities/Plain.json",
                       R"({"name": "Plain", "children": [{"name": "Body"}]})");
        WriteBareTemplates({"Entities/RestBubble", "Entities/Hand", "Entities/Bubble", "Effect/FastReception",
                            "Effect/Spark"});

        // The id is kept because figures refer to their parent by id, not by pointer.
        m_CounterId = EntityExtension::GenerateSerialId();
        EntityExtension::ShowByAssetName(*GameEntry::Entity, framework::EntityLogicType::Of<CounterEntity>(),
                                         "Counter", Constant::Configs::EntityGroupName_Background, 0,
                                         std::make_shared<EntityData>(m_CounterId, -1));
        Step(2);
        ASSERT_TRUE(GameEntry::Entity->HasEntity(m_CounterId));
    }

    // Shows a clerk at Desk1 and runs three frames so that it has arrived. The result is null if
    // it did not arrive or is not a RegisteredTrainer, so callers assert it first. After an
    // earlier clerk was hidden, the pointer may be that same object again.
    RegisteredTrainer* ShowClerk(int roleId = 1, AreaPosition side = AreaPosition::Right)
    {
        auto data = std::make_shared<RegisteredTrainerData>(EntityExtension::GenerateSerialId(), m_CounterId,
                                                            "Desks/Desk1", 3, side, roleId, "Receptionist");
        data->SetPosition({0.5f, -0.25f, 0.0f});
        data->SetScale({-1.0f, 1.0f, 1.0f});
        EntityExtension::ShowRegisteredTrainer(*GameEntry::Entity, data);
        Step(3);
        return dynamic_cast<RegisteredTrainer*>(
            EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id()));
    }

    // The entities hung on the clerk, of one kind.
    template <class T> int ChildrenOf(const Entity& parent) const
    {
        // The cast also accepts types derived from T, and it counts only direct children of this
        // parent, so other clerks' effects do not disturb the number.
        int count = 0;
        for (framework::EntityLogic* child : GameEntry::Entity->GetChildEntities(parent.Id()))
        {
            count += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Searches all loaded entities whatever their parent, which also catches an effect left behind
    // by a figure already hidden. The name must be the full asset path with its extension, such as
    // Assets/Game/Entities/Hand.json.
    static int ShownCount(const std::string& assetName)
    {
        int count = 0;
        for (framework::EntityLogic* entity : GameEntry::Entity->GetAllLoadedEntities())
        {
            count += entity->EntityAssetName() == assetName ? 1 : 0;
        }
        return count;
    }

    static std::string SpriteOf(const engine::SpriteRenderer* renderer)
    {
        return renderer->sprite() != nullptr ? renderer->spriteName() : std::string("<none>");
    }

    int m_CounterId = 0;
};

TEST_F(StaffTest, AClerkIsDressedByItsRoleAndHangsAtItsDesk)
{
    RegisteredTrainer* clerk = ShowClerk();
    ASSERT_NE(clerk, nullptr);
    EXPECT_EQ(clerk->GetSceneObject()->name(), "RegisteredTrainer [" + std::to_string(clerk->Id()) + "]");
    EXPECT_TRUE(clerk->Working());
    EXPECT_EQ(clerk->Index(), 3);
    EXPECT_EQ(clerk->RoleId(), 1);
    EXPECT_EQ(clerk->Position(), AreaPosition::Right);
    ASSERT_NE(clerk->Role(), nullptr);
    EXPECT_EQ(clerk->Role()->Id(), 1);

    // Hung under the counter's desk, placed relative to it: desk at (2, 1), offset (0.5, -0.25).
    EXPECT_EQ(GameEntry::Entity->GetParentEntity(clerk->Id())->Id(), m_CounterId);
    EXPECT_EQ(clerk->GetTransform()->Parent()->GetSceneObject()->name(), "Desk1");
    EXPECT_EQ(clerk->GetTransform()->position(), Vector3(2.5f, 0.75f, 0.0f));
    EXPECT_EQ(clerk->GetTransform()->localScale(), Vector3(-1.0f, 1.0f, 1.0f));

    const RoleConfigs* role = clerk->GetRoleConfigs();
    ASSERT_NE(role, nullptr);
    // The arm and leg names each appear twice because left and right share one sprite, and the
    // order must match that of All().
    const std::vector<std::string> expected = {"R_Head", "R_Body", "R_Arm", "R_Arm", "R_Leg", "R_Leg"};
    std::vector<std::string> shown;
    for (const engine::SpriteRenderer* part : role->All())
    {
        // This has to be an ASSERT, since SpriteOf dereferences the part on the next line.
        ASSERT_NE(part, nullptr) << "the template binds all six parts";
        shown.push_back(SpriteOf(part));
    }
    EXPECT_EQ(shown, expected);
    ASSERT_NE(clerk->CachedAnimation(), nullptr);
    EXPECT_TRUE(clerk->CachedAnimation()->IsPlaying("Reception_Wait"));
}

// The case without a role comes first, before any role in this test has replaced the template's
// sprites.
TEST_F(StaffTest, RoleSpritesFollowTheRowAndHidingWhitensTheFigure)
{
    struct Case
    {
        int RoleId;
        std::string Head, Body;
    };
    // No role keeps the template's own sprites; a sprite the atlas lacks leaves its part bare.
    for (const Case& c : {Case{-1, "Receptionist_Head", "Receptionist_Body"}, Case{2, "R_Head", "<none>"}})
    {
        RegisteredTrainer* clerk = ShowClerk(c.RoleId);
        ASSERT_NE(clerk, nullptr);
        const RoleConfigs* role = clerk->GetRoleConfigs();
        if (c.RoleId == -1)
        {
            EXPECT_EQ(clerk->Role(), nullptr);
            // The test atlas has no sprite of this name, so the renderer's name is compared
            // directly, without asking whether a sprite is loaded.
            EXPECT_EQ(role->ImgHead->spriteName(), c.Head);
            EXPECT_EQ(role->ImgBody->spriteName(), c.Body);
        }
        else
        {
            EXPECT_EQ(SpriteOf(role->ImgHead), c.Head);
            EXPECT_EQ(SpriteOf(role->ImgBody), c.Body);
        }
        // One part is tinted so that the check for white after hiding has something to undo.
        role->ImgArmLeft->SetColor({1.0f, 0.2f, 0.2f, 1.0f});
        GameEntry::Entity->HideEntity(clerk->Id());
        EXPECT_EQ(clerk->Role(), nullptr);
        // The parts are read after the figure was hidden, which works because hiding pools its
        // objects and does not destroy them.
        for (const engine::SpriteRenderer* part : role->All())
        {
            EXPECT_EQ(part->color(), engine::Color::White());
        }
    }

    // A figure without body parts is shown and hidden all the same.
    testsupport::LogCapture log;
    // The empty path hangs the figure on the counter itself, not on one of its desks. The log
    // capture is already running, so errors from both showing and hiding are caught.
    auto data =
        std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), m_CounterId, "", 1, "Plain");
    EntityExtension::ShowCoachMan(*GameEntry::Entity, data);
    Step(2);
    Entity* plain = EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<Trainer*>(plain)->GetRoleConfigs(), nullptr);
    EXPECT_EQ(GameEntry::Entity->GetParentEntity(data->Id())->Id(), m_CounterId);
    GameEntry::Entity->HideEntity(data->Id());
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(StaffTest, ARestShowsTheBubbleAndTheHandOnlyTheFirstTimes)
{
    for (int guideTimes : {0, 1, 2})
    {
        // Set on every pass and before StopReception, so each pass starts from its own count,
        // whatever the previous one left in the settings.
        SettingExtension::SetStoppedReceptionGuideTimes(guideTimes);
        RegisteredTrainer* clerk = ShowClerk();
        ASSERT_NE(clerk, nullptr);
        clerk->StopReception();
        EXPECT_FALSE(clerk->Working());
        Step(2);
        ASSERT_NE(clerk->BubbleEffect(), nullptr) << guideTimes;
        EXPECT_EQ(ChildrenOf<ReceptionBubbleEffect>(*clerk), 1);
        // With saved counts 0 and 1 the hand appears; with 2 only the bubble does.
        EXPECT_EQ(ShownCount("Assets/Game/Entities/Hand.json"), guideTimes <= 1 ? 1 : 0) << guideTimes;

        clerk->ResumeReception();
        Step(1);
        EXPECT_EQ(ShownCount("Assets/Game/Entities/Hand.json"), 0);
        // The clerk is put away before the next pass, so nothing of it is counted there.
        GameEntry::Entity->HideEntity(clerk->Id());
        Step(1);
    }
}

// Covers resuming when the bubble is already up: the bubble goes at once, the spark plays, and
// only after it does the clerk count as working and speak.
TEST_F(StaffTest, BackToWorkWaitsForTheSparkThenSaysOneLine)
{
    RegisteredTrainer* clerk = ShowClerk();
    ASSERT_NE(clerk, nullptr);
    clerk->StopReception();
    Step(2);
    ASSERT_NE(clerk->BubbleEffect(), nullptr);
    clerk->UpdateProgress(0.25f);

    clerk->ResumeReception();
    EXPECT_EQ(clerk->BubbleEffect(), nullptr);
    EXPECT_FALSE(clerk->Working()) << "not before the spark has come and gone";
    bool sawSpark = false;
    // Stops as soon as the clerk works, with ten frames as the limit. sawSpark remembers any frame
    // that had the spark, because it has hidden itself by the time the loop ends.
    for (int i = 0; i < 10 && !clerk->Working(); ++i)
    {
        Step();
        sawSpark = sawSpark || ChildrenOf<SparkEffect>(*clerk) == 1;
    }
    EXPECT_TRUE(sawSpark);
    EXPECT_TRUE(clerk->Working());
    // The spoken line is an entity too and needs frames to arrive before it can be counted.
    Step(2);
    EXPECT_EQ(ChildrenOf<BubbleEffect>(*clerk), 1) << "one back-to-work line";
    EXPECT_EQ(ChildrenOf<ReceptionBubbleEffect>(*clerk), 0);
}

TEST_F(StaffTest, ResumingWithoutABubbleWorksAtOnce)
{
    RegisteredTrainer* clerk = ShowClerk();
    ASSERT_NE(clerk, nullptr);
    // The rest ends before its bubble has arrived: the bubble never turns up afterwards.
    clerk->StopReception();
    // No frame runs between the two calls, so there is no bubble to take down and the spark
    // sequence is skipped; work resumes within the call itself.
    clerk->ResumeReception();
    EXPECT_TRUE(clerk->Working());
    // Gives a late bubble time to turn up, so the zero counts below mean that the request was
    // dropped.
    Step(3);
    EXPECT_EQ(ChildrenOf<ReceptionBubbleEffect>(*clerk), 0);
    EXPECT_EQ(ShownCount("Assets/Game/Entities/RestBubble.json"), 0);
}

TEST_F(StaffTest, HidingDuringTheSparkStopsItAndTheNextShowingWorks)
{
    RegisteredTrainer* clerk = ShowClerk();
    ASSERT_NE(clerk, nullptr);
    const int firstId = clerk->Id();
    clerk->StopReception();
    Step(2);
    clerk->ResumeReception();
    // Capturing starts after the resume, so only the hiding and the frames that follow are judged.
    testsupport::LogCapture log;
    GameEntry::Entity->HideEntity(firstId);
    Step(5);
    EXPECT_FALSE(clerk->Working()) << "the stopped sequence never sets it working";
    EXPECT_EQ(ShownCount("Assets/Game/Effect/Spark.json"), 0) << "the spark on its way is dropped";
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());

    RegisteredTrainer* again = ShowClerk();
    // Only because it is the same object do the checks below prove that working state, bubble and
    // hand id are reset on a new showing.
    ASSERT_EQ(again, clerk) << "the pooled figure is reused";
    EXPECT_TRUE(again->Working());
    EXPECT_EQ(again->BubbleEffect(), nullptr);
    EXPECT_EQ(again->GuideHandEntityId(), 0);
}

TEST_F(StaffTest, FastReceptionPlaysOneEffectWhileOn)
{
    // Must be set before the clerk is shown: the clerk then requests the effect by itself, as its
    // nonzero EffectId shows before OnFastReception is called.
    GameController::Instance().InFastRegister = true;
    auto data =
        std::make_shared<RegisteredTrainerData>(EntityExtension::GenerateSerialId(), m_CounterId,
                                                "Desks/Desk1", 0, AreaPosition::Left, 1, "Receptionist");
    EntityExtension::ShowRegisteredTrainer(*GameEntry::Entity, data);
    RegisteredTrainer* clerk = nullptr;
    // Runs one frame at a time and stops once the clerk exists. ShowClerk's three frames could let
    // the effect arrive too, and the state in between would be missed.
    for (int i = 0; i < 5 && clerk == nullptr; ++i)
    {
        Step();
        clerk =
            dynamic_cast<RegisteredTrainer*>(EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id()));
    }
    ASSERT_NE(clerk, nullptr);
    // The boost's event arrives while the effect is still on its way.
    EXPECT_NE(clerk->EffectId(), 0);
    // A nonzero EffectId with a null Effect means requested but not arrived. Once shown both are
    // set, and when switched off both are cleared.
    EXPECT_EQ(clerk->Effect(), nullptr);
    // A second request while the first is pending must not start another effect, hence the count
    // of exactly one below.
    clerk->OnFastReception(true);
    Step(3);
    EXPECT_EQ(ChildrenOf<FastReceptionEffect>(*clerk), 1);
    ASSERT_NE(clerk->Effect(), nullptr);
    EXPECT_EQ(ShownCount("Assets/Game/Effect/FastReception.json"), 1);

    clerk->OnFastReception(false);
    // No frame is run first, so switching off has to clear and hide the effect within the call.
    EXPECT_EQ(clerk->Effect(), nullptr);
    EXPECT_EQ(clerk->EffectId(), 0);
    EXPECT_EQ(ShownCount("Assets/Game/Effect/FastReception.json"), 0);

    // A boost that ends before its effect arrived leaves none behind.
    clerk->OnFastReception(true);
    clerk->OnFastReception(false);
    Step(3);
    EXPECT_EQ(ShownCount("Assets/Game/Effect/FastReception.json"), 0);
    EXPECT_EQ(clerk->EffectId(), 0);
}

TEST_F(StaffTest, TheRecruiterWorksEveryTenSeconds)
{
    auto data =
        std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), m_CounterId, "", 2, "Recruiter");
    EntityExtension::ShowRecruitTrainer(*GameEntry::Entity, data);
    // One frame is enough for the recruiter to arrive, and keeping it to one leaves the wait
    // before the first work almost whole.
    Step(1);
    auto* recruiter =
        dynamic_cast<RecruitTrainer*>(EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id()));
    ASSERT_NE(recruiter, nullptr);
    EXPECT_EQ(recruiter->GetSceneObject()->name(), "Recruit Trainer [" + std::to_string(data->Id()) + "]");
    engine::Animation* animation = recruiter->CachedAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("Recuit_Wait"));

    std::vector<int> starts;
    bool working = false;
    // Ten seconds take about 300 frames here, so starts fall near frames 300 and 601. A third
    // would come near 902, well past the end of the loop.
    for (int frame = 1; frame <= 640; ++frame)
    {
        Step();
        const bool now = animation->IsPlaying("Recuit_Work");
        // Only the change from not working to working is recorded, so a clip that plays over many
        // frames counts as one start.
        if (now && !working)
        {
            starts.push_back(frame);
        }
        working = now;
    }
    // Asserted before indexing, since fewer than two starts would make the reads below run out of
    // range.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GE(starts[0], 299);
    EXPECT_LE(starts[0], 302);
    // The starting frame does not add its own time: ten seconds plus one frame apart.
    EXPECT_GE(starts[1] - starts[0], 301);
    EXPECT_LE(starts[1] - starts[0], 302);
    // This is the state at frame 640. The second start comes at frame 604 at the latest (302 +
    // 302), so the work clip has at least 36 frames to finish.
    EXPECT_FALSE(working) << "back to waiting between the two";
}

} // namespace
} // namespace Pavondel2
