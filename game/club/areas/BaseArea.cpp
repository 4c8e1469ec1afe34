/*
 * Supplies empty defaults for most life-cycle hooks, so an area overrides just those it needs, and
 * passes a pointer click on to OnClick only if the pointer hardly moved.
 */
#include "game/club/areas/BaseArea.h"

#include "engine/scene/Transform.h"

namespace Pavondel2
{

void BaseArea::OnInit()
{
    if (m_CachedTransform == nullptr)
    {
        m_CachedTransform = GetTransform();
    }
}

void BaseArea::OnShow(GameScene* /*parent*/, const std::any& /*userData*/) {}

void BaseArea::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void BaseArea::OnAttached(framework::EntityLogic* /*childEntity*/, engine::Transform* /*parentTransform*/,
                          const std::any& /*userData*/)
{
}

void BaseArea::OnDetached(framework::EntityLogic* /*childEntity*/, const std::any& /*userData*/) {}

void BaseArea::OnHide() {}

// The limit itself counts as a drag: a move by (6, 7) is about 9.2 and a tap, one by (6, 8) is
// exactly 10 and not.
bool BaseArea::IsTap(const engine::Vector2& pressPosition, const engine::Vector2& position)
{
    return engine::Vector2::Distance(pressPosition, position) < ClickThreshold;
}

void BaseArea::OnPointerClick(engine::PointerEventData& eventData)
{
    if (IsTap(eventData.pressPosition, eventData.position))
    {
        OnClick();
    }
}

void BaseArea::OnClick() {}

} // namespace Pavondel2
