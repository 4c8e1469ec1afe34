/*
 * Turns spawn data into show requests for the entity component. The asset name comes either from
 * the entity table row of the data's type id or directly from the caller, and is then made into a
 * path under the entities or effects folder. The data itself travels along as user data, which
 * Entity::OnShow reads back. Finding, hiding and attaching are thin calls that work by entity id.
 */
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

namespace
{
// The asset path of an entity or effect by its name, made once: a busy club shows several a frame.
const std::string& AssetPath(const std::string& name, bool effect)
{
    // Two separate stores, because the same name gives a different path in each folder. They live
    // for the whole run.
    static AssetPaths s_Entities(&AssetUtility::GetEntityAsset);
    static AssetPaths s_Effects(&AssetUtility::GetEffectAssets);
    return effect ? s_Effects.Get(name) : s_Entities.Get(name);
}
} // namespace

int EntityExtension::GenerateSerialId()
{
    // Decrements before returning, so the first id is -1 and 0 is never handed out.
    return --s_SerialId;
}

Entity* EntityExtension::GetGameEntity(framework::EntityComponent& entityComponent, int entityId)
{
    // An unknown id and a logic of another class both end as null, so callers need one check only.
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

// Shared by ShowEntity and ShowEffect, which differ only in the effect flag that picks the folder.
// Failures are logged and not returned, so a caller can't tell from the call that nothing will
// appear.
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
    // A table that isn't there is treated like a missing row and ends in the same warning.
    const DREntity* row = table != nullptr ? table->GetDataRow(data->TypeId()) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Can not load entity id '{0}' from data table.", data->TypeId());
        return;
    }
    if (path != nullptr)
    {
        // The prefix becomes a subfolder: path "A" and asset name "B" give "A/B". This path is
        // built anew on each call and bypasses the stores in AssetPath.
        const std::string name = engine::Format("{0}/{1}", *path, row->AssetName());
        const std::string asset =
            effect ? AssetUtility::GetEffectAssets(name) : AssetUtility::GetEntityAsset(name);
        // data is passed as an EntityDataPtr whatever its real class, which is the exact type
        // Entity::OnShow casts to. Passing a subclass pointer here would make that cast fail.
        entityComponent.ShowEntity(data->Id(), logicType, asset, entityGroup, priority, data);
        return;
    }
    entityComponent.ShowEntity(data->Id(), logicType, AssetPath(row->AssetName(), effect), entityGroup,
                               priority, data);
}

// Never reads the entity table, so the type id plays no part and may be -1. The path always lies
// under the entities folder; effects have no counterpart by name.
void EntityExtension::ShowByAssetName(framework::EntityComponent& entityComponent,
                                      const framework::EntityLogicType& logicType,
                                      const std::string& assetName, const std::string& entityGroup,
                                      int priority, const EntityDataPtr& data)
{
    // Checked first because the id is read from the data below.
    if (data == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    entityComponent.ShowEntity(data->Id(), logicType, AssetPath(assetName, false), entityGroup, priority,
                               data);
}

} // namespace Pavondel2
