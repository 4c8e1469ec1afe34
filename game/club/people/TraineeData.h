#pragma once

#include "engine/core/Vector.h"
#include "game/data/Enums.h"
#include "game/data/records/TraineeStatus.h"
#include "game/frame/entity/EntityData.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Pavondel2
{

class TraineeInfo;

// Spawn data of a visitor (or of an inner-pool figure). Shown by its asset name, so the type id is -1.
// A restored visitor carries where it was in its visit; a new one starts Free with no area.
class TraineeData : public EntityData
{
public:
    // A new visitor; arena None until drawn at the desk (the car and the tutorial bring one).
    TraineeData(int entityId, AreaPosition spawnPosition, ArenaType arena, int roleId, std::string assetName);
    // An inner-pool figure: never walks, comes in from the left, no arena.
    TraineeData(int entityId, int roleId, std::string assetName, Pavondel2::AdventureType adventureType);
    // A restored visitor; the caller draws the look anew and sets the position from the record.
    TraineeData(int entityId, int roleId, std::string assetName, const TraineeInfo& info);

    AreaPosition SpawnPosition() const { return m_SpawnPosition; }
    void SetSpawnPosition(AreaPosition value) { m_SpawnPosition = value; }
    ArenaType Arena() const { return m_Arena; }
    void SetArena(ArenaType value) { m_Arena = value; }
    int RoleId() const { return m_RoleId; }
    void SetRoleId(int value) { m_RoleId = value; }
    const std::string& AssetName() const { return m_AssetName; }
    void SetAssetName(std::string value) { m_AssetName = std::move(value); }
    int TargetIndex() const { return m_TargetIndex; }
    void SetTargetIndex(int value) { m_TargetIndex = value; }
    // The walk in progress of a restored visitor; none for a new one.
    const std::optional<std::vector<engine::Vector3>>& Targets() const { return m_Targets; }
    void SetTargets(std::optional<std::vector<engine::Vector3>> value) { m_Targets = std::move(value); }
    AreaType Area() const { return m_Area; }
    void SetArea(AreaType value) { m_Area = value; }
    int AreaIndex() const { return m_AreaIndex; }
    void SetAreaIndex(int value) { m_AreaIndex = value; }
    TraineeStatus Status() const { return m_Status; }
    void SetStatus(TraineeStatus value) { m_Status = value; }
    int QueueIndex() const { return m_QueueIndex; }
    void SetQueueIndex(int value) { m_QueueIndex = value; }
    int QueueOrder() const { return m_QueueOrder; }
    void SetQueueOrder(int value) { m_QueueOrder = value; }
    Pavondel2::AdventureType AdventureType() const { return m_AdventureType; }
    void SetAdventureType(Pavondel2::AdventureType value) { m_AdventureType = value; }
    bool Leaving() const { return m_Leaving; }
    void SetLeaving(bool value) { m_Leaving = value; }
    bool IsGuideRole() const { return m_IsGuideRole; }
    void SetIsGuideRole(bool value) { m_IsGuideRole = value; }
    bool MovingToInner() const { return m_MovingToInner; }
    void SetMovingToInner(bool value) { m_MovingToInner = value; }

protected:
    AreaPosition m_SpawnPosition = AreaPosition::Left;
    ArenaType m_Arena = ArenaType::None;
    int m_RoleId = 0;
    std::string m_AssetName;
    int m_TargetIndex = 0;
    std::optional<std::vector<engine::Vector3>> m_Targets;
    AreaType m_Area = AreaType::None;
    int m_AreaIndex = 0;
    TraineeStatus m_Status = TraineeStatus::Free;
    int m_QueueIndex = -1;
    int m_QueueOrder = -1;
    Pavondel2::AdventureType m_AdventureType = Pavondel2::AdventureType::None;
    bool m_Leaving = false;
    bool m_IsGuideRole = false;
    bool m_MovingToInner = false;
};

using TraineeDataPtr = std::shared_ptr<TraineeData>;

} // namespace Pavondel2
