/*
 * Binds each effect class to the name by which a template asks for it. The logic classes shown by
 * the operations in EffectShows.cpp are all bound here, so a new effect needs both a show
 * operation and a line in this list.
 */
#include "game/frame/effects/EffectComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/BuildEffect.h"
#include "game/frame/effects/CoinEffects.h"
#include "game/frame/effects/DynamicRenderHelper.h"
#include "game/frame/effects/GuideHand.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ParticlesMove.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/effects/ProgressBarEntity.h"
#include "game/frame/effects/TweenEffects.h"

namespace Pavondel2
{

void RegisterEffectComponents()
{
    using engine::ComponentRegistry;
    // Plain components that a template can carry beside an entity's logic. The string is the
    // contract with the templates: renaming a class leaves it alone, while changing it means
    // changing the templates too.
    ComponentRegistry::Register<ProgressBar>("ProgressBar");
    ComponentRegistry::Register<ParticlesMove>("ParticlesMove");
    ComponentRegistry::Register<DynamicRenderHelper>("DynamicRenderHelper");

    // Entity logic classes, in alphabetical order. Shared bases such as ParticleEffectBase and
    // OneShotParticleEffect are left out, as only the concrete effects are shown.
    ComponentRegistry::Register<ArrowEffect>("ArrowEffect");
    ComponentRegistry::Register<BubbleEffect>("BubbleEffect");
    ComponentRegistry::Register<BubbleEffectReward>("BubbleEffectReward");
    ComponentRegistry::Register<BubbleExpEffect>("BubbleExpEffect");
    ComponentRegistry::Register<BuildEffect>("BuildEffect");
    ComponentRegistry::Register<BuiltEffect>("BuiltEffect");
    ComponentRegistry::Register<ChangeClothEffect>("ChangeClothEffect");
    ComponentRegistry::Register<CoinEffect>("CoinEffect");
    ComponentRegistry::Register<CoinTextEffect>("CoinTextEffect");
    ComponentRegistry::Register<DecorationEffect>("DecorationEffect");
    ComponentRegistry::Register<ExerciseEffect>("ExerciseEffect");
    ComponentRegistry::Register<FastReceptionEffect>("FastReceptionEffect");
    ComponentRegistry::Register<GuideHand>("GuideHand");
    ComponentRegistry::Register<ProgressBarEntity>("ProgressBarEntity");
    ComponentRegistry::Register<ReceptionBubbleEffect>("ReceptionBubbleEffect");
    ComponentRegistry::Register<SparkEffect>("SparkEffect");
    ComponentRegistry::Register<SpeedUpEffect>("SpeedUpEffect");
    ComponentRegistry::Register<UnlockArenaEffect>("UnlockArenaEffect");
    ComponentRegistry::Register<WipeEffect>("WipeEffect");
}

} // namespace Pavondel2
