/*
 * Creates a reception desk's record and adds the desk number to the JSON of BaseInfo.
 */
#include "game/data/records/ReceptionInfo.h"

namespace Pavondel2
{

ReceptionInfo ReceptionInfo::Create(int index)
{
    ReceptionInfo info;
    info.Index = index;
    // Update only changes entries that exist, so attribute 1 must be present from the start.
    info.Attributes.push_back(AttributeInfo::Create(1, 1));
    return info;
}

void ReceptionInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Index", Index);
    BaseInfo::WriteJson(writer);
}

void ReceptionInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Index", Index);
    BaseInfo::ReadJson(object);
}

} // namespace Pavondel2
