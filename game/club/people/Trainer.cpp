/*
 * Shows a trainer figure and dresses it for its role. OnInit() finds the animation and sprite
 * parts once, OnShow() reads the spawn data, loads the role's sprites and attaches the figure to
 * its parent, and OnHide() brings it back to a neutral state for the next showing. m_Showing goes
 * up on each show and hide and is passed along with the sprite load, so that a load can be matched
 * to the showing it began in.
 */
#include "game/club/people/Trainer.h"

#include "engine/animation/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/RoleConfigs.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"

namespace Pavondel2
{

// Gives -1 when there is no trainer data, as RoleId() does; OnShow() reads a role of -1 as none.
int Trainer::Index() const
{
    const TrainerDataPtr data = Data();
    return data != nullptr ? data->Index() : -1;
}

int Trainer::RoleId() const
{
    const TrainerDataPtr data = Data();
    return data != nullptr ? data->RoleId() : -1;
}

void Trainer::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    // The argument true includes inactive children, so parts switched off in the template are
    // found too.
    m_CachedAnimation = GetSceneObject()->GetComponentInChildren<engine::Animation>(true);
    m_RoleConfigs = GetSceneObject()->GetComponentInChildren<Pavondel2::RoleConfigs>(true);
}

void Trainer::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    ++*m_Showing;

    m_Data = GetEntityDataAs<TrainerData>();
    GetSceneObject()->SetName(engine::Format("Trainer [{0}]", Id()));
    m_Role = nullptr;
    if (m_Data == nullptr)
    {
        // Another kind of spawn data: the figure keeps its template's look and place.
        PlayAnimationWait();
        return;
    }

    if (m_Data->RoleId() != -1)
    {
        const auto* roles = ArenaTables::Get<DRRole>();
        m_Role = roles != nullptr ? roles->GetDataRow(m_Data->RoleId()) : nullptr;
        // A missing role is only logged; the figure is still attached and keeps the sprites it
        // has.
        if (m_Role == nullptr)
        {
            framework::Log::Warning("Can not find role '{0}' for trainer '{1}'.", m_Data->RoleId(), Id());
        }
        else if (ShouldChangeImage())
        {
            ChangeImages(*m_Role);
        }
    }
    PlayAnimationWait();

    // Attached first, because the position and scale set below are relative to the parent.
    GameEntry::Entity->AttachEntity(Id(), m_Data->ParentEntityId, m_Data->ParentTransformPath);
    engine::Transform* transform = GetTransform();
    transform->SetLocalPosition(m_Data->Position());
    transform->SetLocalScale(m_Data->Scale());
}

void Trainer::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    ++*m_Showing;
    m_Role = nullptr;
    PlayAnimationWait();
    if (m_RoleConfigs != nullptr)
    {
        // Undoes any tint, which would otherwise carry over to the next showing; list entries may
        // be null.
        for (engine::SpriteRenderer* renderer : m_RoleConfigs->All())
        {
            if (renderer != nullptr)
            {
                renderer->SetColor(engine::Color::White());
            }
        }
    }
}

void Trainer::ChangeImages(const DRRole& role)
{
    if (m_RoleConfigs == nullptr)
    {
        return;
    }
    const std::vector<std::string>& icons = role.Icon();
    // Fewer than 4 names are reported, but the load goes ahead with those there are.
    if (icons.size() < 4)
    {
        framework::Log::Warning("Role '{0}' names {1} body sprites instead of 4.", role.Id(),
                                static_cast<int>(icons.size()));
    }
    m_RoleConfigs->LoadRoleSprites(icons, m_Showing);
}

void Trainer::PlayAnimationWait()
{
    PlayClip(Constant::AnimationName::AnimationTrainerWait);
}

void Trainer::PlayAnimationWalk()
{
    PlayClip(Constant::AnimationName::AnimationTrainerWalk);
}

void Trainer::PlayAnimationWalk2()
{
    PlayClip(Constant::AnimationName::AnimationTrainerWalk2);
}

void Trainer::PlayClip(const char* clipName)
{
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Play(clipName);
    }
}

} // namespace Pavondel2
