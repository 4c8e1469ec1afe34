#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <array>

namespace engine
{
class SpriteRenderer;
}

namespace Pavondel2
{

// The six body-part renderers of a person figure, bound by the template ("ImgHead": "Body/Head", ...).
class RoleConfigs : public engine::Component
{
public:
    engine::SpriteRenderer* ImgHead = nullptr;
    engine::SpriteRenderer* ImgBody = nullptr;
    engine::SpriteRenderer* ImgArmLeft = nullptr;
    engine::SpriteRenderer* ImgArmRight = nullptr;
    engine::SpriteRenderer* ImgLegLeft = nullptr;
    engine::SpriteRenderer* ImgLegRight = nullptr;

    // All six in the order above; parts the template left unbound are null.
    std::array<engine::SpriteRenderer*, 6> All() const
    {
        return {ImgHead, ImgBody, ImgArmLeft, ImgArmRight, ImgLegLeft, ImgLegRight};
    }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
};

} // namespace Pavondel2
