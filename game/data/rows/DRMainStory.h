#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One line of a club's opening dialogue; a club's lines play in table order, and its first two rows
// name the two speakers.
class DRMainStory final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Scene() const { return m_Scene; }
    int DialogID() const { return m_DialogID; }
    const std::string& DialogKey() const { return m_DialogKey; }
    int RoleID() const { return m_RoleID; }
    const std::string& RoleIcon() const { return m_RoleIcon; }
    const std::string& RoleName() const { return m_RoleName; }

private:
    int m_Id = 0;
    int m_Scene = 0;
    int m_DialogID = 0;
    std::string m_DialogKey;
    int m_RoleID = 0;
    std::string m_RoleIcon;
    std::string m_RoleName;
};

} // namespace Pavondel2
