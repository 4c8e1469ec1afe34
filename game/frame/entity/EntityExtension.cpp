#include "game/frame/entity/EntityExtension.h"

#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/rows/DREntity.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/Entity.h"

namespace Pavondel2
{

int EntityExtension::GenerateSerialId()
{
    return --s_SerialId;
}

Entity* EntityExtension::GetGameEntity(framework::EntityComponent& entityComponent, int entityId)
{
    return dynamic_cast<Entity*>(entityComponent.GetEntity(entityId));
}

void EntityExtension::HideEntity(framework::EntityComponent& entityComponent, Entity& entity)
{
    entityComponent.HideEntity(entity.Id());
}

void EntityExtension::AttachEntity(framework::EntityComponent& entityComponent, Entity& entity, int ownerId,
                                   const std::string& parentTransformPath, const std::any& userData)
{
    entityComponent.AttachEntity(entity.Id(), ownerId, parentTransformPath, userData);
}

void EntityExtension::HideAllEntitiesInGroup(framework::EntityComponent& entityComponent,
                                             const std::string& groupName)
{
    entityComponent.HideAllEntitiesInGroup(groupName);
}

void EntityExtension::ShowEntity(framework::EntityComponent& entityComponent,
                                 const framework::EntityLogicType& logicType, const std::string& entityGroup,
                                 int priority, const EntityDataPtr& data, const std::string* path)
{
    ShowFromTable(entityComponent, logicType, entityGroup, priority, data, path, false);
}

void EntityExtension::ShowEffect(framework::EntityComponent& entityComponent,
                                 const framework::EntityLogicType& logicType, const std::string& entityGroup,
                                 int priority, const EntityDataPtr& data, const std::string* path)
{
    ShowFromTable(entityComponent, logicType, entityGroup, priority, data, path, true);
}

void EntityExtension::ShowFromTable(framework::EntityComponent& entityComponent,
                                    const framework::EntityLogicType& logicType,
                                    const std::string& entityGroup, int priority, const EntityDataPtr& data,
                                    const std::string* path, bool effect)
{
    if (data == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    const framework::DataTable<DREntity>* table = GameEntry::DataTable->GetDataTable<DREntity>();
    const DREntity* row = table != nullptr ? table->GetDataRow(data->TypeId()) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Can not load entity id '{0}' from data table.", data->TypeId());
        return;
    }
    std::string name = row->AssetName();
    if (path != nullptr)
    {
        name = engine::Format("{0}/{1}", *path, name);
    }
    const std::string asset =
        effect ? AssetUtility::GetEffectAssets(name) : AssetUtility::GetEntityAsset(name);
    entityComponent.ShowEntity(data->Id(), logicType, asset, entityGroup, priority, data);
}

void EntityExtension::ShowByAssetName(framework::EntityComponent& entityComponent,
                                      const framework::EntityLogicType& logicType,
                                      const std::string& assetName, const std::string& entityGroup,
                                      int priority, const EntityDataPtr& data)
{
    if (data == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    entityComponent.ShowEntity(data->Id(), logicType, AssetUtility::GetEntityAsset(assetName), entityGroup,
                               priority, data);
}

} // namespace Pavondel2
