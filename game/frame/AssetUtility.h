#pragma once

#include <functional>
#include <map>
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
    // "Assets/Game/Localization/{languageName}/Dictionaries/{name}.xml", or ".bytes" when fromBytes.
    static std::string GetDictionaryAsset(std::string_view assetName, bool fromBytes,
                                          std::string_view languageName);
    // "Assets/Game/Localization/Fonts/{name}.TTF".
    static std::string GetFontAsset(std::string_view assetName);
    // "Assets/Game/Scenes/{name}.scene.json".
    static std::string GetSceneAsset(std::string_view assetName);
    // "Assets/Game/Music/{name}.mp3".
    static std::string GetMusicAsset(std::string_view assetName);
    // "Assets/Game/Sound/{name}.mp3".
    static std::string GetSoundAsset(std::string_view assetName);
    // "Assets/Game/UI/UISounds/{name}.wav".
    static std::string GetUISoundAsset(std::string_view assetName);
    // "Assets/Game/Entities/{name}.json".
    static std::string GetEntityAsset(std::string_view assetName);
    // "Assets/Game/Effect/{name}.json".
    static std::string GetEffectAssets(std::string_view assetName);
    // "Assets/Game/UI/{name}.json".
    static std::string GetUIFormAsset(std::string_view assetName);
    // The same path written into a kept string, for checks that run every frame.
    static void GetUIFormAsset(std::string_view assetName, std::string& path);
    // "Assets/Game/UIItem/{name}.json".
    static std::string GetUIItemAssets(std::string_view assetName);
    // "Assets/Game/Animations/{name}.anim.json".
    static std::string GetAnimationAssets(std::string_view assetName);
    // "Assets/Game/SpriteAtlas/{name}.atlas.json".
    static std::string GetSpriteAltasAsset(std::string_view assetName);
};

// The paths of one kind made once per name, for paths asked for every frame.
class AssetPaths
{
public:
    explicit AssetPaths(std::string (*make)(std::string_view assetName)) : m_Make(make) {}

    const std::string& Get(std::string_view assetName);

private:
    std::string (*m_Make)(std::string_view);
    std::map<std::string, std::string, std::less<>> m_Paths;
};

} // namespace Pavondel2
