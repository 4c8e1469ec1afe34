/*
 * Walks the librarian around a list of local points and keeps an arrow above it in step with the
 * jade balance. MoveTo sets the route and OnUpdate advances along it, turning with LookAt. The
 * arrow is an entity loaded on request: m_EffectArrowId is set when it is asked for, m_EffectArrow
 * when it attaches, and OnDetached clears both. UpdateArrowStatus runs at showing and at jade
 * changes, so it can meet an arrow that is still loading.
 */
#include "game/club/tutors/Librarian.h"

#include "engine/scene/Transform.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/TweenEffects.h"
#include "game/frame/entity/EntityExtension.h"

#include <cmath>

namespace Pavondel2
{

void Librarian::OnShow(const std::any& userData)
{
    Trainer::OnShow(userData);
    m_EffectArrowId = 0;
    m_EffectArrow = nullptr;
    m_Moving = false;
    m_Targets.clear();
    m_TargetIndex = 0;
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(JadeCoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnJadeCoinChanged(e); });
        m_Subscribed = true;
    }
    // Comes after the id is zeroed: an id left from an earlier showing would make this skip the
    // request.
    UpdateArrowStatus();
}

void Librarian::OnHide(bool isShutdown, const std::any& userData)
{
    Trainer::OnHide(isShutdown, userData);
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(JadeCoinChangedEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    m_EffectArrowId = 0;
    m_Moving = false;
}

void Librarian::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                           const std::any& userData)
{
    Trainer::OnAttached(childEntity, parentTransform, userData);
    if (auto* arrow = dynamic_cast<ArrowEffect*>(childEntity))
    {
        m_EffectArrow = arrow;
        // The balance may have dropped while the arrow was loading; let it go at once then.
        if (!IsAnyStudyAffordable())
        {
            m_EffectArrow->PlayAnimationHide();
        }
    }
}

void Librarian::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Trainer::OnDetached(childEntity, userData);
    if (childEntity != nullptr && childEntity == m_EffectArrow)
    {
        m_EffectArrow = nullptr;
        m_EffectArrowId = 0;
    }
}

void Librarian::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Trainer::OnUpdate(elapseSeconds, realElapseSeconds);
    // An empty route or an index outside it means standing still, so MoveTo can store what it is
    // given unchecked.
    if (!m_Moving || m_TargetIndex < 0 || m_TargetIndex >= static_cast<int>(m_Targets.size()))
    {
        return;
    }
    engine::Transform* transform = GetTransform();
    const engine::Vector3 position = transform->localPosition();
    const engine::Vector3 target = m_Targets[static_cast<size_t>(m_TargetIndex)];
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Reaching a point takes an update of its own: it sets the exact position, z included, and
    // picks the next index.
    if (distance <= ReachDistance)
    {
        transform->SetLocalPosition(target);
        ++m_TargetIndex;
        if (m_TargetIndex >= static_cast<int>(m_Targets.size()))
        {
            m_TargetIndex = 0;
        }
        return;
    }
    LookAt(target);
    const float step = m_Speed * elapseSeconds;
    // A step that would overshoot stops on the point in x and y; the next update finds the
    // distance at 0 and moves the index on.
    if (step >= distance)
    {
        transform->SetLocalPosition({target.x, target.y, position.z});
        return;
    }
    // With dx 0.3, dy 0.4 and a step of 0.1, the distance is 0.5 and the move is 0.06 in x and
    // 0.08 in y.
    transform->SetLocalPosition(
        {position.x + dx / distance * step, position.y + dy / distance * step, position.z});
}

void Librarian::MoveTo(int index, const std::vector<engine::Vector3>& points)
{
    m_Targets = points;
    m_TargetIndex = index;
    m_Moving = true;
    PlayAnimationWalk();
}

void Librarian::LookAt(const engine::Vector3& point)
{
    engine::Transform* transform = GetTransform();
    engine::Vector3 scale = transform->localScale();
    const float magnitude = std::fabs(scale.x);
    // A point to the right, or level in x, gets the negative scale. Starting from the magnitude
    // keeps repeated calls from flipping it back: 0.8 and -0.8 both give -0.8 for a point on the
    // right.
    scale.x = point.x >= transform->localPosition().x ? -magnitude : magnitude;
    transform->SetLocalScale(scale);
}

bool Librarian::IsAnyStudyAffordable()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const auto* table = GameEntry::DataTable->GetDataTable<DRLibrary>();
    if (club == nullptr || table == nullptr)
    {
        return false;
    }
    const double jade = SettingExtension::GetJadeCoin();
    for (const ArenaInfo& arena : club->Arenas)
    {
        // An arena at level 2 is checked against the level 3 row; one with no next row does not
        // count.
        const DRLibrary* next = DRLibrary::Get(*table, arena.Type, arena.Level + 1);
        if (next != nullptr && jade >= next->Cost())
        {
            return true;
        }
    }
    return false;
}

void Librarian::UpdateArrowStatus()
{
    if (IsAnyStudyAffordable())
    {
        // A non-zero id means an arrow is already requested or attached, so a further jade change
        // does not ask for a second one.
        if (m_EffectArrowId != 0)
        {
            return;
        }
        m_EffectArrowId = EntityExtension::GenerateSerialId();
        auto data = std::make_shared<ChildEntityData>(m_EffectArrowId, Constant::Entity::EffectArrow, Id());
        data->SetPosition({0.3f, 0.75f, 0.0f});
        data->SetScale({0.7f, 0.7f, 0.0f});
        EntityExtension::ShowEffectArrow(*GameEntry::Entity, data);
        return;
    }
    // Null while the arrow is still loading; OnAttached repeats the check for that case.
    if (m_EffectArrow != nullptr)
    {
        m_EffectArrow->PlayAnimationHide();
    }
}

void Librarian::OnJadeCoinChanged(const framework::GameEventArgs&)
{
    UpdateArrowStatus();
}

} // namespace Pavondel2
