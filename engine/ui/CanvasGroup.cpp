/*
 * Combines the enabled groups found from an object up to its root into one alpha or flag. The
 * three static queries share one climb and differ in how they fold the values; they compute the
 * result afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Starts at the object itself, and skips disabled groups without stopping the climb. Whether the
// objects are active is not checked.
template <class F> void ForEachGroup(const SceneObject& object, F&& visit)
{
    for (const Transform* t = object.GetTransform(); t != nullptr; t = t->Parent())
    {
        for (const CanvasGroup* group : t->GetSceneObject()->GetComponents<CanvasGroup>())
        {
            if (group->enabled())
            {
                visit(*group);
            }
        }
    }
}
} // namespace

void CanvasGroup::SetAlpha(float alpha)
{
    // NaN is handled first because std::clamp would let it through, and it would then spoil every
    // product it enters.
    m_Alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.m_Alpha; });
    return alpha;
}

bool CanvasGroup::IsInteractable(const SceneObject& object)
{
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.m_Interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object)
{
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.m_BlocksRaycasts; });
    return result;
}

void CanvasGroup::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    // Read into a local so that the template's value goes through SetAlpha's limits: 1.5 becomes
    // 1.
    float alpha = m_Alpha;
    ReadMember(fields, "alpha", alpha);
    SetAlpha(alpha);
    ReadMember(fields, "interactable", m_Interactable);
    ReadMember(fields, "blocksRaycasts", m_BlocksRaycasts);
}

} // namespace engine
