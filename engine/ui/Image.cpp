#include "engine/ui/Image.h"

#include "engine/assets/AssetFields.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{

Image::Image() : Graphic(Color::White()) {}

void Image::SetSprite(std::string atlasName, std::string spriteName)
{
    m_AtlasName = std::move(atlasName);
    m_SpriteName = std::move(spriteName);
    m_Sprite.reset();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    m_Sprite = std::move(sprite);
    m_AtlasName = m_Sprite != nullptr ? m_Sprite->AtlasName : std::string();
    m_SpriteName = m_Sprite != nullptr ? m_Sprite->Name : std::string();
}

void Image::SetFillAmount(float amount)
{
    m_FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    std::string atlas = m_AtlasName;
    std::string sprite = m_SpriteName;
    ReadMember(fields, "atlas", atlas);
    ReadMember(fields, "sprite", sprite);
    SetSprite(std::move(atlas), std::move(sprite));
    Color tint = color();
    ReadColorField(fields, "color", tint);
    SetColor(tint);
    float fill = m_FillAmount;
    ReadMember(fields, "fillAmount", fill);
    SetFillAmount(fill);
    ReadMember(fields, "preserveAspect", m_PreserveAspect);
}

} // namespace engine
