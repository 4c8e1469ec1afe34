/*
 * Turns engine file formats into assets for the resource service. Each loader parses a file into
 * an EngineAsset; a read or parse exception passes through to the service, which reports it as
 * that load's failure.
 */
#include "framework/resource/EngineAssetLoaders.h"

#include "engine/animation/AnimationAsset.h"
#include "engine/assets/AssetExtensions.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/core/Files.h"

#include <stdexcept>

namespace framework
{
namespace
{
// Throws rather than returning empty text, so an unreadable file is not mistaken for an empty one.
std::string ReadText(const std::filesystem::path& filePath)
{
    std::optional<std::string> text = engine::ReadFileText(filePath);
    if (!text)
    {
        throw std::runtime_error("Can not read asset file '" + filePath.string() + "'.");
    }
    return std::move(*text);
}

std::shared_ptr<const Asset> LoadTemplate(const std::string& assetName, const std::filesystem::path& filePath)
{
    return std::make_shared<EngineAsset<engine::Template>>(
        assetName, engine::Template::Parse(ReadText(filePath), assetName));
}

std::shared_ptr<const Asset> LoadSpriteAtlas(const std::string& assetName,
                                             const std::filesystem::path& filePath)
{
    return std::make_shared<EngineAsset<engine::SpriteAtlas>>(
        assetName, engine::SpriteAtlas::Parse(ReadText(filePath), assetName));
}

// Animation files are also handed to the engine's cache, since templates name them and are
// instantiated at once.
std::shared_ptr<const Asset> LoadAnimation(const std::string& assetName,
                                           const std::filesystem::path& filePath)
{
    auto asset = std::make_shared<EngineAsset<engine::AnimationAsset>>(
        assetName, engine::AnimationAsset::Load(filePath, assetName));
    // AssetAs yields a pointer that shares ownership of the whole asset, so a copy held by the
    // engine's cache keeps it alive even after the resource service unloads it.
    engine::AnimationAssets::Add(assetName, AssetAs<engine::AnimationAsset>(asset));
    return asset;
}
} // namespace

void RegisterEngineAssetLoaders(ResourceComponent& resource)
{
    resource.RegisterLoader(std::string(engine::AssetExtension::Template), LoadTemplate);
    // Scenes use the template loader too. Registration order does not matter, since the service
    // picks the longest matching suffix.
    resource.RegisterLoader(std::string(engine::AssetExtension::Scene), LoadTemplate);
    resource.RegisterLoader(std::string(engine::AssetExtension::SpriteAtlas), LoadSpriteAtlas);
    resource.RegisterLoader(std::string(engine::AssetExtension::Animator), LoadAnimation);
}

} // namespace framework
