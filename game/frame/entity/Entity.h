#pragma once

#include "framework/entity/EntityLogic.h"
#include "game/frame/entity/EntityData.h"

#include <any>

namespace Pavondel2
{

// Base of every entity of the game. Each showing takes its placement from the spawn data
// (std::shared_ptr<EntityData> as user data), unless the data asks to keep the template's own.
// Instances are pooled: subclasses reset their state in OnShow and stop their sequences in OnHide.
class Entity : public framework::EntityLogic
{
public:
    // The spawn data of the current showing, or null when it was not an EntityData.
    const EntityDataPtr& GetEntityData() const { return m_EntityData; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnAttachTo(framework::EntityLogic* parentEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetachFrom(framework::EntityLogic* parentEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

protected:
    // The spawn data as its own kind, or null.
    template <class T> std::shared_ptr<T> GetEntityDataAs() const
    {
        return std::dynamic_pointer_cast<T>(m_EntityData);
    }

    EntityDataPtr m_EntityData;
};

} // namespace Pavondel2
