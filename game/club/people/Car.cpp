/*
 * Runs one visit of the car: it waits for its two coachmen, drives to the stop, lets the visitors
 * out in turn and drives away. OnShow clears the old state, requests both coachmen and starts
 * DeliverCo, whose first wait ends once OnAttached has filled m_CoachMan1 and m_CoachMan2.
 * m_LetOut counts the visitors dealt with, and OnHide reads it to pay for the rest when the car
 * goes early. Starting a move and reaching its target switch the wheel and coachman animations on
 * and off, while OnUpdate keeps the drawing order in step with the car's position.
 */
#include "game/club/people/Car.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/TraineeData.h"
#include "game/club/people/Trainer.h"
#include "game/club/people/TrainerData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{
namespace
{

// Null when there is no game scene, so DeliverCo tests the result before it reads a position from
// it.
const GameSceneConfigs* SceneConfigs()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    return scene != nullptr ? scene->Configs() : nullptr;
}

const DRRole* FirstRole(DRRole::RoleType type)
{
    const auto* roles = ArenaTables::Get<DRRole>();
    return roles != nullptr ? roles->GetDataRow([type](const DRRole& row) { return row.Type() == type; })
                            : nullptr;
}

} // namespace

void Car::OnInit(const std::any& userData)
{
    AIEntity::OnInit(userData);
    // Cached here so that OnUpdate can walk the list without searching the object tree.
    m_Renderers = GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true);
    // A model without this part leaves m_WheelAnimation null, and StartAnimation and StopAnimation
    // then skip the wheels.
    if (engine::Transform* wheel = GetTransform()->Find(WheelPart))
    {
        m_WheelAnimation = wheel->GetSceneObject()->GetComponent<engine::Animation>();
    }
}

void Car::OnShow(const std::any& userData)
{
    AIEntity::OnShow(userData);
    m_Data = GetEntityDataAs<CarData>();
    // State from an earlier showing has to go before DeliverCo starts: an old coachman pointer
    // would end its first wait before the new coachmen are aboard.
    m_LetOut = 0;
    m_CoachMan1 = nullptr;
    m_CoachMan2 = nullptr;
    m_CoachManRenderers.clear();
    GetSceneObject()->SetName(engine::Format("Car [{0}]", Id()));
    if (m_Data == nullptr)
    {
        framework::Log::Error("The car {0} was shown without its data.", Id());
        return;
    }
    // Each id is stored before its coachman is requested, because OnAttached tells the two apart
    // by comparing ids.
    m_CoachManEntityId1 = EntityExtension::GenerateSerialId();
    ShowCoachMan(m_CoachManEntityId1, "Position1");
    m_CoachManEntityId2 = EntityExtension::GenerateSerialId();
    ShowCoachMan(m_CoachManEntityId2, "Position2");
    SoundExtension::PlaySound(Constant::Sound::MoreRecruitCar, this);
    framework::Log::Info("The car brings {0} visitors.", m_Data->Capacity());
    StartSequence(DeliverCo());
}

void Car::ShowCoachMan(int entityId, const char* path)
{
    const DRRole* role = FirstRole(DRRole::RoleType::CoachMan);
    if (role == nullptr)
    {
        framework::Log::Error("The Role table has no coachman.");
        return;
    }
    // Passing the car's own id and the seat path ties the coachman to this car. He comes back
    // through OnAttached, not as a return value.
    EntityExtension::ShowCoachMan(
        *GameEntry::Entity, std::make_shared<TrainerData>(entityId, Id(), path, role->Id(), role->Prefab()));
}

