/*
 * Runs a reception clerk through work, rest and the return to work, together with the effect
 * entities that accompany each state. An effect is known by its entity id from the moment it is
 * requested; the fast-reception effect and the rest bubble also get a pointer once they attach.
 * StopReception ends work and requests the bubble, and ResumeReception takes the bubble away and
 * restores work, by way of the spark when the bubble had attached. Hiding the clerk stops its
 * sequences and clears up the effects by those ids.
 */
#include "game/club/people/RegisteredTrainer.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRDialog.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/entity/EntityExtension.h"

#include <vector>

namespace Pavondel2
{

namespace
{
constexpr const char* AnimationReceptionWait = "Reception_Wait";
constexpr const char* AnimationReceptionWork = "Reception_Work";
constexpr float CrossFadeSeconds = 0.2f;

bool IsShownOrLoading(int entityId)
{
    return GameEntry::Entity->HasEntity(entityId) || GameEntry::Entity->IsLoadingEntity(entityId);
}

// Hides a shown entity or drops one still loading; nothing for an id that is neither.
void HideById(int entityId)
{
    if (entityId != 0 && IsShownOrLoading(entityId))
    {
        GameEntry::Entity->HideEntity(entityId);
    }
}
} // namespace

AreaPosition RegisteredTrainer::Position() const
{
    return m_RegisteredData != nullptr ? m_RegisteredData->AreaPosition() : AreaPosition::Left;
}

void RegisteredTrainer::OnShow(const std::any& userData)
{
    const auto* data = std::any_cast<EntityDataPtr>(&userData);
    // Set before the base call, so that Data() already answers for this showing while the base
    // runs. User data of another type leaves it null.
    m_RegisteredData = data != nullptr ? std::dynamic_pointer_cast<RegisteredTrainerData>(*data) : nullptr;
    Trainer::OnShow(userData);
    GetSceneObject()->SetName(engine::Format("RegisteredTrainer [{0}]", Id()));
    // The ids must be cleared before the boost is looked at below: ShowEffectFastReception does
    // nothing while m_EffectId is not 0.
    m_EffectId = 0;
    m_Effect = nullptr;
    m_BubbleEffect = nullptr;
    m_BubbleEntityId = 0;
    m_SparkEntityId = 0;
    m_GuideHandEntityId = 0;
    // The check keeps a clerk that is already subscribed from handling each boost event twice.
    if (!GameEntry::Event->Check(FastReceptionEventArgs::EventId(), this))
    {
        GameEntry::Event->Subscribe(FastReceptionEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        if (const auto* args =
                                                dynamic_cast<const FastReceptionEventArgs*>(&e))
                                        {
                                            OnFastReception(args->Active);
                                        }
                                    });
    }
    // A clerk shown in the middle of a boost was not listening when it began, so the current state
    // is read here.
    if (GameController::Instance().InFastRegister)
    {
        ShowEffectFastReception();
    }
    m_Working = true;
}

void RegisteredTrainer::OnHide(bool isShutdown, const std::any& userData)
{
    Trainer::OnHide(isShutdown, userData);
    // A spark sequence left running would later set m_Working and ask for a speech bubble on a
    // hidden clerk.
    StopAllSequences();
    GameEntry::Event->Unsubscribe(FastReceptionEventArgs::EventId(), this);
    if (!isShutdown)
    {
        // Attached children go with the clerk; what is still loading, and the hand, which hangs in
        // world space, would otherwise stay behind.
        HideById(m_GuideHandEntityId);
        // An id without a pointer means the effect was requested but has not attached, so it has
        // to be dropped by id.
        if (m_Effect == nullptr)
        {
            HideById(m_EffectId);
        }
        if (m_BubbleEffect == nullptr)
        {
            HideById(m_BubbleEntityId);
        }
        // No pointer is kept for the spark, so its id serves whether it is loading or shown.
        HideById(m_SparkEntityId);
    }
    m_EffectId = 0;
    m_BubbleEntityId = 0;
    m_SparkEntityId = 0;
    m_GuideHandEntityId = 0;
}

