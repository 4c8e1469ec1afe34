#include "game/club/robbers/Robber.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenShortcuts.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/data/rows/DRRobber.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/entity/EntityExtension.h"

#include <cmath>

namespace Pavondel2
{

RobberData::RobberData(int entityId, int parentEntityId, std::string path, const RobberDetail& detail,
                       int sortOrder)
    : ChildEntityData(entityId, Constant::Entity::Robber, parentEntityId, std::move(path)), Detail(detail),
      SortOrder(sortOrder)
{
    // On the spot's own depth: further forward the club camera would clip it.
    SetPosition({0.0f, 0.0f, 0.0f});
}

void Robber::Show(framework::EntityComponent& entityComponent, const std::shared_ptr<RobberData>& data)
{
    EntityExtension::ShowEntity(entityComponent, framework::EntityLogicType::Of<Robber>(),
                                Constant::Configs::EntityGroupName_Background, EntityExtension::PriorityLow,
                                data);
}

void Robber::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Renderer = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    engine::Transform* health = GetTransform()->Find("Health");
    m_TxtHealth = health != nullptr ? health->GetSceneObject()->GetComponent<engine::TextMesh>() : nullptr;
}

void Robber::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<RobberData>();
    m_Touchable = true;
    m_Dead = false;
    if (m_Data == nullptr)
    {
        return;
    }
    AttachChildEntity(*this, *m_Data);
    GetSceneObject()->SetName(engine::Format("Robber [{0}]", Id()));
    m_Spot = m_Data->Detail.Position;
    const auto* rows = GameEntry::DataTable->GetDataTable<DRRobber>();
    m_Row = rows != nullptr ? rows->GetDataRow(m_Data->Detail.RobberId) : nullptr;
    if (m_Renderer != nullptr)
    {
        m_Renderer->SetSortingOrder(m_Data->SortOrder);
        if (m_Row != nullptr)
        {
            m_Renderer->SetSprite("UI", m_Row->Image());
        }
    }
    UpdateHealth(m_Data->Detail.Health);
    const engine::Vector3 at = GetTransform()->position();
    framework::Log::Info("'{0}' stands on robber spot {1} at ({2:0.##}, {3:0.##}).", GetSceneObject()->name(),
                         m_Spot, at.x, at.y);
}

void Robber::OnHide(bool isShutdown, const std::any& userData)
{
    StopAllSequences();
    m_Data = nullptr;
    m_Row = nullptr;
    m_Spot = -1;
    m_Touchable = true;
    m_Dead = false;
    Entity::OnHide(isShutdown, userData);
}

void Robber::UpdateHealth(int health)
{
    if (m_TxtHealth == nullptr)
    {
        return;
    }
    m_TxtHealth->GetSceneObject()->SetActive(health > 0);
    m_TxtHealth->SetText(std::to_string(health));
}

void Robber::Dead()
{
    m_Dead = true;
    UpdateHealth(0);
    SoundExtension::PlaySound(Constant::Sound::RobberGone);
    StartSequence(HideLater(0.6f));
}

void Robber::Transposition(int spot, engine::Transform* anchor)
{
    m_Spot = spot;
    SoundExtension::PlaySound(Constant::Sound::RobberFlash);
    if (anchor != nullptr)
    {
        const float z = GetTransform()->localPosition().z;
        GetTransform()->SetParent(anchor, false);
        GetTransform()->SetLocalPosition({0.0f, 0.0f, z});
    }
}

void Robber::OnPointerClick(engine::PointerEventData& eventData)
{
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    if (!Touchable() || std::sqrt(dx * dx + dy * dy) >= TapDistance)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::AttackRobber);
    GameEntry::Event->FireNow(this, AttackRobberEventArgs::Fill());
}

engine::Sequence Robber::HideLater(float seconds)
{
    co_await engine::WaitForSeconds(seconds);
    GameEntry::Entity->HideEntity(Id());
}

RobberHealthEffectData::RobberHealthEffectData(int entityId, int health, int fontSize)
    : EffectData(entityId, Constant::Entity::EffectRobberHealth), Health(health), FontSize(fontSize)
{
}

std::string RobberHealthEffect::TextOf(int health)
{
    return health > 0 ? "+" + std::to_string(health) : std::to_string(health);
}

void RobberHealthEffect::Show(framework::EntityComponent& entityComponent, const engine::Vector3& position,
                              int health, int fontSize)
{
    auto data =
        std::make_shared<RobberHealthEffectData>(EntityExtension::GenerateSerialId(), health, fontSize);
    data->SetPosition(position);
    EntityExtension::ShowEffect(entityComponent, framework::EntityLogicType::Of<RobberHealthEffect>(),
                                Constant::Configs::EntityGroupName_Effects, EntityExtension::PriorityLow,
                                data);
}

void RobberHealthEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_TxtHealth = GetSceneObject()->GetComponent<engine::TextMesh>();
}

void RobberHealthEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    auto data = GetEntityDataAs<RobberHealthEffectData>();
    if (data == nullptr)
    {
        return;
    }
    PlaceInWorld(*this, *data);
    GetSceneObject()->SetName(engine::Format("RobberHealthEffect [{0}]", Id()));
    if (m_TxtHealth != nullptr)
    {
        m_TxtHealth->SetText(TextOf(data->Health));
        m_TxtHealth->SetFontSize(data->FontSize);
        m_TxtHealth->SetColor(data->Health < 0 ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                               : engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    }
    StartSequence(Play());
}

void RobberHealthEffect::OnHide(bool isShutdown, const std::any& userData)
{
    StopAllSequences();
    if (m_TxtHealth != nullptr)
    {
        m_TxtHealth->SetText(std::string());
    }
    Entity::OnHide(isShutdown, userData);
}

engine::Sequence RobberHealthEffect::Play()
{
    engine::Transform* transform = GetTransform();
    engine::Tween rise = engine::DOLocalMoveY(transform, transform->localPosition().y + 0.6f, 0.4f);
    co_await rise.WaitForCompletion();
    GameEntry::Entity->HideEntity(Id());
}

} // namespace Pavondel2
