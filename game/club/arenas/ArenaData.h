#pragma once

#include "game/data/Enums.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityData.h"

#include <string>
#include <utility>

namespace Pavondel2
{

// Spawn data of an arena entity, hung under the club scene at its plot. Shown by asset name.
class ArenaData : public ChildEntityData
{
public:
    ArenaData(int entityId, int parentId, std::string path, std::string assetName, int index, int buildId,
              bool isBuilding)
        : ChildEntityData(entityId, -1, parentId, std::move(path)), m_Index(index), m_BuildId(buildId),
          m_AssetName(std::move(assetName)), m_IsBuilding(isBuilding)
    {
    }

    // The plot index (for a station: the station index).
    int m_Index = 0;
    // The DRBuild row of the arena.
    int m_BuildId = 0;
    // The template to show.
    std::string m_AssetName;
    // Shown as part of a build: the arena waits in its start pose for the builder to finish.
    bool m_IsBuilding = false;
    AreaPosition m_AreaPosition = AreaPosition::Left;
};

// Spawn data of a training station: the arena type picks the station's logic.
class FacilityData : public ArenaData
{
public:
    FacilityData(int entityId, int parentId, std::string path, std::string assetName, int index, int buildId,
                 bool isBuilding, ArenaType arenaType)
        : ArenaData(entityId, parentId, std::move(path), std::move(assetName), index, buildId, isBuilding),
          m_ArenaType(arenaType)
    {
    }

    ArenaType m_ArenaType = ArenaType::None;
};

// Spawn data of the empty-plot entity (found through the entity table).
class EmptyAreaData : public ChildEntityData
{
public:
    EmptyAreaData(int entityId, int parentId, std::string path, int index)
        : ChildEntityData(entityId, Constant::Entity::EmptyArena, parentId, std::move(path)), m_Index(index)
    {
    }

    int m_Index = 0;
};

} // namespace Pavondel2
