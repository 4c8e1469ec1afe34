#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

// A sprite drawn on a UI object, stretched over its rectangle. The sprite is given either by name
// (atlas and sprite, looked up when it is drawn) or as a loaded sprite.
//
// A Filled image shows only fillAmount of the sprite: Horizontal cuts it from the fill origin's side
// (0 left, 1 right), Vertical likewise (0 bottom, 1 top), Radial360 sweeps round the centre from
// the origin (0 bottom, 1 right, 2 top, 3 left), clockwise unless told otherwise. A Simple image
// ignores fillAmount.
//
// Template type "Image"; fields: "sprite" and "atlas" (names), "color" ("#RRGGBB[AA]"),
// "raycastTarget" (bool), "type" ("Simple" or "Filled"), "fillMethod" ("Horizontal", "Vertical",
// "Radial360"), "fillOrigin" (int), "fillClockwise" (bool), "fillAmount" (0..1; given without a
// "type" it makes the image Filled), "preserveAspect" (bool).
class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Filled,
    };

    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360,
    };

    Image();
    ~Image() override;

    const std::string& spriteName() const { return m_SpriteName; }
    const std::string& atlasName() const { return m_AtlasName; }
    // The loaded sprite, or null while it is only known by name.
    const Sprite* sprite() const { return m_Sprite.get(); }
    const std::shared_ptr<const Sprite>& sharedSprite() const { return m_Sprite; }

    // By name; any loaded sprite is dropped.
    void SetSprite(std::string atlasName, std::string spriteName);
    // A loaded sprite (its names are taken from it); null clears the image.
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Type type() const { return m_Type; }
    void SetType(Type type) { m_Type = type; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    int32_t fillOrigin() const { return m_FillOrigin; }
    // Wrapped into the method's range when drawn; negative values read as 0.
    void SetFillOrigin(int32_t origin) { m_FillOrigin = origin < 0 ? 0 : origin; }
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
    float fillAmount() const { return m_FillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

    // Sizes the rectangle to the sprite's pixel size (anchors kept). A sprite known only by name is
    // asked of the atlas provider and sized when it arrives; false when there is no sprite, or no
    // provider to ask.
    bool SetNativeSize();

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    void ApplySize(const Sprite& sprite);

    std::string m_AtlasName;
    std::string m_SpriteName;
    std::shared_ptr<const Sprite> m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int32_t m_FillOrigin = 0;
    bool m_FillClockwise = true;
    float m_FillAmount = 1.0f;
    bool m_PreserveAspect = false;
    // Lets an atlas answer that arrives after this image is gone be ignored.
    std::shared_ptr<bool> m_Alive;
};

} // namespace engine
