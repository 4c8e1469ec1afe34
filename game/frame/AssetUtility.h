#pragma once

#include <string>
#include <string_view>

namespace Pavondel2
{

// Builds asset paths from a name and a kind; every path lies under "Assets/Game/".
class AssetUtility
{
public:
    AssetUtility() = delete;

    // "Assets/Game/Configs/{name}.txt", or ".bytes" when fromBytes.
    static std::string GetConfigAsset(std::string_view assetName, bool fromBytes = false);
    // "Assets/Game/DataTables/{name}.txt", or ".bytes" when fromBytes.
    static std::string GetDataTableAsset(std::string_view assetName, bool fromBytes = false);
};

} // namespace Pavondel2
