/*
 * Drives one visitor figure from show to hide: where it walks, which area it belongs to, whether
 * it holds a queue place, how it looks and what is saved of it. m_Status decides what each frame
 * does, and arrival is handled in OnTargetReached, which sends the figure into the inner pool,
 * into a queue or out of the club. A queue index of -1 means no place, and many branches turn on
 * it. ToTraineeInfo writes the state that OnShowFromData reads back, so the two must agree on area
 * indices, targets and status. OnHide returns the object to its template state for its next use.
 */
#include "game/club/people/Trainee.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/FindInTree.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/areas/QueueArea.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/SculptureEvents.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/RoleConfigs.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/effects/TraineeRewardClickedEventArgs.h"
#include "game/frame/effects/TweenEffects.h"
#include "game/frame/entity/EntityExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// Null when the table is not there or has no such row; OnShowFromData logs that and goes on
// without new sprites.
const DRRole* FindRole(int roleId)
{
    const auto* roles = ArenaTables::Get<DRRole>();
    return roles != nullptr ? roles->GetDataRow(roleId) : nullptr;
}

// The walking-speed bonus of the sculptures owned so far.
float SculptureSpeedAddition()
{
    // The bonus hangs on the upgrade row of type MoveSpeed: that row names its sculpture, and the
    // sculpture's saved record decides the value. Without such a row the addition is 0.
    const auto* table = ArenaTables::Get<DRSculptureUpgrade>();
    const DRSculptureUpgrade* row =
        table != nullptr
            ? table->GetDataRow([](const DRSculptureUpgrade& r)
                                { return r.Type() == DRSculptureUpgrade::UpgradeType::MoveSpeed; })
            : nullptr;
    if (row == nullptr)
    {
        return 0.0f;
    }
    const std::unique_ptr<StatueInfo> info = SettingExtension::GetSculptureInfo(row->SculptureId());
    return row->GetSculptureAddtion(info.get());
}

} // namespace

Trainee::Trainee() = default;
Trainee::~Trainee() = default;

// ---- data and state ----

AreaPosition Trainee::SpawnPosition() const
{
    return m_Data != nullptr ? m_Data->SpawnPosition() : AreaPosition::Left;
}

Pavondel2::AdventureType Trainee::AdventureType() const
{
    return m_Data != nullptr ? m_Data->AdventureType() : Pavondel2::AdventureType::None;
}

bool Trainee::IsGuideRole() const
{
    return m_Data != nullptr && m_Data->IsGuideRole();
}

float Trainee::TrainingProgress() const
{
    // The bar itself holds the progress, so a figure without a bar reports 0.
    return m_ProgressBar != nullptr ? m_ProgressBar->Progress() : 0.0f;
}

// ---- life cycle ----

void Trainee::OnInit(const std::any& userData)
{
    AIEntity::OnInit(userData);
    engine::SceneObject* object = GetSceneObject();
    m_RoleConfigs = object->GetComponentInChildren<RoleConfigs>(true);
    m_CachedAnimation = object->GetComponentInChildren<engine::Animation>(true);
    if (engine::SceneObject* slider = engine::ui::FindInTree(*object, "SliderFrame"))
    {
        m_ProgressBar = slider->GetComponentInChildren<ProgressBar>(true);
    }

    // The parts are found by node name, so renaming a node in the template breaks the link to its
    // field here.
    const auto renderer = [object](std::string_view name)
    { return engine::ui::FindComponentInTree<engine::SpriteRenderer>(*object, name); };
    m_ImgRock1 = renderer("LiftStone");
    m_ImgRock2 = renderer("LiftStone2");
    m_ImgRock3 = renderer("LiftStone3");
    m_ImgSword = renderer("Sword1");
    m_ImgBow = renderer("Bow");
    m_ImgBow1 = renderer("Bow (1)");
    m_ImgArrow = renderer("Arrow");
    m_ImgArrow1 = renderer("Arrow (1)");
    m_ImgArrow2 = renderer("Arrow (2)");
    // The template's sprites are noted before any of the Change methods can replace them, so that
    // OnHide can put them back. Six originals serve nine renderers: LiftStone3 shares the first
    // stone's sprite, and the three arrows share one.
    m_OriginalRock1Sprite = SpriteRef::Of(m_ImgRock1);
    m_OriginalRock2Sprite = SpriteRef::Of(m_ImgRock2);
    m_OriginalSwordSprite = SpriteRef::Of(m_ImgSword);
    m_OriginalBowSprite = SpriteRef::Of(m_ImgBow);
    m_OriginalBow1Sprite = SpriteRef::Of(m_ImgBow1);
    m_OriginalArrowSprite = SpriteRef::Of(m_ImgArrow);

    m_FigureRenderers.clear();
    m_FigureOrdered = false;
    // Sprites below the progress bar stay out of the list, so UpdateSortingOrder does not flatten
    // the bar's own layering.
    engine::Transform* slider = m_ProgressBar != nullptr ? m_ProgressBar->GetTransform() : nullptr;
    for (engine::SpriteRenderer* renderer : object->GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        if (slider == nullptr || !renderer->GetTransform()->IsChildOf(slider))
        {
            m_FigureRenderers.push_back(renderer);
        }
    }

    ReadParams();
}

