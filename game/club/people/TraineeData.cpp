/*
 * Fills a visitor's spawn data in one of three ways: for a new visitor, an inner-pool figure or
 * one restored from a saved record. What a constructor does not set keeps the default given in the
 * class.
 */
#include "game/club/people/TraineeData.h"

#include "game/data/records/TraineeInfo.h"

namespace Pavondel2
{

TraineeData::TraineeData(int entityId, AreaPosition spawnPosition, ArenaType arena, int roleId,
                         std::string assetName)
    : EntityData(entityId, -1), m_SpawnPosition(spawnPosition), m_Arena(arena), m_RoleId(roleId),
      m_AssetName(std::move(assetName))
{
}

TraineeData::TraineeData(int entityId, int roleId, std::string assetName,
                         Pavondel2::AdventureType adventureType)
    : EntityData(entityId, -1), m_SpawnPosition(AreaPosition::Left), m_Arena(ArenaType::None),
      m_RoleId(roleId), m_AssetName(std::move(assetName)), m_AdventureType(adventureType)
{
}

// The walk, area, queue place and status are copied as recorded, without checks. The adventure
// type stays None and the guide flag false, since neither is taken from the record.
TraineeData::TraineeData(int entityId, int roleId, std::string assetName, const TraineeInfo& info)
    : EntityData(entityId, -1), m_SpawnPosition(info.SpawnPosition), m_Arena(info.ExpectedArena),
      m_RoleId(roleId), m_AssetName(std::move(assetName)), m_TargetIndex(info.TargetIndex),
      m_Targets(info.Targets), m_Area(info.Area), m_AreaIndex(info.AreaIndex), m_Status(info.Status),
      m_QueueIndex(info.QueueIndex), m_QueueOrder(info.QueueOrder), m_Leaving(info.Leaving),
      m_MovingToInner(info.MovingToInner)
{
}

} // namespace Pavondel2
