#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{

class SceneObject;

// Fades and locks a whole subtree. The enabled groups on an object and its parents combine: alphas
// multiply, and any one of them that is not interactable (or does not block raycasts) makes the
// subtree so.
//
// Template type "CanvasGroup"; fields: "alpha" (0..1), "interactable", "blocksRaycasts" (bools).
class CanvasGroup : public Component
{
public:
    float alpha() const { return m_Alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }

    // The combined values of the groups on object and its parents (1 / true when there are none).
    static float EffectiveAlpha(const SceneObject& object);
    static bool IsInteractable(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

} // namespace engine