engine::Sequence Car::DeliverCo()
{
    // Both must be aboard before the first move, because StartAnimation passes over a null
    // coachman and he would ride in without his walking clip.
    co_await engine::WaitUntil([this] { return m_CoachMan1 != nullptr && m_CoachMan2 != nullptr; });
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || configs->CarStopPosition == nullptr || configs->CarLeavePosition == nullptr)
    {
        framework::Log::Error("The club scene has no road for the car.");
        // m_LetOut is still 0 at this point, so hiding the car makes OnHide pay for the full
        // capacity.
        GameEntry::Entity->HideEntity(this);
        co_return;
    }
    if (SettingExtension::IsFirstCar())
    {
        const engine::Vector3 at = GetTransform()->position();
        // The camera takes the car's x and y but keeps its own z. The flag is cleared right after,
        // so later cars leave the view alone.
        GameEntry::MoveCamera->SetPosition({at.x, at.y, GameEntry::MoveCamera->GetTransform()->position().z});
        SettingExtension::SetIsFirstCar(false);
    }
    MoveWithoutPathFinding(DriveSpeed, {configs->CarStopPosition->position()});
    co_await engine::WaitUntil([this] { return ReachedEndOfPath(); });

    while (m_LetOut < m_Data->Capacity())
    {
        const int traineeId = ShowTrainee();
        // Counted even when ShowTrainee gives 0, so the loop ends after Capacity() rounds although
        // nobody could be shown. Counting before the waits also keeps OnHide from charging for a
        // visitor who is already on his way out.
        ++m_LetOut;
        if (traineeId == 0)
        {
            // 0 means no visitor was requested, and waiting for such an entity would hold the car
            // at the stop.
            continue;
        }
        // The next visitor is requested after this one's entity exists and the gap has passed, so
        // they don't appear on top of each other.
        co_await engine::WaitUntil([traineeId] { return GameEntry::Entity->HasEntity(traineeId); });
        co_await engine::WaitForSeconds(TraineeGapSeconds);
    }

    MoveWithoutPathFinding(DriveSpeed, {configs->CarLeavePosition->position()});
    co_await engine::WaitUntil([this] { return ReachedEndOfPath(); });
    framework::Log::Info("The car has driven off.");
    GameEntry::Entity->HideEntity(this);
}

int Car::ShowTrainee()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const auto* roles = ArenaTables::Get<DRRole>();
    // Each Trainee row is a possible look. Without the table the list stays empty and the check
    // below catches it.
    std::vector<const DRRole*> looks;
    if (roles != nullptr)
    {
        looks = roles->GetDataRows([](const DRRole& row) { return row.Type() == DRRole::RoleType::Trainee; });
    }
    // Only a club with an arena is offered the car; one that lost them meanwhile gets nobody.
    if (club == nullptr || club->Arenas.empty() || looks.empty())
    {
        framework::Log::Warning("The car has no arena or no look for its visitor.");
        return 0;
    }
    const int entityId = EntityExtension::GenerateSerialId();
    // The size itself is passed as the upper bound, so the index relies on Range leaving that
    // bound out: with 3 arenas it has to give 0, 1 or 2.
    const ArenaInfo& arena = club->Arenas[static_cast<std::size_t>(
        engine::Random::Shared().Range(0, static_cast<int>(club->Arenas.size())))];
    // The remainder folds a wide draw onto the list: with 7 looks, a draw of 16 gives index 2. The
    // division needs a list that isn't empty, which the check above ensures.
    const DRRole* role =
        looks[static_cast<std::size_t>(engine::Random::Shared().Range(0, 10000)) % looks.size()];
    auto data =
        std::make_shared<TraineeData>(entityId, AreaPosition::Right, arena.Type, role->Id(), role->Prefab());
    engine::Vector3 position = GetTransform()->position();
    // A car at x = 4 lets the visitor out at x = 7, beside it and at the same height.
    position.x += TraineeOffsetX;
    data->SetPosition(position);
    data->SetUseNativeScale(true);
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
    framework::Log::Info("The car lets out visitor {0} for arena {1}.", entityId, arena.Index);
    return entityId;
}

void Car::OnHide(bool isShutdown, const std::any& userData)
{
    // Leaving the club hides the car before the club is saved: the visitors it still carried pay
    // what they would have paid at reception.
    if (!isShutdown && m_Data != nullptr && m_LetOut < m_Data->Capacity())
    {
        // With a capacity of 10 and 6 let out, 4 are missing; at an income of 25 each they pay
        // 100. This needs m_Data, so it comes before the reset at the end.
        const int missing = m_Data->Capacity() - m_LetOut;
        const double coins = static_cast<double>(missing) * GameController::Instance().GetReceptionIncome();
        if (coins > 0.0)
        {
            GameController::Instance().AddCoin(coins, false);
        }
        framework::Log::Info("The car leaves with {0} visitors aboard; they pay {1:0.##}.", missing, coins);
    }
    // DeliverCo reads m_Data in its loop, so the sequence is stopped before the data is released.
    StopAllSequences();
    StopAnimation();
    AIEntity::OnHide(isShutdown, userData);
    // With both ids back at 0, a coachman from this showing no longer matches either seat.
    m_CoachManEntityId1 = 0;
    m_CoachManEntityId2 = 0;
    m_Data.reset();
}

