#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <string_view>

namespace Pavondel2
{

// Which attribute beats which: the points a pairing of an own piece (RoleType) with the enemy piece
// it faces (BlockType) adds; positive favours the own piece, negative the enemy.
class DRLogic final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    AttributeType RoleType() const { return m_RoleType; }
    AttributeType BlockType() const { return m_BlockType; }
    int Para() const { return m_Para; }

private:
    int m_Id = 0;
    AttributeType m_RoleType = AttributeType::Power;
    AttributeType m_BlockType = AttributeType::Power;
    int m_Para = 0;
};

} // namespace Pavondel2
