/*
 * Builds arena records, places decorations on them and turns them into JSON and back. The level
 * handling comes from BaseInfo, so an arena only changes the levels of attributes that Create put
 * in its list. Nothing here saves.
 */
#include "game/data/records/ArenaInfo.h"

#include "game/frame/Constant.h"

namespace Pavondel2
{

ArenaInfo ArenaInfo::Create(int index, ArenaType type)
{
    using Attribute = Constant::Configs::ArenaAttribute;
    ArenaInfo info;
    info.Index = index;
    info.Type = type;
    info.Attributes = {AttributeInfo::Create(Attribute::Count, 1),
                       AttributeInfo::Create(Attribute::TeachingIncome, 1),
                       AttributeInfo::Create(Attribute::TeachingSpeed, 1)};
    return info;
}

// The id check runs over the whole list before anything is replaced, so a decoration already
// placed gives false rather than counting as a change. With id 5 placed, adding id 7 of the same
// type turns that entry into 7 at the same position; adding 7 again gives false.
bool ArenaInfo::AddDecoration(const DRDecorate& decoration)
{
    for (const DecorationInfo& info : Decorations)
    {
        if (info.Id == decoration.Id())
        {
            return false;
        }
    }
    for (DecorationInfo& info : Decorations)
    {
        if (info.Type == decoration.Type())
        {
            info.Id = decoration.Id();
            return true;
        }
    }
    Decorations.push_back(DecorationInfo::Create(decoration.Id(), decoration.Type()));
    return true;
}

void ArenaInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Index", Index);
    engine::WriteMember(writer, "Type", Type);
    engine::WriteMember(writer, "Decorations", Decorations);
    engine::WriteMember(writer, "Level", Level);
    // BaseInfo::WriteJson is not virtual and is hidden by this one, so without this call the
    // attribute levels would be missing from the save.
    BaseInfo::WriteJson(writer);
}

void ArenaInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Index", Index);
    engine::ReadMember(object, "Type", Type);
    engine::ReadMember(object, "Decorations", Decorations);
    engine::ReadMember(object, "Level", Level);
    BaseInfo::ReadJson(object);
}

} // namespace Pavondel2
