#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// One kind of character: its template, its body sprites and, for tutors, the texts and pictures of
// the tutor screens. A row with Building above 0 is the tutor of that arena kind (the number is also
// the tutor's id); every other row keeps Building at 0.
class DRRole final : public framework::DataRowBase
{
public:
    // Battle enemies use the number 9, which has no name.
    enum class RoleType : std::int32_t
    {
        Reception = 1,
        Recruit = 2,
        Trainee = 3,
        Trainer = 4,
        AdvancedTrainee = 5,
        CoachMan = 6,
        librarian = 7,
        GiftBoy = 8,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    RoleType Type() const { return m_Type; }
    // The first club in which the character is present.
    int Scene() const { return m_Scene; }
    ArenaType Building() const { return m_Building; }
    const std::string& Prefab() const { return m_Prefab; }
    // Head, body, arms and legs, in the Role atlas.
    const std::vector<std::string>& Icon() const { return m_Icon; }
    Pavondel2::AdventureType AdventureType() const { return m_AdventureType; }
    const std::string& TutorName() const { return m_TutorName; }
    const std::string& TutorDesc() const { return m_TutorDesc; }
    const std::string& TutorIcon() const { return m_TutorIcon; }
    const std::string& ExcerciseIcon() const { return m_ExcerciseIcon; }
    const std::string& SkillAnimation() const { return m_SkillAnimation; }
    const std::string& TutorDesc2() const { return m_TutorDesc2; }

private:
    int m_Id = 0;
    RoleType m_Type = RoleType::Reception;
    int m_Scene = 0;
    ArenaType m_Building = ArenaType::None;
    std::string m_Prefab;
    std::vector<std::string> m_Icon;
    Pavondel2::AdventureType m_AdventureType = Pavondel2::AdventureType::None;
    std::string m_TutorName;
    std::string m_TutorDesc;
    std::string m_TutorIcon;
    std::string m_ExcerciseIcon;
    std::string m_SkillAnimation;
    std::string m_TutorDesc2;
};

} // namespace Pavondel2
