#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// The entity shown for one area of an adventure run: the start (None), an adventure area of a
// trainee kind, or the destination.
class DRAdventureEntity final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    AdventureType Type() const { return m_Type; }
    const std::string& AssetName() const { return m_AssetName; }

private:
    int m_Id = 0;
    AdventureType m_Type = AdventureType::None;
    std::string m_AssetName;
};

} // namespace Pavondel2
