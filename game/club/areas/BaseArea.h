#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <any>

namespace engine
{
class Transform;
}

namespace framework
{
class EntityLogic;
}

namespace Pavondel2
{

class GameScene;

// Base of every clickable floor area of the club scene (reception counters, arena plots, the
// inner-pool panel, the tutor corners). Areas are scene components of the club scene's template,
// not entities: the club scene drives their life cycle and forwards its children's attach notices.
// Taps reach an area through its 2D collider; a press that moved too far is a camera pan, not a tap.
class BaseArea : public engine::Component, public engine::IPointerClickHandler
{
public:
    // Press and current pointer position at least this far apart (reference screen pixels) is a drag.
    static constexpr float ClickThreshold = 10.0f;

    engine::Transform* CachedTransform() const { return m_CachedTransform; }

    // Once, when the club scene object is made.
    virtual void OnInit();
    // At every showing of the club scene; reception and arena areas get their index in their list as
    // an int, the others nothing.
    virtual void OnShow(GameScene* parent, const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                            const std::any& userData);
    virtual void OnDetached(framework::EntityLogic* childEntity, const std::any& userData);
    virtual void OnHide();
    // The tap filter: OnClick only when the pointer stayed within ClickThreshold of its press.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Each kind opens its form here.
    virtual void OnClick();

    // The filter itself, in reference screen pixels.
    static bool IsTap(const engine::Vector2& pressPosition, const engine::Vector2& position);

protected:
    engine::Transform* m_CachedTransform = nullptr;
};

} // namespace Pavondel2
