#pragma once

#include "engine/sequence/Sequence.h"
#include "game/battle/BattleRules.h"
#include "game/frame/entity/Entity.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class BattleTutor;
class ParticlesMove;
class DRBattle;
class DRBattleChap;

// Spawn data of the battle field: the battle and its chapter.
class BattleFieldData : public EntityData
{
public:
    BattleFieldData(int entityId, int typeId, const DRBattle* battle, const DRBattleChap* chap)
        : EntityData(entityId, typeId), BattleData(battle), BattleChap(chap)
    {
    }

    const DRBattle* BattleData;
    const DRBattleChap* BattleChap;
};

// The scene of one match: the pieces of both sides, three slots per side, the drawn enemy order, the
// placing by tap or automatically, and the scoring of each round in timed stages. It and the battle
// screen talk only through BattleArgs.
class BattleField : public Entity
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;

    bool IsReady();
    bool InBattle() const { return m_InBattle; }
    bool PrepareDone() const { return m_Lineup.PrepareDone(); }
    // The first waiting own piece, or null.
    BattleTutor* GetFirstTutor() const;
    const BattleLineup& Lineup() const { return m_Lineup; }
    BattleTutor* PieceAt(int index) const;
    int FinalTotalValue() const { return m_FinalTotalValue; }
    int FinalEnemyTotalValue() const { return m_FinalEnemyTotalValue; }

    static int AdjustPosIndex(int num, int index) { return BattleRules::AdjustPosIndex(num, index); }

private:
    void OnTutorClicked(const void* sender);
    void OnBattleEvent(const framework::GameEventArgs& e);
    void Fire(BattleArgsType type);
    void FirePrepareState();
    void SpawnPieces();
    // Puts every piece, shade and badge where the line-up says.
    void Sync();
    void SetScores(int own, int enemy);
    void ShowBoards(bool visible);
    void ShowLightning(bool own, bool visible);
    void SetLightning(engine::SceneObject* lightning, bool own, bool visible);
    void ShowBonus(bool own, int value);
    // Sends the point particles of the stage's scoring pieces (or of a straight) to the boards.
    void PlayFlights(const BattleRules::ScoreStage& stage);
    engine::Sequence DrawFirstRound();
    engine::Sequence RoundSequence();
    engine::Sequence Bubble(bool left, float delay);
    void MakeBubbles();
    void DestroyBubbles();
    int Restraint(AttributeType own, AttributeType enemy) const;

    const DRBattle* m_Battle = nullptr;
    const DRBattleChap* m_Chap = nullptr;
    BattleLineup m_Lineup;
    std::vector<BattleTutor*> m_Pieces;
    int m_OurTutorCount = 0;
    int m_FinalTotalValue = 0;
    int m_FinalEnemyTotalValue = 0;
    BattleRules::BonusRules m_Rules;
    float m_AudienceDelayLow = 0.5f;
    float m_AudienceDelayHigh = 1.5f;
    bool m_IsReady = false;
    bool m_InBattle = false;
    bool m_FirstRoundDrawn = false;

    std::vector<engine::Transform*> m_EnemyOddPositions;
    std::vector<engine::Transform*> m_EnemyEvenPositions;
    std::vector<engine::Transform*> m_TutorOddPositions;
    std::vector<engine::Transform*> m_TutorEvenPositions;
    std::array<engine::SceneObject*, 3> m_RoleShades{};
    std::array<engine::SceneObject*, 3> m_RolePlaces{};
    std::array<engine::SceneObject*, 3> m_BattlePlaces{};
    std::array<engine::SceneObject*, 3> m_EnemyShades{};
    std::array<engine::SceneObject*, 3> m_EnemyPlaces{};
    std::array<engine::SceneObject*, 3> m_EnemyBattlePlaces{};
    std::array<engine::SceneObject*, 3> m_LeftAudiences{};
    std::array<engine::SceneObject*, 3> m_RightAudiences{};
    engine::SceneObject* m_OurLightning1 = nullptr;
    engine::SceneObject* m_OurLightning2 = nullptr;
    engine::SceneObject* m_EnemyLightning1 = nullptr;
    engine::SceneObject* m_EnemyLightning2 = nullptr;
    ParticlesMove* m_PPoint = nullptr;
    ParticlesMove* m_EnemyPPoint = nullptr;
    engine::SceneObject* m_OurPoint = nullptr;
    engine::SceneObject* m_EnemyPoint = nullptr;
    engine::TextMesh* m_OurTextPoint = nullptr;
    engine::TextMesh* m_EnemyTextPoint = nullptr;
    engine::SceneObject* m_OurTextAdd = nullptr;
    engine::SceneObject* m_EnemyTextAdd = nullptr;
    engine::SpriteRenderer* m_ImageAdd = nullptr;
    engine::SpriteRenderer* m_EnemyImageAdd = nullptr;
    engine::SceneObject* m_OurPointShade = nullptr;
    engine::SceneObject* m_EnemyPointShade = nullptr;
    engine::SpriteRenderer* m_ImgBattleField = nullptr;
    engine::SceneObject* m_LeftBubble = nullptr;
    engine::SceneObject* m_RightBubble = nullptr;
    // A bubble load answered after the field is gone finds this expired.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace Pavondel2
