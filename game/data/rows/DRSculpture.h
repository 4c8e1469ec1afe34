#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One sculpture, won by passing an adventure chapter for the first time.
class DRSculpture final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    const std::string& Icon() const { return m_Icon; }
    const std::string& Des() const { return m_Des; }
    // The adventure chapter (Chapter row id) that unlocks the sculpture.
    int Condition() const { return m_Condition; }
    const std::string& UnlockDes() const { return m_UnlockDes; }
    const std::string& LightIcon() const { return m_LightIcon; }

private:
    int m_Id = 0;
    std::string m_Icon;
    std::string m_Des;
    int m_Condition = 0;
    std::string m_UnlockDes;
    std::string m_LightIcon;
};

} // namespace Pavondel2
