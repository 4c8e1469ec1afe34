/*
 * Resolves a sprite by atlas and name, or takes a loaded one, and works out the quad it covers in
 * the world. Setting names leads to RequestSprite, which fills m_Sprite at once from a held atlas
 * or later through a callback. Size and corners both start from LocalSize, so a draw size affects
 * them alike. The transform is read on every call, so results follow the object without any update
 * step.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{

SpriteRenderer::SpriteRenderer() : m_Alive(std::make_shared<bool>(true)) {}

SpriteRenderer::~SpriteRenderer()
{
    *m_Alive = false;
}

void SpriteRenderer::SetSprite(std::string atlasName, std::string spriteName)
{
    // The same names return early only when a sprite is loaded. While m_Sprite is null, a repeated
    // call asks again, which lets a lookup made before a provider was registered succeed later.
    if (m_Sprite != nullptr && m_AtlasName == atlasName && m_SpriteName == spriteName)
    {
        return;
    }
    m_AtlasName = std::move(atlasName);
    m_SpriteName = std::move(spriteName);
    // Dropped before the request, so the old sprite is not reported under the new names while an
    // answer is pending.
    m_Sprite.reset();
    RequestSprite();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    m_Sprite = std::move(sprite);
    // Taking over the names also makes an answer still pending for other names fail the comparison
    // in RequestSprite.
    m_AtlasName = m_Sprite != nullptr ? m_Sprite->AtlasName : std::string();
    m_SpriteName = m_Sprite != nullptr ? m_Sprite->Name : std::string();
}

void SpriteRenderer::RequestSprite()
{
    if (m_AtlasName.empty() || m_SpriteName.empty() || !SpriteAtlasProvider::HasProvider())
    {
        return;
    }
    // A held atlas answers now, as a request would, without building one.
    if (const std::shared_ptr<const SpriteAtlas> held = SpriteAtlasProvider::FindHeld(m_AtlasName))
    {
        m_Sprite = SpriteAtlas::ShareSprite(held, m_SpriteName);
        return;
    }
    // The callback gets its own copies of the names to compare with the members, which may have
    // changed by the time it runs.
    std::weak_ptr<bool> alive = m_Alive;
    const std::string atlasName = m_AtlasName;
    const std::string spriteName = m_SpriteName;
    SpriteAtlasProvider::RequestAtlas(
        atlasName,
        [this, alive, atlasName, spriteName](std::shared_ptr<const SpriteAtlas> atlas)
        {
            // The flag has to be tested before any member is read, because `this` may already be
            // gone.
            const auto flag = alive.lock();
            // Gone, or showing another sprite by now.
            if (flag == nullptr || !*flag || atlas == nullptr || m_AtlasName != atlasName ||
                m_SpriteName != spriteName)
            {
                return;
            }
            m_Sprite = SpriteAtlas::ShareSprite(atlas, spriteName);
        });
}

void SpriteRenderer::SetDrawSize(Vector2 size)
{
    m_DrawSize = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

Vector2 SpriteRenderer::LocalSize(const Sprite& sprite) const
{
    // Both parts must be positive: a draw size of {2, 0} falls back to the sprite's own size, so
    // 200 x 50 pixels give 2 x 0.5 units.
    if (m_DrawSize.x > 0.0f && m_DrawSize.y > 0.0f)
    {
        return m_DrawSize;
    }
    return {sprite.Size.x / PixelsPerUnit, sprite.Size.y / PixelsPerUnit};
}

Vector2 SpriteRenderer::size() const
{
    if (m_Sprite == nullptr)
    {
        return {};
    }
    const Vector3 scale = GetTransform()->lossyScale();
    const Vector2 local = LocalSize(*m_Sprite);
    return {local.x * std::fabs(scale.x), local.y * std::fabs(scale.y)};
}

bool SpriteRenderer::IsMirroredX() const
{
    // The inequality acts as an exclusive or: flipX with a scale of -1 compares true with true and
    // gives false.
    return m_FlipX != (GetTransform()->lossyScale().x < 0.0f);
}

bool SpriteRenderer::IsMirroredY() const
{
    return m_FlipY != (GetTransform()->lossyScale().y < 0.0f);
}

void SpriteRenderer::GetWorldCorners(Vector3 (&corners)[4]) const
{
    if (m_Sprite == nullptr)
    {
        const Vector3 p = GetTransform()->position();
        for (Vector3& corner : corners)
        {
            corner = p;
        }
        return;
    }
    GetWorldCorners(*m_Sprite, corners);
}

void SpriteRenderer::GetWorldCorners(const Sprite& sprite, Vector3 (&corners)[4]) const
{
    const Transform* transform = GetTransform();
    // Local units around the pivot; flipping mirrors about the pivot, as a negative scale does.
    const Vector2 local = LocalSize(sprite);
    const float w = local.x;
    const float h = local.y;
    // The pivot is a fraction of the size. With pivot 0.25 and width 2, left is -0.5 and right
    // 1.5; flipping makes them 0.5 and -1.5.
    float left = -sprite.Pivot.x * w;
    float right = left + w;
    float bottom = -sprite.Pivot.y * h;
    float top = bottom + h;
    if (m_FlipX)
    {
        left = -left;
        right = -right;
    }
    if (m_FlipY)
    {
        bottom = -bottom;
        top = -top;
    }
    corners[0] = {left, bottom, 0.0f};
    corners[1] = {right, bottom, 0.0f};
    corners[2] = {right, top, 0.0f};
    corners[3] = {left, top, 0.0f};
    transform->TransformPoints(corners);
}

Bounds SpriteRenderer::bounds() const
{
    Vector3 corners[4];
    GetWorldCorners(corners);
    return Bounds::Enclosing(corners);
}

void SpriteRenderer::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    // Starting from the current names lets a template that gives only one of them keep the other.
    std::string atlas = m_AtlasName;
    std::string sprite = m_SpriteName;
    ReadMember(fields, "atlas", atlas);
    ReadMember(fields, "sprite", sprite);
    SetSprite(std::move(atlas), std::move(sprite));
    ReadColorField(fields, "color", m_Color);
    ReadMember(fields, "flipX", m_FlipX);
    ReadMember(fields, "flipY", m_FlipY);
    Vector2 drawSize = m_DrawSize;
    ReadVector2Field(fields, "drawSize", drawSize);
    SetDrawSize(drawSize);
    DeserializeRenderer(fields);
}

} // namespace engine
