/*
 * Puts robbers and their floating health numbers into the club scene as pooled entities. A
 * robber's OnShow binds the spawn data and table row to the child objects found in OnInit. A tap
 * only fires an event and changes no health here; the outcome is shown through OnTapped,
 * UpdateHealth, the skill methods, Transposition or Dead. Anything that takes time runs as a
 * sequence, and OnHide stops those sequences before it resets the state, so a reused object starts
 * fresh. The health number is simpler: it is placed, rises once and hides itself.
 */
#include "game/club/robbers/Robber.h"

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/data/rows/DRRobber.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <cmath>

namespace Pavondel2
{

// Detail is a copy of the record, so later changes to the wave's record do not reach the robber by
// themselves; new health has to be passed to UpdateHealth and a new spot to Transposition.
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

// Looks up the children by name. A missing child or component leaves its pointer null, and the
// methods below check for that and skip the part concerned, so a robber without, say, a "Call"
// child still works.
void Robber::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Renderer = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    engine::Transform* health = GetTransform()->Find("Health");
    m_TxtHealth = health != nullptr ? health->GetSceneObject()->GetComponent<engine::TextMesh>() : nullptr;
    engine::Transform* bubble = GetTransform()->Find("Bubble");
    m_Bubble = bubble != nullptr ? bubble->GetSceneObject() : nullptr;
    engine::Transform* text = bubble != nullptr ? bubble->Find("Text") : nullptr;
    m_TxtBubble = text != nullptr ? text->GetSceneObject()->GetComponent<engine::TextMesh>() : nullptr;
    engine::Transform* call = GetTransform()->Find("Call");
    m_Call = call != nullptr ? call->GetSceneObject() : nullptr;
    m_AnimationCall = m_Call != nullptr ? engine::TweenAnimation::Find(*m_Call, "Call") : nullptr;
    m_AnimationDamage = engine::TweenAnimation::Find(*GetSceneObject(), "Damage");
    engine::Transform* hp = GetTransform()->Find("HP");
    m_ParticleRecover =
        hp != nullptr ? hp->GetSceneObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    engine::Transform* air = GetTransform()->Find("Air");
    m_ParticleAir = air != nullptr ? air->GetSceneObject()->GetComponent<engine::ParticleSystem>() : nullptr;
}

void Robber::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<RobberData>();
    m_Touchable = true;
    m_Dead = false;
    // Without data the robber stays unattached and its spot keeps the value it had before, which
    // is -1 after OnHide.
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
    // Stopping comes first, so that no waiting sequence can resume and change what is reset below.
    StopAllSequences();
    m_ShowBubbleCor = {};
    // BubbleCo and CallCo switch these objects off only at their own end, which a stopped sequence
    // never reaches, so it is done here.
    engine::SetActiveIfPresent(m_Bubble, false);
    engine::SetActiveIfPresent(m_Call, false);
    if (m_AnimationDamage != nullptr)
    {
        m_AnimationDamage->DORewind();
    }
    // Pooled: the next robber shown here starts unfaded.
    if (m_Renderer != nullptr)
    {
        // White resets the colour as well as the alpha, since DieCo changes both.
        m_Renderer->SetColor(engine::Color::White());
    }
    // A jump cut short by the wave's end must not move a pooled robber later.
    StopSequence(m_TranspositionCor);
    m_Data = nullptr;
    m_Row = nullptr;
    m_Spot = -1;
    // A jump stopped halfway leaves this false, because the line that restores it is at the end of
    // TranspositionCo.
    m_Touchable = true;
    m_Dead = false;
    Entity::OnHide(isShutdown, userData);
}

// Zero or less hides the label. Only the label changes: neither m_Data nor the dead flag is
// touched, so a robber at 0 health stays tappable until Dead is called.
void Robber::UpdateHealth(int health)
{
    if (m_TxtHealth == nullptr)
    {
        return;
    }
    m_TxtHealth->GetSceneObject()->SetActive(health > 0);
    m_TxtHealth->SetText(std::to_string(health));
}

void Robber::Dead(int remainCount)
{
    // Kept apart from m_Touchable on purpose: a jump that ends while the robber is dying sets
    // m_Touchable back to true, and this flag still blocks the taps.
    m_Dead = true;
    UpdateHealth(0);
    ShowBubble("Robber_Dialog_Kill_" + std::to_string(engine::Random::Shared().RangeInclusive(1, 3)));
    SoundExtension::PlaySound(Constant::Sound::RobberGone);
    UIExtension::ShowMessageForm(*GameEntry::UI, std::string("RobberRole_Killed"), remainCount,
                                 m_Row != nullptr ? LocalizationExtension::Translate(m_Row->Name())
                                                  : std::string());
    StartSequence(DieCo());
}

engine::Sequence Robber::DieCo()
{
    if (m_Renderer != nullptr)
    {
        engine::Tween redden = engine::DOColor(m_Renderer, engine::Color(1.0f, 0.35f, 0.3f, 1.0f), 0.2f);
        co_await redden.WaitForCompletion();
        engine::Tween fade = engine::DOFade(m_Renderer, 0.0f, 0.4f);
        co_await fade.WaitForCompletion();
    }
    else
    {
        // As long as the two tweens together, 0.2 s + 0.4 s, so the robber leaves at the same time
        // with or without a picture.
        co_await engine::WaitForSeconds(0.6f);
    }
    GameEntry::Entity->HideEntity(Id());
}

std::string Robber::TapBubbleTerm(int touchTimes, int skillTriggerTimes, engine::Random& random)
{
    if (skillTriggerTimes > 0 && touchTimes == skillTriggerTimes + 1)
    {
        return "Robber_Dialog_Skill_" + std::to_string(random.RangeInclusive(4, 5));
    }
    if (touchTimes == 1)
    {
        return "Robber_Dialog_ClickFirst";
    }
    if (touchTimes > 0 && touchTimes % 10 == 0)
    {
        return "Robber_Dialog_Click_" + std::to_string(random.RangeInclusive(1, 3));
    }
    return {};
}

