#include "game/club/business/BusinessMode.h"

#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

void BusinessMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    ClubInfo* const* club = std::any_cast<ClubInfo*>(&userData);
    m_ClubInfo = club != nullptr ? *club : nullptr;
    if (m_ClubInfo == nullptr)
    {
        framework::Log::Warning("Business mode entered without a club record.");
        return;
    }
    if (GameEntry::DataTable != nullptr)
    {
        if (auto* maps = GameEntry::DataTable->GetDataTable<DRMap>())
        {
            m_Map = maps->GetDataRow(m_ClubInfo->Id);
        }
    }
}

void BusinessMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    m_ClubInfo = nullptr;
    m_Map = nullptr;
}

} // namespace Pavondel2
