/*
 * Spawns a trainee entity in the trainees group with Trainee as its logic type; null data is
 * passed on as it is, with an empty name standing in for its asset name.
 */
#include "framework/entity/EntityComponent.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void EntityExtension::ShowTrainee(framework::EntityComponent& entityComponent,
                                  const std::shared_ptr<TraineeData>& data)
{
    static const std::string none;
    ShowByAssetName(entityComponent, framework::EntityLogicType::Of<Trainee>(),
                    data != nullptr ? data->AssetName() : none, Constant::Configs::EntityGroupName_Trainees,
                    PriorityTrainee, data);
}

} // namespace Pavondel2
