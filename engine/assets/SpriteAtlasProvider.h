#pragma once

#include "engine/assets/SpriteAtlas.h"

#include <functional>
#include <memory>
#include <string>

namespace engine
{

// Where the engine turns when something asks for an atlas by name that nobody handed it yet (an
// image naming its atlas in a template). The game's resource cache registers itself while it is
// enabled; the provider answers through the callback, now or in a later frame, with the atlas or
// with null when it could not be had.
class SpriteAtlasProvider
{
public:
    using AtlasCallback = std::function<void(std::shared_ptr<const SpriteAtlas> atlas)>;
    using Handler = std::function<void(const std::string& atlasName, AtlasCallback callback)>;
    // An atlas the provider holds already, else null.
    using Finder = std::function<std::shared_ptr<const SpriteAtlas>(const std::string& atlasName)>;

    // owner is only a key for Unregister. A later registration replaces an earlier one. With a finder,
    // a held atlas is had at once without building a request.
    static void Register(const void* owner, Handler handler, Finder finder = {});
    // Removes the provider only when owner registered it; false otherwise.
    static bool Unregister(const void* owner);
    static bool HasProvider();

    // Hands the request to the provider. False, and the callback is not called, when there is none.
    static bool RequestAtlas(const std::string& atlasName, AtlasCallback callback);
    // The atlas when the provider holds it already; null when it has to be requested.
    static std::shared_ptr<const SpriteAtlas> FindHeld(const std::string& atlasName);
};

} // namespace engine