void RegisteredTrainer::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                                   const std::any& userData)
{
    Trainer::OnAttached(childEntity, parentTransform, userData);
    if (auto* effect = dynamic_cast<FastReceptionEffect*>(childEntity))
    {
        m_Effect = effect;
        // Playing starts at attachment, because the effect may finish loading long after it was
        // requested.
        m_Effect->Play();
    }
    else if (auto* bubble = dynamic_cast<ReceptionBubbleEffect*>(childEntity))
    {
        m_BubbleEffect = bubble;
    }
}

void RegisteredTrainer::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Trainer::OnDetached(childEntity, userData);
    if (auto* effect = dynamic_cast<FastReceptionEffect*>(childEntity))
    {
        effect->Stop();
        // Only the effect held now clears the fields, so the detaching of another one does not
        // wipe the id of a current request.
        if (effect == m_Effect)
        {
            m_Effect = nullptr;
            m_EffectId = 0;
        }
    }
    else if (childEntity != nullptr && childEntity == m_BubbleEffect)
    {
        // After ResumeReception the pointer is already null, so the old bubble's detach does not
        // match and cannot clear the id of a newer bubble. The null test keeps a null child from
        // matching an empty field.
        m_BubbleEffect = nullptr;
        m_BubbleEntityId = 0;
    }
}

void RegisteredTrainer::PlayAnimationWait()
{
    PlayClip(AnimationReceptionWait);
}

void RegisteredTrainer::PlayAnimationWork()
{
    StartSequence(PlayWorkSequence());
}

engine::Sequence RegisteredTrainer::PlayWorkSequence()
{
    if (m_CachedAnimation == nullptr)
    {
        co_return;
    }
    m_CachedAnimation->CrossFade(AnimationReceptionWork, CrossFadeSeconds);
    const engine::AnimationState* work = m_CachedAnimation->GetState(AnimationReceptionWork);
    // The wait is the clip's full length, so a 1.5 second clip starts fading back 1.5 seconds
    // after it began. Without a state for the clip the wait is zero seconds.
    co_await engine::WaitForSeconds(work != nullptr ? work->length() : 0.0f);
    m_CachedAnimation->CrossFade(AnimationReceptionWait, CrossFadeSeconds);
}

void RegisteredTrainer::StopReception()
{
    m_Working = false;
    // The id is stored before the show request, so that ResumeReception can drop the bubble even
    // if it never attached.
    m_BubbleEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(m_BubbleEntityId,
                                                  Constant::Entity::EffectBubbleReceptionRest, Id());
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, 1.0f, -1.0f});
    EntityExtension::ShowEffectBubbleReceptionRest(*GameEntry::Entity, data);
    ShowStoppedReceptionGuide();
}

void RegisteredTrainer::ShowStoppedReceptionGuide()
{
    // Stored counts of 0 and 1 still show the hand; from 2 on it stays away. The count is only
    // read here.
    if (SettingExtension::GetStoppedReceptionGuideTimes() > 1)
    {
        return;
    }
    // One hand at a time: a second rest before the first was tapped keeps the hand it has.
    if (m_GuideHandEntityId != 0 && IsShownOrLoading(m_GuideHandEntityId))
    {
        return;
    }
    m_GuideHandEntityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<EffectData>(m_GuideHandEntityId, Constant::Entity::GuideHand);
    // The hand is not a child of the clerk: its place is worked out once from the clerk's
    // position, half a unit along x, and does not follow later movement.
    data->SetPosition(GetTransform()->position() + engine::Vector3(0.5f, 0.0f, 0.0f));
    data->SetUseNativeScale(true);
    EntityExtension::ShowGuideHand(*GameEntry::Entity, data);
}

void RegisteredTrainer::UpdateProgress(float value)
{
    if (m_BubbleEffect != nullptr)
    {
        m_BubbleEffect->UpdateProgress(value);
    }
}