void Robber::OnTapped(const RobberDetail& detail)
{
    const std::string term =
        TapBubbleTerm(detail.TouchTimes, detail.SkillTriggerTimes, engine::Random::Shared());
    // An empty term leaves the current bubble alone, so a quick second tap does not cut the first
    // tap's line short.
    if (!term.empty())
    {
        ShowBubble(term);
    }
    if (m_AnimationDamage != nullptr)
    {
        // Restarted rather than played on, so that each of several quick taps shows the hurt from
        // its beginning.
        m_AnimationDamage->DORestart();
    }
}

void Robber::BeFound()
{
    ShowBubble("Robber_Dialog_ClickFirst");
}

void Robber::TriggerSkill()
{
    ShowBubble("Robber_Dialog_Skill_" + std::to_string(engine::Random::Shared().RangeInclusive(1, 3)));
}

void Robber::PlayEffectRecover()
{
    TriggerSkill();
    if (m_ParticleRecover != nullptr && !m_ParticleRecover->isPlaying())
    {
        m_ParticleRecover->Play();
    }
    SoundExtension::PlaySound(Constant::Sound::RobberFillBlood);
}

void Robber::PlayAnimationCall()
{
    StartSequence(CallCo());
}

// The line and the sound come even when there is no "Call" object; only the 0.8 s display needs
// it.
engine::Sequence Robber::CallCo()
{
    TriggerSkill();
    SoundExtension::PlaySound(Constant::Sound::RobberRecurit);
    if (m_Call == nullptr)
    {
        co_return;
    }
    m_Call->SetActive(true);
    if (m_AnimationCall != nullptr)
    {
        m_AnimationCall->DORestart();
    }
    co_await engine::WaitForSeconds(0.8f);
    m_Call->SetActive(false);
}

void Robber::ShowBubble(const std::string& term)
{
    if (m_Bubble == nullptr || m_TxtBubble == nullptr)
    {
        return;
    }
    // Ends the earlier line's timer. With a line shown at 0 s and another at 2 s, the old timer
    // would hide the new line at 3 s, after one second; this way it stays until 5 s.
    StopSequence(m_ShowBubbleCor);
    m_TxtBubble->SetText(LocalizationExtension::Translate(term));
    m_ShowBubbleCor = StartSequence(BubbleCo());
}

// Uses m_Bubble unchecked, so it must be started through ShowBubble, which has tested it.
engine::Sequence Robber::BubbleCo()
{
    m_Bubble->SetActive(true);
    co_await engine::WaitForSeconds(3.0f);
    m_Bubble->SetActive(false);
}

bool Robber::BubbleShown() const
{
    return m_Bubble != nullptr && m_Bubble->ActiveSelf();
}

// Returns the last text set, even after the bubble is hidden; BubbleShown tells whether it is on
// screen. The static empty string gives the returned reference something to refer to when there is
// no text object.
const std::string& Robber::BubbleText() const
{
    static const std::string none;
    return m_TxtBubble != nullptr ? m_TxtBubble->text() : none;
}

void Robber::Transposition(int spot, engine::Transform* anchor)
{
    m_Spot = spot;
    // A second jump within the wait replaces the first: the earlier anchor is never applied and
    // the 2 s start again.
    StopSequence(m_TranspositionCor);
    m_TranspositionCor = StartSequence(TranspositionCo(anchor));
}

engine::Sequence Robber::TranspositionCo(engine::Transform* anchor)
{
    m_Touchable = false;
    TriggerSkill();
    if (m_ParticleAir != nullptr && !m_ParticleAir->isPlaying())
    {
        m_ParticleAir->Play();
    }
    SoundExtension::PlaySound(Constant::Sound::RobberFlash);
    co_await engine::WaitForSeconds(TranspositionSeconds);
    // With no anchor the robber stays where it is, yet m_Spot already holds the new spot and taps
    // are accepted again.
    if (anchor != nullptr)
    {
        // The local z is carried over while x and y go to the anchor's origin, so the jump keeps
        // the robber's depth offset.
        const float z = GetTransform()->localPosition().z;
        GetTransform()->SetParent(anchor, false);
        GetTransform()->SetLocalPosition({0.0f, 0.0f, z});
    }
    m_Touchable = true;
}

void Robber::OnPointerClick(engine::PointerEventData& eventData)
{
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    // Tells a tap from a drag by the distance between press and release. A move of (3, 4) is 5 and
    // counts; a move of (6, 8) is exactly 10 and is already refused.
    if (!Touchable() || std::sqrt(dx * dx + dy * dy) >= TapDistance)
    {
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::AttackRobber);
    GameEntry::Event->FireNow(this, AttackRobberEventArgs::Fill());
}

RobberHealthEffectData::RobberHealthEffectData(int entityId, int health, int fontSize)
    : EffectData(entityId, Constant::Entity::EffectRobberHealth), Health(health), FontSize(fontSize)
{
}

// std::to_string writes the minus sign itself, so only gains need a sign added.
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
        // Only a loss is red; a change of 0 is drawn green.
        m_TxtHealth->SetColor(data->Health < 0 ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                               : engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    }
    // Started after PlaceInWorld because Play measures its rise from the position it finds: from a
    // local y of 1.0 it ends at 1.6.
    StartSequence(Play());
}

void RobberHealthEffect::OnHide(bool isShutdown, const std::any& userData)
{
    StopAllSequences();
    if (m_TxtHealth != nullptr)
    {
        // Clears the old number so that it cannot show when the pooled object is used again.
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
