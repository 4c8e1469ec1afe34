#pragma once

#include "framework/entity/EntityComponent.h"
#include "game/frame/entity/EntityData.h"

#include <any>
#include <string>

namespace Pavondel2
{

class Entity;

// Spawn data kinds of the named show operations (each declared with its entity).
// --- forward declarations: club scene ---
class GameSceneData;
// --- forward declarations: staff ---
class TrainerData;
class RegisteredTrainerData;
class TraineeData;
// --- forward declarations: arenas ---
class ArenaData;
class EmptyAreaData;
class FacilityData;
// --- forward declarations: tutors ---
class TrainerData; // the tutors and the librarian are staff
// --- forward declarations: battles ---
class BattleFieldData;
class BattleTutorData;
// --- forward declarations: effects ---
class BubbleEffectData;
class BubbleEffectRewardData;
class BuildEffectData;
class CoinTextEffectData;
class DecorationEffectData;
class ProgressBarData;

// How all game code shows, finds, attaches and hides entities. Every entity takes its id from
// GenerateSerialId; the groups are "Background", "Trainees" and "Effects" (Constant::Configs).
// Shows finish in a later frame; the show-success event then reaches the current game mode.
class EntityExtension
{
public:
    EntityExtension() = delete;

    // Load priorities of the show operations.
    static constexpr int PriorityLow = 0;
    static constexpr int PriorityTrainee = 80;
    static constexpr int PriorityHigh = 90;

    // -1, -2, -3, ... for the whole run; never reset, so an id is never reused.
    static int GenerateSerialId();

    // The logic of the shown entity with that id, or null (also for a logic not derived from Entity).
    static Entity* GetGameEntity(framework::EntityComponent& entityComponent, int entityId);
    static void HideEntity(framework::EntityComponent& entityComponent, Entity& entity);
    static void AttachEntity(framework::EntityComponent& entityComponent, Entity& entity, int ownerId,
                             const std::string& parentTransformPath, const std::any& userData = {});
    // Nothing when the group does not exist.
    static void HideAllEntitiesInGroup(framework::EntityComponent& entityComponent,
                                       const std::string& groupName);

    // By type id: the template named by the entity table's row, under the entities folder
    // (ShowEntity) or the effects folder (ShowEffect); path, when given, is put before the name.
    // Missing data or a type id without a row logs a warning and shows nothing.
    static void ShowEntity(framework::EntityComponent& entityComponent,
                           const framework::EntityLogicType& logicType, const std::string& entityGroup,
                           int priority, const EntityDataPtr& data, const std::string* path = nullptr);
    static void ShowEffect(framework::EntityComponent& entityComponent,
                           const framework::EntityLogicType& logicType, const std::string& entityGroup,
                           int priority, const EntityDataPtr& data, const std::string* path = nullptr);
    // By the asset name the spawn data carries: the template under the entities folder. Missing data
    // logs a warning and shows nothing.
    static void ShowByAssetName(framework::EntityComponent& entityComponent,
                                const framework::EntityLogicType& logicType, const std::string& assetName,
                                const std::string& entityGroup, int priority, const EntityDataPtr& data);

