#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One battle chapter: its grade title, the title's lasting bonus and the pictures of the chapter.
// The id is the chapter number.
class DRBattleChap final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Chap() const { return m_Chap; }
    int Level() const { return m_Level; }
    // Sprite of the grade board ("UI" atlas).
    const std::string& GradeIcon() const { return m_GradeIcon; }
    Pavondel2::TitleType TitleType() const { return m_TitleType; }
    // The title's bonus as a fraction (0.05 is 5 %).
    float RewardValue() const { return m_RewardValue; }
    // Sprite of the arena floor ("Battle" atlas).
    const std::string& FieldIcon() const { return m_FieldIcon; }
    const std::string& UnlockText() const { return m_UnlockText; }
    const std::string& ChapText() const { return m_ChapText; }
    const std::string& LevelText() const { return m_LevelText; }

private:
    int m_Id = 0;
    int m_Chap = 0;
    int m_Level = 0;
    std::string m_GradeIcon;
    Pavondel2::TitleType m_TitleType = Pavondel2::TitleType::RecruitSpeed;
    float m_RewardValue = 0.0f;
    std::string m_FieldIcon;
    std::string m_UnlockText;
    std::string m_ChapText;
    std::string m_LevelText;
};

} // namespace Pavondel2
