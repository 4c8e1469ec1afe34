/*
 * Keeps a UI group's canvas at the sort order its depth calls for, and stretches the group over
 * its parent. Awake finds or adds the canvas and applies the depth; Start applies it again and
 * sets the layout.
 */
#include "game/frame/ui/UGuiGroupHelper.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Pavondel2
{

void UGuiGroupHelper::Awake()
{
    engine::SceneObject& self = *GetSceneObject();
    m_CachedCanvas = self.GetComponent<engine::Canvas>();
    if (m_CachedCanvas == nullptr)
    {
        m_CachedCanvas = self.AddComponent<engine::Canvas>();
    }
    // The depth may have been set before the object woke up.
    SetDepth(m_Depth);
}

void UGuiGroupHelper::Start()
{
    SetDepth(m_Depth);
    engine::SceneObject& self = *GetSceneObject();
    auto* rect = dynamic_cast<engine::RectTransform*>(self.GetTransform());
    if (rect == nullptr)
    {
        rect = self.AddComponent<engine::RectTransform>();
    }
    if (rect != nullptr)
    {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
}

void UGuiGroupHelper::SetDepth(int depth)
{
    // Stored before the canvas check, so a depth given ahead of Awake is kept and applied there.
    // Depth 3 becomes sort order 3000.
    m_Depth = depth;
    if (m_CachedCanvas == nullptr)
    {
        return;
    }
    m_CachedCanvas->SetOverrideSorting(true);
    m_CachedCanvas->SetSortingOrder(depth * DepthFactor);
}

} // namespace Pavondel2