    // The named show operations; each module defines its own next to its entities.
    // --- show operations: club scene ---
    // The club scene of the club's Map row ("Background", priority 90).
    static void ShowGameScene(framework::EntityComponent& entityComponent,
                              const std::shared_ptr<GameSceneData>& data);
    // --- show operations: staff ---
    // Staff from the asset name in its TrainerData, in "Background" at the low priority.
    static void ShowTrainerEntity(framework::EntityComponent& entityComponent,
                                  const framework::EntityLogicType& logicType,
                                  const std::shared_ptr<TrainerData>& data);
    static void ShowRegisteredTrainer(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<RegisteredTrainerData>& data);
    static void ShowRecruitTrainer(framework::EntityComponent& entityComponent,
                                   const std::shared_ptr<TrainerData>& data);
    // A plain Trainer (the arena's coach figure).
    static void ShowCoachMan(framework::EntityComponent& entityComponent,
                             const std::shared_ptr<TrainerData>& data);
    // The club's chief through the entity table ("Background", high priority; defined in
    // game/club/people/ChiefShows.cpp).
    static void ShowChief(framework::EntityComponent& entityComponent,
                          const std::shared_ptr<ChildEntityData>& data);
    // A visitor or inner-pool figure from the asset name in its TraineeData ("Trainees", trainee
    // priority; defined in game/club/people/TraineeShows.cpp).
    static void ShowTrainee(framework::EntityComponent& entityComponent,
                            const std::shared_ptr<TraineeData>& data);
    // --- show operations: arenas ---
    // The empty-plot entity, through the entity table.
    static void ShowEmptyArena(framework::EntityComponent& entityComponent,
                               const std::shared_ptr<EmptyAreaData>& data);
    // Arenas from the template named in their ArenaData.
    static void ShowPlumPileArena(framework::EntityComponent& entityComponent,
                                  const std::shared_ptr<ArenaData>& data);
    static void ShowBalanceArena(framework::EntityComponent& entityComponent,
                                 const std::shared_ptr<ArenaData>& data);
    static void ShowNotFixedArena(framework::EntityComponent& entityComponent,
                                  const std::shared_ptr<ArenaData>& data);
    static void ShowLiftRockArena(framework::EntityComponent& entityComponent,
                                  const std::shared_ptr<ArenaData>& data);
    static void ShowSwordArena(framework::EntityComponent& entityComponent,
                               const std::shared_ptr<ArenaData>& data);
    static void ShowArcheryArena(framework::EntityComponent& entityComponent,
                                 const std::shared_ptr<ArenaData>& data);
    // A training station; the arena type picks the station's logic.
    static void ShowFacility(framework::EntityComponent& entityComponent,
                             const std::shared_ptr<FacilityData>& data);
    static void ShowBuildTrainer(framework::EntityComponent& entityComponent,
                                 const std::shared_ptr<TrainerData>& data);
    static void ShowTrainingTrainer(framework::EntityComponent& entityComponent,
                                    const std::shared_ptr<TrainerData>& data);
    // --- show operations: tutors ---
    // A tutor figure and the librarian, from the asset name in their TrainerData ("Background",
    // low priority; defined in game/club/tutors/TutorShows.cpp).
    static void ShowTutor(framework::EntityComponent& entityComponent,
                          const std::shared_ptr<TrainerData>& data);
    static void ShowLibrarian(framework::EntityComponent& entityComponent,
                              const std::shared_ptr<TrainerData>& data);
    // --- show operations: battles (defined in game/battle/BattleField.cpp) ---
    // The battle field through the entity table ("Background", high priority).
    static void ShowBattleField(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<BattleFieldData>& data);
    // A battle piece from the role's template in its BattleTutorData.
    static void ShowBattleTutor(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<BattleTutorData>& data);
    // --- show operations: effects ---
    // Effects, progress bars and pointer hands, in "Effects", from the entity table
    // (defined in game/frame/effects/EffectShows.cpp).
    static void ShowProgressBar(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<ProgressBarData>& data);
    static void ShowGuideHand(framework::EntityComponent& entityComponent,
                              const std::shared_ptr<EffectData>& data);
    static void ShowEffectBubble(framework::EntityComponent& entityComponent,
                                 const std::shared_ptr<BubbleEffectData>& data);
    static void ShowEffectBubbleReward(framework::EntityComponent& entityComponent,
                                       const std::shared_ptr<BubbleEffectRewardData>& data);
    static void ShowEffectBubbleReceptionRest(framework::EntityComponent& entityComponent,
                                              const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectBubbleExp(framework::EntityComponent& entityComponent,
                                    const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectExercise(framework::EntityComponent& entityComponent,
                                   const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectArrow(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectFacilityBuilding(framework::EntityComponent& entityComponent,
                                           const std::shared_ptr<BuildEffectData>& data);
    static void ShowEffectChangeCloth(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectWipe(framework::EntityComponent& entityComponent,
                               const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectUnlockArena(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectBuilt(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectCoin(framework::EntityComponent& entityComponent,
                               const std::shared_ptr<EffectData>& data);
    static void ShowEffectCoinText(framework::EntityComponent& entityComponent,
                                   const std::shared_ptr<CoinTextEffectData>& data);
    static void ShowEffectDecoration(framework::EntityComponent& entityComponent,
                                     const std::shared_ptr<DecorationEffectData>& data);
    static void ShowEffectFastReception(framework::EntityComponent& entityComponent,
                                        const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectSpeedUp(framework::EntityComponent& entityComponent,
                                  const std::shared_ptr<ChildEntityData>& data);
    static void ShowEffectSpark(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<ChildEntityData>& data);

private:
    static void ShowFromTable(framework::EntityComponent& entityComponent,
                              const framework::EntityLogicType& logicType, const std::string& entityGroup,
                              int priority, const EntityDataPtr& data, const std::string* path, bool effect);

    static inline int s_SerialId = 0;
};

} // namespace Pavondel2
