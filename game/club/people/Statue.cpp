/*
 * Keeps one sculpture's club figure in step with its data row and with the player's jade. OnShow
 * reads the spawn data back, subscribes to the events that can change what is affordable, collects
 * the sculpture's upgrades and then asks UpdateArrowStatus for a first verdict; the events later
 * lead to that same method. The arrow is a child entity that comes in two steps: its id is noted
 * when it is requested, its pointer only when OnAttached receives it. OnHide drops the
 * subscriptions, both arrow fields and the data, so that the next show starts from nothing.
 */
#include "game/club/people/Statue.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/SculptureEvents.h"
#include "game/club/arenas/SculptureForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRSculpture.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/effects/TweenEffects.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <cmath>

namespace Pavondel2
{

// The sculpture row is kept as a bare pointer and is not owned, so it has to outlive this data and
// the statue that reads it.
StatueData::StatueData(int entityId, int parentEntityId, std::string path, const DRSculpture* sculpture)
    : ChildEntityData(entityId, Constant::Entity::Statue, parentEntityId, std::move(path)),
      Sculpture(sculpture)
{
}

// The data handed over here is what OnShow later fetches back as StatueData.
void Statue::Show(framework::EntityComponent& entityComponent, const std::shared_ptr<StatueData>& data)
{
    EntityExtension::ShowEntity(entityComponent, framework::EntityLogicType::Of<Statue>(),
                                Constant::Configs::EntityGroupName_Background, EntityExtension::PriorityLow,
                                data);
}

void Statue::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    // The light sprite sits on the statue's own object and the main picture on its child "Dragon".
    // Either may be missing, which is why OnShow tests both before setting sprites.
    m_ImageLight = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    engine::Transform* dragon = GetTransform()->Find("Dragon");
    m_Image = dragon != nullptr ? dragon->GetSceneObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Null before the first show, after OnHide has dropped the data, and when the data carries no row,
// so callers test the result before using it.
const DRSculpture* Statue::Sculpture() const
{
    return m_Data != nullptr ? m_Data->Sculpture : nullptr;
}

void Statue::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<StatueData>();
    GetSceneObject()->SetName(engine::Format("Statue [{0}]", Id()));
    if (m_Data != nullptr)
    {
        AttachChildEntity(*this, *m_Data);
    }
    // The flag allows one set of handlers per showing, even if OnShow ran twice without a hide
    // between. The handlers capture this, so OnHide has to remove them.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(JadeCoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { UpdateArrowStatus(); });
        GameEntry::Event->Subscribe(SculptureUpgradeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&)
                                    { UpdateArrowStatus(); });
        GameEntry::Event->Subscribe(
            BuildArenaEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                // A new arena matters only if its type maps to an upgrade this statue has; a
                // missing build counts as Wooden. The list is read when the event arrives, so it
                // is the one filled further down in OnShow.
                const DRBuild* build = static_cast<const BuildArenaEventArgs&>(e).Build;
                const auto type = build != nullptr ? DRSculptureUpgrade::IncomeUpgradeTypeOf(build->Type())
                                                   : DRSculptureUpgrade::UpgradeType::Wooden;
                for (const DRSculptureUpgrade* upgrade : m_Upgrades)
                {
                    if (upgrade->Type() == type)
                    {
                        UpdateArrowStatus();
                        return;
                    }
                }
            });
    }
    const DRSculpture* sculpture = Sculpture();
    // Has to be filled before UpdateArrowStatus below, because AnyRaisable walks this list and
    // finds nothing to raise in an empty one.
    m_Upgrades = sculpture != nullptr ? SculptureRules::UpgradesOf(sculpture->Id())
                                      : std::vector<const DRSculptureUpgrade*>{};
    if (sculpture != nullptr)
    {
        if (m_Image != nullptr)
        {
            m_Image->SetSprite("Scene", sculpture->Icon());
        }
        if (m_ImageLight != nullptr)
        {
            m_ImageLight->SetSprite("Scene", sculpture->LightIcon());
        }
    }
    if (sculpture != nullptr)
    {
        framework::Log::Info("'{0}' shows sculpture {1}.", GetSceneObject()->name(), sculpture->Id());
    }
    UpdateArrowStatus();
    StartSequence(ObstacleCo());
}

