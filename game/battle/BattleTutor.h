#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "game/battle/BattleRules.h"
#include "game/club/people/Trainer.h"
#include "game/club/people/TrainerData.h"

#include <array>
#include <memory>
#include <optional>

namespace engine
{
class BoxCollider2D;
class SceneObject;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine

namespace Pavondel2
{

class ParticlesMove;

// Spawn data of a battle piece: its attribute, value and side.
class BattleTutorData : public TrainerData
{
public:
    BattleTutorData(int entityId, int parentId, int index, int roleId, AttributeType type, int value,
                    std::string assetName)
        : TrainerData(entityId, parentId, std::string(), index, roleId, std::move(assetName)), Type(type),
          Value(value)
    {
    }

    AttributeType Type;
    int Value;
    bool IsEnemy = false;
};

// The badge over a piece: its type icon, its value and the preview and scoring effects. Found by name
// in the "Attribute" template.
class BattleAttribute : public engine::Component
{
public:
    engine::TextMesh* ValueText = nullptr;
    engine::SceneObject* LogicUp = nullptr;
    engine::SceneObject* LogicDown = nullptr;
    engine::SpriteRenderer* Spark = nullptr;
    engine::SceneObject* Attribute1 = nullptr;
    engine::SceneObject* Attribute2 = nullptr;
    engine::SceneObject* Attribute3 = nullptr;
    engine::SceneObject* Withdraw = nullptr;
    // Point particles of the restraint, one-type and one-value stages.
    std::array<ParticlesMove*, 3> PPoints{};
    bool PlayingSameValueEffect = false;
    float effectTime = 0.0f;

    void Bind();
    void SetAttrType(AttributeType type);
    void SetSparkVisible(bool visible);
    void SetLogicUp(bool visible);
    void SetLogicDown(bool visible);
    void SetWithdrawVisible(bool visible);
    void SetTextValue(const std::string& text);
    void ShowSameValueEffect();
    void HideSameValueEffect();
    // Shows point particles 1 to 3 and sends them to the target.
    void PlayPoint(int which, const engine::Transform* target);

    void Update() override;

private:
    AttributeType m_Type = AttributeType::Power;
};

// One figure on the battle field: an own tutor or an enemy, with its badge. Taps on own pieces are
// reported to the field, which decides where the piece goes.
class BattleTutor : public Trainer, public engine::IPointerClickHandler
{
public:
    // The pointer may move this many pixels between press and release and still tap.
    static constexpr float TapDistance = 10.0f;

    TrainerDataPtr Data() const override { return m_Data; }
    bool ShouldChangeImage() override { return false; }
    void PlayAnimationWait() override;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool IsEnemy() const;
    AttributeType GetAttrType() const;
    int GetAttrValue() const;
    const engine::Vector3& OrgPosition() const { return m_OrgPosition; }
    BattleAttribute* Badge() const { return m_Badge; }
    engine::BoxCollider2D* CachedCollider() const { return m_CachedCollider; }

    void GotoReadyPos(const engine::Vector3& pos, int shadeIndex);
    void GotoOrgPos();
    void GotoEnemyReadyPos(const engine::Vector3& pos, int shadeIndex);
    void GotoBattlePosition(const engine::Vector3& pos);
    void PlaySkillAnimation();
    void StopMartialArtSound();
    void PlayFailAnim();
    void HideAttribute();
    void PlayPoint(int which, const engine::Transform* target);
    // Masked enemies show no value.
    void SetInMask(bool masked);
    void ApplyEffects(const BattleLineup::Piece& piece);

    // Martial-art sound of tutor id 1 to 9.
    static int MartialArtSound(int tutorId);

private:
    engine::Sequence MoveToBattle(engine::Vector3 pos);
    void MakeBadge();
    void PlayIfPresent(const std::string& clip);
    void SetBadgeScale(float x, float y);
    void SortByHeight();

    std::shared_ptr<BattleTutorData> m_BattleData;
    engine::SceneObject* m_AttributeObject = nullptr;
    BattleAttribute* m_Badge = nullptr;
    engine::Vector3 m_OrgPosition{};
    engine::BoxCollider2D* m_CachedCollider = nullptr;
    std::optional<int> m_MartialArtSoundId;
    bool m_InMask = false;
    // A badge load answered after the piece is gone finds this expired.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace Pavondel2
