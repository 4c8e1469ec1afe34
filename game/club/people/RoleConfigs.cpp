#include "game/club/people/RoleConfigs.h"

#include "engine/render/SpriteRenderer.h"

namespace Pavondel2
{

void RoleConfigs::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgHead", ImgHead);
    refs.Bind(fields, "ImgBody", ImgBody);
    refs.Bind(fields, "ImgArmLeft", ImgArmLeft);
    refs.Bind(fields, "ImgArmRight", ImgArmRight);
    refs.Bind(fields, "ImgLegLeft", ImgLegLeft);
    refs.Bind(fields, "ImgLegRight", ImgLegRight);
}

} // namespace Pavondel2
