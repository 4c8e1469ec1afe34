#include "game/frame/AssetUtility.h"

namespace Pavondel2
{

namespace
{

std::string MakePath(std::string_view folder, std::string_view assetName, bool fromBytes)
{
    std::string path;
    path.reserve(folder.size() + assetName.size() + 6);
    path.append(folder).append(assetName).append(fromBytes ? ".bytes" : ".txt");
    return path;
}

} // namespace

std::string AssetUtility::GetConfigAsset(std::string_view assetName, bool fromBytes)
{
    return MakePath("Assets/Game/Configs/", assetName, fromBytes);
}

std::string AssetUtility::GetDataTableAsset(std::string_view assetName, bool fromBytes)
{
    return MakePath("Assets/Game/DataTables/", assetName, fromBytes);
}

} // namespace Pavondel2
