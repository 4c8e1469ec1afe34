/*
 * Holds one row of the UI form table behind read-only getters. ParseDataRow sets all the fields
 * together; before that, the names are empty and both flags are false, so neither multiple
 * instances nor pausing is asked for.
 */
#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One UI form: its template, its group and how it opens.
class DRUIForm final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    const std::string& AssetName() const { return m_AssetName; }
    const std::string& UIGroupName() const { return m_UIGroupName; }
    bool AllowMultiInstance() const { return m_AllowMultiInstance; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }

private:
    int m_Id = 0;
    std::string m_AssetName;
    std::string m_UIGroupName;
    bool m_AllowMultiInstance = false;
    bool m_PauseCoveredUIForm = false;
};

} // namespace Pavondel2
