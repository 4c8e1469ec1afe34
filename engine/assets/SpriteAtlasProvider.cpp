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
};

Registration& Current()
{
    static Registration s_Registration;
    return s_Registration;
}
} // namespace

void SpriteAtlasProvider::Register(const void* owner, Handler handler)
{
    Current() = Registration{owner, std::move(handler)};
}

bool SpriteAtlasProvider::Unregister(const void* owner)
{
    Registration& current = Current();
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

} // namespace engine
