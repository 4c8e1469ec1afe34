/*
 * Keeps what an image shows and how it is filled, sizes its rectangle to the sprite and reads both
 * from a template. The sprite is held as a pair of names, with or without the loaded object;
 * sizing uses the loaded one at once and otherwise waits for the atlas, whose answer counts only
 * if the image still lives and still wants that sprite.
 */
#include "engine/ui/Image.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{

Image::Image() : Graphic(Color::White()), m_Alive(std::make_shared<bool>(true)) {}

Image::~Image()
{
    *m_Alive = false;
}

void Image::SetSprite(std::string atlasName, std::string spriteName)
{
    m_AtlasName = std::move(atlasName);
    m_SpriteName = std::move(spriteName);
    m_Sprite.reset();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    m_Sprite = std::move(sprite);
    // Read from the member, because the parameter was emptied by the move above.
    m_AtlasName = m_Sprite != nullptr ? m_Sprite->AtlasName : std::string();
    m_SpriteName = m_Sprite != nullptr ? m_Sprite->Name : std::string();
}

void Image::SetFillAmount(float amount)
{
    // NaN fails every comparison, so a clamp alone could not bring it into range.
    m_FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::ApplySize(const Sprite& sprite)
{
    RectTransform* rect = rectTransform();
    if (rect == nullptr)
    {
        return;
    }
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.Size.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.Size.y);
}

bool Image::SetNativeSize()
{
    if (m_Sprite != nullptr)
    {
        ApplySize(*m_Sprite);
        return true;
    }
    if (m_AtlasName.empty() || m_SpriteName.empty())
    {
        return false;
    }
    // The callback may outlive this image, so it holds the flag weakly and takes copies of the
    // names to compare with later.
    std::weak_ptr<bool> alive = m_Alive;
    const std::string atlasName = m_AtlasName;
    const std::string spriteName = m_SpriteName;
    return SpriteAtlasProvider::RequestAtlas(
        atlasName,
        [this, alive, atlasName, spriteName](std::shared_ptr<const SpriteAtlas> atlas)
        {
            // The flag must be tested before the names: they are read through this, which may be
            // gone.
            const auto flag = alive.lock();
            // Gone, or showing another sprite by now.
            if (flag == nullptr || !*flag || atlas == nullptr || m_AtlasName != atlasName ||
                m_SpriteName != spriteName)
            {
                return;
            }
            if (const Sprite* sprite = atlas->GetSprite(spriteName))
            {
                ApplySize(*sprite);
            }
        });
}

void Image::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    std::string atlas = m_AtlasName;
    std::string sprite = m_SpriteName;
    ReadMember(fields, "atlas", atlas);
    ReadMember(fields, "sprite", sprite);
    SetSprite(std::move(atlas), std::move(sprite));
    DeserializeGraphic(fields);
    // A fill amount alone means a filled image; progress bars are authored that way.
    if (fields.contains("fillAmount") && !fields.contains("type"))
    {
        m_Type = Type::Filled;
    }
    ReadNamedField(fields, "type", m_Type, {{"Simple", Type::Simple}, {"Filled", Type::Filled}});
    ReadNamedField(fields, "fillMethod", m_FillMethod,
                   {{"Horizontal", FillMethod::Horizontal},
                    {"Vertical", FillMethod::Vertical},
                    {"Radial360", FillMethod::Radial360}});
    // Origin and amount go through their setters so that template values obey the same limits: an
    // origin of -2 becomes 0, an amount of 1.5 becomes 1.
    int32_t origin = m_FillOrigin;
    ReadMember(fields, "fillOrigin", origin);
    SetFillOrigin(origin);
    ReadMember(fields, "fillClockwise", m_FillClockwise);
    float fill = m_FillAmount;
    ReadMember(fields, "fillAmount", fill);
    SetFillAmount(fill);
    ReadMember(fields, "preserveAspect", m_PreserveAspect);
}

} // namespace engine
