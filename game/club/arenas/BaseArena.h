#pragma once

#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/ArenaData.h"
#include "game/club/arenas/IncomeUpgradeInfo.h"
#include "game/data/rows/Currency.h"
#include "game/frame/entity/Entity.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class TweenAnimation;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
template <class T> class DataTable;
} // namespace framework

namespace Pavondel2
{

class ArenaInfo;
class DRArena;
class DRBuild;
class DRDecorate;
class DRLibrary;
class DRRole;
class Trainee;
class TrainingArea;
class TrainingTrainer;
class UnlockArenaEffect;

// The training ground standing on a built plot. It holds the arena's current upgrade rows, answers
// the trainees (how long a run lasts, what it pays, whether an extra reward is due), applies the
// upgrades the player buys, shows its coach, plays its appearance at the end of a build and applies
// decorations. Route arenas (FixedArena) and station arenas (NotFixedArena) derive from it.
class BaseArena : public Entity
{
public:
    // Seconds from the start of the appearance effect until the arena is in use.
    static constexpr float ShowAnimationDuration = 0.8f;

    int Index() const;
    AreaPosition Position() const;
    const std::shared_ptr<ArenaData>& Data() const { return m_Data; }
    // The arena's saved record while shown; looked up each time, because the club's records move in
    // memory when an arena is added.
    ArenaInfo* GetArenaInfo() const;
    TrainingTrainer* Trainer() const { return m_Trainer; }
    bool Building() const { return m_Building; }
    ArenaConfigs* Configs() const { return m_Configs; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // A new level of attribute 2 or 3 takes effect with the next run; the kinds handle attribute 1.
    virtual void UpgradeArena(int attribute, int level);
    // Whether the queue head may start now: the arena stands in its final look.
    virtual bool HasFreePosition();
    virtual void StartTraining(Trainee* trainee) = 0;
    virtual void StopTraining(Trainee* trainee) = 0;
    // Every saved decoration of the record, in its order.
    virtual void ApplyDecorations(const ArenaInfo* arenaInfo, bool playEffect);
    virtual void ApplyDecoration(const DRDecorate& decoration, bool playEffect);

    // Seconds of one training run now (never cached: the boost and the study level change it).
    float CalTrainDuration() const;
    Currency GetRewardType() const;
    double GetCoinReward() const;
    // The appearance at the end of a build.
    void PlayAnimationShow();
    // The particles of a claimed decoration, under the entity parentId at path.
    static void ShowDecorationEffect(const DRDecorate& decoration, int parentId, const std::string& path,
                                     const engine::Vector3& position);

    // The coach and builder role: the Trainer row that tutors no arena kind.
    static const DRRole* FindCoachRole();
    // The rows of the record's saved decorations in their order; an id without a row is logged and
    // left out.
    static std::vector<const DRDecorate*> SavedDecorations(const ArenaInfo& arenaInfo);

    // The row of that kind, attribute and level, else the kind's highest level of the attribute.
    static const DRArena* ArenaRowOrLast(const framework::DataTable<DRArena>& table, ArenaType type,
                                         int attribute, int level);

    // The rules without the services.
    static float CalTrainDuration(float para, std::optional<float> libraryTime, bool inDoubleStudy);
    // Coin while the tutorial is before step 8; from then on r, drawn in [0, coin + jade weight],
    // gives Coin below the coin weight and JadeCoin from it on.
    static Currency RewardTypeFor(int guideStep, float coinRate, float r);

    const DRBuild* Build = nullptr;
    std::unique_ptr<IncomeUpgradeInfo> ArenaTeachIncome;
    const DRArena* ArenaFacility = nullptr;
    const DRArena* ArenaTeachTime = nullptr;
    const DRRole* Role = nullptr;
    // Training places the kind allows at once.
    int MaxQueueLength = 0;
    // The plot that owns the arena; set and cleared by the plot.
    Pavondel2::TrainingArea* TrainingArea = nullptr;
    float RewardDuration = 0.0f;
    float RewardCoinMultiple = 0.0f;
    int RewardJadeCoin = 0;
    float RewardCoinRate = 0.0f;
    float RewardJadeCoinRate = 0.0f;
    // An extra reward waits for the next trainee that finishes here.
    bool RewardOccurred = false;

protected:
    // The upgrade row of this arena's type for that attribute and level; the highest level's row when
    // the table lacks that level (with a warning); null only when the type has no row of the attribute.
    const DRArena* FindArenaRow(int attribute, int level) const;
    // Places and stations are whole trainees; halves go to the even neighbour. 0 without a row.
    static int PlaceCount(const DRArena* row);
    // The library row of the type's study level, else the type's highest study level (told once).
    const DRLibrary* FindLibraryRow(ArenaType type, int level) const;
    void OnUpgrade(const void* sender, const framework::GameEventArgs& e);
    void ShowTrainer();
    void CheckRewardAvailable(float elapseSeconds);
    // Whole minutes from min to max inclusive, in seconds.
    float DrawRewardInterval() const;
    engine::Sequence AnimationShowSequence();
    // The "Scale" tween has run to its end (or there is none).
    bool ScaleAnimationCompleted() const;

    std::shared_ptr<ArenaData> m_Data;
    engine::Transform* m_ArenaContainer = nullptr;
    engine::TweenAnimation* m_AnimationShow = nullptr;
    engine::TweenAnimation* m_AnimationScale = nullptr;
    UnlockArenaEffect* m_EffectUnlockArena = nullptr;
    TrainingTrainer* m_Trainer = nullptr;
    bool m_HasArenaInfo = false;
    bool m_Building = false;
    ArenaConfigs* m_Configs = nullptr;
    float m_BaseNum = 1.03f;
    SpriteRef m_OriginalPlateSprite;
    int m_RewardOccurIntervalMin = 0;
    int m_RewardOccurIntervalMax = 0;
    float m_RewardOccurInterval = 0.0f;
    float m_RewardOccurTimer = 0.0f;
    int m_RewardBaseCoin = 0;
    bool m_Subscribed = false;
    mutable bool m_LibraryRowWarned = false;
};

} // namespace Pavondel2
