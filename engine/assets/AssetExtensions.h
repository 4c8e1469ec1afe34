#pragma once

#include <string_view>

namespace engine
{

// File extensions of the engine's asset kinds. A scene, an atlas and an animator are JSON too, so
// the longer suffix decides what a file is.
namespace AssetExtension
{
inline constexpr std::string_view Template = ".json";
inline constexpr std::string_view Scene = ".scene.json";
inline constexpr std::string_view SpriteAtlas = ".atlas.json";
inline constexpr std::string_view Animator = ".anim.json";
} // namespace AssetExtension

} // namespace engine
