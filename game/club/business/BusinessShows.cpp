/*
 * Shows the game scene entity in the background group at high priority.
 */
#include "framework/entity/EntityComponent.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneData.h"
#include "game/frame/Constant.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void EntityExtension::ShowGameScene(framework::EntityComponent& entityComponent,
                                    const std::shared_ptr<GameSceneData>& data)
{
    // Null data is handed on as it is, with an empty asset name so that the name isn't read
    // through a null pointer.
    ShowByAssetName(entityComponent, framework::EntityLogicType::Of<GameScene>(),
                    data != nullptr ? data->AssetName() : std::string(),
                    Constant::Configs::EntityGroupName_Background, PriorityHigh, data);
}

} // namespace Pavondel2
