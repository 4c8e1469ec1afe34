/*
 * Writes the build record to JSON and reads it back under matching property names.
 */
#include "game/frame/BuildInfo.h"

namespace Pavondel2
{

// The names here must stay equal to those in ReadJson, or a written record would not read back
// whole.
void BuildInfo::WriteJson(engine::JsonWriter& writer) const
{
    writer.WriteObjectStart();
    writer.WritePropertyName("GameVersion");
    writer.Write(GameVersion);
    writer.WritePropertyName("InternalGameVersion");
    writer.Write(InternalGameVersion);
    writer.WritePropertyName("CheckVersionUrl");
    writer.Write(CheckVersionUrl);
    writer.WriteObjectEnd();
}

void BuildInfo::ReadJson(const engine::JsonValue& json)
{
    engine::ReadMember(json, "GameVersion", GameVersion);
    engine::ReadMember(json, "InternalGameVersion", InternalGameVersion);
    engine::ReadMember(json, "CheckVersionUrl", CheckVersionUrl);
}

} // namespace Pavondel2
