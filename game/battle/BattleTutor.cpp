/*
 * Puts one battle figure on the field and drives the badge above it. OnShow takes the spawn data,
 * mirrors own figures, remembers the home position and asks for the badge, which may arrive later
 * through a load callback; until then calls meant for the badge do nothing, except that the mask
 * flag is kept. The Goto methods move the figure between its waiting, ready and battle places, and
 * ApplyEffects copies a lineup piece's effects onto the badge. Taps leave as an event. OnHide
 * stops sound and sequences and destroys the badge, so the next show builds a new one.
 */
#include "game/battle/BattleTutor.h"

#include "engine/animation/Animation.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/effects/ParticlesMove.h"

#include <array>
#include <cmath>

namespace Pavondel2
{

namespace
{

constexpr int kFailSound = 40;
const char* const kAttributeAsset = "Attribute";

// Yields the child's scene object itself or a component on it, chosen at compile time by T. A null
// root, a missing child or a missing component gives null, so callers test before use.
template <class T> T* FindIn(engine::Transform* root, std::string_view path)
{
    engine::Transform* t = root != nullptr ? root->Find(path) : nullptr;
    if (t == nullptr)
    {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, engine::SceneObject>)
    {
        return t->GetSceneObject();
    }
    else
    {
        return t->GetSceneObject()->GetComponent<T>();
    }
}

} // namespace

// ---- the badge ----

void BattleAttribute::Bind()
{
    engine::Transform* root = GetTransform();
    ValueText = FindIn<engine::TextMesh>(root, "ValueText");
    LogicUp = FindIn<engine::SceneObject>(root, "LogicUp");
    LogicDown = FindIn<engine::SceneObject>(root, "LogicDown");
    Spark = FindIn<engine::SpriteRenderer>(root, "Spark");
    Attribute1 = FindIn<engine::SceneObject>(root, "Attribute1");
    Attribute2 = FindIn<engine::SceneObject>(root, "Attribute2");
    Attribute3 = FindIn<engine::SceneObject>(root, "Attribute3");
    Withdraw = FindIn<engine::SceneObject>(root, "Withdraw");
    // The children are numbered from 1, so PPoints[0] holds "PPoint1". Each stays inactive until
    // PlayPoint wakes it.
    for (std::size_t i = 0; i < PPoints.size(); ++i)
    {
        PPoints[i] = FindIn<ParticlesMove>(root, engine::Format("PPoint{0}", i + 1));
        if (PPoints[i] != nullptr)
        {
            PPoints[i]->GetSceneObject()->SetActive(false);
        }
    }
    PlayingSameValueEffect = false;
    SetLogicUp(false);
    SetLogicDown(false);
    SetSparkVisible(false);
    SetWithdrawVisible(false);
}

void BattleAttribute::SetAttrType(AttributeType type)
{
    m_Type = type;
    engine::SetActiveIfPresent(Attribute1, type == AttributeType::Power);
    engine::SetActiveIfPresent(Attribute2, type == AttributeType::Agility);
    engine::SetActiveIfPresent(Attribute3, type != AttributeType::Power && type != AttributeType::Agility);
}

void BattleAttribute::SetSparkVisible(bool visible)
{
    if (Spark == nullptr)
    {
        return;
    }
    // The colour is picked from m_Type when the spark is shown, so SetAttrType has to run first; a
    // type change while the spark is visible does not recolour it.
    if (visible)
    {
        Spark->SetColor(Utilities::ParseColor(m_Type == AttributeType::Agility ? "#30c7ff"
                                              : m_Type == AttributeType::Skill ? "#fff330"
                                                                               : "#ff3f3f"));
    }
    Spark->GetSceneObject()->SetActive(visible);
}

void BattleAttribute::SetLogicUp(bool visible)
{
    engine::SetActiveIfPresent(LogicUp, visible);
}

void BattleAttribute::SetLogicDown(bool visible)
{
    engine::SetActiveIfPresent(LogicDown, visible);
}

void BattleAttribute::SetWithdrawVisible(bool visible)
{
    engine::SetActiveIfPresent(Withdraw, visible);
}

void BattleAttribute::SetTextValue(const std::string& text)
{
    if (ValueText != nullptr)
    {
        ValueText->SetText(text);
    }
}

void BattleAttribute::ShowSameValueEffect()
{
    // ApplyEffects may ask again while the blink runs; returning here keeps the timer and the
    // colour from restarting.
    if (PlayingSameValueEffect)
    {
        return;
    }
    effectTime = 0.0f;
    PlayingSameValueEffect = true;
    if (ValueText != nullptr)
    {
        ValueText->SetColor(Utilities::ParseColor("#100F0F"));
    }
}

void BattleAttribute::HideSameValueEffect()
{
    PlayingSameValueEffect = false;
    // The blink may have stopped on its red half, so the base colour is put back.
    if (ValueText != nullptr)
    {
        ValueText->SetColor(Utilities::ParseColor("#100F0F"));
    }
}

void BattleAttribute::PlayPoint(int which, const engine::Transform* target)
{
    if (which < 1 || which > static_cast<int>(PPoints.size()) || PPoints[which - 1] == nullptr)
    {
        return;
    }
    ParticlesMove* move = PPoints[which - 1];
    move->GetSceneObject()->SetActive(true);
    move->Play(0.5f, target, false);
}

void BattleAttribute::Update()
{
    if (!PlayingSameValueEffect || ValueText == nullptr)
    {
        return;
    }
    effectTime += engine::Time::deltaTime();
    // The text colour itself is the blink's state: the base colour turns red, anything else turns
    // back to base. The timer restarts from zero and drops the excess, so with frames of 0.2 s the
    // flip comes at 0.6 s, not 0.5 s.
    if (effectTime > 0.5f)
    {
        effectTime = 0.0f;
        const engine::Color first = Utilities::ParseColor("#100F0F");
        ValueText->SetColor(ValueText->color() == first ? Utilities::ParseColor("#EA1818") : first);
    }
}

// ---- the piece ----

int BattleTutor::MartialArtSound(int tutorId)
{
    static constexpr std::array<int, 9> kSounds = {33, 34, 35, 36, 37, 38, 39, 41, 42};
    // Id 1 gives 33 and id 9 gives 42; the table skips 40, which is the fail sound. Ids outside 1
    // to 9 give 0.
    return tutorId >= 1 && tutorId <= 9 ? kSounds[static_cast<std::size_t>(tutorId - 1)] : 0;
}

void BattleTutor::OnInit(const std::any& userData)
{
    Trainer::OnInit(userData);
    m_CachedCollider = GetSceneObject()->AddComponent<engine::BoxCollider2D>();
    m_CachedCollider->SetOffset({-0.1f, 0.35f});
    m_CachedCollider->SetSize({1.4f, 1.4f});
}

void BattleTutor::OnShow(const std::any& userData)
{
    // The field asks the piece its side and value when it attaches, inside the base's show.
    const auto* data = std::any_cast<EntityDataPtr>(&userData);
    // Data of another type ends as null here instead of throwing; the piece then answers as an own
    // Power piece of value 0.
    m_BattleData = data != nullptr ? std::dynamic_pointer_cast<BattleTutorData>(*data) : nullptr;
    Trainer::OnShow(userData);
    m_InMask = false;
    GetSceneObject()->SetName(engine::Format("{0}{1}", IsEnemy() ? "BattleEnemy" : "BattleTutor",
                                             m_BattleData != nullptr ? m_BattleData->Index() : -1));
    if (m_BattleData != nullptr && !m_BattleData->IsEnemy)
    {
        const engine::Vector3 s = GetTransform()->localScale();
        // Taking the absolute value first keeps the figure mirrored even when its x scale is
        // already negative from an earlier show.
        GetTransform()->SetLocalScale({-std::abs(s.x), s.y, s.z});
    }
    // Taken after the base's show, in which the piece is attached, and in local space, because
    // GotoOrgPos restores it as a local position.
    m_OrgPosition = GetTransform()->localPosition();
    MakeBadge();
}

void BattleTutor::MakeBadge()
{
    if (m_AttributeObject != nullptr)
    {
        return;
    }
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetEntityAsset(kAttributeAsset);
    const std::weak_ptr<int> alive = m_Alive;
    const auto make = [this, alive](const std::shared_ptr<const engine::Template>& prefab)
    {
        // A load may answer after the piece is destroyed, so alive is tested before any member is
        // touched. The other tests drop a failed load, an answer that comes when a badge already
        // exists and one that arrives while the piece is not available.
        if (alive.expired() || prefab == nullptr || m_AttributeObject != nullptr || !Available())
        {
            return;
        }
        m_AttributeObject = engine::Instantiate(*prefab, GetTransform());
        m_Badge = m_AttributeObject->AddComponent<BattleAttribute>();
        m_Badge->Bind();
        const bool enemy = IsEnemy();
        // An own figure has a negative x scale, so its badge needs one too: -1 times -0.8 gives
        // 0.8 and the text reads the right way round. The offset flips likewise: 0.3 under a scale
        // of -1 lands at -0.3, the same side as for an enemy.
        m_AttributeObject->GetTransform()->SetLocalPosition({enemy ? -0.3f : 0.3f, 0.8f, 0.0f});
        SetBadgeScale(enemy ? 0.8f : -0.8f, 0.8f);
        m_Badge->SetAttrType(GetAttrType());
        // SetInMask may have run before the badge existed, so the remembered flag decides the
        // text.
        m_Badge->SetTextValue(m_InMask ? "?" : std::to_string(GetAttrValue()));
    };
    if (cache->HasCachedPrefab(path))
    {
        make(cache->GetCachedPrefab(path));
        return;
    }
    cache->LoadPrefab(path, [make](const std::string&, std::shared_ptr<const engine::Template> prefab,
                                   const std::string&) { make(prefab); });
}

void BattleTutor::OnHide(bool isShutdown, const std::any& userData)
{
    StopMartialArtSound();
    // MoveToBattle touches the transform and the badge after its wait, so sequences end before the
    // badge is destroyed.
    StopAllSequences();
    if (m_AttributeObject != nullptr)
    {
        engine::World::Destroy(m_AttributeObject);
        m_AttributeObject = nullptr;
        m_Badge = nullptr;
    }
    Trainer::OnHide(isShutdown, userData);
}

void BattleTutor::OnPointerClick(engine::PointerEventData& eventData)
{
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    // The distance must stay below TapDistance: a move of 6 by 8 pixels is exactly 10 and no
    // longer a tap.
    if (std::sqrt(dx * dx + dy * dy) >= TapDistance || IsEnemy() || !Available())
    {
        return;
    }
    GameEntry::Event->Fire(static_cast<const void*>(this), TutorClickedArgs::Fill());
}

bool BattleTutor::IsEnemy() const
{
    return m_BattleData != nullptr && m_BattleData->IsEnemy;
}

AttributeType BattleTutor::GetAttrType() const
{
    return m_BattleData != nullptr ? m_BattleData->Type : AttributeType::Power;
}

int BattleTutor::GetAttrValue() const
{
    return m_BattleData != nullptr ? m_BattleData->Value : 0;
}

void BattleTutor::PlayIfPresent(const std::string& clip)
{
    // The figures are shared with the club scene; a clip a figure does not carry is simply not played.
    if (m_CachedAnimation != nullptr && m_CachedAnimation->GetState(clip) != nullptr)
    {
        m_CachedAnimation->Play(clip);
    }
}

void BattleTutor::PlayAnimationWait()
{
    PlayIfPresent(IsEnemy() ? "Enemy1_Wait" : "Trainer1_Wait1");
}

void BattleTutor::SetBadgeScale(float x, float y)
{
    if (m_AttributeObject != nullptr)
    {
        m_AttributeObject->GetTransform()->SetLocalScale({x, y, 1.0f});
    }
}

void BattleTutor::SortByHeight()
{
    const int order = -static_cast<int>(std::lround(GetTransform()->position().y * 10.0f));
    for (engine::SpriteRenderer* r : GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        r->SetSortingOrder(order);
    }
}

void BattleTutor::GotoReadyPos(const engine::Vector3& pos, int /*shadeIndex*/)
{
    GetTransform()->SetPosition(pos);
    GetTransform()->SetLocalScale({-1.1f, 1.1f, 1.0f});
    // The badge inherits the figure's 1.1, so dividing by it keeps the badge at its usual size:
    // 1.1 times about 0.727 is 0.8. Both x scales are negative because this place is for own
    // pieces.
    SetBadgeScale(-0.8f / 1.1f, 0.8f / 1.1f);
    if (m_Badge != nullptr)
    {
        m_Badge->SetWithdrawVisible(true);
    }
}

void BattleTutor::GotoOrgPos()
{
    GetTransform()->SetLocalPosition(m_OrgPosition);
    GetTransform()->SetLocalScale({IsEnemy() ? 1.0f : -1.0f, 1.0f, 1.0f});
    SetBadgeScale(IsEnemy() ? 0.8f : -0.8f, 0.8f);
    if (m_Badge != nullptr)
    {
        m_Badge->SetWithdrawVisible(false);
    }
}

void BattleTutor::GotoEnemyReadyPos(const engine::Vector3& pos, int /*shadeIndex*/)
{
    if (!IsEnemy())
    {
        return;
    }
    GetTransform()->SetLocalScale({1.1f, 1.1f, 1.0f});
    GetTransform()->SetPosition(pos);
    SetBadgeScale(0.8f / 1.1f, 0.8f / 1.1f);
}

void BattleTutor::GotoBattlePosition(const engine::Vector3& pos)
{
    PlayIfPresent(IsEnemy() ? "Enemy1_Out" : "Trainer1_Out");
    StartSequence(MoveToBattle(pos));
}

// The position is taken by value because the caller's reference may be gone once the sequence
// resumes. The Out clip started by GotoBattlePosition gets 0.3 s before the figure jumps and the
// In clip plays.
engine::Sequence BattleTutor::MoveToBattle(engine::Vector3 pos)
{
    co_await engine::WaitForSeconds(0.3f);
    GetTransform()->SetPosition(pos);
    if (m_Badge != nullptr)
    {
        m_Badge->SetWithdrawVisible(false);
    }
    PlayIfPresent(IsEnemy() ? "Enemy1_In" : "Trainer1_In");
}

void BattleTutor::PlaySkillAnimation()
{
    if (Role() != nullptr && !Role()->SkillAnimation().empty())
    {
        PlayIfPresent(Role()->SkillAnimation());
    }
    if (!IsEnemy() && Role() != nullptr)
    {
        // The single stored id is about to be overwritten, after which an earlier sound could no
        // longer be stopped, so that one ends first.
        StopMartialArtSound();
        m_MartialArtSoundId =
            SoundExtension::PlaySound(MartialArtSound(static_cast<int>(Role()->Building())));
    }
}

void BattleTutor::StopMartialArtSound()
{
    if (m_MartialArtSoundId && GameEntry::Sound != nullptr)
    {
        GameEntry::Sound->StopSound(*m_MartialArtSoundId);
    }
    m_MartialArtSoundId.reset();
}

void BattleTutor::PlayFailAnim()
{
    PlayIfPresent(IsEnemy() ? "Enemy1_Fail" : "Trainer1_Fail");
    SoundExtension::PlaySound(kFailSound);
}

void BattleTutor::HideAttribute()
{
    // m_Badge stays set and later calls still reach it, but nothing in this class turns the object
    // on again; the next show brings a new badge.
    engine::SetActiveIfPresent(m_AttributeObject, false);
}

void BattleTutor::PlayPoint(int which, const engine::Transform* target)
{
    if (m_Badge != nullptr)
    {
        m_Badge->PlayPoint(which, target);
    }
}

void BattleTutor::SetInMask(bool masked)
{
    m_InMask = masked;
    if (m_Badge != nullptr)
    {
        m_Badge->SetTextValue(masked ? "?" : std::to_string(GetAttrValue()));
    }
}

void BattleTutor::ApplyEffects(const BattleLineup::Piece& piece)
{
    if (m_Badge == nullptr)
    {
        return;
    }
    m_Badge->SetLogicUp(piece.LogicUp);
    m_Badge->SetLogicDown(piece.LogicDown);
    m_Badge->SetSparkVisible(piece.Spark);
    if (piece.SameValue)
    {
        m_Badge->ShowSameValueEffect();
    }
    else
    {
        m_Badge->HideSameValueEffect();
    }
    // Only InReadyPos shows the mark; a piece that has moved on to InBattlePos or stands at
    // InEnemyReadyPos goes without it.
    m_Badge->SetWithdrawVisible(piece.Pos == TutorPosFlag::InReadyPos);
}

} // namespace Pavondel2
