#pragma once

#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{

class CanvasGroup;
class Graphic;
class Image;
class SpriteRenderer;
class Text;
class TextMesh;
class Transform;

// Tweens made in code, each returning the tween already playing (see Tween for the timing). A null
// target logs an error and gives an empty handle, whose setters do nothing. Each tween's target is
// the component passed, so DOKill(component) finds it and destroying its object kills it.

Tween DOLocalMove(Transform* transform, const Vector3& to, float duration);
Tween DOLocalMoveX(Transform* transform, float to, float duration);
Tween DOLocalMoveY(Transform* transform, float to, float duration);
Tween DOScale(Transform* transform, const Vector3& to, float duration);
// Along the path from where the transform is when the tween starts, through every point in turn, at
// an even speed over the path's length (ease applied to the whole). SetRelative: the points are
// offsets from that start.
Tween DOLocalPath(Transform* transform, std::vector<Vector3> path, float duration);
// The same factor on x, y and z.
Tween DOScale(Transform* transform, float to, float duration);
// The z angle in degrees, without wrapping (360 turns once).
Tween DOLocalRotateZ(Transform* transform, float to, float duration);

Tween DOFillAmount(Image* image, float to, float duration);
Tween DOColor(Graphic* graphic, const Color& to, float duration);
// Only the alpha of the colour.
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOFade(CanvasGroup* group, float to, float duration);
// World sprites and texts fade and tint the same way.
Tween DOColor(SpriteRenderer* renderer, const Color& to, float duration);
Tween DOFade(SpriteRenderer* renderer, float to, float duration);
Tween DOColor(TextMesh* text, const Color& to, float duration);
Tween DOFade(TextMesh* text, float to, float duration);
// Types the text out: from empty to the whole of it, one character (not byte) at a time; Chinese
// characters count one each. Rewind puts the text it had before back.
Tween DOText(Text* text, std::string to, float duration);

// Any float through a getter and a setter. owner, when given, is the target (its object's
// destruction kills the tween).
Tween DOValue(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
              const Component* owner = nullptr);

// Kill every tween of that target (complete: jump to the end first); gives how many.
int32_t DOKill(const Component* target, bool complete = false);
// Kill every tween of any component of that object.
int32_t DOKill(const SceneObject* object, bool complete = false);

} // namespace engine
