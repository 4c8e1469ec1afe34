#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/records/RobberDetail.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"

namespace engine
{
class SpriteRenderer;
class TextMesh;
} // namespace engine

namespace framework
{
class EntityComponent;
}

namespace Pavondel2
{

class DRRobber;

// The spawn data of a robber: its spot in the club scene and the saved record it starts from.
class RobberData : public ChildEntityData
{
public:
    RobberData(int entityId, int parentEntityId, std::string path, const RobberDetail& detail, int sortOrder);

    RobberDetail Detail;
    int SortOrder = 0;
};

// A robber standing in the club: its picture, its health above it, and a tap that hurts it. The
// business mode owns the wave's record; the robber keeps only its spot, by which the mode finds it.
class Robber : public Entity, public engine::IPointerClickHandler
{
public:
    static constexpr float TapDistance = 10.0f;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    int Spot() const { return m_Spot; }
    const DRRobber* Row() const { return m_Row; }
    bool Touchable() const { return m_Touchable && !m_Dead; }
    bool IsDead() const { return m_Dead; }

    // The health shown above the robber (hidden at 0).
    void UpdateHealth(int health);
    // Beaten: it stops taking taps and leaves after a moment.
    void Dead();
    // Moves to another spot of the club scene.
    void Transposition(int spot, engine::Transform* anchor);

    static void Show(framework::EntityComponent& entityComponent, const std::shared_ptr<RobberData>& data);

private:
    engine::Sequence HideLater(float seconds);

    std::shared_ptr<RobberData> m_Data;
    const DRRobber* m_Row = nullptr;
    engine::SpriteRenderer* m_Renderer = nullptr;
    engine::TextMesh* m_TxtHealth = nullptr;
    int m_Spot = -1;
    bool m_Touchable = true;
    bool m_Dead = false;
};

// A floating change of a robber's health: red for a loss, green for a gain; it rises and goes.
class RobberHealthEffectData : public EffectData
{
public:
    RobberHealthEffectData(int entityId, int health, int fontSize);

    int Health = 0;
    int FontSize = 48;
};

class RobberHealthEffect : public Entity
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    // "+5", "-3" or "0".
    static std::string TextOf(int health);
    static void Show(framework::EntityComponent& entityComponent, const engine::Vector3& position, int health,
                     int fontSize);

private:
    engine::Sequence Play();

    engine::TextMesh* m_TxtHealth = nullptr;
};

} // namespace Pavondel2
