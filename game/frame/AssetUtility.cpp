/*
 * Builds the project paths of assets from their short names by adding a fixed folder and an
 * extension for each kind of asset. Most getters go through the two helpers, which reserve the
 * full length first so that the string is allocated at most once. Nothing here checks that the
 * asset exists or that the name is well formed. AssetPaths adds a cache on top, so that a path
 * asked for repeatedly is built once.
 */
#include "game/frame/AssetUtility.h"

#include "engine/assets/AssetExtensions.h"
#include "engine/text/Format.h"

namespace Pavondel2
{

namespace
{

std::string MakePath(std::string_view folder, std::string_view assetName, bool fromBytes)
{
    std::string path;
    // The 6 is the length of ".bytes", the longer of the two endings; ".txt" leaves two characters
    // unused.
    path.reserve(folder.size() + assetName.size() + 6);
    path.append(folder).append(assetName).append(fromBytes ? ".bytes" : ".txt");
    return path;
}

std::string Join(std::string_view folder, std::string_view assetName, std::string_view extension)
{
    std::string path;
    path.reserve(folder.size() + assetName.size() + extension.size());
    path.append(folder).append(assetName).append(extension);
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

std::string AssetUtility::GetDictionaryAsset(std::string_view assetName, bool fromBytes,
                                             std::string_view languageName)
{
    // The language is a folder in the middle of the path and the text form is xml, so MakePath
    // does not fit. "English" and "Default" without bytes give
    // "Assets/Game/Localization/English/Dictionaries/Default.xml".
    return engine::Format("Assets/Game/Localization/{0}/Dictionaries/{1}.{2}", languageName, assetName,
                          fromBytes ? "bytes" : "xml");
}

std::string AssetUtility::GetFontAsset(std::string_view assetName)
{
    // The extension is in capitals, which matters where file or asset names are case-sensitive.
    return engine::Format("{0}Fonts/{1}.TTF", "Assets/Game/Localization/", assetName);
}

std::string AssetUtility::GetSceneAsset(std::string_view assetName)
{
    return Join("Assets/Game/Scenes/", assetName, engine::AssetExtension::Scene);
}

std::string AssetUtility::GetMusicAsset(std::string_view assetName)
{
    return Join("Assets/Game/Music/", assetName, ".mp3");
}

std::string AssetUtility::GetSoundAsset(std::string_view assetName)
{
    return Join("Assets/Game/Sound/", assetName, ".mp3");
}

std::string AssetUtility::GetUISoundAsset(std::string_view assetName)
{
    // UI sounds have their own folder and end in .wav, unlike the .mp3 of GetSoundAsset, so the
    // two getters are not interchangeable.
    return Join("Assets/Game/UI/UISounds/", assetName, ".wav");
}

std::string AssetUtility::GetEntityAsset(std::string_view assetName)
{
    return Join("Assets/Game/Entities/", assetName, engine::AssetExtension::Template);
}

std::string AssetUtility::GetEffectAssets(std::string_view assetName)
{
    return Join("Assets/Game/Effect/", assetName, engine::AssetExtension::Template);
}

std::string AssetUtility::GetUIFormAsset(std::string_view assetName)
{
    return Join("Assets/Game/UI/", assetName, engine::AssetExtension::Template);
}

void AssetUtility::GetUIFormAsset(std::string_view assetName, std::string& path)
{
    // Writes into the caller's string so that its memory can be reused from call to call. Whatever
    // it held is replaced first, so assetName must not be a view into path.
    path.assign("Assets/Game/UI/").append(assetName).append(engine::AssetExtension::Template);
}

std::string AssetUtility::GetUIItemAssets(std::string_view assetName)
{
    return Join("Assets/Game/UIItem/", assetName, engine::AssetExtension::Template);
}

std::string AssetUtility::GetAnimationAssets(std::string_view assetName)
{
    return Join("Assets/Game/Animations/", assetName, engine::AssetExtension::Animator);
}

std::string AssetUtility::GetSpriteAltasAsset(std::string_view assetName)
{
    return Join("Assets/Game/SpriteAtlas/", assetName, engine::AssetExtension::SpriteAtlas);
}

const std::string& AssetPaths::Get(std::string_view assetName)
{
    // The lookup uses the view directly, and an owned copy of the name is made only on a miss.
    auto it = m_Paths.find(assetName);
    if (it == m_Paths.end())
    {
        // m_Make runs once for each new name and its result is kept, so it should give the same
        // path for the same name each time.
        it = m_Paths.emplace(std::string(assetName), m_Make(assetName)).first;
    }
    return it->second;
}

} // namespace Pavondel2
