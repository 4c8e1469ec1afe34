// The club scene's reception counters and their clerks.

#include "engine/scene/SceneObject.h"
#include "framework/core/Log.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/RegisteredTrainer.h"

namespace Pavondel2
{

// Builds the list that the other counter methods walk. Clearing it first keeps a repeated call
// from entering a counter twice, and filtering here means the later loops need no null check.
void GameScene::InitRegisteredAreas()
{
    m_RegisteredAreas.clear();
    if (m_Configs == nullptr)
    {
        return;
    }
    for (engine::SceneObject* object : m_Configs->RegisteredAreas)
    {
        RegisteredArea* area = object != nullptr ? object->GetComponent<RegisteredArea>() : nullptr;
        if (area == nullptr)
        {
            framework::Log::Warning("A reception area of the club scene '{0}' has no RegisteredArea.",
                                    EntityAssetName());
            continue;
        }
        m_RegisteredAreas.push_back(area);
        area->OnInit();
    }
}

void GameScene::ShowRegisteredAreas()
{
    for (std::size_t i = 0; i < m_RegisteredAreas.size(); ++i)
    {
        // The index counts the counters that were kept, not the template entries: if the second of
        // three objects has no component, the third is shown with index 1. The cast matters
        // because std::any_cast asks for the exact type, so a receiver must ask for int.
        m_RegisteredAreas[i]->OnShow(this, std::any(static_cast<int>(i)));
    }
}

void GameScene::HideRegisteredAreas()
{
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        area->OnHide();
    }
}

void GameScene::UpdateRegisteredAreas(float elapseSeconds, float realElapseSeconds)
{
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        area->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

// Children that are not clerks stop at the cast. There is no filter by side here, unlike on
// detach.
void GameScene::AttachToRegisteredAreas(framework::EntityLogic* childEntity,
                                        engine::Transform* parentTransform, const std::any& userData)
{
    if (dynamic_cast<RegisteredTrainer*>(childEntity) == nullptr)
    {
        return;
    }
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        area->OnAttached(childEntity, parentTransform, userData);
    }
}

void GameScene::DetachFromRegisteredAreas(framework::EntityLogic* childEntity, const std::any& userData)
{
    auto* clerk = dynamic_cast<RegisteredTrainer*>(childEntity);
    if (clerk == nullptr)
    {
        return;
    }
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        if (area->Position == clerk->Position())
        {
            area->OnDetached(childEntity, userData);
        }
    }
}

// With no counters the loop is skipped and the answer is true, so a club without reception does
// not hold up readiness.
bool GameScene::RegisteredAreasReady() const
{
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        if (!area->Ready())
        {
            return false;
        }
    }
    return true;
}

RegisteredArea* GameScene::GetRegisteredArea() const
{
    RegisteredArea* choice = nullptr;
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        // The first counter is the starting choice even without clerks, so a visitor gets a
        // counter whenever there is one.
        if (choice == nullptr)
        {
            choice = area;
            continue;
        }
        // 0 while a counter has room, 1 once it is full: later counters take the overflow.
        const int load = area->TotalTraineeCount() / std::max(area->GetMaxTraineeCount(), 1);
        // The division is on integers: with room for 10, 9 visitors give 0, 10 give 1 and 20 give
        // 2. The max with 1 avoids dividing by zero. As the comparison below is strict, equal
        // loads keep the earlier counter: with loads 1, 0, 0 the second is chosen if it has a
        // clerk.
        const int choiceLoad = choice->TotalTraineeCount() / std::max(choice->GetMaxTraineeCount(), 1);
        if (area->HasTrainer() && load < choiceLoad)
        {
            choice = area;
        }
    }
    return choice;
}

RegisteredArea* GameScene::GetRegisteredArea(AreaPosition position) const
{
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        if (area->Position == position)
        {
            return area;
        }
    }
    return nullptr;
}

// The three desk calls below go through this lookup, and the null for an unknown desk is what
// makes them do nothing. If two counters claimed the same desk, the earlier one would get the
// call.
RegisteredArea* GameScene::FindReceptionArea(int desk) const
{
    for (RegisteredArea* area : m_RegisteredAreas)
    {
        if (area->HasReception(desk))
        {
            return area;
        }
    }
    return nullptr;
}

void GameScene::StopReception(int desk)
{
    if (RegisteredArea* area = FindReceptionArea(desk))
    {
        area->StopReception(desk);
    }
}

void GameScene::ResumeReception(int desk)
{
    if (RegisteredArea* area = FindReceptionArea(desk))
    {
        area->ResumeReception(desk);
    }
}

void GameScene::UpdateReceptionProgress(int desk, float value)
{
    if (RegisteredArea* area = FindReceptionArea(desk))
    {
        area->UpdateReceptionRestProgress(desk, value);
    }
}

} // namespace Pavondel2
