#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine
{

// A sprite drawn on a UI object. The sprite is given either by name (atlas and sprite, looked up
// when it is drawn) or as a loaded sprite. The fill amount cuts the sprite from the left: 0.25 shows
// its left quarter (progress bars).
//
// Template type "Image"; fields: "sprite" and "atlas" (names), "color" ("#RRGGBB[AA]"), "fillAmount"
// (0..1), "preserveAspect" (bool).
class Image : public Graphic
{
public:
    Image();

    const std::string& spriteName() const { return m_SpriteName; }
    const std::string& atlasName() const { return m_AtlasName; }
    // The loaded sprite, or null while it is only known by name.
    const Sprite* sprite() const { return m_Sprite.get(); }
    const std::shared_ptr<const Sprite>& sharedSprite() const { return m_Sprite; }

    // By name; any loaded sprite is dropped.
    void SetSprite(std::string atlasName, std::string spriteName);
    // A loaded sprite (its names are taken from it); null clears the image.
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    float fillAmount() const { return m_FillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    std::string m_AtlasName;
    std::string m_SpriteName;
    std::shared_ptr<const Sprite> m_Sprite;
    float m_FillAmount = 1.0f;
    bool m_PreserveAspect = false;
};

} // namespace engine