void Trainee::ReadParams()
{
    // Each current value is passed as its own fallback, so a parameter missing from the table
    // leaves the field as it was.
    m_WaitDuration = ArenaTables::ParamFloat("WaitTime", m_WaitDuration);
    const std::pair<float, float> speed = ArenaTables::ReadParam(
        "MoveSpeed", [](const DRParam& p) { return p.FloatPair(); },
        std::pair<float, float>{m_PathFindingSpeedRange[0], m_PathFindingSpeedRange[1]});
    m_PathFindingSpeedRange = {speed.first, speed.second};
    m_BubbleRectangleActivePercent =
        ArenaTables::ParamFloat("BubbleRectangle_Active", m_BubbleRectangleActivePercent);
}

void Trainee::OnShow(const std::any& userData)
{
    AIEntity::OnShow(userData);
    // The counter is handed to the sprite loads in ChangeImages and ChangeClothSequence. It moves
    // on at every show and every hide, so a number noted during one showing no longer matches in
    // the next.
    ++*m_Showing;
    m_Data = GetEntityDataAs<TraineeData>();
    GetSceneObject()->SetName(engine::Format("Trainee [{0}]", Id()));
    // Done before the data check, so a figure shown without data is subscribed too; OnHide
    // unsubscribes in both cases.
    SubscribeEvents();
    if (m_Data == nullptr)
    {
        framework::Log::Warning("Trainee '{0}' was shown without its spawn data.", Id());
        return;
    }
    OnShowFromData();
}

// Rebuilds the visitor from its data in a fixed order: looks, then queue and route flags, then the
// area, and last the action its status calls for. The last step needs the earlier ones, since both
// its branches read m_Area and m_QueueIndex.
void Trainee::OnShowFromData()
{
    const TraineeData& data = *m_Data;
    // The base entity places the figure from the data already; a restored one resumes from there.
    m_ExpectedArena = data.Arena();
    m_Status = data.Status();
    PlayClip(Constant::AnimationName::AnimationWait);

    // A missing role is not fatal: ChangeImages returns without one, and the figure keeps the
    // sprites it has.
    m_Role = FindRole(data.RoleId());
    if (m_Role == nullptr)
    {
        framework::Log::Warning("Can not find role '{0}' for trainee '{1}'.", data.RoleId(), Id());
    }
    ChangeImages();

    SetSpeedAddition(SculptureSpeedAddition());

    UpdateSortingOrder();
    m_QueueIndex = data.QueueIndex();
    m_QueueOrder = data.QueueOrder();
    m_Leaving = data.Leaving();
    m_MovingToInner = data.MovingToInner();

    m_Area = nullptr;
    GameScene* scene = GameController::Instance().GetGameScene();
    const GameSceneConfigs* configs = scene != nullptr ? scene->Configs() : nullptr;
    const int index = data.AreaIndex();
    if (data.Area() == AreaType::Training)
    {
        // The index is a position in the club's own list, as ToTraineeInfo wrote it. It is checked
        // against the present size, and a misfit leaves m_Area null, which the branches below
        // allow for.
        if (configs != nullptr && index >= 0 && index < static_cast<int>(configs->TrainingAreas.size()))
        {
            m_Area = configs->TrainingAreas[static_cast<size_t>(index)];
        }
        else
        {
            framework::Log::Warning("Trainee '{0}' names arena plot {1}, which the club does not have.", Id(),
                                    index);
        }
    }
    else if (data.Area() == AreaType::Registered)
    {
        // The reception list holds scene objects rather than areas, so the area component has to
        // be fetched from the entry. A bad index, an empty entry and an object without the
        // component all end in the same warning.
        engine::SceneObject* object =
            configs != nullptr && index >= 0 && index < static_cast<int>(configs->RegisteredAreas.size())
                ? configs->RegisteredAreas[static_cast<size_t>(index)]
                : nullptr;
        m_Area = object != nullptr ? object->GetComponent<RegisteredArea>() : nullptr;
        if (m_Area == nullptr)
        {
            framework::Log::Warning("Trainee '{0}' names reception area {1}, which the club does not have.",
                                    Id(), index);
        }
    }

    if (m_Status == TraineeStatus::Wait)
    {
        if (m_Area != nullptr)
        {
            // Same order as in a live visit, where the area is told when the visitor sets out and
            // the queue is joined afterwards. An index of -1 means it was standing at the area
            // without a place, so only the first step is repeated.
            m_Area->MoveToArea();
            if (m_QueueIndex != -1)
            {
                m_Area->Enqueue(this, m_QueueIndex);
            }
        }
        else
        {
            // A place means nothing without its area. With -1 here, LeaveClub treats the visitor
            // as not queued.
            m_QueueIndex = -1;
            m_QueueOrder = -1;
        }
    }
    else if (m_Status == TraineeStatus::Moving)
    {
        // OnTargetReached takes one off again on arrival, so a restored walker has to be counted
        // here for the two to balance.
        if (m_MovingToInner)
        {
            GameController::Instance().MoveToConvert(1);
        }
        if (m_Area != nullptr)
        {
            m_Area->MoveToArea();
        }
        std::vector<engine::Vector3> targets = data.Targets().value_or(std::vector<engine::Vector3>{});
        if (targets.empty())
        {
            // Nothing left to walk: it has arrived where it stands.
            OnTargetReached();
            return;
        }
        // With three targets, a saved index of 5 becomes 2 and one of -1 becomes 0. The empty list
        // has to be dealt with first, because std::clamp is undefined when its upper bound, here
        // -1, lies below the lower one.
        const int targetIndex = std::clamp(data.TargetIndex(), 0, static_cast<int>(targets.size()) - 1);
        // A visitor without a place walks by path finding at a random speed; one that holds a
        // place goes straight from point to point at the default speed.
        if (m_QueueIndex == -1)
        {
            MoveTo(RandomPathFindingSpeed(), targetIndex, targets);
        }
        else
        {
            MoveWithoutPathFinding(DefaultSpeed, targetIndex, targets);
        }
    }
}

