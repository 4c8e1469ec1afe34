#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"
#include "game/data/MapItemInfo.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// One adventure map of a club; a club's maps are played in id order.
//
// Layout is the map's cells, separated by "|". A cell is "chapter,type,direction" (type a
// ChapterType number, direction "U", "D", "L" or "R", anything else None), optionally followed by
// its side branch in brackets, sub-cells of the same form separated by ";":
//   1,1,R|2,3,U[1,2,L;2,1,D]|3,0,X
// The layout is checked when the row is parsed, so a loaded row always parses.
class DRAdventureMap final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // The club the map belongs to.
    int MapId() const { return m_MapId; }
    const std::string& Layout() const { return m_Layout; }
    const std::string& BackgroundAssetName() const { return m_BackgroundAssetName; }
    const std::string& SerialName() const { return m_SerialName; }
    const std::string& Name() const { return m_Name; }
    const std::string& NormalBackgroundImage() const { return m_NormalBackgroundImage; }
    const std::string& LockBackgroundImage() const { return m_LockBackgroundImage; }

    // The cells of Layout in layout order, each with its sub-cells.
    std::vector<MapItemInfo> ParseLayout() const;
    // Appends the cells of Layout to result.
    void ParseLayout(std::vector<MapItemInfo>& result) const;
    // "U", "D", "L", "R" (exactly, upper case) give Up, Down, Left, Right; anything else None.
    static Direction GetDirection(std::string_view sign);

    // The layout grammar on a bare text; a malformed cell throws DataRowException naming it.
    static void ParseLayout(std::string_view layout, std::vector<MapItemInfo>& result);

private:
    int m_Id = 0;
    int m_MapId = 0;
    std::string m_Layout;
    std::string m_BackgroundAssetName;
    std::string m_SerialName;
    std::string m_Name;
    std::string m_NormalBackgroundImage;
    std::string m_LockBackgroundImage;
};

} // namespace Pavondel2
