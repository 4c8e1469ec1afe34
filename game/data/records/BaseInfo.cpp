/*
 * Finds, resets and saves the attribute levels shared by the levelled records. Update and the
 * const lookup both go through the virtual GetAttributeInfo, so an override in a derived record
 * changes them too.
 */
#include "game/data/records/BaseInfo.h"

#include "framework/core/Log.h"

namespace Pavondel2
{

AttributeInfo* BaseInfo::GetAttributeInfo(int attribute)
{
    for (AttributeInfo& info : Attributes)
    {
        if (info.Attribute == attribute)
        {
            return &info;
        }
    }
    return nullptr;
}

const AttributeInfo* BaseInfo::GetAttributeInfo(int attribute) const
{
    // The cast selects the non-const overload; without it this method would call itself without
    // end.
    return const_cast<BaseInfo*>(this)->GetAttributeInfo(attribute);
}

void BaseInfo::Reset()
{
    for (AttributeInfo& info : Attributes)
    {
        info.Level = 1;
    }
}

bool BaseInfo::Update(int attribute, int level)
{
    AttributeInfo* info = GetAttributeInfo(attribute);
    if (info == nullptr)
    {
        framework::Log::Warning("Attribute '{0}' is not in the record; level {1} is not saved.", attribute,
                                level);
        return false;
    }
    // The level is stored as given, with no range check.
    info->Level = level;
    return true;
}

void BaseInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Attributes", Attributes);
}

void BaseInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Attributes", Attributes);
}

} // namespace Pavondel2
