/*
 * Shows an unbuilt plot as an entity that can be hidden and shown again. OnInit looks up the stone
 * tween and the build sign, OnShow takes the plot data and hangs the entity under its parent, and
 * the build calls then hide the sign and run the fade. OnHide undoes both, so the next showing
 * starts whole.
 */
#include "game/club/arenas/EmptyArena.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

int EmptyArena::Index() const
{
    return m_Data != nullptr ? m_Data->m_Index : -1;
}

void EmptyArena::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    if (engine::Transform* stones = GetTransform()->Find("ScarpStone1"))
    {
        m_AnimationFade = stones->GetSceneObject()->GetComponent<engine::TweenAnimation>();
    }
    if (engine::Transform* sign = GetTransform()->Find("BuildPoint"))
    {
        m_BuildPoint = sign->GetSceneObject();
    }
}

void EmptyArena::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<EmptyAreaData>();
    // Without data the entity stays unattached and Index() gives -1.
    if (m_Data == nullptr)
    {
        framework::Log::Error("Empty plot shown without its data.");
        return;
    }
    GetSceneObject()->SetName(engine::Format("Empty Arena [{0}]", Id()));
    GameEntry::Entity->AttachEntity(Id(), m_Data->ParentEntityId, m_Data->ParentTransformPath);
    // A local position counts from the parent, so this follows the attach.
    GetTransform()->SetLocalPosition(m_Data->Position());
}

void EmptyArena::OnHide(bool isShutdown, const std::any& userData)
{
    if (m_BuildPoint != nullptr)
    {
        m_BuildPoint->SetActive(true);
    }
    for (engine::TweenAnimation* tween :
         GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        // Faded stones would otherwise stay faded on the next showing.
        tween->DORewind();
    }
    m_Data = nullptr;
    Entity::OnHide(isShutdown, userData);
}

void EmptyArena::HideBuildSign()
{
    if (m_BuildPoint != nullptr)
    {
        m_BuildPoint->SetActive(false);
    }
}

void EmptyArena::PlayAnimationFade()
{
    if (m_AnimationFade != nullptr)
    {
        m_AnimationFade->DORestart();
    }
}

} // namespace Pavondel2
