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
// --- forward declarations: staff ---
// --- forward declarations: arenas ---
// --- forward declarations: tutors ---
// --- forward declarations: effects ---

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
    // --- show operations: staff ---
    // --- show operations: arenas ---
    // --- show operations: tutors ---
    // --- show operations: effects ---

private:
    static void ShowFromTable(framework::EntityComponent& entityComponent,
                              const framework::EntityLogicType& logicType, const std::string& entityGroup,
                              int priority, const EntityDataPtr& data, const std::string* path, bool effect);

    static inline int s_SerialId = 0;
};

} // namespace Pavondel2
