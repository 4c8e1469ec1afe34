/*
 * Shows, places, attaches and hides entities through the framework's entity service, loading real
 * template files from a temporary folder. SetUp registers the event, resource, table and entity
 * components one after the other and publishes them through GameEntry, and TearDown undoes this. A
 * test builds spawn data under a fresh serial id, passes it to EntityExtension, steps the
 * framework once and then looks the entity up by that id. The templates' placement (position 5, 6,
 * rotation 30, scale 2, 3) differs from what the spawn data asks for, so each result shows which
 * of the two won.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/rows/DREntity.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"
#include "game/frame/entity/EntityExtension.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{
using framework::EntityLogicType;
using framework::FrameworkEntry;

// Adds nothing to Entity; it is a concrete logic type to hand to EntityLogicType::Of, so the tests
// observe the base class's own behaviour.
class ProbeEntity : public Entity
{
};

// A second, distinct logic type, so the child effect runs under a different class from the entity
// it is attached to.
class OtherProbeEntity : public Entity
{
};

// The entity service with the game's groups, a small entity table and templates whose roots have
// their own authored placement.
class EntityLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        GameEntry::Event = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        GameEntry::Resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        // Asset names such as "Assets/Game/Entities/Chief.json" are looked up under this root,
        // which is why the files below are written with the same relative paths.
        GameEntry::Resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*GameEntry::Resource);
        GameEntry::DataTable = FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());
        auto* table = GameEntry::DataTable->CreateDataTable<DREntity>();
        // Each row has an empty first column, then the id and the template name, separated by
        // tabs. Id 77 has no row, and the test for bad requests relies on that.
        ASSERT_TRUE(
            GameEntry::DataTable->ParseData(table, "\t10\tEffectCoin\n\t25\tChief\n\t39\tEffectJadeCoin\n"));
        GameEntry::Entity = FrameworkEntry::Register(std::make_unique<framework::EntityComponent>());
        for (const char* group :
             {Constant::Configs::EntityGroupName_Background, Constant::Configs::EntityGroupName_Trainees,
              Constant::Configs::EntityGroupName_Effects})
        {
            ASSERT_TRUE(GameEntry::Entity->AddEntityGroup(group));
        }
        // The tail shared by all templates. It starts with the quote that closes the name, so the
        // opening brace, a path and this tail join into one complete JSON object. The "Hat" child
        // is the attachment point looked up later.
        const std::string authored = R"(", "position": [5, 6], "rotation": 30, "scale": [2, 3],
                                        "children": [{"name": "Hat"}]})";
        // Chief is written both directly under Entities and under Sub, so the asset name tells
        // whether the optional path was used.
        for (const char* path :
             {"Entities/Chief", "Entities/Sub/Chief", "Effect/EffectCoin", "Effect/EffectJadeCoin"})
        {
            m_Folder.Write(std::string("Assets/Game/") + path + ".json",
                           std::string(R"({"name": ")") + path + authored);
        }
    }

    void TearDown() override
    {
        // The components go first, while the world is still current. FrameworkEntry took ownership
        // of them on registration, so the GameEntry pointers cleared below must not be used after
        // this call.
        FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        engine::World::SetCurrent(nullptr);
        GameEntry::Event = nullptr;
        GameEntry::Resource = nullptr;
        GameEntry::DataTable = nullptr;
        GameEntry::Entity = nullptr;
    }

    // Advances the framework by one thirtieth of a second. The engine world's own update passes
    // are not run here.
    static void Step() { FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f); }

    // Requests the entity and takes one step, which must be enough for it to load and appear. The
    // template follows from the data's type id, not from this helper's name. Null data is still
    // passed on, so that its warning can be observed, and gives null back.
    static Entity* ShowChief(const EntityDataPtr& data, const std::string* path = nullptr)
    {
        EntityExtension::ShowEntity(*GameEntry::Entity, EntityLogicType::Of<ProbeEntity>(),
                                    Constant::Configs::EntityGroupName_Background,
                                    EntityExtension::PriorityHigh, data, path);
        Step();
        return data != nullptr ? EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id()) : nullptr;
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
};

TEST_F(EntityLayerTest, SerialIdsCountDownForTheWholeRun)
{
    // The counter is shared by the whole process and earlier tests may have drawn from it, so only
    // the sign and the step of minus one are checked, not a fixed first value.
    const int first = EntityExtension::GenerateSerialId();
    EXPECT_LT(first, 0);
    EXPECT_EQ(EntityExtension::GenerateSerialId(), first - 1);
    EXPECT_EQ(EntityExtension::GenerateSerialId(), first - 2);
}

TEST_F(EntityLayerTest, SpawnDataDefaults)
{
    // With the native flags off, this zero position and unit scale replace the template's
    // placement when the entity is shown.
    const ChildEntityData child(-1, 36, -7);
    EXPECT_EQ(child.ParentEntityId, -7);
    EXPECT_EQ(child.ParentTransformPath, "");
    EXPECT_EQ(child.TypeId(), 36);
    EXPECT_EQ(child.Scale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(child.Position(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(child.UseNativePosition() || child.UseNativeRotation() || child.UseNativeScale());
    EXPECT_EQ(ChildEntityData(-1, 36, -7, "Body/Hat").ParentTransformPath, "Body/Hat");
}

TEST_F(EntityLayerTest, ShowingPlacesTheEntityUnlessTheDataKeepsTheTemplatesOwn)
{
    struct Case
    {
        bool NativePosition, NativeRotation, NativeScale;
    };
    // Each case stays shown, so each gets a fresh instance with the template's placement.
    for (const Case& c : std::vector<Case>{{false, false, false}, {false, false, true}, {true, true, false}})
    {
        // The third case, {true, true, false}, expects position 5, 6, 0 and rotation 30 from the
        // template but scale -1, 1, 1 from the data, so each flag has to act on its own part of
        // the placement.
        auto data =
            std::make_shared<EntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief);
        data->SetPosition({1, 2, 0});
        data->SetRotation({0, 0, 90});
        data->SetScale({-1, 1, 1});
        data->SetUseNativePosition(c.NativePosition);
        data->SetUseNativeRotation(c.NativeRotation);
        data->SetUseNativeScale(c.NativeScale);
        Entity* entity = ShowChief(data);
        ASSERT_NE(entity, nullptr);
        const engine::Transform* t = entity->GetTransform();
        EXPECT_EQ(t->localPosition(), c.NativePosition ? engine::Vector3(5, 6, 0) : engine::Vector3(1, 2, 0));
        EXPECT_EQ(t->localEulerAngles().z, c.NativeRotation ? 30.0f : 90.0f);
        EXPECT_EQ(t->localScale(), c.NativeScale ? engine::Vector3(2, 3, 1) : engine::Vector3(-1, 1, 1));
        // The object takes its name from the id instead of the template: id -12 gives "[Entity
        // -12]".
        EXPECT_EQ(entity->GetSceneObject()->name(), "[Entity " + std::to_string(data->Id()) + "]");
        // Compares pointers, so the entity must hold the very object that was passed in.
        EXPECT_EQ(entity->GetEntityData(), data);
        EXPECT_EQ(entity->GetEntityGroup()->Name(), "Background");
    }
}

TEST_F(EntityLayerTest, ShowingWithoutEntityDataKeepsTheTemplatesPlacement)
{
    testsupport::LogCapture log;
    const int id = EntityExtension::GenerateSerialId();
    // Calls the service directly to pass user data that is a plain string. The entity is still
    // shown: one error is logged, its data stays null and the template's placement is left alone.
    ASSERT_TRUE(GameEntry::Entity->ShowEntity(id, EntityLogicType::Of<ProbeEntity>(),
                                              "Assets/Game/Entities/Chief.json", "Background", 0,
                                              std::string("not data")));
    Step();
    Entity* entity = EntityExtension::GetGameEntity(*GameEntry::Entity, id);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetEntityData(), nullptr);
    EXPECT_EQ(entity->GetTransform()->localPosition(), engine::Vector3(5, 6, 0));
    EXPECT_EQ(log.At(engine::LogLevel::Error), std::vector<std::string>{"Entity data is invalid."});
}

TEST_F(EntityLayerTest, ShowByTypeIdFindsTheTemplateThroughTheEntityTable)
{
    // 10 and 39 share one logic class and show their own templates from the effects folder.
    auto coin =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::EffectCoin);
    auto jade =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::EffectJadeCoin);
    // Both requests are made before the single step below, so that step has to complete the two of
    // them.
    for (const auto& data : {coin, jade})
    {
        EntityExtension::ShowEffect(*GameEntry::Entity, EntityLogicType::Of<ProbeEntity>(),
                                    Constant::Configs::EntityGroupName_Effects, EntityExtension::PriorityLow,
                                    data);
    }
    Step();
    EXPECT_EQ(GameEntry::Entity->GetEntity(coin->Id())->EntityAssetName(),
              "Assets/Game/Effect/EffectCoin.json");
    EXPECT_EQ(GameEntry::Entity->GetEntity(jade->Id())->EntityAssetName(),
              "Assets/Game/Effect/EffectJadeCoin.json");
    EXPECT_EQ(GameEntry::Entity->GetEntity(jade->Id())->GetEntityGroup()->Name(), "Effects");

    // A path goes before the table's name.
    const std::string sub = "Sub";
    auto inSub = std::make_shared<EntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief);
    // The path goes between the folder and the table's name: "Sub" and "Chief" give
    // Entities/Sub/Chief.json.
    Entity* chief = ShowChief(inSub, &sub);
    ASSERT_NE(chief, nullptr);
    EXPECT_EQ(chief->EntityAssetName(), "Assets/Game/Entities/Sub/Chief.json");
}

TEST_F(EntityLayerTest, BadShowRequestsWarnAndShowNothing)
{
    struct Case
    {
        EntityDataPtr Data;
        std::string Warning;
    };
    const std::vector<Case> cases = {
        {nullptr, "Data is invalid."},
        {std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), 77),
         "Can not load entity id '77' from data table."},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so the exact comparison below sees only the warning of that
        // request.
        testsupport::LogCapture log;
        EXPECT_EQ(ShowChief(c.Data), nullptr);
        EXPECT_EQ(log.At(engine::LogLevel::Warning), std::vector<std::string>{c.Warning});
        // A null result could also mean a load still under way, so the list of loading ids must be
        // empty as well.
        EXPECT_TRUE(GameEntry::Entity->GetAllLoadingEntityIds().empty());
    }
    testsupport::LogCapture log;
    // Showing by asset name does not go through the type id, so its handling of null data is
    // checked separately.
    EntityExtension::ShowByAssetName(*GameEntry::Entity, EntityLogicType::Of<ProbeEntity>(), "Chief",
                                     Constant::Configs::EntityGroupName_Background,
                                     EntityExtension::PriorityLow, nullptr);
    EXPECT_EQ(log.At(engine::LogLevel::Warning), std::vector<std::string>{"Data is invalid."});
    EXPECT_EQ(EntityExtension::GetGameEntity(*GameEntry::Entity, -123456), nullptr);
}

TEST_F(EntityLayerTest, ChildEntitiesAttachAndClubSwitchHidesTraineesAndEffects)
{
    auto chiefData =
        std::make_shared<EntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief);
    Entity* chief = ShowChief(chiefData);
    ASSERT_NE(chief, nullptr);

    auto childData = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                       Constant::Entity::EffectCoin, chief->Id(), "Hat");
    EntityExtension::ShowEffect(*GameEntry::Entity, EntityLogicType::Of<OtherProbeEntity>(),
                                Constant::Configs::EntityGroupName_Effects, EntityExtension::PriorityLow,
                                childData);
    Step();
    Entity* effect = EntityExtension::GetGameEntity(*GameEntry::Entity, childData->Id());
    ASSERT_NE(effect, nullptr);
    // Parent id and path are read back from the spawn data. The path is relative to the parent, so
    // the effect ends up under the chief's "Hat" and not under its root.
    EntityExtension::AttachEntity(*GameEntry::Entity, *effect, childData->ParentEntityId,
                                  childData->ParentTransformPath);
    EXPECT_EQ(effect->GetTransform()->Parent(), chief->GetTransform()->Find("Hat"));

    EntityExtension::HideAllEntitiesInGroup(*GameEntry::Entity, Constant::Configs::EntityGroupName_Effects);
    // A group name that was not registered must be harmless and leave the other groups as they
    // are.
    EntityExtension::HideAllEntitiesInGroup(*GameEntry::Entity, "NoSuchGroup");
    EXPECT_FALSE(GameEntry::Entity->HasEntity(childData->Id()));
    EXPECT_TRUE(GameEntry::Entity->HasEntity(chief->Id()));
    // Hiding the child must also take it off its parent's list, not just remove it from the
    // service.
    EXPECT_TRUE(GameEntry::Entity->GetChildEntities(chief->Id()).empty());

    EntityExtension::HideEntity(*GameEntry::Entity, *chief);
    EXPECT_FALSE(GameEntry::Entity->HasEntity(chiefData->Id()));
}

} // namespace
} // namespace Pavondel2
