/*
 * Fills the treasure chest over time and works out what it pays. The running task counts seconds
 * and writes them to the settings on each update, and Reward reads them from there, so the forms
 * need no access to the task itself. The static helpers also start the task and load the table on
 * demand.
 */
#include "game/club/business/TreasureTask.h"

#include "engine/text/Format.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/DataTableExtension.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRTreasure.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/task/ParallelTaskGroup.h"
#include "game/frame/task/TaskComponent.h"

#include <cmath>

namespace Pavondel2
{

namespace
{

// Gives null when either the table or the row is absent; each caller supplies its own default.
const DRParam* Param(const char* name)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRParam>();
    return table != nullptr ? DRParam::Find(*table, name) : nullptr;
}

} // namespace

std::string TreasureTask::ToString() const
{
    return engine::Format("{0} State: {1} Detail: {{ {2}, {3} }}", TypeName(), static_cast<int>(State()),
                          SerialId(), m_Total);
}

void TreasureTask::Clear()
{
    BaseTask::Clear();
    // Resets only the task's own counter; the saved duration stays, and OnStart picks it up again.
    m_Total = 0.0f;
    m_TreasureMaxDuration = 0;
}

void TreasureTask::OnStart()
{
    BaseTask::OnStart();
    const DRParam* limit = Param("Treasure_Max");
    // The parameter is in minutes and the counter in seconds: 120 becomes 7200. Without the row
    // the limit is 0 and the first update completes the task.
    m_TreasureMaxDuration = (limit != nullptr ? limit->IntValue() : 0) * 60;
    m_Total = SettingExtension::GetTreasureDuration();
}

void TreasureTask::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseTask::OnUpdate(elapseSeconds, realElapseSeconds);
    const auto limit = static_cast<float>(m_TreasureMaxDuration);
    // Tested before adding, so a step may pass the limit for one update: with a limit of 7200,
    // 7199.9 + 0.2 is saved as 7200.1, and the next update sets it back to 7200 and completes.
    if (m_Total >= limit)
    {
        m_Total = limit;
        SettingExtension::SetTreasureDuration(m_Total);
        OnCompleted();
        return;
    }
    m_Total += elapseSeconds;
    SettingExtension::SetTreasureDuration(m_Total);
}

void TreasureTask::StartIfIdle()
{
    // Each task writes its own total over the saved one, so two at once would overwrite each
    // other's progress.
    if (!GameEntry::Task->GetAllAvailableTasks<TreasureTask>().empty())
    {
        return;
    }
    auto* group = GameEntry::Task->GetTaskGroup<ParallelTaskGroup>(GroupName);
    if (group == nullptr)
    {
        group = GameEntry::Task->CreateTaskGroup<ParallelTaskGroup>(GroupName);
    }
    group->AddTask(group->CreateTask<TreasureTask>());
}

void TreasureTask::RequestTable()
{
    // Lasts for the whole run of the program, so the forms can call this at each opening while
    // only one load is started.
    static bool s_Requested = false;
    if (GameEntry::DataTable->HasDataTable<DRTreasure>() || s_Requested)
    {
        return;
    }
    s_Requested = true;
    DataTableExtension::LoadDataTable(*GameEntry::DataTable, "Treasure",
                                      AssetUtility::GetDataTableAsset("Treasure"), {});
}

float TreasureTask::TreasureMultiple()
{
    const DRParam* multiple = Param("Treasure_Multiple");
    const float value = multiple != nullptr ? multiple->FloatValue() : 2.0f;
    // A divisor of 0 would make the chest pay without end.
    return value > 0.0f ? value : 2.0f;
}

double TreasureTask::Reward(const DRTreasure& treasure)
{
    // Only full minutes pay: 150 seconds count as 2. With a revenue of 100, a multiple of 2 and a
    // bonus of 0.5 that gives 100 / 2 * 1.5 * 2 = 150, and below 60 seconds the result is 0.
    const double minutes = std::floor(static_cast<double>(SettingExtension::GetTreasureDuration()) / 60.0);
    return GameController::Instance().CalSingleMinuteRevenue() / TreasureMultiple() *
           (static_cast<double>(treasure.Para()) + 1.0) * minutes;
}

} // namespace Pavondel2
