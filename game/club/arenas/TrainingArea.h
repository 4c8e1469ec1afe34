#pragma once

#include "engine/sequence/Sequence.h"
#include "game/club/areas/QueueArea.h"
#include "game/club/arenas/ArenaConfigs.h"

#include <any>
#include <string>
#include <vector>

namespace engine
{
class SpriteRenderer;
class TemplateReferences;
class TextMesh;
class TweenAnimation;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class ArenaInfo;
class BaseArena;
class BuildTrainer;
class DRBuild;
class DRDecorate;
class EmptyArena;
class Trainee;

// An arena plot of the club scene: empty (an empty-plot entity with its build sign) or built (the
// arena of its record). Visitors that drew the plot's arena queue in a line in front of it and the
// plot starts its head whenever the arena has room. A tap opens the build form on an empty plot and
// the arena upgrade form on a built one. The club scene owns the plots and drives them.
//
// Template fields, besides those of QueueArea: "transFlag" (part path), "txtFlag" (part with a
// TextMesh), "imgGrassEdges" (list of parts with a SpriteRenderer).
class TrainingArea : public QueueArea
{
public:
    // The arena kind a build row shows.
    enum class ArenaKind
    {
        None,
        PlumPile,
        Balance,
        NotFixed,
        LiftRock,
        Sword,
        Archery,
    };

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    int Index() const { return m_Index; }
    // The plot's arena record; null while the plot is empty.
    // The plot's saved arena once it is shown or being built; looked up each time, because the club's
    // records move in memory when an arena is added.
    ArenaInfo* Info() const;
    const DRBuild* Build() const { return m_Build; }
    // The empty-plot entity or the arena of this plot has been attached (at least once).
    bool Ready() const { return m_Ready; }
    const std::vector<Trainee*>& Trainees() const { return m_Trainees; }
    BaseArena* Arena() const { return m_Arena; }
    EmptyArena* GetEmptyArena() const { return m_EmptyArena; }
    BuildTrainer* GetBuildTrainer() const { return m_BuildEffect; }
    const std::string& Name() const { return m_Name; }

    void OnInit() override;
    // userData: the plot index (int).
    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnHide() override;
    void OnClick() override;

    bool Enqueue(Trainee* trainee) override;
    void Enqueue(Trainee* trainee, int index) override;
    bool Dequeue(Trainee* trainee) override;
    void StartAction(Trainee* trainee) override;
    void StopAction(Trainee* trainee) override;

    // Where a visitor that drew this plot walks to from reception.
    engine::Vector3 GetQueueEndPosition();

    // After a paid build (the record already holds the new arena): builder, building arena, wait
    // for the build form to close, wipe, reveal. parentId is the club scene entity.
    void BuildArena(int parentId, const DRBuild* build);
    void ShowArena(int parentId, const DRBuild& build, bool isBuilding);

    void ApplyDecorations(const ArenaInfo* arenaInfo, bool playEffect);
    // Only floor decorations change the plot itself.
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect);

    static ArenaKind ArenaKindFor(const DRBuild& build);

    engine::Transform* TransFlag = nullptr;
    engine::TextMesh* TxtFlag = nullptr;
    std::vector<engine::SpriteRenderer*> ImgGrassEdges;

    static constexpr float DefaultGapInQueue = 0.5f;

protected:
    engine::Sequence BuildSequence(int parentId);
    engine::Sequence ApplyDecorationSequence(const void* sender, const DRDecorate* decoration);
    void OnApplyDecoration(const void* sender, const framework::GameEventArgs& e);
    void SetFlagTitle();

    int m_Index = 0;
    bool m_HasInfo = false;
    const DRBuild* m_Build = nullptr;
    EmptyArena* m_EmptyArena = nullptr;
    BaseArena* m_Arena = nullptr;
    bool m_Ready = false;
    BuildTrainer* m_BuildEffect = nullptr;
    engine::SpriteRenderer* m_ImgBg = nullptr;
    SpriteRef m_OriginalBgSprite;
    SpriteRef m_ImgGrassEdgeSprite;
    std::string m_Name;
    engine::TweenAnimation* m_AnimationFlagShow = nullptr;
    float m_GapInQueue = DefaultGapInQueue;
    std::vector<Trainee*> m_Trainees;
    GameScene* m_Scene = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
