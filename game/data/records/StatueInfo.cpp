/*
 * Builds a statue record from a span of attributes, passes it to SettingExtension to be stored
 * under its id, and turns it into JSON and back, with Id beside the BaseInfo members.
 */
#include "game/data/records/StatueInfo.h"

#include "game/data/SettingExtension.h"

namespace Pavondel2
{

StatueInfo StatueInfo::Create(int id, std::span<const AttributeInfo> attributes)
{
    StatueInfo info;
    info.Id = id;
    info.Attributes.assign(attributes.begin(), attributes.end());
    return info;
}

void StatueInfo::Save() const
{
    SettingExtension::SetSculptureInfo(Id, this);
}

void StatueInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Id", Id);
    BaseInfo::WriteJson(writer);
}

void StatueInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Id", Id);
    BaseInfo::ReadJson(object);
}

} // namespace Pavondel2
