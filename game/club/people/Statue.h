#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"

#include <vector>

namespace engine
{
class SpriteRenderer;
}

namespace framework
{
class EntityComponent;
class GameEventArgs;
} // namespace framework

namespace Pavondel2
{

class ArrowEffect;
class DRSculpture;
class DRSculptureUpgrade;

// The spawn data of a statue: the sculpture it shows.
class StatueData : public ChildEntityData
{
public:
    StatueData(int entityId, int parentEntityId, std::string path, const DRSculpture* sculpture);

    const DRSculpture* Sculpture = nullptr;
};

// A won sculpture standing in the club: its picture, an arrow while one of its bonuses can be
// raised with the jade at hand, the sculpture form on a tap, and an obstacle on the visitors' paths.
class Statue : public Entity, public engine::IPointerClickHandler
{
public:
    static constexpr float TapDistance = 10.0f;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void UpdateArrowStatus();
    bool HasArrow() const { return m_EffectArrowId != 0; }
    const DRSculpture* Sculpture() const;

    // Shows a statue through the entity table ("Background").
    static void Show(framework::EntityComponent& entityComponent, const std::shared_ptr<StatueData>& data);

private:
    bool AnyRaisable() const;
    engine::Sequence ObstacleCo();

    std::shared_ptr<StatueData> m_Data;
    int m_EffectArrowId = 0;
    ArrowEffect* m_EffectArrow = nullptr;
    engine::SpriteRenderer* m_ImageLight = nullptr;
    engine::SpriteRenderer* m_Image = nullptr;
    std::vector<const DRSculptureUpgrade*> m_Upgrades;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
