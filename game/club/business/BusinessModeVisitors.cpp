// The business mode's visitors: recruiting on the club's timer, routing new visitors to a reception
// area, and saving the walking visitors when the club goes off screen so they can be shown again.

#include "engine/camera/Bounds.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/entity/EntityGroup.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"

#include <algorithm>
#include <memory>

namespace Pavondel2
{

namespace
{

// A look is drawn as this many draws modulo the number of looks.
constexpr int LookDraws = 10000;
// New visitors appear up to this far above or below their entrance.
constexpr float SpawnSpreadY = 1.0f;
// Visitors spread over the waiting box, and a little around their spot.
constexpr float WaitJitter = 0.3f;

engine::Vector3 PositionOf(const engine::Transform* anchor)
{
    return anchor != nullptr ? anchor->position() : engine::Vector3{};
}

} // namespace

const std::vector<const DRRole*>& BusinessMode::TraineeRoles()
{
    const auto* roles = GameEntry::DataTable->GetDataTable<DRRole>();
    if (roles == nullptr)
    {
        m_TraineeRoles.clear();
        return m_TraineeRoles;
    }
    roles->GetDataRows([](const DRRole& r) { return r.Type() == DRRole::RoleType::Trainee; }, m_TraineeRoles);
    return m_TraineeRoles;
}

// ---- Recruiting ----

void BusinessMode::SpawnTrainess(float seconds)
{
    float interval = m_SpawnInterval;
    if (m_DebuffReduceRecruitSpeed)
    {
        // Robbers in the club keep visitors away.
        interval += interval * *m_DebuffReduceRecruitSpeed;
    }
    if (m_SpawnTimer < interval)
    {
        m_SpawnTimer += seconds;
        return;
    }
    m_SpawnTimer = 0.0f;
    const bool right = (engine::Random::Shared().Range(0, 100) & 1) == 1;
    ShowTrainee(right ? AreaPosition::Right : AreaPosition::Left);
}

int BusinessMode::ShowTrainee(AreaPosition side)
{
    const GameSceneConfigs* configs = m_GameScene != nullptr ? m_GameScene->Configs() : nullptr;
    if (configs == nullptr)
    {
        return 0;
    }
    const engine::Transform* entrance =
        side == AreaPosition::Right ? configs->SpawnPositionRight : configs->SpawnPositionLeft;
    const std::vector<const DRRole*>& roles = TraineeRoles();
    if (entrance == nullptr || roles.empty())
    {
        framework::Log::Error("No visitor can come in: the club has no {0} entrance or the Role table no "
                              "visitor looks.",
                              side == AreaPosition::Right ? "right" : "left");
        return 0;
    }

    const int entityId = EntityExtension::GenerateSerialId();
    engine::Vector3 position = entrance->position();
    position.y += engine::Random::Shared().Range(-SpawnSpreadY, SpawnSpreadY);
    const DRRole* role =
        roles[static_cast<std::size_t>(engine::Random::Shared().Range(0, LookDraws)) % roles.size()];

    auto data = std::make_shared<TraineeData>(entityId, side, ArenaType::None, role->Id(), role->Prefab());
    data->SetPosition(position);
    data->SetUseNativeScale(true);
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
    framework::Log::Info("A visitor comes in on the {0}.", side == AreaPosition::Right ? "right" : "left");
    return entityId;
}

// ---- Routing to reception ----

void BusinessMode::MoveToRegisteredArea()
{
    // A visitor hidden meanwhile (gone from the club, or taken back by the entity layer, which may
    // destroy spare instances) is dropped unseen: the list is checked against the shown visitors
    // before any of them is touched.
    framework::EntityGroup* group =
        GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Trainees);
    if (group == nullptr)
    {
        m_Trainees.clear();
        return;
    }
    const std::vector<framework::EntityLogic*>& shown = group->GetAllEntities();
    std::erase_if(m_Trainees,
                  [&shown](const Trainee* trainee)
                  {
                      return std::find(shown.begin(), shown.end(),
                                       static_cast<const framework::EntityLogic*>(trainee)) == shown.end();
                  });

