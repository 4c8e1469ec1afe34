#pragma once

#include "engine/scene/Component.h"

#include <any>
#include <string>

namespace engine
{
class Transform;
}

namespace framework
{

class EntityComponent;
class EntityGroup;

// Base of an entity's behaviour. The entity service adds the logic class the caller asked for to the
// root of each instance it makes (or takes the one the template already carries) and drives these
// hooks; overrides call the base first. The base keeps the entity's id, asset, group and availability
// and shows or hides its object.
class EntityLogic : public engine::Component
{
public:
    // The id of the current (or last) showing.
    int Id() const { return m_Id; }
    const std::string& EntityAssetName() const { return m_EntityAssetName; }
    EntityGroup* GetEntityGroup() const { return m_EntityGroup; }
    // Between OnShow and OnHide.
    bool Available() const { return m_Available; }
    bool Visible() const;
    void SetVisible(bool visible);
    const std::string& Name() const;

    // Once per instance, when its template is first instantiated.
    virtual void OnInit(const std::any& userData);
    // When the hidden instance goes back to its group's pool.
    virtual void OnRecycle();
    // Each time the entity is shown; userData is the caller's.
    virtual void OnShow(const std::any& userData);
    // Each time it is hidden; isShutdown when the entity service is shutting down.
    virtual void OnHide(bool isShutdown, const std::any& userData);
    // A child entity was attached under parentTransform of this entity / was detached from it.
    virtual void OnAttached(EntityLogic* childEntity, engine::Transform* parentTransform,
                            const std::any& userData);
    virtual void OnDetached(EntityLogic* childEntity, const std::any& userData);
    // This entity was attached under parentTransform of parentEntity / was detached from it.
    virtual void OnAttachTo(EntityLogic* parentEntity, engine::Transform* parentTransform,
                            const std::any& userData);
    virtual void OnDetachFrom(EntityLogic* parentEntity, const std::any& userData);
    // Each framework update while shown.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

protected:
    void OnDestroy() override;
    // The visibility switch the base hooks use.
    virtual void InternalSetVisible(bool visible);

private:
    friend class EntityComponent;

    EntityComponent* m_Owner = nullptr;
    int m_Id = 0;
    std::string m_EntityAssetName;
    EntityGroup* m_EntityGroup = nullptr;
    bool m_Available = false;
};

} // namespace framework
