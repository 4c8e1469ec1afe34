/*
 * Places the chief and the statues of a club scene as separate entities. Both are shown with fresh
 * serial ids and name this scene's entity id and the scene object they belong to, so the scene
 * must have its configs, and an entity id, before either call.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/Statue.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRSculpture.h"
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
    // The anchor goes along by name, not by pointer, so renaming the template object changes what
    // is passed here.
    EntityExtension::ShowChief(
        *GameEntry::Entity,
        std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::Chief, Id(),
                                          m_Configs->ChiefPostion->GetSceneObject()->name()));
}

void GameScene::ShowStatues()
{
    const auto* sculptures = ArenaTables::Get<DRSculpture>();
    if (m_Configs == nullptr || sculptures == nullptr)
    {
        return;
    }
    std::size_t place = 0;
    for (const DRSculpture* sculpture : sculptures->GetAllDataRows())
    {
        if (place >= m_Configs->StatuePositions.size())
        {
            break;
        }
        if (SettingExtension::GetSculptureInfo(sculpture->Id()) == nullptr ||
            m_Configs->StatuePositions[place] == nullptr)
        {
            continue;
        }
        Statue::Show(*GameEntry::Entity,
                     std::make_shared<StatueData>(EntityExtension::GenerateSerialId(), Id(),
                                                  m_Configs->StatuePositions[place]->GetSceneObject()->name(),
                                                  sculpture));
        // The place moves on only after a statue is shown, so a sculpture the player lacks leaves
        // no gap: with places for all and rows 1 and 3 won, they stand at places 0 and 1.
        ++place;
    }
}

} // namespace Pavondel2
