#include "game/club/people/Chief.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "game/frame/Constant.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{

void Chief::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_CachedAnimation = GetSceneObject()->GetComponentInChildren<engine::Animation>(true);
}

void Chief::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    GetSceneObject()->SetName(engine::Format("Chief [{0}]", Id()));
    if (const auto data = GetEntityDataAs<ChildEntityData>())
    {
        AttachChildEntity(*this, *data);
    }
    else
    {
        framework::Log::Warning("Chief '{0}' was shown without a place under the club scene.", Id());
    }
    Play(Constant::AnimationName::AnimationChiefWork);
}

void Chief::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    // The pooled figure waits for its next showing at rest.
    Play(Constant::AnimationName::AnimationChiefWait);
}

void Chief::Play(const char* clipName)
{
    // A template without the clip is reported once by the player itself.
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Play(clipName);
    }
}

} // namespace Pavondel2