void RegisteredTrainer::ResumeReception()
{
    if (m_BubbleEffect != nullptr)
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *m_BubbleEffect);
        // Cleared at once rather than at the detach, so UpdateProgress stops touching a bubble
        // that is on its way out.
        m_BubbleEffect = nullptr;
        m_BubbleEntityId = 0;
        // m_Working stays false here; the sequence sets it when the spark has gone.
        StartSequence(SparkSequence());
    }
    else
    {
        // A bubble that has not arrived yet would otherwise hang over a working clerk.
        HideById(m_BubbleEntityId);
        m_BubbleEntityId = 0;
        m_Working = true;
    }
    // The hand goes in both cases, since it points at a rest that is over.
    if (m_GuideHandEntityId != 0)
    {
        HideById(m_GuideHandEntityId);
        m_GuideHandEntityId = 0;
    }
}

engine::Sequence RegisteredTrainer::SparkSequence()
{
    // The waits below capture this local copy, so they keep following the same spark whatever
    // happens to the member.
    const int sparkId = EntityExtension::GenerateSerialId();
    m_SparkEntityId = sparkId;
    EntityExtension::ShowEffectSpark(
        *GameEntry::Entity, std::make_shared<ChildEntityData>(sparkId, Constant::Entity::EffectSpark, Id()));
    // A spark whose show fails is never shown: the clerk does not wait for it for ever.
    co_await engine::WaitUntil(
        [sparkId] { return !IsShownOrLoading(sparkId) || GameEntry::Entity->HasEntity(sparkId); });
    // Nothing in this sequence hides the spark, so the clerk returns to work only once the spark
    // entity goes away. If the show failed, this wait ends at once.
    co_await engine::WaitWhile([sparkId] { return GameEntry::Entity->HasEntity(sparkId); });
    m_SparkEntityId = 0;
    m_Working = true;
    ShowEffectBubble();
}

void RegisteredTrainer::ShowEffectBubble()
{
    const auto* dialogs = ArenaTables::Get<DRDialog>();
    if (dialogs == nullptr)
    {
        return;
    }
    const std::vector<const DRDialog*> lines = dialogs->GetDataRows(
        [](const DRDialog& row)
        {
            return row.Position() == DRDialog::TriggerPosition::Reception &&
                   row.Type() == DRDialog::ConditionType::ReceptionResumeWork;
        });
    // Leaves before the random pick, which needs at least one line to index.
    if (lines.empty())
    {
        return;
    }
    const DRDialog* line =
        lines[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(lines.size())))];
    auto data = std::make_shared<BubbleEffectData>(EntityExtension::GenerateSerialId(),
                                                   Constant::Entity::EffectBubbleRectangle, Id(),
                                                   Emotion::None, line);
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, 1.0f, 0.0f});
    EntityExtension::ShowEffectBubble(*GameEntry::Entity, data);
}

void RegisteredTrainer::ShowEffectFastReception()
{
    if (m_EffectId != 0)
    {
        return;
    }
    // Taking the id before the request makes a second call return early even while the effect is
    // still loading.
    m_EffectId = EntityExtension::GenerateSerialId();
    EntityExtension::ShowEffectFastReception(
        *GameEntry::Entity,
        std::make_shared<ChildEntityData>(m_EffectId, Constant::Entity::EffectFastReception, Id()));
}

// The end of a boost meets three cases: an attached effect is hidden through its pointer, one
// still loading is dropped by id, and with id 0 nothing happens.
void RegisteredTrainer::OnFastReception(bool active)
{
    if (active)
    {
        ShowEffectFastReception();
        return;
    }
    if (m_Effect != nullptr)
    {
        // Its detach clears the effect and its id.
        EntityExtension::HideEntity(*GameEntry::Entity, *m_Effect);
        return;
    }
    // An effect still on its way when the boost ends would play without it.
    HideById(m_EffectId);
    m_EffectId = 0;
}

} // namespace Pavondel2
