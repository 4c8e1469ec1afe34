#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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

    // The role atlas sprites arrive in a later frame; an answer that finds `showing` changed (the
    // figure was hidden or shown again since) or gone leaves the figure alone.
    // Part 0 is the head, 1 the body, 2 both arms, 3 both legs.
    void LoadPartSprite(std::size_t part, const std::string& spriteName,
                        const std::shared_ptr<int>& showing) const;
    // Parts 0 to 3 from the role's first four sprite names.
    void LoadRoleSprites(const std::vector<std::string>& spriteNames,
                         const std::shared_ptr<int>& showing) const;
};

} // namespace Pavondel2
