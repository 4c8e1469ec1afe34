#include "game/club/arenas/FixedArena.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/Constant.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// Places are whole trainees; halves go to the even neighbour.
int RoundPlaces(const DRArena* row)
{
    return row != nullptr ? static_cast<int>(std::nearbyint(row->Para())) : 0;
}

// Every post or beam takes the decoration's first sprite.
void ApplyRouteDecoration(BaseArena& arena, ArenaConfigs* configs, const DRDecorate& decoration,
                          bool playEffect)
{
    if (decoration.Type() != DRDecorate::DecorationType::Facility || configs == nullptr)
        return;
    const auto& names = decoration.ReplaceImageNames();
    if (names.has_value() && !names->empty())
    {
        for (engine::Transform* container : configs->FacilityContainers)
        {
            if (container == nullptr)
                continue;
            if (auto* renderer = container->GetSceneObject()->GetComponent<engine::SpriteRenderer>())
                renderer->SetSprite(SceneAtlasName, (*names)[0]);
        }
    }
    if (playEffect)
        BaseArena::ShowDecorationEffect(decoration, arena.Id(), std::string(),
                                        engine::Vector3{0.0f, -0.2f, 0.0f});
}

SpriteRef FirstContainerSprite(const ArenaConfigs* configs)
{
    if (configs == nullptr || configs->FacilityContainers.empty() ||
        configs->FacilityContainers.front() == nullptr)
        return {};
    return SpriteRef::Of(
        configs->FacilityContainers.front()->GetSceneObject()->GetComponent<engine::SpriteRenderer>());
}

void RestoreContainerSprites(const ArenaConfigs* configs, const SpriteRef& sprite)
{
    if (configs == nullptr)
        return;
    for (engine::Transform* container : configs->FacilityContainers)
    {
        if (container != nullptr)
            sprite.ApplyTo(container->GetSceneObject()->GetComponent<engine::SpriteRenderer>());
    }
}

} // namespace

void FixedArena::OnShow(const std::any& userData)
{
    BaseArena::OnShow(userData);
    MaxQueueLength = RoundPlaces(ArenaFacility);
}

void FixedArena::OnHide(bool isShutdown, const std::any& userData)
{
    BaseArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreTrainingTrainees(m_TrainingTrainees);
    m_TrainingTrainees.clear();
}

void FixedArena::UpgradeArena(int attribute, int level)
{
    if (attribute != Constant::Configs::ArenaAttribute::Count)
    {
        BaseArena::UpgradeArena(attribute, level);
        return;
    }
    const auto* arenas = ArenaTables::Get<DRArena>();
    const DRArena* row = arenas != nullptr && Build != nullptr
                             ? DRArena::Get(*arenas, Build->Type(), attribute, level)
                             : nullptr;
    if (row == nullptr)
    {
        framework::Log::Error("No place-count row for level {0}.", level);
        return;
    }
    ArenaFacility = row;
    MaxQueueLength = RoundPlaces(row);
}

bool FixedArena::HasFreePosition()
{
    return BaseArena::HasFreePosition() && static_cast<int>(m_TrainingTrainees.size()) < MaxQueueLength;
}

bool FixedArena::MayStartNext(int onRoute, int maxQueueLength, bool lastInside, float lastDistanceToStart,
                              float firstGap)
{
    if (onRoute >= maxQueueLength)
        return false;
    if (onRoute == 0)
        return true;
    return lastInside && lastDistanceToStart >= firstGap;
}

void FixedArena::StartTraining(Trainee* trainee)
{
    // Putting the trainee on the route (MayStartNext, TraininngCor, Trainee::StartTraining at way
    // point 0 + TrainingOffset) reads the trainee's own state.
    (void)trainee;
}

void FixedArena::StopTraining(Trainee* trainee)
{
    m_TrainingTrainees.erase(std::remove(m_TrainingTrainees.begin(), m_TrainingTrainees.end(), trainee),
                             m_TrainingTrainees.end());
}

engine::Sequence FixedArena::TraininngCor(Trainee* /*trainee*/)
{
    co_await engine::NextFrame();
}

void FixedArena::RestoreTrainingTrainees(const std::vector<Trainee*>& /*trainees*/) {}

void PlumPileArena::OnInit(const std::any& userData)
{
    FixedArena::OnInit(userData);
    m_OriginalSprite = FirstContainerSprite(m_Configs);
}

void PlumPileArena::OnHide(bool isShutdown, const std::any& userData)
{
    FixedArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreContainerSprites(m_Configs, m_OriginalSprite);
}

void PlumPileArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    FixedArena::ApplyDecoration(decoration, playEffect);
    ApplyRouteDecoration(*this, m_Configs, decoration, playEffect);
}

float PlumPileArena::StayDuration(float duration, float jumpDuration, int postCount)
{
    if (postCount <= 0)
        return 0.0f;
    return (duration - jumpDuration * static_cast<float>(postCount - 1)) / static_cast<float>(postCount);
}

engine::Sequence PlumPileArena::TraininngCor(Trainee* /*trainee*/)
{
    // The jumps move the trainee itself (its position, scale and facing).
    co_await engine::NextFrame();
}

void PlumPileArena::RestoreTrainingTrainees(const std::vector<Trainee*>& /*trainees*/)
{
    // A trainee caught mid-jump gets its scale back (1, 1, 1) through its own transform.
}

void BalanceArena::OnInit(const std::any& userData)
{
    FixedArena::OnInit(userData);
    m_OriginalSprite = FirstContainerSprite(m_Configs);
}

void BalanceArena::OnHide(bool isShutdown, const std::any& userData)
{
    FixedArena::OnHide(isShutdown, userData);
    StopAllSequences();
    RestoreContainerSprites(m_Configs, m_OriginalSprite);
}

void BalanceArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    FixedArena::ApplyDecoration(decoration, playEffect);
    ApplyRouteDecoration(*this, m_Configs, decoration, playEffect);
}

engine::Sequence BalanceArena::TraininngCor(Trainee* /*trainee*/)
{
    // The walk along the beam moves the trainee itself.
    co_await engine::NextFrame();
}

} // namespace Pavondel2
