/*
 * Asks the entity component to show the arenas, facilities and trainers of the club, each with the
 * logic class that will drive it. Arenas and facilities are loaded by the asset name held in their
 * data and go to the background group at high priority, with the data handed on as the new
 * entity's user data. For arenas and trainers the method called fixes the logic class, while a
 * facility's class is looked up from its arena type. Nothing is kept here between calls.
 */
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/ArenaData.h"
#include "game/club/arenas/BuildTrainer.h"
#include "game/club/arenas/EmptyArena.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/FixedArena.h"
#include "game/club/arenas/NotFixedArena.h"
#include "game/club/arenas/TrainingTrainer.h"
#include "game/club/people/TrainerData.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

namespace
{

// Shared body of the arena methods below: they differ only in the logic class, so it is a template
// argument. The null check has to come first because the asset name is read from the data; null
// data is logged and nothing is shown.
template <class Logic>
void ShowArenaOf(framework::EntityComponent& entityComponent, const std::shared_ptr<ArenaData>& data)
{
    if (data == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    EntityExtension::ShowByAssetName(entityComponent, framework::EntityLogicType::Of<Logic>(),
                                     data->m_AssetName, Constant::Configs::EntityGroupName_Background,
                                     EntityExtension::PriorityHigh, data);
}

// Maps an arena type to the class that drives its facility. A type without a case of its own gets
// the plain Facility, so a new arena type works without an entry here unless its facility needs
// special behaviour.
framework::EntityLogicType FacilityLogicFor(ArenaType type)
{
    switch (type)
    {
    case ArenaType::Wooden:
        return framework::EntityLogicType::Of<WoodDummyFacility>();
    case ArenaType::Stone:
        return framework::EntityLogicType::Of<LiftRockFacility>();
    case ArenaType::TieTouGong:
        return framework::EntityLogicType::Of<StoneBoardFacility>();
    case ArenaType::Sword:
        return framework::EntityLogicType::Of<SwordFacility>();
    case ArenaType::Dart:
        return framework::EntityLogicType::Of<DartFacility>();
    case ArenaType::Archery:
        return framework::EntityLogicType::Of<ArcheryFacility>();
    case ArenaType::Pole:
        return framework::EntityLogicType::Of<PoleFacility>();
    default:
        return framework::EntityLogicType::Of<Facility>();
    }
}

} // namespace

// Takes no asset name from the data, unlike the arenas below, and reads no field of it here, so
// the pointer is passed on unchecked.
void EntityExtension::ShowEmptyArena(framework::EntityComponent& entityComponent,
                                     const std::shared_ptr<EmptyAreaData>& data)
{
    ShowEntity(entityComponent, framework::EntityLogicType::Of<EmptyArena>(),
               Constant::Configs::EntityGroupName_Background, PriorityHigh, data);
}

void EntityExtension::ShowPlumPileArena(framework::EntityComponent& entityComponent,
                                        const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<PlumPileArena>(entityComponent, data);
}

void EntityExtension::ShowBalanceArena(framework::EntityComponent& entityComponent,
                                       const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<BalanceArena>(entityComponent, data);
}

void EntityExtension::ShowNotFixedArena(framework::EntityComponent& entityComponent,
                                        const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<NotFixedArena>(entityComponent, data);
}

void EntityExtension::ShowLiftRockArena(framework::EntityComponent& entityComponent,
                                        const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<LiftRockArena>(entityComponent, data);
}

void EntityExtension::ShowSwordArena(framework::EntityComponent& entityComponent,
                                     const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<SwordArena>(entityComponent, data);
}

void EntityExtension::ShowArcheryArena(framework::EntityComponent& entityComponent,
                                       const std::shared_ptr<ArenaData>& data)
{
    ShowArenaOf<ArcheryArena>(entityComponent, data);
}

// Follows the same null rule as ShowArenaOf, but picks the class at run time: data of type Sword,
// for example, is shown with SwordFacility.
void EntityExtension::ShowFacility(framework::EntityComponent& entityComponent,
                                   const std::shared_ptr<FacilityData>& data)
{
    if (data == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    ShowByAssetName(entityComponent, FacilityLogicFor(data->m_ArenaType), data->m_AssetName,
                    Constant::Configs::EntityGroupName_Background, PriorityHigh, data);
}

// Differs from ShowTrainingTrainer only in the logic class; both pass the same kind of data to
// ShowTrainerEntity.
void EntityExtension::ShowBuildTrainer(framework::EntityComponent& entityComponent,
                                       const std::shared_ptr<TrainerData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<BuildTrainer>(), data);
}

void EntityExtension::ShowTrainingTrainer(framework::EntityComponent& entityComponent,
                                          const std::shared_ptr<TrainerData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<TrainingTrainer>(), data);
}

} // namespace Pavondel2
