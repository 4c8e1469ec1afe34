#include "game/club/business/BusinessMode.h"

#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

void BusinessMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    // Back from a battle or an adventure, the club can be panned and zoomed again.
    if (GameEntry::MoveCamera != nullptr)
    {
        GameEntry::MoveCamera->SetDisableGesture(false);
    }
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
