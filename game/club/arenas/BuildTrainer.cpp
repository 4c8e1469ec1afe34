/*
 * Plays a builder's work animation and the wipe effect that goes with it. OnShow requests the
 * effect as a child entity, and OnAttached stores it when it arrives; until then Ready is false.
 * The work clip, the effect and the wait for its end are separate calls, so the caller decides
 * their order.
 */
#include "game/club/arenas/BuildTrainer.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void BuildTrainer::OnShow(const std::any& userData)
{
    Trainer::OnShow(userData);
    GetSceneObject()->SetName(engine::Format("Build Trainer [{0}]", Id()));
    // The trainer's own Id goes into the child's data to tie the effect to this builder. A new
    // serial id is generated on every show, since a reused builder requests a new effect.
    auto wipe = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                  Constant::Entity::EffectWipe, Id());
    wipe->SetUseNativeRotation(true);
    wipe->SetPosition({-1.0f, 0.0f, 0.0f});
    EntityExtension::ShowEffectWipe(*GameEntry::Entity, wipe);
}

void BuildTrainer::OnHide(bool isShutdown, const std::any& userData)
{
    // A reused builder starts in the wipe's first pose.
    if (m_CachedAnimation != nullptr)
    {
        if (engine::AnimationState* state = m_CachedAnimation->GetState(AnimationWipe))
        {
            state->SetTime(0.0f);
        }
    }
    Trainer::OnHide(isShutdown, userData);
}

void BuildTrainer::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                              const std::any& userData)
{
    Trainer::OnAttached(childEntity, parentTransform, userData);
    if (auto* wipe = dynamic_cast<WipeEffect*>(childEntity))
    {
        m_WipeEffect = wipe;
    }
}

void BuildTrainer::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Trainer::OnDetached(childEntity, userData);
    // Other children may detach too, so the pointer is dropped only when the effect itself leaves.
    if (childEntity != nullptr && childEntity == m_WipeEffect)
    {
        m_WipeEffect = nullptr;
    }
}

void BuildTrainer::PlayBuildAction()
{
    if (m_CachedAnimation == nullptr)
    {
        return;
    }
    if (m_CachedAnimation->Play(AnimationWipe))
    {
        if (engine::AnimationState* state = m_CachedAnimation->GetState(AnimationWipe))
        {
            // The speed is set once Play has succeeded. At 1.5 the 0.8 seconds of
            // BuildActionLength cover 1.2 seconds of the clip, so changing either constant shifts
            // where the work is cut off.
            state->SetSpeed(BuildActionSpeed);
        }
    }
}

void BuildTrainer::PlayEffectWipe()
{
    SoundExtension::PlaySound(Constant::Sound::BuildingArena);
    if (m_WipeEffect != nullptr)
    {
        m_WipeEffect->PlayEffect();
    }
}

engine::Sequence BuildTrainer::WaitForEffectWipeCompletion()
{
    if (m_WipeEffect == nullptr)
    {
        co_return;
    }
    // This only waits and does not start the effect. The null check is repeated on each test
    // because the effect may detach during the wait, which then ends it.
    co_await engine::WaitUntil([this] { return m_WipeEffect == nullptr || m_WipeEffect->Completion(); });
}

} // namespace Pavondel2
