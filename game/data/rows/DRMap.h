#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// One club location; its Id is the club id (1 for the first club).
class DRMap final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // Asset name of the club scene entity.
    const std::string& Entity() const { return m_Entity; }
    // Multiplies every income of the club: reception and teaching.
    int IncomeMutiple() const { return m_IncomeMutiple; }
    // The Build rows this club offers, in the order the build form lists them.
    const std::vector<std::int32_t>& ArenaIds() const { return m_ArenaIds; }
    // Greatest inner-pool capacities of the three advanced kinds (Force, Agility, Skill).
    int StrengthNum() const { return m_StrengthNum; }
    int SpeedNum() const { return m_SpeedNum; }
    int SkillNum() const { return m_SkillNum; }
    float TransferMultiple() const { return m_TransferMultiple; }
    // Coins paid per registration, before IncomeMutiple.
    int ReceptionIncome() const { return m_ReceptionIncome; }
    const std::string& Name() const { return m_Name; }
    // Arena places of the club, shown on the map of club locations.
    int EmptyArea() const { return m_EmptyArea; }
    // The arena kinds this club adds and their sprites; absent for a club that adds none.
    const std::optional<std::vector<std::string>>& NewArenaNames() const { return m_NewArenaNames; }
    const std::optional<std::vector<std::string>>& NewArenaIcons() const { return m_NewArenaIcons; }
    const std::string& LockIcon() const { return m_LockIcon; }
    const std::string& UnlockIcon() const { return m_UnlockIcon; }
    // Coins the current club must hold before this one can be unlocked (they are not spent).
    double UnlockCost() const { return m_UnlockCost; }
    double Revenue() const { return m_Revenue; }
    // Greatest capacity of the plain inner pool.
    int PeopleCount() const { return m_PeopleCount; }
    // Chance that a visitor finds a fitting arena with one arena built, and the chance each further
    // arena adds.
    float BaseFulfill() const { return m_BaseFulfill; }
    float AddFulfill() const { return m_AddFulfill; }
    const std::string& ChallengeIcon() const { return m_ChallengeIcon; }
    // Share of business income lost while a challenger's debuff runs.
    float ChallengeDebuff() const { return m_ChallengeDebuff; }
    // Coins the club starts with, on top of the first element of "Defalut_Resource". Authored in
    // single precision.
    double DefaultCoin() const { return m_DefaultCoin; }
    // The adventure chapter that must be passed before the club can be unlocked.
    int ChapterId() const { return m_ChapterId; }

private:
    int m_Id = 0;
    std::string m_Entity;
    int m_IncomeMutiple = 0;
    std::vector<std::int32_t> m_ArenaIds;
    int m_StrengthNum = 0;
    int m_SpeedNum = 0;
    int m_SkillNum = 0;
    float m_TransferMultiple = 0.0f;
    int m_ReceptionIncome = 0;
    std::string m_Name;
    int m_EmptyArea = 0;
    std::optional<std::vector<std::string>> m_NewArenaNames;
    std::optional<std::vector<std::string>> m_NewArenaIcons;
    std::string m_LockIcon;
    std::string m_UnlockIcon;
    double m_UnlockCost = 0.0;
    double m_Revenue = 0.0;
    int m_PeopleCount = 0;
    float m_BaseFulfill = 0.0f;
    float m_AddFulfill = 0.0f;
    std::string m_ChallengeIcon;
    float m_ChallengeDebuff = 0.0f;
    double m_DefaultCoin = 0.0;
    int m_ChapterId = 0;
};

} // namespace Pavondel2