// Puts back the fields and sprites that a visit may have changed, as the same object can be shown
// again for another visitor. A field added to the visit's state needs its reset here or in
// OnShowFromData.
void Trainee::OnHide(bool isShutdown, const std::any& userData)
{
    AIEntity::OnHide(isShutdown, userData);
    // The second step of the counter, so that the hidden figure no longer has the number under
    // which its sprite loads were started.
    ++*m_Showing;
    UnsubscribeEvents();
    StopAllSequences();
    ShowProgressBar(false);
    m_Area = nullptr;
    m_QueueIndex = -1;
    m_QueueOrder = -1;
    m_WaitTime = 0.0f;
    m_Leaving = false;
    m_InTrainingArea = false;
    m_SteppingOut = false;
    m_TrainingTimerRunning = false;
    // The counterpart of the sprites noted in OnInit: each original goes to every renderer that
    // shares it.
    m_OriginalRock1Sprite.ApplyTo(m_ImgRock1);
    m_OriginalRock1Sprite.ApplyTo(m_ImgRock3);
    m_OriginalRock2Sprite.ApplyTo(m_ImgRock2);
    m_OriginalSwordSprite.ApplyTo(m_ImgSword);
    m_OriginalBowSprite.ApplyTo(m_ImgBow);
    m_OriginalBow1Sprite.ApplyTo(m_ImgBow1);
    m_OriginalArrowSprite.ApplyTo(m_ImgArrow);
    m_OriginalArrowSprite.ApplyTo(m_ImgArrow1);
    m_OriginalArrowSprite.ApplyTo(m_ImgArrow2);
    PlayClip(Constant::AnimationName::AnimationWait);
    if (m_RoleConfigs != nullptr)
    {
        // Takes away any tint left on the role's parts, which would otherwise show on the next
        // visitor.
        for (engine::SpriteRenderer* renderer : m_RoleConfigs->All())
        {
            if (renderer != nullptr)
            {
                renderer->SetColor(engine::Color::White());
            }
        }
    }
    m_MovingToInner = false;
    SuspendReception = false;
    SuspendTraining = false;
    m_GuideHandEntityId = 0;
    m_EffectBubbleRestEntityId = 0;
    m_SpeedUpEntityId = 0;
    m_StayTimer = 0.0f;
    m_RewardClicked = false;
    m_Effect = nullptr;
    m_EffectBubble = nullptr;
}

