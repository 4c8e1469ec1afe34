#include "game/club/areas/BaseArea.h"

#include "engine/scene/Transform.h"

#include <cmath>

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

bool BaseArea::IsTap(const engine::Vector2& pressPosition, const engine::Vector2& position)
{
    const float dx = position.x - pressPosition.x;
    const float dy = position.y - pressPosition.y;
    return std::sqrt(dx * dx + dy * dy) < ClickThreshold;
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
