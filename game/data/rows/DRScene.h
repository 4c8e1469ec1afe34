/*
 * Holds one scene row, whose fields start at zero or empty, are written by ParseDataRow and are
 * read by callers through const getters.
 */
#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One scene and the music played in it.
class DRScene final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // Returns a reference into the row, so it must not outlive the row, and parsing the row again
    // changes the text it refers to.
    const std::string& AssetName() const { return m_AssetName; }
    int BackgroundMusicId() const { return m_BackgroundMusicId; }

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_BackgroundMusicId = 0;
};

} // namespace Pavondel2