void Trainee::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                         const std::any& userData)
{
    AIEntity::OnAttached(childEntity, parentTransform, userData);
    if (auto* effect = dynamic_cast<SpeedUpEffect*>(childEntity))
    {
        m_Effect = effect;
        m_Effect->Play();
    }
    else if (auto* bubble = dynamic_cast<BubbleEffect*>(childEntity))
    {
        m_EffectBubble = bubble;
        // A bubble that arrives while the figure faces away is not shown mirrored.
        engine::Transform* t = bubble->GetTransform();
        // The bubble hangs below the figure and inherits its mirroring, so a negative sign of its
        // own cancels that. For a figure at x -1, a bubble at 0.8 becomes -0.8 and appears as
        // +0.8. Taking the absolute value first keeps repeated calls from flipping it back.
        const engine::Vector3 scale = t->localScale();
        const float sign = GetTransform()->localScale().x < 0.0f ? -1.0f : 1.0f;
        t->SetLocalScale({std::fabs(scale.x) * sign, scale.y, scale.z});
    }
}

void Trainee::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    AIEntity::OnDetached(childEntity, userData);
    // LookAt writes to the bubble's transform, so a detached child must not stay in these fields.
    if (childEntity == m_Effect)
    {
        m_Effect = nullptr;
    }
    else if (childEntity == m_EffectBubble)
    {
        m_EffectBubble = nullptr;
    }
}

void Trainee::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    AIEntity::OnUpdate(elapseSeconds, realElapseSeconds);
    switch (m_Status)
    {
    case TraineeStatus::Wait:
        UpdateWaitForQueue(elapseSeconds);
        break;
    case TraineeStatus::Registering:
        UpdateRegistering(elapseSeconds);
        break;
    case TraineeStatus::Training:
        UpdateTraining(elapseSeconds);
        break;
    case TraineeStatus::Free:
    case TraineeStatus::Moving:
        break;
    }
    // A walker's place on the screen changes every frame.
    if (m_Status == TraineeStatus::Moving)
    {
        // The status is read again after the switch, so a visitor set walking by one of the
        // handlers above is sorted in the same frame.
        UpdateSortingOrder();
    }
}

void Trainee::SubscribeEvents()
{
    // Keeps a repeated call from adding the handlers twice; UnsubscribeEvents clears the flag.
    if (m_Subscribed)
    {
        return;
    }
    GameEntry::Event->Subscribe(UpgradeLibraryEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    if (const auto* args = dynamic_cast<const UpgradeLibraryEventArgs*>(&e))
                                    {
                                        OnUpgradeLibrary(args->Type, args->PreviousLevel, args->Level);
                                    }
                                });
    GameEntry::Event->Subscribe(TraineeRewardClickedEventArgs::EventId(), this,
                                [this](const void* sender, const framework::GameEventArgs&)
                                { OnTraineeRewardClicked(sender); });
    GameEntry::Event->Subscribe(SculptureUpgradeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    const auto& args = static_cast<const SculptureUpgradeEventArgs&>(e);
                                    // An event without an upgrade row has nothing to apply and is
                                    // dropped.
                                    if (args.Upgrade != nullptr)
                                    {
                                        OnSculptureUpgrade(*args.Upgrade, args.SculptureInfo);
                                    }
                                });
    GameEntry::Event->Subscribe(DoubleStudyEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    if (const auto* args = dynamic_cast<const DoubleStudyEventArgs*>(&e))
                                    {
                                        OnDoubleStudy(args->Active);
                                    }
                                });
    GameEntry::Event->Subscribe(FastReceptionEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    if (const auto* args = dynamic_cast<const FastReceptionEventArgs*>(&e))
                                    {
                                        OnFastReception(args->Active);
                                    }
                                });
    m_Subscribed = true;
}

