/*
 * Drives DataTableExtension::LoadDataTable through a running framework instead of calling the
 * parser directly. The fixture registers the event, resource and data table components and records
 * the asset names that the success and failure events report. A load has two stages: the call
 * creates the table at once, and the rows and the event arrive only while RunFrames advances the
 * framework. The part of the name before the underscore selects the row type and the part after it
 * names the table. Requests that cannot be served are expected as log lines, not as exceptions.
 */
#include "DataTestSupport.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/datatable/LoadDataTableEventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/DataTableExtension.h"
#include "game/data/rows/DRScene.h"
#include "game/frame/AssetUtility.h"

#include <any>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Pavondel2
{
namespace
{

using Tests::LogCapture;

// A framework with events, resources read from the source tree and data tables.
class LoadDataTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The framework entry is static and outlives a single test, so whatever is still
        // registered is shut down before new components go in.
        framework::FrameworkEntry::Shutdown();
        // Register takes over the unique_ptr and returns a plain pointer, so the fixture uses the
        // component without owning it.
        m_Events = framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        auto resource = std::make_unique<framework::ResourceComponent>();
        // The root is set before the move below, after which the local pointer is empty.
        resource->SetAssetRoot(Tests::SourceDir());
        framework::FrameworkEntry::Register(std::move(resource));
        m_DataTables = framework::FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());

        // Both handlers capture this and write to the members below. TearDown shuts the framework
        // down while the fixture still exists.
        m_Events->Subscribe(framework::LoadDataTableSuccessEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                // The cast relies on the event id: this handler is subscribed for
                                // the success id only, so the argument has that type.
                                const auto& args =
                                    static_cast<const framework::LoadDataTableSuccessEventArgs&>(e);
                                m_Loaded.push_back(args.DataTableAssetName());
                                m_UserData = args.UserData();
                            });
        m_Events->Subscribe(framework::LoadDataTableFailureEventArgs::EventId(), this,
                            [this](const void*, const framework::GameEventArgs& e)
                            {
                                const auto& args =
                                    static_cast<const framework::LoadDataTableFailureEventArgs&>(e);
                                m_Failed.push_back(args.DataTableAssetName());
                            });
    }

    void TearDown() override { framework::FrameworkEntry::Shutdown(); }

    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // A fixed step of 1/30 second keeps the frames independent of the real clock.
            framework::FrameworkEntry::Update(1.0f / 30.0f, 1.0f / 30.0f);
        }
    }

    framework::EventComponent* m_Events = nullptr;
    framework::DataTableComponent* m_DataTables = nullptr;
    std::vector<std::string> m_Loaded;
    std::vector<std::string> m_Failed;
    // Holds the user data of the latest success only, since each success overwrites it.
    std::any m_UserData;
};

TEST_F(LoadDataTableTest, APlainNameLoadsTheUnnamedTableOfItsRowType)
{
    const std::string asset = AssetUtility::GetDataTableAsset("Scene");
    DataTableExtension::LoadDataTable(*m_DataTables, "Scene", asset, std::string("preload"));

    // Created at once, filled in a later frame.
    auto* table = m_DataTables->GetDataTable<DRScene>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 0);

    RunFrames(3);
    EXPECT_GT(table->Count(), 0);
    ASSERT_EQ(m_Loaded.size(), 1u);
    EXPECT_EQ(m_Loaded[0], asset);
    // any_cast needs the exact stored type, which is why the call above passes a std::string and
    // not a bare literal.
    EXPECT_EQ(std::any_cast<std::string>(m_UserData), "preload");
    EXPECT_TRUE(m_Failed.empty());
}

TEST_F(LoadDataTableTest, OneUnderscoreNamesTheTable)
{
    DataTableExtension::LoadDataTable(*m_DataTables, "Scene_Extra", AssetUtility::GetDataTableAsset("Scene"),
                                      {});
    EXPECT_NE(m_DataTables->GetDataTable<DRScene>("Extra"), nullptr);
    // The named table must not also appear as the unnamed one of the same row type.
    EXPECT_EQ(m_DataTables->GetDataTable<DRScene>(), nullptr);
}

TEST_F(LoadDataTableTest, BadNamesAndUnknownRowTypesAreLoggedAndStartNothing)
{
    struct Case
    {
        const char* name;
        std::string warning;
    };
    const Case cases[] = {
        {"", "Data table name is invalid."},
        {"Scene_A_B", "Data table name is invalid."},
        {"Nothing", "Can not get data row type with class name 'Pavondel2.DRNothing'."},
        {"Nothing_Extra", "Can not get data row type with class name 'Pavondel2.DRNothing'."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        DataTableExtension::LoadDataTable(*m_DataTables, c.name, AssetUtility::GetDataTableAsset("Scene"),
                                          {});
        EXPECT_TRUE(log.HasWarning(c.warning));
    }
    // A refused name must fail before a table is created, otherwise an empty one would be counted
    // here.
    EXPECT_EQ(m_DataTables->Count(), 0);

    // The frames give a wrongly started load the time to raise its event.
    RunFrames(3);
    EXPECT_TRUE(m_Loaded.empty());
    EXPECT_TRUE(m_Failed.empty());
}

TEST_F(LoadDataTableTest, RefusedLoadsAreLoggedWithoutThrowing)
{
    const std::string asset = AssetUtility::GetDataTableAsset("Scene");
    DataTableExtension::LoadDataTable(*m_DataTables, "Scene", asset, {});

    // Capturing starts after the valid first load, so the two lines counted below belong to the
    // two refused calls.
    LogCapture log;
    // The same table again: the first load stands.
    EXPECT_NO_THROW(DataTableExtension::LoadDataTable(*m_DataTables, "Scene", asset, {}));
    // No asset name: no table is left behind.
    EXPECT_NO_THROW(DataTableExtension::LoadDataTable(*m_DataTables, "Scene_Empty", "", {}));
    EXPECT_EQ(m_DataTables->GetDataTable<DRScene>("Empty"), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);

    RunFrames(3);
    // One success event shows that the repeated request did not queue a second load.
    EXPECT_EQ(m_Loaded.size(), 1u);
}

} // namespace
} // namespace Pavondel2
