#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/records/RobberDetail.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"

namespace engine
{
class ParticleSystem;
class Random;
class SceneObject;
class SpriteRenderer;
class TextMesh;
class TweenAnimation;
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
    // Beaten: it stops taking taps, says a last word, tells the player how many are left
    // (remainCount), reddens and fades, then leaves.
    void Dead(int remainCount);
    // Takes the new spot at once (the wave's record already holds it) and, in a puff of air, moves
    // there 2 s later; it takes no taps in between.
    void Transposition(int spot, engine::Transform* anchor);
    static constexpr float TranspositionSeconds = 2.0f;

    // A tap the business mode counted (detail already holds the new count): the hurt animation and
    // the tap's line, if it has one.
    void OnTapped(const RobberDetail& detail);
    // The find hint led the camera here.
    void BeFound();
    // Its skill fired: the skill's line; the heal's particles; the call for help.
    void TriggerSkill();
    void PlayEffectRecover();
    void PlayAnimationCall();
    // Shows the term's line over the robber for 3 s; a new line replaces the one shown.
    void ShowBubble(const std::string& term);
    bool BubbleShown() const;
    const std::string& BubbleText() const;

    // The line of a tap: right after the skill fired, a skill line (4 or 5); the first tap's line;
    // every tenth tap one of three; else none (empty).
    static std::string TapBubbleTerm(int touchTimes, int skillTriggerTimes, engine::Random& random);

    static void Show(framework::EntityComponent& entityComponent, const std::shared_ptr<RobberData>& data);

private:
    engine::Sequence DieCo();
    engine::Sequence BubbleCo();
    engine::Sequence CallCo();
    engine::Sequence TranspositionCo(engine::Transform* anchor);

    std::shared_ptr<RobberData> m_Data;
    const DRRobber* m_Row = nullptr;
    engine::SpriteRenderer* m_Renderer = nullptr;
    engine::TextMesh* m_TxtHealth = nullptr;
    engine::SceneObject* m_Bubble = nullptr;
    engine::TextMesh* m_TxtBubble = nullptr;
    engine::SceneObject* m_Call = nullptr;
    engine::TweenAnimation* m_AnimationDamage = nullptr;
    engine::TweenAnimation* m_AnimationCall = nullptr;
    engine::ParticleSystem* m_ParticleRecover = nullptr;
    engine::ParticleSystem* m_ParticleAir = nullptr;
    engine::SequenceHandle m_ShowBubbleCor;
    engine::SequenceHandle m_TranspositionCor;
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