void Car::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                     const std::any& userData)
{
    AIEntity::OnAttached(childEntity, parentTransform, userData);
    auto* trainer = dynamic_cast<Trainer*>(childEntity);
    if (trainer == nullptr)
    {
        return;
    }
    // Matching by id lets the two coachmen attach in either order.
    if (trainer->Id() == m_CoachManEntityId1)
    {
        m_CoachMan1 = trainer;
    }
    else if (trainer->Id() == m_CoachManEntityId2)
    {
        m_CoachMan2 = trainer;
    }
    else
    {
        return;
    }
    for (engine::SpriteRenderer* renderer :
         trainer->GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        // Kept apart from m_Renderers because OnUpdate draws the coachmen one step behind the car.
        m_CoachManRenderers.push_back(renderer);
    }
}

void Car::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    AIEntity::OnDetached(childEntity, userData);
    if (childEntity == m_CoachMan1)
    {
        m_CoachMan1 = nullptr;
    }
    if (childEntity == m_CoachMan2)
    {
        m_CoachMan2 = nullptr;
    }
    // Gathered again from those still aboard.
    m_CoachManRenderers.clear();
    // The list doesn't record which coachman a renderer belongs to, so it is rebuilt instead of
    // picked through.
    for (Trainer* coachMan : {m_CoachMan1, m_CoachMan2})
    {
        if (coachMan == nullptr)
        {
            continue;
        }
        for (engine::SpriteRenderer* renderer :
             coachMan->GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        {
            m_CoachManRenderers.push_back(renderer);
        }
    }
}

void Car::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    AIEntity::OnUpdate(elapseSeconds, realElapseSeconds);
    // Drawn among the visitors by depth; the coachmen sit behind the car's side.
    const int order = static_cast<int>(-GetTransform()->position().y * 10.0f);
    // Lower on the screen means further in front: y = -2.5 gives 25 for the car and 24 for its
    // coachmen.
    for (engine::SpriteRenderer* renderer : m_Renderers)
    {
        renderer->SetSortingOrder(order);
    }
    for (engine::SpriteRenderer* renderer : m_CoachManRenderers)
    {
        renderer->SetSortingOrder(order - 1);
    }
}

// Animation starts with the move itself, so a caller needs no separate step; OnTargetReached is
// the counterpart that ends it.
void Car::MoveWithoutPathFinding(float speed, int targetIndex, const std::vector<engine::Vector3>& targets)
{
    AIEntity::MoveWithoutPathFinding(speed, targetIndex, targets);
    StartAnimation();
}

void Car::OnTargetReached()
{
    AIEntity::OnTargetReached();
    StopAnimation();
}

void Car::LookAt(const engine::Vector3& target)
{
    // Just the side matters: from x = 5, a target at 3 gives -1 and one at 8 gives 1. A target at
    // the same x counts as -1.
    AIEntity::LookAt(GetTransform()->position().x - target.x >= 0.0f ? -1 : 1);
}

void Car::StartAnimation()
{
    // Set even when the model has no wheel animation, so WheelsRunning() follows the driving and
    // not the clip.
    m_Running = true;
    if (m_WheelAnimation != nullptr)
    {
        m_WheelAnimation->Play(WheelClip);
    }
    for (Trainer* coachMan : {m_CoachMan1, m_CoachMan2})
    {
        if (coachMan != nullptr)
        {
            coachMan->PlayAnimationWalk2();
        }
    }
}

void Car::StopAnimation()
{
    m_Running = false;
    if (m_WheelAnimation != nullptr)
    {
        m_WheelAnimation->Stop();
    }
    for (Trainer* coachMan : {m_CoachMan1, m_CoachMan2})
    {
        if (coachMan != nullptr)
        {
            coachMan->PlayAnimationWait();
        }
    }
}

} // namespace Pavondel2
