#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"
#include "game/data/rows/Currency.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

class AttributeInfo;

// One quest. The quests of a club (SceneId) follow each other in table order; what SubType names
// depends on Type (an arena kind, a desk number from 1, an AdventureType, a chapter or a club).
class DRTask final : public framework::DataRowBase
{
public:
    enum class TaskType : std::int32_t
    {
        BuildArena = 1,
        UpgradeArena = 2,
        UpgradeArenaCapacity = 3,
        UpgradeArenaTeachingTime = 4,
        UpgradeReceptionSpeed = 5,
        UnlockReceptionist = 6,
        UpgradeRecruit = 7,
        UpgradeTreasure = 8,
        UpgradeInnerCapacity = 9,
        TransformInnnerTrainee = 10,
        Adventure = 11,
        UnlockMap = 12,
        UpgradeLibrary = 13,
        TutorExercise = 14,
        TutorCount = 15,
        BattleTimes = 16,
        PassBattleChapter = 17,
        PassAdventureTimes = 18,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    TaskType Type() const { return m_Type; }
    int SubType() const { return m_SubType; }
    const std::string& Des() const { return m_Des; }
    int Target() const { return m_Target; }
    Currency RewardType() const { return m_RewardType; }
    int Reward() const { return m_Reward; }
    int SceneId() const { return m_SceneId; }

    // How far the current club has come towards Target, read afresh from its saved state each time
    // (a quest can be reached before it becomes current). Reached once it is at least Target.
    int GetTaskProgress() const;
    bool IsReached() const { return GetTaskProgress() >= m_Target; }
    // That attribute of the current club's first arena of the kind; null without one.
    static const AttributeInfo* GetArenaAttribute(ArenaType type, int attribute);

private:
    int m_Id = 0;
    TaskType m_Type = TaskType::BuildArena;
    int m_SubType = 0;
    std::string m_Des;
    int m_Target = 0;
    Currency m_RewardType = Currency::Coin;
    int m_Reward = 0;
    int m_SceneId = 0;
};

} // namespace Pavondel2
