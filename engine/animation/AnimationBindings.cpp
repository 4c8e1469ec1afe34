#include "engine/animation/AnimationPose.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

// Which components draw a sprite is known here only, so the clip code does not depend on them: a
// world sprite renderer first, else a UI image.

namespace engine::detail
{
namespace
{
template <class T> void SwapSprite(T& target, const std::string& atlas, const std::string& sprite)
{
    if (target.spriteName() != sprite || (!atlas.empty() && target.atlasName() != atlas))
    {
        target.SetSprite(atlas.empty() ? target.atlasName() : atlas, sprite);
    }
}

template <class T> void SetAlpha(T& target, float alpha)
{
    Color color = target.color();
    color.a = alpha;
    target.SetColor(color);
}
} // namespace

bool ApplyAnimatedSprite(SceneObject& object, const std::string& atlas, const std::string& sprite)
{
    if (auto* renderer = object.GetComponent<SpriteRenderer>())
    {
        SwapSprite(*renderer, atlas, sprite);
        return true;
    }
    if (auto* image = object.GetComponent<Image>())
    {
        SwapSprite(*image, atlas, sprite);
        return true;
    }
    return false;
}

bool ApplyAnimatedAlpha(SceneObject& object, float alpha)
{
    if (auto* renderer = object.GetComponent<SpriteRenderer>())
    {
        SetAlpha(*renderer, alpha);
        return true;
    }
    if (auto* image = object.GetComponent<Image>())
    {
        SetAlpha(*image, alpha);
        return true;
    }
    return false;
}

bool ReadAnimatedSprite(const SceneObject& object, std::string& atlas, std::string& sprite)
{
    if (const auto* renderer = object.GetComponent<SpriteRenderer>())
    {
        atlas = renderer->atlasName();
        sprite = renderer->spriteName();
        return true;
    }
    if (const auto* image = object.GetComponent<Image>())
    {
        atlas = image->atlasName();
        sprite = image->spriteName();
        return true;
    }
    return false;
}

bool ReadAnimatedAlpha(const SceneObject& object, float& alpha)
{
    if (const auto* renderer = object.GetComponent<SpriteRenderer>())
    {
        alpha = renderer->color().a;
        return true;
    }
    if (const auto* image = object.GetComponent<Image>())
    {
        alpha = image->color().a;
        return true;
    }
    return false;
}

} // namespace engine::detail
