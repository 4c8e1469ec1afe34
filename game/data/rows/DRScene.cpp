/*
 * Fills a scene row from its first three numbered cells: id, asset name and music id.
 */
#include "game/data/rows/DRScene.h"

#include "game/data/DataRowCells.h"

namespace Pavondel2
{

bool DRScene::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_AssetName = cells.String(2);
    m_BackgroundMusicId = cells.Int(3);
    return true;
}

} // namespace Pavondel2
