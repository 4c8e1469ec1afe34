/*
 * Checks that a game mode receives entity-shown events from OnEnter until OnLeave, and that
 * destroying an entered mode ends delivery too. The fixture registers the event, resource, data
 * table and entity services with FrameworkEntry, publishes them through GameEntry's static
 * pointers and prepares one entity row with its asset. Each test then shows an entity through
 * ShowChief, which steps the framework so that the shown event can reach whatever mode is
 * subscribed, and looks at what the mode recorded.
 */
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/rows/DREntity.h"
#include "game/frame/BaseGameMode.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"
#include "game/frame/entity/EntityExtension.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Pavondel2
{
namespace
{
using framework::EntityLogicType;
using framework::FrameworkEntry;

// Adds nothing to Entity; it only gives ShowEntity a concrete logic type to create.
class ProbeEntity : public Entity
{
};

// A mode that notes every entity it is told of.
class RecordingMode : public BaseGameMode
{
public:
    void OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e) override
    {
        BaseGameMode::OnShowEntitySuccess(sender, e);
        // The cast is unchecked, so this handler may only be bound to the show-success event.
        Shown.push_back(static_cast<const framework::ShowEntitySuccessEventArgs&>(e).Entity);
    }
    std::vector<framework::EntityLogic*> Shown;
};

// The event bus and the entity service over one small entity template.
class GameModeEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::World::SetCurrent(&m_World);
        // Register takes ownership, so the GameEntry pointers set here only borrow the services
        // and are valid until FrameworkEntry::Shutdown.
        GameEntry::Event = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        GameEntry::Resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        GameEntry::Resource->SetAssetRoot(m_Folder.Path());
        framework::RegisterEngineAssetLoaders(*GameEntry::Resource);
        GameEntry::DataTable = FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());
        auto* table = GameEntry::DataTable->CreateDataTable<DREntity>();
        ASSERT_TRUE(GameEntry::DataTable->ParseData(table, "\t25\tChief\n"));
        GameEntry::Entity = FrameworkEntry::Register(std::make_unique<framework::EntityComponent>());
        ASSERT_TRUE(GameEntry::Entity->AddEntityGroup(Constant::Configs::EntityGroupName_Background));
        // The asset can be written last because nothing loads it until ShowChief asks for the
        // entity.
        m_Folder.Write("Assets/Game/Entities/Chief.json", R"({"name": "Chief"})");
    }

    void TearDown() override
    {
        // Services go down while the world is still current and the GameEntry pointers are still
        // set. The pointers are cleared afterwards because they are static and would otherwise
        // dangle into the next test.
        FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        engine::World::SetCurrent(nullptr);
        GameEntry::Event = nullptr;
        GameEntry::Resource = nullptr;
        GameEntry::DataTable = nullptr;
        GameEntry::Entity = nullptr;
    }

    // Shows one entity and steps until its shown event has been delivered.
    static Entity* ShowChief()
    {
        // Each call takes a new serial id, so repeated calls show separate entities rather than
        // asking for the same one again.
        auto data =
            std::make_shared<EntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief);
        EntityExtension::ShowEntity(*GameEntry::Entity, EntityLogicType::Of<ProbeEntity>(),
                                    Constant::Configs::EntityGroupName_Background,
                                    EntityExtension::PriorityHigh, data);
        // ShowEntity only starts the work. If three steps are not enough, the lookup below finds
        // nothing, which is why callers compare the result with null.
        for (int i = 0; i < 3; ++i)
        {
            FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f);
        }
        return EntityExtension::GetGameEntity(*GameEntry::Entity, data->Id());
    }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
};

TEST_F(GameModeEventsTest, AModeHearsShownEntitiesExactlyWhileItIsEntered)
{
    RecordingMode mode;
    ASSERT_NE(ShowChief(), nullptr);
    EXPECT_TRUE(mode.Shown.empty());

    mode.OnEnter({});
    Entity* shown = ShowChief();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(mode.Shown, std::vector<framework::EntityLogic*>{shown});

    // Entering twice must not double the subscription.
    mode.OnEnter({});
    // Clearing after the second OnEnter leaves just the next show to count: a doubled subscription
    // would record 2 instead of 1.
    mode.Shown.clear();
    ShowChief();
    EXPECT_EQ(mode.Shown.size(), 1u);

    // One OnLeave is enough although OnEnter ran twice, so entries are not counted.
    mode.OnLeave(false);
    mode.Shown.clear();
    ASSERT_NE(ShowChief(), nullptr);
    EXPECT_TRUE(mode.Shown.empty());
}

TEST_F(GameModeEventsTest, AModeDroppedWhileEnteredLeavesNoHandlerBehind)
{
    {
        // The mode dies at the end of this block without OnLeave, so its destruction alone has to
        // end the subscription.
        auto mode = std::make_unique<RecordingMode>();
        mode->OnEnter({});
    }
    // Delivered to a destroyed mode this would crash.
    EXPECT_NE(ShowChief(), nullptr);
}

} // namespace
} // namespace Pavondel2