void Trainee::UnsubscribeEvents()
{
    if (!m_Subscribed)
    {
        return;
    }
    // These five ids mirror SubscribeEvents. The handlers capture this, so an event added there
    // has to be removed here as well.
    GameEntry::Event->Unsubscribe(UpgradeLibraryEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(TraineeRewardClickedEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(SculptureUpgradeEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(DoubleStudyEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(FastReceptionEventArgs::EventId(), this);
    m_Subscribed = false;
}

// ---- walking and queues ----

void Trainee::MoveTo(float speed, int targetIndex, const std::vector<engine::Vector3>& targets)
{
    AIEntity::MoveTo(speed, targetIndex, targets);
    // OnTargetReached ignores arrivals in any status but Moving, so every way of setting off has
    // to set it.
    m_Status = TraineeStatus::Moving;
    PlayClip(Constant::AnimationName::AnimationWalk);
}

void Trainee::MoveWithoutPathFinding(float speed, int targetIndex,
                                     const std::vector<engine::Vector3>& targets)
{
    AIEntity::MoveWithoutPathFinding(speed, targetIndex, targets);
    m_Status = TraineeStatus::Moving;
    PlayClip(Constant::AnimationName::AnimationWalk);
}

void Trainee::ChangeFinalTarget(const engine::Vector3& target)
{
    AIEntity::ChangeFinalTarget(target);
    m_Status = TraineeStatus::Moving;
    // The walk clip starts only if a target is left. With three targets, index 2 still has the
    // last one ahead, while index 3 is past the end and the figure keeps its clip.
    if (static_cast<int>(m_Targets.size()) - 1 >= m_TargetIndex)
    {
        PlayClip(Constant::AnimationName::AnimationWalk);
    }
}

void Trainee::StopMove()
{
    AIEntity::StopMove();
    // With the status at Wait, a halted walk does not count as an arrival in OnTargetReached.
    m_Status = TraineeStatus::Wait;
    PlayClip(Constant::AnimationName::AnimationWait);
}

void Trainee::LookAt(int direction)
{
    AIEntity::LookAt(direction);
    const engine::Vector3 scale = GetTransform()->localScale();
    if (m_ProgressBar != nullptr)
    {
        // The bar lies inside the figure's tree, so giving it the same scale mirrors it twice: -1
        // times -1 is 1, and it keeps its direction when the visitor turns.
        m_ProgressBar->GetTransform()->SetLocalScale(scale);
    }
    if (m_EffectBubble != nullptr)
    {
        engine::Transform* t = m_EffectBubble->GetTransform();
        // The same sign rule as in OnAttached, applied again because the figure may turn while the
        // bubble is up.
        const engine::Vector3 own = t->localScale();
        const float sign = scale.x < 0.0f ? -1.0f : 1.0f;
        t->SetLocalScale({std::fabs(own.x) * sign, own.y, own.z});
    }
}

float Trainee::RandomPathFindingSpeed() const
{
    return engine::Random::Shared().Range(m_PathFindingSpeedRange[0], m_PathFindingSpeedRange[1]);
}

void Trainee::MoveToArea(QueueArea* area, const std::vector<engine::Vector3>& targets)
{
    MoveToArea(area, RandomPathFindingSpeed(), targets);
}

void Trainee::MoveToArea(QueueArea* area, float speed, const std::vector<engine::Vector3>& targets)
{
    // A visitor belongs to one area at a time: the old one is released before the new one is told
    // and stored. A null area is allowed and means a walk that belongs nowhere, as when leaving
    // the club.
    if (m_Area != nullptr)
    {
        m_Area->LeaveArea();
    }
    if (area != nullptr)
    {
        area->MoveToArea();
    }
    m_Area = area;
    MoveTo(speed, targets);
}

bool Trainee::Enqueue()
{
    if (m_Area == nullptr)
    {
        return false;
    }
    // From here on the visitor moves at the lower end of the speed range rather than at its random
    // walking speed; a guide role keeps the speed it has.
    if (!IsGuideRole())
    {
        SetSpeed(m_PathFindingSpeedRange[0]);
    }
    return m_Area->Enqueue(this);
}

bool Trainee::Dequeue()
{
    // The place is given up only after the area has agreed. On a refusal the index and order stay,
    // so the visitor still counts as queued.
    if (m_Area == nullptr || !m_Area->Dequeue(this))
    {
        return false;
    }
    m_QueueIndex = -1;
    m_QueueOrder = -1;
    return true;
}

void Trainee::OnTargetReached()
{
    // Leaving Moving at once makes the handler run once per walk; a second call for the same
    // arrival stops here. OnShowFromData also calls this directly for a restored walker with no
    // targets left.
    if (m_Status != TraineeStatus::Moving)
    {
        return;
    }
    m_Status = TraineeStatus::Wait;
    PlayClip(Constant::AnimationName::AnimationWait);
    UpdateSortingOrder();

    GameController& controller = GameController::Instance();
    if (m_MovingToInner)
    {
        // Balances the count added when the walk to the inner pool was taken up, whether or not
        // the pool still has room.
        controller.MoveToConvert(-1);
        const ClubInfo* club = controller.GetClubInfo();
        if (club != nullptr)
        {
            // Plain visitors are counted under the kind None. With a capacity of 10, an arrival at
            // 9 makes it 10, while an arrival at 10 changes nothing; the figure is hidden in both
            // cases.
            const int count =
                SettingExtension::GetInnerTraineeCount(club->Id, Pavondel2::AdventureType::None);
            // Never above the capacity: a visitor arriving at a full pool is not counted.
            if (count < SettingExtension::GetInnerCapacity(club->Id, Pavondel2::AdventureType::None))
            {
                SettingExtension::SetInnerTraineeCount(club->Id, Pavondel2::AdventureType::None, count + 1);
                framework::Log::Info("A visitor joins the inner pool of club '{0}' ({1} now).", club->Id,
                                     count + 1);
            }
        }
        // The pool's panel, the conversion form and the main screen recount.
        GameEntry::Event->Fire(this, ChangeAbleToConvertEventArgs::Fill());
        m_MovingToInner = false;
        GameEntry::Entity->HideEntity(this);
        return;
    }
    // Without an area the walk was either the way home, which ends in hiding, or a free one, after
    // which the figure stands in Wait.
    if (m_Area == nullptr)
    {
        if (m_Leaving)
        {
            GameEntry::Entity->HideEntity(this);
        }
        return;
    }
    // It already holds a place, so this was a walk to its spot in the queue and there is nothing
    // to join.
    if (m_QueueIndex != -1)
    {
        return;
    }
    // Once the area has accepted it, the controller's list no longer carries the visitor.
    // LeaveClub relies on this and calls RemoveTrainee only for one without a place.
    if (Enqueue())
    {
        controller.RemoveTrainee(this);
        return;
    }
    // A training plot that refuses sends the visitor away with an angry bubble, while a refusal at
    // reception lets it stay.
    if (dynamic_cast<TrainingArea*>(m_Area) != nullptr)
    {
        ShowEffectBubble(DRDialog::TriggerPosition::AllArena, DRDialog::ConditionType::ArenaFull,
                         Emotion::Angry);
        LeaveClub();
    }
    // Refused at reception: it stands and waits for a place (the waiting timer runs).
}

std::vector<engine::Vector3> Trainee::ExitRoute() const
{
    // Returns a list of its own for the save; LeaveClub appends to its kept list through
    // AddExitRoute instead.
    std::vector<engine::Vector3> route;
    AddExitRoute(route);
    return route;
}

void Trainee::AddExitRoute(std::vector<engine::Vector3>& route) const
{
    GameScene* scene = GameController::Instance().GetGameScene();
    // Adds nothing without a scene, which LeaveClub notices as an empty route.
    if (scene == nullptr)
    {
        return;
    }
    // The points are walked in the order they are added: both sides of the middle door, then the
    // spawn point on the side the visitor came from. Without a spawn point the walk ends at the
    // door.
    route.push_back(scene->GetMidDoorExitPosition());
    route.push_back(scene->GetMidDoorEntrancePosition());
    const GameSceneConfigs* configs = scene->Configs();
    engine::Transform* spawn = nullptr;
    if (configs != nullptr)
    {
        spawn =
            SpawnPosition() == AreaPosition::Right ? configs->SpawnPositionRight : configs->SpawnPositionLeft;
    }
    if (spawn != nullptr)
    {
        route.push_back(spawn->position());
    }
}

std::vector<engine::Vector3> Trainee::InnerRoute() const
{
    GameScene* scene = GameController::Instance().GetGameScene();
    if (scene == nullptr)
    {
        return {};
    }
    return {scene->GetInnerDoorEntrancePosition(), scene->GetWaitForConvertedPosition()};
}

void Trainee::LeaveClub()
{
    // On arrival OnTargetReached hides a visitor without an area only if this flag is set;
    // otherwise it would stay standing at the end of the route.
    m_Leaving = true;
    // Built in the visitor's kept list: a busy club sends someone home nearly every frame.
    std::vector<engine::Vector3>& route = m_Route;
    // The list still holds the points of an earlier use, and everything below only appends.
    route.clear();
    if (m_QueueIndex == -1)
    {
        GameController::Instance().RemoveTrainee(this);
    }
    else
    {
        // The way out of the line depends on the place held, and Dequeue sets the index to -1, so
        // these points have to be collected before it.
        if (auto* reception = dynamic_cast<RegisteredArea*>(m_Area))
        {
            reception->AddDequeuePositions(m_QueueIndex, route);
        }
        Dequeue();
    }
    AddExitRoute(route);
    if (route.empty())
    {
        // A club without doors: it is gone at once rather than standing for ever.
        if (m_Area != nullptr)
        {
            // On the normal path MoveToArea releases the old area; this branch returns before that
            // and has to do it here.
            m_Area->LeaveArea();
        }
        m_Area = nullptr;
        GameEntry::Entity->HideEntity(this);
        return;
    }
    // The null area releases the present one and marks the walk as the way home.
    MoveToArea(nullptr, route);
}

void Trainee::UpdateSortingOrder()
{
    // The lower a figure stands, the higher its order. At y 1.23 the order is -12 and at y -1.27
    // it is 12, since the cast cuts towards zero, so figures within about a tenth of a unit can
    // share an order.
    const int order = static_cast<int>(-GetTransform()->position().y * 10.0f);
    // A walker asks every frame; its renderers are written only when the order changes.
    if (m_FigureOrdered && order == m_SortingOrder)
    {
        return;
    }
    m_SortingOrder = order;
    m_FigureOrdered = true;
    // One order for the whole figure; its parts keep their layering by their order in the template.
    for (engine::SpriteRenderer* renderer : m_FigureRenderers)
    {
        renderer->SetSortingOrder(m_SortingOrder);
    }
}

// ---- appearance ----

void Trainee::PlayClip(const char* clipName)
{
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Play(clipName);
    }
}

void Trainee::CrossFadeClip(const std::string& clipName)
{
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->CrossFade(clipName);
    }
}

float Trainee::ClipLength(const char* clipName) const
{
    // A missing animation and an unknown clip both give 0, so a caller waiting for this long does
    // not wait at all.
    const engine::AnimationState* state =
        m_CachedAnimation != nullptr ? m_CachedAnimation->GetState(clipName) : nullptr;
    return state != nullptr ? state->length() : 0.0f;
}

void Trainee::SetClipSpeed(const std::string& clipName, float speed)
{
    if (engine::AnimationState* state =
            m_CachedAnimation != nullptr ? m_CachedAnimation->GetState(clipName) : nullptr)
    {
        state->SetSpeed(speed);
    }
}

std::string Trainee::PlayingClip() const
{
    if (m_CachedAnimation == nullptr)
    {
        return {};
    }
    // Returns the first playing state in the animation's own order, and an empty string when
    // nothing plays.
    for (const engine::AnimationState& state : *m_CachedAnimation)
    {
        if (state.isPlaying())
        {
            return state.name();
        }
    }
    return {};
}

void Trainee::ChangeImages()
{
    if (m_RoleConfigs == nullptr || m_Role == nullptr)
    {
        return;
    }
    // The showing counter goes along with the request, tying the load to this showing rather than
    // to the object.
    m_RoleConfigs->LoadRoleSprites(m_Role->Icon(), m_Showing);
}

void Trainee::ChangeRock1(const SpriteRef& sprite)
{
    sprite.ApplyTo(m_ImgRock1);
    // LiftStone3 has no sprite of its own and follows the first stone, here as in OnHide.
    sprite.ApplyTo(m_ImgRock3);
}

void Trainee::ChangeRock2(const SpriteRef& sprite)
{
    sprite.ApplyTo(m_ImgRock2);
}

void Trainee::ChangeSword(const SpriteRef& sprite)
{
    sprite.ApplyTo(m_ImgSword);
}

void Trainee::ChangeBow(const SpriteRef& sprite)
{
    sprite.ApplyTo(m_ImgBow);
}

void Trainee::ChangeBow1(const SpriteRef& sprite)
{
    sprite.ApplyTo(m_ImgBow1);
}

void Trainee::ChangeArrow(const SpriteRef& sprite)
{
    // The three arrow renderers change together, so they cannot show different arrows.
    sprite.ApplyTo(m_ImgArrow);
    sprite.ApplyTo(m_ImgArrow1);
    sprite.ApplyTo(m_ImgArrow2);
}

void Trainee::PlayInnerAction()
{
    PlayClip(Constant::AnimationName::AnimationTraineeMove);
}

void Trainee::PlayChangeClothEffect()
{
    StartSequence(ChangeClothSequence());
}

// Plays the change effect and swaps the body sprite while it runs. The steps are spread over
// several frames, so the effect is looked up again by its id after the waits instead of being
// taken for granted. OnHide stops the sequence with all the others.
engine::Sequence Trainee::ChangeClothSequence()
{
    const auto* roles = ArenaTables::Get<DRRole>();
    const Pavondel2::AdventureType kind = AdventureType();
    // The clothes come from the role row that is an advanced trainee of this visitor's kind. If
    // there is none, the effect still plays but the sprite stays.
    const DRRole* role =
        roles != nullptr
            ? roles->GetDataRow(
                  [kind](const DRRole& r)
                  { return r.Type() == DRRole::RoleType::AdvancedTrainee && r.AdventureType() == kind; })
            : nullptr;
    framework::EntityComponent* entities = GameEntry::Entity;
    // The id is chosen before the effect exists, which lets the wait below ask for exactly this
    // one.
    const int effectId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<ChildEntityData>(effectId, Constant::Entity::EffectChangeCloth, Id());
    data->SetPosition({0.0f, -0.25f, 0.0f});
    data->SetUseNativeScale(true);
    EntityExtension::ShowEffectChangeCloth(*entities, data);
    co_await engine::WaitUntil([entities, effectId] { return entities->HasEntity(effectId); });

    auto* effect = dynamic_cast<ChangeClothEffect*>(entities->GetEntity(effectId));
    if (effect != nullptr)
    {
        effect->PlayAnimation();
    }
    // The new clothes change the body sprite only.
    if (role != nullptr && role->Icon().size() > 1 && m_RoleConfigs != nullptr)
    {
        // Part 1 takes the second icon name, hence the test for more than one entry.
        m_RoleConfigs->LoadPartSprite(1, role->Icon()[1], m_Showing);
    }
    if (effect != nullptr)
    {
        co_await effect->WaitForAnimationCompletion();
    }
    co_await engine::WaitForSeconds(1.0f);
    // The effect may have gone during the waits, so its id is checked before it is hidden.
    if (entities->HasEntity(effectId))
    {
        entities->HideEntity(effectId);
    }
}

// ---- save ----

std::optional<TraineeInfo> Trainee::ToTraineeInfo() const
{
    // Gives no record for a visitor without data, one in the middle of training, one that already
    // has a kind, or a guide role. A caller has to read the empty result as nothing to save.
    if (m_Data == nullptr || m_Status == TraineeStatus::Training ||
        AdventureType() != Pavondel2::AdventureType::None || IsGuideRole())
    {
        return std::nullopt;
    }

    TraineeInfo info;
    info.ExpectedArena = m_ExpectedArena;
    info.SpawnPosition = SpawnPosition();
    info.Position = GetTransform()->position();
    info.Leaving = m_Leaving;
    info.MovingToInner = m_MovingToInner;
    info.QueueIndex = m_QueueIndex;
    info.QueueOrder = m_QueueOrder;

    if (m_SteppingOut)
    {
        // Trained and paid already: it is saved on its way on from the leave point, belonging to no
        // plot, so that the restored visitor does not queue at the arena and train a second time.
        info.Position = GetLeavePostion();
        info.Status = TraineeStatus::Moving;
        info.QueueIndex = -1;
        info.QueueOrder = -1;
        info.TargetIndex = 0;
        // The route has to fit the flag: MovingToInner goes with the two inner points, Leaving
        // with the exit route. Exactly one of the flags is set, so the restored walker ends either
        // in the pool or outside.
        if (GameController::Instance().IsCapacityInsufficient())
        {
            info.MovingToInner = true;
            info.Leaving = false;
            info.Targets = InnerRoute();
        }
        else
        {
            info.MovingToInner = false;
            info.Leaving = true;
            info.Targets = ExitRoute();
        }
        return info;
    }

    GameScene* scene = GameController::Instance().GetGameScene();
    const GameSceneConfigs* configs = scene != nullptr ? scene->Configs() : nullptr;
    if (m_Area != nullptr && configs != nullptr)
    {
        if (auto* plot = dynamic_cast<TrainingArea*>(m_Area))
        {
            // The position in the club's list is saved rather than the area itself, and
            // OnShowFromData indexes the same list with it. Reordering the list would therefore
            // send restored visitors to other plots. An area not found in it leaves the record's
            // area fields at their defaults.
            const auto it = std::find(configs->TrainingAreas.begin(), configs->TrainingAreas.end(), plot);
            if (it != configs->TrainingAreas.end())
            {
                info.Area = AreaType::Training;
                info.AreaIndex = static_cast<int>(it - configs->TrainingAreas.begin());
            }
        }
        else
        {
            // The reception list holds scene objects, so the search compares the area's object and
            // not the area.
            engine::SceneObject* object = m_Area->GetSceneObject();
            const auto it =
                std::find(configs->RegisteredAreas.begin(), configs->RegisteredAreas.end(), object);
            if (it != configs->RegisteredAreas.end())
            {
                info.Area = AreaType::Registered;
                info.AreaIndex = static_cast<int>(it - configs->RegisteredAreas.begin());
            }
        }
    }

    // Holding a place outweighs the present action: a visitor at index 2 that is registering or
    // still walking to its spot is saved as Wait, and the restore puts it straight back at index
    // 2.
    info.Status = m_QueueIndex != -1 ? TraineeStatus::Wait : m_Status;
    if (info.Status == TraineeStatus::Moving)
    {
        info.Targets = m_Targets;
        // The index can stand one past the end after the last point. With four targets, 4 is saved
        // as 3, so the restored walker still has a point to go to; an empty list saves 0.
        info.TargetIndex =
            m_Targets.empty() ? 0 : std::min(m_TargetIndex, static_cast<int>(m_Targets.size()) - 1);
    }
    return info;
}

} // namespace Pavondel2