    for (std::size_t i = 0; i < m_Trainees.size(); ++i)
    {
        Trainee* trainee = m_Trainees[i];
        switch (trainee->CurrentStatus())
        {
        case TraineeStatus::Wait:
            // The visitor that moves up into this index is looked at in the next frame.
            if (trainee->Enqueue())
            {
                m_Trainees.erase(m_Trainees.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        case TraineeStatus::Free:
            SendToReception(*trainee);
            break;
        default:
            break;
        }
    }
}

void BusinessMode::SendToReception(Trainee& trainee)
{
    const GameSceneConfigs* configs = m_GameScene != nullptr ? m_GameScene->Configs() : nullptr;
    RegisteredArea* area = m_GameScene != nullptr ? m_GameScene->GetRegisteredArea() : nullptr;
    if (configs == nullptr || area == nullptr)
    {
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const engine::Bounds box = area->GetWaitBounds();
    const float w = box.size.x;
    const float h = box.size.y;
    // More of the box lies towards the counter's open side.
    const float dx = random.Range(-0.25f * w, 0.5f * w);
    const float dy = random.Range(-0.5f * h, 0.5f * h);

    // The kept list: a busy club sends a visitor to reception every few frames.
    std::vector<engine::Vector3>& waypoints = m_Waypoints;
    waypoints.clear();
    // A visitor on the area's own side sometimes takes that side's door; everyone else the middle.
    if (trainee.SpawnPosition() == area->Position && random.Range(0, 100) % 2 == 1)
    {
        waypoints.push_back(PositionOf(area->Position == AreaPosition::Right ? configs->WayPointRightDoor
                                                                             : configs->WayPointLeftDoor));
    }
    else
    {
        waypoints.push_back(m_GameScene->GetMidDoorEntrancePosition());
        waypoints.push_back(m_GameScene->GetMidDoorExitPosition());
    }
    const float jx = random.Range(-WaitJitter, WaitJitter);
    const float jy = random.Range(-WaitJitter, WaitJitter);
    waypoints.push_back({box.center.x + dx + jx, box.center.y + dy + jy, box.center.z});
    trainee.MoveToArea(area, waypoints);
}

bool BusinessMode::OnTraineeShown(const framework::GameEventArgs& e)
{
    const auto& shown = static_cast<const framework::ShowEntitySuccessEventArgs&>(e);
    auto* trainee = dynamic_cast<Trainee*>(shown.Entity);
    if (trainee == nullptr)
    {
        return false;
    }
    // Figures of the inner pools stand in their rooms and are no business of the routing.
    if (trainee->AdventureType() != AdventureType::None)
    {
        if (m_GameScene != nullptr)
        {
            m_GameScene->ShowInnerTrainee(trainee);
        }
        return true;
    }
    if (const auto flag = m_LoadTraineeFlag.find(trainee->Id()); flag != m_LoadTraineeFlag.end())
    {
        flag->second = true;
    }
    const TraineeDataPtr& data = trainee->Data();
    if (data == nullptr)
    {
        return true;
    }
    const bool fresh = data->Status() == TraineeStatus::Free;
    const bool waitingForAPlace = data->Status() == TraineeStatus::Wait &&
                                  data->Area() == AreaType::Registered && data->QueueIndex() == -1;
    if ((fresh || waitingForAPlace) &&
        std::find(m_Trainees.begin(), m_Trainees.end(), trainee) == m_Trainees.end())
    {
        m_Trainees.push_back(trainee);
    }
    return true;
}

void BusinessMode::OnTraineeShowFailure(const framework::GameEventArgs& e)
{
    const auto& failed = static_cast<const framework::ShowEntityFailureEventArgs&>(e);
    const auto flag = m_LoadTraineeFlag.find(failed.EntityId);
    if (flag == m_LoadTraineeFlag.end())
    {
        return;
    }
    // Waiting for it would hold the club's whole frame loop for ever.
    framework::Log::Error("A saved visitor could not be shown again: {0}", failed.ErrorMessage);
    flag->second = true;
}

// ---- Save and restore ----

void BusinessMode::SaveTraineeInfo()
{
    if (m_ClubInfo == nullptr)
    {
        return;
    }
    framework::EntityGroup* group =
        GameEntry::Entity->GetEntityGroup(Constant::Configs::EntityGroupName_Trainees);
    if (group == nullptr)
    {
        return;
    }
    std::vector<TraineeInfo> infos;
    for (framework::EntityLogic* entity : group->GetAllEntities())
    {
        auto* trainee = dynamic_cast<Trainee*>(entity);
        if (trainee == nullptr || !trainee->Available())
        {
            continue;
        }
        if (std::optional<TraineeInfo> info = trainee->ToTraineeInfo())
        {
            infos.push_back(std::move(*info));
        }
    }
    SettingExtension::SetTraineeInfo(m_ClubInfo->Id, &infos);
    framework::Log::Info("{0} walking visitors of club '{1}' are saved.", static_cast<int>(infos.size()),
                         m_ClubInfo->Id);
}

int BusinessMode::ShowTrainee(const TraineeInfo& info)
{
    const std::vector<const DRRole*>& roles = TraineeRoles();
    if (roles.empty())
    {
        return 0;
    }
    const int entityId = EntityExtension::GenerateSerialId();
    const DRRole* role =
        roles[static_cast<std::size_t>(engine::Random::Shared().Range(0, LookDraws)) % roles.size()];
    auto data = std::make_shared<TraineeData>(entityId, role->Id(), role->Prefab(), info);
    data->SetPosition(info.Position);
    data->SetUseNativeScale(true);
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
    return entityId;
}

void BusinessMode::LoadTraineeInfo()
{
    m_LoadTraineeFlag.clear();
    if (m_ClubInfo != nullptr)
    {
        if (const std::unique_ptr<std::vector<TraineeInfo>> infos =
                SettingExtension::GetTraineeInfo(m_ClubInfo->Id))
        {
            for (const TraineeInfo& info : *infos)
            {
                if (const int id = ShowTrainee(info); id != 0)
                {
                    m_LoadTraineeFlag[id] = false;
                }
            }
        }
    }
    if (m_GameScene != nullptr)
    {
        m_GameScene->ShowInnerTrainees();
    }
    if (m_LoadTraineeFlag.empty())
    {
        m_IsAllTraineesLoaded = true;
        GameController::Instance().FireProgressEvent();
    }
    else
    {
        framework::Log::Info("{0} saved visitors of club '{1}' come back.",
                             static_cast<int>(m_LoadTraineeFlag.size()), m_ClubInfo->Id);
    }
}

} // namespace Pavondel2
