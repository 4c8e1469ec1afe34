#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One level of one tutor. The row with Lv 0 is the tutor before it is bought; its Cost is the jade
// price. Exp and BattleId gate the step from this level to the next.
class DRTutor final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // The tutor, equal to the Building of its role row.
    int TutorID() const { return m_TutorID; }
    AttributeType Type() const { return m_Type; }
    int Lv() const { return m_Lv; }
    float Cost() const { return m_Cost; }
    int Attribute() const { return m_Attribute; }
    int Exp() const { return m_Exp; }
    int BattleId() const { return m_BattleId; }
    const std::string& Requirement() const { return m_Requirement; }

    // The first row with the same tutor and the next level, or null at the tutor's last level.
    const DRTutor* NextLevel(const framework::DataTable<DRTutor>& table) const;
    // The same on the loaded Tutor table; null when no table is loaded.
    const DRTutor* NextLevel() const;

    // Whether any row of the table, of any tutor, has a higher level than this one.
    bool HasNextLevel(const framework::DataTable<DRTutor>& table) const;
    bool HasNextLevel() const;

    // The tutors bought so far: the Lv 0 rows whose saved level (tutorLevel of the tutor id) is above 0.
    static int GetTutorCount(const framework::DataTable<DRTutor>& table,
                             const std::function<int(int tutorId)>& tutorLevel);
    // The same on the loaded Tutor table with the saved tutor levels; 0 when no table is loaded.
    static int GetTutorCount();

private:
    int m_Id = 0;
    int m_TutorID = 0;
    AttributeType m_Type = AttributeType::Power;
    int m_Lv = 0;
    float m_Cost = 0.0f;
    int m_Attribute = 0;
    int m_Exp = 0;
    int m_BattleId = 0;
    std::string m_Requirement;
};

} // namespace Pavondel2
