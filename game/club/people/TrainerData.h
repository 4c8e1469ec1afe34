#pragma once

#include "game/data/Enums.h"
#include "game/frame/entity/EntityData.h"

#include <string>

namespace Pavondel2
{

// Spawn data of a member of staff: hung under a parent entity at a transform path, dressed by a role
// row, shown from its own template (type id -1).
class TrainerData : public ChildEntityData
{
public:
    TrainerData(int entityId, int parentId, std::string path, int roleId, std::string assetName)
        : TrainerData(entityId, parentId, std::move(path), -1, roleId, std::move(assetName))
    {
    }
    TrainerData(int entityId, int parentId, std::string path, int index, int roleId, std::string assetName)
        : ChildEntityData(entityId, -1, parentId, std::move(path)), m_Index(index), m_RoleId(roleId),
          m_AssetName(std::move(assetName))
    {
    }

    // The desk index for clerks, the plot or slot index for other staff; -1 when none.
    int Index() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    // The role row that dresses the figure; -1 keeps the template's own sprites.
    int RoleId() const { return m_RoleId; }
    void SetRoleId(int roleId) { m_RoleId = roleId; }
    const std::string& AssetName() const { return m_AssetName; }
    void SetAssetName(std::string assetName) { m_AssetName = std::move(assetName); }

protected:
    int m_Index = -1;
    int m_RoleId = -1;
    std::string m_AssetName;
};

// A reception desk clerk: which side of the counter its desk is on.
class RegisteredTrainerData : public TrainerData
{
public:
    RegisteredTrainerData(int entityId, int parentId, std::string path, int index,
                          Pavondel2::AreaPosition position, int roleId, std::string assetName)
        : TrainerData(entityId, parentId, std::move(path), index, roleId, std::move(assetName)),
          m_AreaPosition(position)
    {
    }

    Pavondel2::AreaPosition AreaPosition() const { return m_AreaPosition; }
    void SetAreaPosition(Pavondel2::AreaPosition position) { m_AreaPosition = position; }

protected:
    Pavondel2::AreaPosition m_AreaPosition = Pavondel2::AreaPosition::Left;
};

using TrainerDataPtr = std::shared_ptr<TrainerData>;
using RegisteredTrainerDataPtr = std::shared_ptr<RegisteredTrainerData>;

} // namespace Pavondel2
