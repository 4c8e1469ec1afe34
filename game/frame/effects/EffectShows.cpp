/*
 * Turns each typed show request into one call on the entity component. An operation fixes three
 * things: the logic class, the priority, and whether the template is looked up as an entity or as
 * an effect; the caller's data supplies the rest. The two helper templates hold what the calls
 * share, so each operation is a single line. The data parameter's type is the one the logic class
 * expects to get back when it is shown, which makes these signatures the place where a mismatch is
 * caught at compile time.
 */
#include "framework/entity/EntityComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/BuildEffect.h"
#include "game/frame/effects/CoinEffects.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/GuideHand.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ProgressBarEntity.h"
#include "game/frame/effects/TweenEffects.h"
#include "game/frame/entity/EntityExtension.h"

// The effects' show operations: all in the "Effects" group, each template found by type id through
// the entity table; the bubbles, bars, hands, arrows and tutor marks live with the entities, the
// rest with the effects.

namespace Pavondel2
{
namespace
{
using framework::EntityLogicType;
// One group name for both helpers, so entities and effects shown from here land in the same group.
constexpr const char* Effects = Constant::Configs::EntityGroupName_Effects;

// Logic is named explicitly at the call, as it cannot be deduced from the arguments. The typed
// pointer converts to EntityDataPtr here, and the logic class casts it back in its OnShow.
template <class Logic>
void ShowAsEntity(framework::EntityComponent& entityComponent, int priority, const EntityDataPtr& data)
{
    EntityExtension::ShowEntity(entityComponent, EntityLogicType::Of<Logic>(), Effects, priority, data);
}

// Differs from ShowAsEntity only in calling ShowEffect. Choosing the wrong helper compiles without
// complaint, so check which kind of template a new type id belongs to.
template <class Logic>
void ShowAsEffect(framework::EntityComponent& entityComponent, int priority, const EntityDataPtr& data)
{
    EntityExtension::ShowEffect(entityComponent, EntityLogicType::Of<Logic>(), Effects, priority, data);
}
} // namespace

void EntityExtension::ShowProgressBar(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ProgressBarData>& data)
{
    // ProgressBarData sets its own type id, Constant::Entity::ProgressBar, so callers do not
    // choose the template.
    ShowAsEntity<ProgressBarEntity>(entityComponent, PriorityHigh, data);
}

// Takes plain EffectData instead of child data because the hand is placed in the world and has no
// parent.
void EntityExtension::ShowGuideHand(framework::EntityComponent& entityComponent,
                                    const std::shared_ptr<EffectData>& data)
{
    ShowAsEntity<GuideHand>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectBubble(framework::EntityComponent& entityComponent,
                                       const std::shared_ptr<BubbleEffectData>& data)
{
    ShowAsEntity<BubbleEffect>(entityComponent, PriorityHigh, data);
}

// The data carries the currency as well as the parent and path, so one logic class serves the
// different rewards.
void EntityExtension::ShowEffectBubbleReward(framework::EntityComponent& entityComponent,
                                             const std::shared_ptr<BubbleEffectRewardData>& data)
{
    ShowAsEntity<BubbleEffectReward>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectBubbleReceptionRest(framework::EntityComponent& entityComponent,
                                                    const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEntity<ReceptionBubbleEffect>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectBubbleExp(framework::EntityComponent& entityComponent,
                                          const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEntity<BubbleExpEffect>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectExercise(framework::EntityComponent& entityComponent,
                                         const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEntity<ExerciseEffect>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectArrow(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ChildEntityData>& data)
{
    // The one low priority among the operations that go through ShowAsEntity.
    ShowAsEntity<ArrowEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectFacilityBuilding(framework::EntityComponent& entityComponent,
                                                 const std::shared_ptr<BuildEffectData>& data)
{
    // High priority, like the change of clothes below; the remaining effects shown through
    // ShowAsEffect use the low one.
    ShowAsEffect<BuildEffect>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectChangeCloth(framework::EntityComponent& entityComponent,
                                            const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEffect<ChangeClothEffect>(entityComponent, PriorityHigh, data);
}

void EntityExtension::ShowEffectWipe(framework::EntityComponent& entityComponent,
                                     const std::shared_ptr<ChildEntityData>& data)
{
    // Showing a wipe attaches it; its particles start with PlayEffect, which the owner calls.
    ShowAsEffect<WipeEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectUnlockArena(framework::EntityComponent& entityComponent,
                                            const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEffect<UnlockArenaEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectBuilt(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEffect<BuiltEffect>(entityComponent, PriorityLow, data);
}

// No parent is involved: CoinEffect reads a world position from the data. Coins and jade differ by
// the type id in it.
void EntityExtension::ShowEffectCoin(framework::EntityComponent& entityComponent,
                                     const std::shared_ptr<EffectData>& data)
{
    ShowAsEffect<CoinEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectCoinText(framework::EntityComponent& entityComponent,
                                         const std::shared_ptr<CoinTextEffectData>& data)
{
    // CoinTextEffectData is required here, as the effect logs an error and does not start its text
    // without the amount.
    ShowAsEffect<CoinTextEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectDecoration(framework::EntityComponent& entityComponent,
                                           const std::shared_ptr<DecorationEffectData>& data)
{
    // The count and shape size in the data are applied to the particle system before it starts.
    ShowAsEffect<DecorationEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectFastReception(framework::EntityComponent& entityComponent,
                                              const std::shared_ptr<ChildEntityData>& data)
{
    ShowAsEffect<FastReceptionEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectSpeedUp(framework::EntityComponent& entityComponent,
                                        const std::shared_ptr<ChildEntityData>& data)
{
    // Attaches the effect only; the owner starts and stops the particles through its Play and
    // Stop.
    ShowAsEffect<SpeedUpEffect>(entityComponent, PriorityLow, data);
}

void EntityExtension::ShowEffectSpark(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<ChildEntityData>& data)
{
    // Needs no hide from the caller, as the spark hides itself when its particle system stops.
    ShowAsEffect<SparkEffect>(entityComponent, PriorityLow, data);
}

} // namespace Pavondel2
