/*
 * Creates the recruiting record with the one attribute entry that Update needs to find.
 */
#include "game/data/records/RecruitInfo.h"

namespace Pavondel2
{

RecruitInfo RecruitInfo::Create()
{
    RecruitInfo info;
    info.Attributes.push_back(AttributeInfo::Create(1, 1));
    return info;
}

} // namespace Pavondel2
