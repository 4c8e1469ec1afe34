/*
 * Requests the club's staff entities. The three public-facing calls differ only in the logic class
 * they name, and all go through ShowTrainerEntity, which adds the asset name, entity group and
 * priority they share.
 */
#include "framework/entity/EntityComponent.h"
#include "game/club/people/RecruitTrainer.h"
#include "game/club/people/RegisteredTrainer.h"
#include "game/club/people/Trainer.h"
#include "game/club/people/TrainerData.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void EntityExtension::ShowTrainerEntity(framework::EntityComponent& entityComponent,
                                        const framework::EntityLogicType& logicType,
                                        const std::shared_ptr<TrainerData>& data)
{
    // Null data is passed on with an empty asset name instead of being dereferenced here.
    ShowByAssetName(entityComponent, logicType, data != nullptr ? data->AssetName() : std::string(),
                    Constant::Configs::EntityGroupName_Background, PriorityLow, data);
}

void EntityExtension::ShowRegisteredTrainer(framework::EntityComponent& entityComponent,
                                            const std::shared_ptr<RegisteredTrainerData>& data)
{
    // The data travels as its TrainerData base; RegisteredTrainer::OnShow casts it back to the
    // clerk's own type.
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<RegisteredTrainer>(), data);
}

void EntityExtension::ShowRecruitTrainer(framework::EntityComponent& entityComponent,
                                         const std::shared_ptr<TrainerData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<RecruitTrainer>(), data);
}

void EntityExtension::ShowCoachMan(framework::EntityComponent& entityComponent,
                                   const std::shared_ptr<TrainerData>& data)
{
    // A coach has no class of its own and runs on plain Trainer.
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<Trainer>(), data);
}

} // namespace Pavondel2
