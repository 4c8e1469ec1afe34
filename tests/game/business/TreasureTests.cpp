/*
 * Checks the chest's level table and the task that fills the chest over time, both against the
 * loaded data tables. The fixture adds those tables and a task component to the form set-up. The
 * chest's level and fill time live in SettingExtension, which the tests write first and then read
 * back.
 */
#include "game/club/business/TreasureTask.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRTreasure.h"
#include "game/frame/task/TaskComponent.h"
#include "tests/game/ui/FormTestSupport.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

class TreasureTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        LoadTable<DRParam>("Param");
        LoadTable<DRTreasure>("Treasure");
        GameEntry::Task = m_Launcher->AddComponent<TaskComponent>();
    }

    void TearDown() override
    {
        // Cleared before the base tear-down, so the shared pointer does not outlast the component
        // it names.
        GameEntry::Task = nullptr;
        FormFixture::TearDown();
    }
};

// The chest's table is read only when a chest form opens, so the start-up data check never sees it.
TEST_F(TreasureTest, TheShippedLevelsCountUpFromOneWithGrowingPricesAndBonuses)
{
    const std::vector<const DRTreasure*> rows =
        GameEntry::DataTable->GetDataTable<DRTreasure>()->GetAllDataRows();
    // With fewer than two rows no price would be compared and rows[1] below would not exist.
    ASSERT_GE(rows.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i]->Id(), static_cast<int>(i) + 1) << "the upgrade goes to the row with the next id";
        if (i > 0)
        {
            EXPECT_GT(rows[i]->Cost(), rows[i - 1]->Cost()) << rows[i]->Id();
            EXPECT_GT(rows[i]->Para(), rows[i - 1]->Para()) << rows[i]->Id();
        }
    }
    // A level never saved reads as the first.
    EXPECT_EQ(DRTreasure::Current(), rows.front());
    SettingExtension::SetTreasureId(2);
    EXPECT_EQ(DRTreasure::Current(), rows[1]);
}

TEST_F(TreasureTest, TheChestFillsUpToItsLimitAndStops)
{
    const int limitMinutes =
        DRParam::Get(*GameEntry::DataTable->GetDataTable<DRParam>(), "Treasure_Max").IntValue();
    // Starts 2.5 s short of the limit: the five 1 s frames below bring twice what is missing, so
    // the total has to be cut at the limit.
    SettingExtension::SetTreasureDuration(static_cast<float>(limitMinutes * 60) - 2.5f);
    TreasureTask::StartIfIdle();
    TreasureTask::StartIfIdle();
    Frame(0.0f);
    ASSERT_EQ(GameEntry::Task->GetAllAvailableTasks<TreasureTask>().size(), 1u) << "one task at a time";
    for (int i = 0; i < 5; ++i)
    {
        Frame(1.0f);
    }
    EXPECT_FLOAT_EQ(SettingExtension::GetTreasureDuration(), static_cast<float>(limitMinutes * 60));
    EXPECT_TRUE(GameEntry::Task->GetAllAvailableTasks<TreasureTask>().empty());
}

} // namespace
} // namespace Pavondel2
