#pragma once

#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/TaskSourceData.h"

namespace Pavondel2
{

// The form is open or still loading. The plots and arenas hold back what a form changed until the
// player has closed it.
bool IsFormOpenOrLoading(UIFormId id);

// Open data of the upgrade forms: which arena plot (or -1 for reception and recruiting) and, when
// opened from a quest, the quest. Passed as std::shared_ptr<TaskSourceData>.
class UpgradeFormData : public TaskSourceData
{
public:
    UpgradeFormData(int index, DRUpgradeUI::UpgradeType type, const DRTask* task = nullptr)
        : TaskSourceData(task), m_Index(index), m_Type(type)
    {
    }
    explicit UpgradeFormData(DRUpgradeUI::UpgradeType type, const DRTask* task = nullptr)
        : UpgradeFormData(-1, type, task)
    {
    }

    int Index() const { return m_Index; }
    DRUpgradeUI::UpgradeType Type() const { return m_Type; }

private:
    int m_Index = -1;
    DRUpgradeUI::UpgradeType m_Type = DRUpgradeUI::UpgradeType::Arena;
};

// Open data of the build form: the plot to build on and, when opened from a quest, the quest.
class BuildFormData : public TaskSourceData
{
public:
    explicit BuildFormData(int index, const DRTask* task = nullptr) : TaskSourceData(task), m_Index(index) {}

    int Index() const { return m_Index; }

private:
    int m_Index = 0;
};

} // namespace Pavondel2
