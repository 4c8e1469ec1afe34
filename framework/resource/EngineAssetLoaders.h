#pragma once

#include "framework/resource/Asset.h"
#include "framework/resource/ResourceComponent.h"

#include <memory>
#include <string>

namespace framework
{

// An asset holding one of the engine's loaded kinds (a template, a sprite atlas).
template <class T> class EngineAsset : public Asset
{
public:
    EngineAsset(std::string name, T value) : Asset(std::move(name)), m_Value(std::move(value)) {}

    const T& Value() const { return m_Value; }

private:
    T m_Value;
};

// The T inside a loaded asset, sharing the asset's lifetime; null when the asset holds no T.
template <class T> std::shared_ptr<const T> AssetAs(const std::shared_ptr<const Asset>& asset)
{
    const auto* holder = dynamic_cast<const EngineAsset<T>*>(asset.get());
    return holder != nullptr ? std::shared_ptr<const T>(asset, &holder->Value()) : nullptr;
}

// Teaches the resource service the engine's file kinds: templates (".json") and scenes
// (".scene.json") load as EngineAsset<engine::Template>, sprite atlases (".atlas.json") as
// EngineAsset<engine::SpriteAtlas>. A damaged file fails the load with the parser's message.
void RegisterEngineAssetLoaders(ResourceComponent& resource);

} // namespace framework
