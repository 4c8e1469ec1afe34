/*
 * Plays a one-off coin burst with its sound, then asks the entity service to hide the effect once
 * Lifetime has passed. The particle system is looked up once in OnInit and may be missing, in
 * which case the sound and the timed hide still run.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/CoinEffects.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{

void CoinEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_ParticleSystem = GetSceneObject()->GetComponent<engine::ParticleSystem>();
}

void CoinEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    if (const EntityDataPtr& data = GetEntityData())
    {
        PlaceInWorld(*this, *data);
    }
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->Play(true);
    }
    SoundExtension::PlaySound(Constant::Sound::GetCoin);
    StartSequence(HideLater());
}

void CoinEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    // Ends a pending HideLater, so a timer from this showing cannot cut a later one short.
    StopAllSequences();
}

engine::Sequence CoinEffect::HideLater()
{
    co_await engine::WaitForSeconds(Lifetime);
    HideEffect(*this);
}

} // namespace Pavondel2
