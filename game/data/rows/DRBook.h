#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One book. Ids form one chain: book i is combined from two copies of book i - 1, and writing desk i
// copies book i + 1.
class DRBook final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    Book_Type Type() const { return m_Type; }
    const std::string& Name() const { return m_Name; }
    const std::string& Des() const { return m_Des; }
    const std::string& Icon() const { return m_Icon; }
    // Minutes cut from an exercise, or experience added to it.
    int EffectValue() const { return m_EffectValue; }
    // "chapter,level" of the battle that makes the book available; readers split it.
    const std::string& Unlock() const { return m_Unlock; }
    // Jade of combining one copy, before the sculpture bonus.
    int Cost() const { return m_Cost; }

private:
    int m_Id = 0;
    Book_Type m_Type = Book_Type::ReduceTime;
    std::string m_Name;
    std::string m_Des;
    std::string m_Icon;
    int m_EffectValue = 0;
    std::string m_Unlock;
    int m_Cost = 0;
};

} // namespace Pavondel2
