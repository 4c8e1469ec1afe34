/*
 * Keeps one process-wide registration, forwards atlas requests to its handler and looks up held
 * atlases through its finder. With nothing registered, a request returns false and a lookup gives
 * null.
 */
#include "engine/assets/SpriteAtlasProvider.h"

#include <utility>

namespace engine
{
namespace
{
struct Registration
{
    const void* Owner = nullptr;
    SpriteAtlasProvider::Handler Handler;
    SpriteAtlasProvider::Finder Finder;
};

// Built on first use, so registering from another static object's constructor works whatever the
// initialisation order.
Registration& Current()
{
    static Registration s_Registration;
    return s_Registration;
}
} // namespace

void SpriteAtlasProvider::Register(const void* owner, Handler handler, Finder finder)
{
    Current() = Registration{owner, std::move(handler), std::move(finder)};
}

bool SpriteAtlasProvider::Unregister(const void* owner)
{
    Registration& current = Current();
    // A null owner equals the default Owner, so without the handler test Unregister(nullptr) would
    // report success with nothing registered.
    if (current.Owner != owner || !current.Handler)
    {
        return false;
    }
    current = Registration{};
    return true;
}

bool SpriteAtlasProvider::HasProvider()
{
    return static_cast<bool>(Current().Handler);
}

bool SpriteAtlasProvider::RequestAtlas(const std::string& atlasName, AtlasCallback callback)
{
    // A copy: the provider may unregister itself while it answers.
    const Handler handler = Current().Handler;
    if (!handler)
    {
        return false;
    }
    handler(atlasName, std::move(callback));
    return true;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlasProvider::FindHeld(const std::string& atlasName)
{
    const Registration& current = Current();
    // A finder counts only beside a handler, which keeps this in step with HasProvider.
    return current.Handler && current.Finder ? current.Finder(atlasName) : nullptr;
}

} // namespace engine
