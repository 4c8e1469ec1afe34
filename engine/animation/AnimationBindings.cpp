/*
 * Reads and writes the sprite and alpha of whichever component draws an object.
 * FindAnimatedDrawable picks the component, and its result is then passed to the Apply and Read
 * functions, which return false when there is nothing that draws.
 */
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
// Calls SetSprite only when something differs, so it can be run each frame. An empty atlas means
// the current one: with 'A' and 'x' showing, an empty atlas and 'y' set 'A' and 'y'.
template <class T> void SwapSprite(T& target, const std::string& atlas, const std::string& sprite)
{
    if (target.spriteName() != sprite || (!atlas.empty() && target.atlasName() != atlas))
    {
        target.SetSprite(atlas.empty() ? target.atlasName() : atlas, sprite);
    }
}

// Goes through the whole colour so that red, green and blue keep their values.
template <class T> void SetAlpha(T& target, float alpha)
{
    Color color = target.color();
    color.a = alpha;
    target.SetColor(color);
}

} // namespace

// At most one of the two members is set. The result is a snapshot and does not notice components
// added later.
AnimatedDrawable FindAnimatedDrawable(const SceneObject& object)
{
    AnimatedDrawable drawable;
    drawable.Renderer = object.GetComponent<SpriteRenderer>();
    drawable.Picture = drawable.Renderer == nullptr ? object.GetComponent<Image>() : nullptr;
    return drawable;
}

// True means there was a target, also when it already showed this sprite.
bool ApplyAnimatedSprite(const AnimatedDrawable& drawable, const std::string& atlas,
                         const std::string& sprite)
{
    if (drawable.Renderer != nullptr)
    {
        SwapSprite(*drawable.Renderer, atlas, sprite);
        return true;
    }
    if (drawable.Picture != nullptr)
    {
        SwapSprite(*drawable.Picture, atlas, sprite);
        return true;
    }
    return false;
}

bool ApplyAnimatedAlpha(const AnimatedDrawable& drawable, float alpha)
{
    if (drawable.Renderer != nullptr)
    {
        SetAlpha(*drawable.Renderer, alpha);
        return true;
    }
    if (drawable.Picture != nullptr)
    {
        SetAlpha(*drawable.Picture, alpha);
        return true;
    }
    return false;
}

// On false, atlas and sprite keep what the caller had in them.
bool ReadAnimatedSprite(const AnimatedDrawable& drawable, std::string& atlas, std::string& sprite)
{
    if (drawable.Renderer != nullptr)
    {
        atlas = drawable.Renderer->atlasName();
        sprite = drawable.Renderer->spriteName();
        return true;
    }
    if (drawable.Picture != nullptr)
    {
        atlas = drawable.Picture->atlasName();
        sprite = drawable.Picture->spriteName();
        return true;
    }
    return false;
}

// Like the sprite version, leaves alpha untouched on false.
bool ReadAnimatedAlpha(const AnimatedDrawable& drawable, float& alpha)
{
    if (drawable.Renderer != nullptr)
    {
        alpha = drawable.Renderer->color().a;
        return true;
    }
    if (drawable.Picture != nullptr)
    {
        alpha = drawable.Picture->color().a;
        return true;
    }
    return false;
}

} // namespace engine::detail
