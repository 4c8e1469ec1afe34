#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"

#include <memory>

namespace Pavondel2
{

void GameScene::ShowChief()
{
    if (m_Configs == nullptr || m_Configs->ChiefPostion == nullptr)
    {
        framework::Log::Warning("The club scene '{0}' has no place for its chief.", EntityAssetName());
        return;
    }
    EntityExtension::ShowChief(
        *GameEntry::Entity,
        std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief, Id(),
                                          m_Configs->ChiefPostion->GetSceneObject()->name()));
}

} // namespace Pavondel2