void Statue::OnHide(bool isShutdown, const std::any& userData)
{
    // Also ends an ObstacleCo still in its wait, so a statue hidden within that half second is not
    // added to the path graph.
    StopAllSequences();
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(JadeCoinChangedEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(SculptureUpgradeEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(BuildArenaEventArgs::EventId(), this);
    }
    // UpdateArrowStatus requests an arrow only while this id is 0, so a stale id would leave the
    // next showing without one.
    m_EffectArrowId = 0;
    m_EffectArrow = nullptr;
    m_Data = nullptr;
    m_Upgrades.clear();
    Entity::OnHide(isShutdown, userData);
}

void Statue::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                        const std::any& userData)
{
    Entity::OnAttached(childEntity, parentTransform, userData);
    if (auto* arrow = dynamic_cast<ArrowEffect*>(childEntity))
    {
        m_EffectArrow = arrow;
        // The jade may have fallen while the arrow loaded.
        if (!AnyRaisable())
        {
            m_EffectArrow->PlayAnimationHide();
        }
    }
}

void Statue::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Entity::OnDetached(childEntity, userData);
    // The null test matters because m_EffectArrow may be null too and would then match. Clearing
    // the id lets a later UpdateArrowStatus request a new arrow.
    if (childEntity != nullptr && childEntity == m_EffectArrow)
    {
        m_EffectArrow = nullptr;
        m_EffectArrowId = 0;
    }
}

bool Statue::AnyRaisable() const
{
    const DRSculpture* sculpture = Sculpture();
    if (sculpture == nullptr)
    {
        return false;
    }
    // The record and the jade are read once, so all upgrades in the loop are judged against the
    // same state.
    const std::unique_ptr<StatueInfo> info = SettingExtension::GetSculptureInfo(sculpture->Id());
    const double jade = SettingExtension::GetJadeCoin();
    for (const DRSculptureUpgrade* upgrade : m_Upgrades)
    {
        // A bonus the record does not list yet is skipped, as the record is the statue's truth.
        if (info != nullptr && info->GetAttributeInfo(static_cast<int>(upgrade->Type())) != nullptr &&
            SculptureRules::CanRaise(*upgrade, info.get(), jade))
        {
            return true;
        }
    }
    return false;
}

void Statue::UpdateArrowStatus()
{
    // With something to raise, an arrow is requested unless one is already there or on its way.
    // With nothing to raise, an attached arrow plays its hiding animation; one still loading has
    // no pointer yet and is judged again in OnAttached.
    if (AnyRaisable())
    {
        if (m_EffectArrowId != 0)
        {
            return;
        }
        // The id is stored before the request goes out, so a second event arriving while the arrow
        // loads returns above instead of requesting another.
        m_EffectArrowId = EntityExtension::GenerateSerialId();
        auto data = std::make_shared<ChildEntityData>(m_EffectArrowId, Constant::Entity::EffectArrow, Id());
        data->SetPosition({0.55f, 0.85f, 0.0f});
        EntityExtension::ShowEffectArrow(*GameEntry::Entity, data);
        return;
    }
    if (m_EffectArrow != nullptr)
    {
        m_EffectArrow->PlayAnimationHide();
    }
}

void Statue::OnPointerClick(engine::PointerEventData& eventData)
{
    // Measures how far the pointer travelled between press and release, to tell a tap from a drag.
    // Offsets of 6 and 8 give exactly 10 and are ignored; 6 and 7 give about 9.2 and open the
    // form.
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    if (std::sqrt(dx * dx + dy * dy) >= TapDistance || Sculpture() == nullptr)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::SculptureForm, Sculpture()->Id());
}

engine::Sequence Statue::ObstacleCo()
{
    co_await engine::WaitForSeconds(0.5f);
    GameController::Instance().AddGraphUpdateObject(GetSceneObject());
}

} // namespace Pavondel2
