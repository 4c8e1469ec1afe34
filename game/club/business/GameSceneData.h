#pragma once

#include "game/frame/entity/EntityData.h"

#include <string>

namespace Pavondel2
{

// Spawn data of a club scene: shown by the asset name of the club's Map row, so it has no type id.
class GameSceneData : public EntityData
{
public:
    GameSceneData(int entityId, std::string assetName)
        : EntityData(entityId, -1), m_AssetName(std::move(assetName))
    {
    }

    const std::string& AssetName() const { return m_AssetName; }

private:
    std::string m_AssetName;
};

} // namespace Pavondel2
