#pragma once

#include "engine/text/Json.h"

#include <string>

namespace Pavondel2
{

// The build's own description, read from the launcher's build-information text asset.
struct BuildInfo
{
    std::string GameVersion;
    int InternalGameVersion = 0;
    std::string CheckVersionUrl;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& json);
};

} // namespace Pavondel2
