/*
 * Brings a sum of coins or jade into the club on foot. OnShow dresses the figure, requests a burst
 * effect as its child and starts DeliverCo, which waits for OnAttached to hand over that effect,
 * walks in, pays and walks out again. Pay is reached both from the sequence and from OnHide, and
 * m_Paid makes sure that one showing pays at most once. OnHide also puts the figure's colours and
 * bag back, so that a later showing starts from the same look.
 */
#include "game/club/people/GiftBoy.h"

#include "engine/animation/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/RoleConfigs.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{
namespace
{

// The gift boy's way in and out, or nothing without a club scene.
const GameSceneConfigs* SceneConfigs()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    return scene != nullptr ? scene->Configs() : nullptr;
}

} // namespace

void GiftBoyCoinEffect::OnShow(const std::any& userData)
{
    OneShotParticleEffect::OnShow(userData);
    // Attaching is what brings the burst to GiftBoy::OnAttached, and the gift boy doesn't set off
    // before that has happened.
    AttachToParent(false);
}

void GiftBoy::OnInit(const std::any& userData)
{
    AIEntity::OnInit(userData);
    m_CachedAnimation = GetSceneObject()->GetComponent<engine::Animation>();
    m_RoleConfigs = GetSceneObject()->GetComponent<RoleConfigs>();
    m_Renderers = GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true);
    if (engine::Transform* bag = GetTransform()->Find(BagPart))
    {
        m_ImgIcon = bag->GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    }
    if (m_ImgIcon != nullptr)
    {
        // Remembered because jade replaces the bag's sprite; OnShow and OnHide put this pair back.
        m_OriginalAtlas = m_ImgIcon->atlasName();
        m_OriginalSprite = m_ImgIcon->spriteName();
    }
}

void GiftBoy::OnShow(const std::any& userData)
{
    AIEntity::OnShow(userData);
    // The number changes on each show and hide. LoadRoleSprites gets the shared pointer, so a load
    // begun for one showing can notice that another has followed.
    ++*m_Showing;
    m_Data = GetEntityDataAs<GiftBoyData>();
    // Without data there is nothing to pay, so such a showing counts as settled from the start.
    m_Paid = m_Data == nullptr;
    // An effect pointer from an earlier showing would end DeliverCo's first wait before the new
    // burst is attached.
    m_Effect = nullptr;
    GetSceneObject()->SetName(engine::Format("GiftBoy [{0}]", Id()));
    if (m_Data == nullptr)
    {
        framework::Log::Error("The gift boy {0} was shown without his data.", Id());
        return;
    }
    GetTransform()->SetPosition(m_Data->Position());
    // A role id of -1 skips the lookup, and the figure keeps the sprites it has.
    if (m_Data->RoleId() != -1 && m_RoleConfigs != nullptr)
    {
        const auto* roles = ArenaTables::Get<DRRole>();
        if (const DRRole* role = roles != nullptr ? roles->GetDataRow(m_Data->RoleId()) : nullptr)
        {
            m_RoleConfigs->LoadRoleSprites(role->Icon(), m_Showing);
        }
    }
    const bool jade = m_Data->GetCurrency() == Currency::JadeCoin;
    if (m_ImgIcon != nullptr)
    {
        if (jade)
        {
            m_ImgIcon->SetSprite("Role", JadeBagSprite);
        }
        else
        {
            // Set in this case too, so the bag doesn't depend on what it carried before.
            m_ImgIcon->SetSprite(m_OriginalAtlas, m_OriginalSprite);
        }
    }
    m_EffectId = EntityExtension::GenerateSerialId();
    // Id() is passed as the parent, which hangs the burst under this figure. Jade and coins each
    // have their own effect.
    EntityExtension::ShowEffect(
        *GameEntry::Entity, framework::EntityLogicType::Of<GiftBoyCoinEffect>(),
        Constant::Configs::EntityGroupName_Effects, EntityExtension::PriorityLow,
        std::make_shared<ChildEntityData>(
            m_EffectId, jade ? Constant::Entity::EffectGiftBoyJadeCoin : Constant::Entity::EffectGiftBoyCoin,
            Id()));
    framework::Log::Info("The gift boy brings {0:0.##} {1}.", m_Data->Coin(), jade ? "jade" : "coins");
    StartSequence(DeliverCo());
}

engine::Sequence GiftBoy::DeliverCo()
{
    // The burst is played on arrival, so he stays put until OnAttached has delivered it.
    co_await engine::WaitUntil([this] { return m_Effect != nullptr; });
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || configs->GiftBoyEndPosition == nullptr ||
        configs->GiftBoySpawnPosition == nullptr)
    {
        framework::Log::Error("The club scene has no way for the gift boy; he pays where he stands.");
        // Paying before the hide lets the tip show. OnHide calls Pay(false) afterwards, finds
        // m_Paid set and adds nothing.
        Pay(true);
        GameEntry::Entity->HideEntity(this);
        co_return;
    }
    if (SettingExtension::IsFirstGiftBoy())
    {
        const engine::Vector3 at = GetTransform()->position();
        // The view jumps to him in x and y while the camera keeps its own z. Clearing the flag
        // limits this to the first gift boy.
        GameEntry::MoveCamera->SetPosition({at.x, at.y, GameEntry::MoveCamera->GetTransform()->position().z});
        SettingExtension::SetIsFirstGiftBoy(false);
    }
    PlayAnimationWalk(true);
    MoveWithoutPathFinding(WalkSpeed, {configs->GiftBoyEndPosition->position()});
    co_await engine::WaitUntil([this] { return ReachedEndOfPath(); });

    PlayAnimationWait();
    // Burst and payment start together; the wait that follows holds back the walk home, not the
    // money.
    m_Effect->PlayEffect();
    Pay(true);
    co_await m_Effect->WaitForCompletion();

    GameEntry::Entity->HideEntity(m_Effect);
    // The way back uses the walk without gold, since the bag has been handed over.
    PlayAnimationWalk(false);
    MoveWithoutPathFinding(WalkSpeed, {configs->GiftBoySpawnPosition->position()});
    co_await engine::WaitUntil([this] { return ReachedEndOfPath(); });
    framework::Log::Info("The gift boy has walked out.");
    GameEntry::Entity->HideEntity(this);
}

void GiftBoy::Pay(bool showTip)
{
    if (m_Paid || m_Data == nullptr)
    {
        return;
    }
    // Set before the amount is added, so a further call returns at the check above. Whichever
    // comes first, arrival or hiding, makes the payment.
    m_Paid = true;
    if (m_Data->GetCurrency() == Currency::JadeCoin)
    {
        // Source 4: the gift boy.
        GameController::Instance().AddJadeCoin(m_Data->Coin(), 4, showTip);
    }
    else
    {
        GameController::Instance().AddCoin(m_Data->Coin(), showTip);
    }
    framework::Log::Info("The gift boy pays {0:0.##}.", m_Data->Coin());
}

void GiftBoy::OnHide(bool isShutdown, const std::any& userData)
{
    // Leaving the club hides him before the club is saved; the game's end without that is too late.
    if (!isShutdown)
    {
        // Pays without a tip if he was hidden before arriving, and does nothing if he has already
        // paid. It needs m_Data, so it must stay ahead of the reset below.
        Pay(false);
    }
    // Stopped before the data is released, so the walk can't carry on for a hidden figure.
    StopAllSequences();
    AIEntity::OnHide(isShutdown, userData);
    // A sprite load still under way from this showing can now see that its number is out of date.
    ++*m_Showing;
    PlayAnimationWait();
    if (m_RoleConfigs != nullptr)
    {
        // Tints are undone here, as the same object may be shown again in another role.
        for (engine::SpriteRenderer* renderer : m_RoleConfigs->All())
        {
            if (renderer != nullptr)
            {
                renderer->SetColor(engine::Color::White());
            }
        }
    }
    if (m_ImgIcon != nullptr)
    {
        m_ImgIcon->SetSprite(m_OriginalAtlas, m_OriginalSprite);
    }
    m_Data.reset();
}

void GiftBoy::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                         const std::any& userData)
{
    AIEntity::OnAttached(childEntity, parentTransform, userData);
    // Children of other types are left to the base class; the cast picks out the burst that
    // DeliverCo waits for.
    if (auto* effect = dynamic_cast<GiftBoyCoinEffect*>(childEntity))
    {
        m_Effect = effect;
    }
}

void GiftBoy::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    AIEntity::OnDetached(childEntity, userData);
    if (childEntity == m_Effect)
    {
        m_Effect = nullptr;
    }
}

void GiftBoy::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    AIEntity::OnUpdate(elapseSeconds, realElapseSeconds);
    // Drawn among the visitors by depth, as they are; the parts keep their layering by tree order.
    const int order = static_cast<int>(-GetTransform()->position().y * 10.0f);
    // All parts get the same number: y = -1.5 gives 15, which puts him in front of anyone standing
    // higher up at 14.
    for (engine::SpriteRenderer* renderer : m_Renderers)
    {
        renderer->SetSortingOrder(order);
    }
}

void GiftBoy::PlayAnimationWait()
{
    PlayClip(Constant::AnimationName::AnimationTrainerWait);
}

void GiftBoy::PlayAnimationWalk(bool showGold)
{
    PlayClip(showGold ? Constant::AnimationName::AnimationGiftBoyWalk
                      : Constant::AnimationName::AnimationTrainerWalk);
}

void GiftBoy::PlayClip(const char* clip)
{
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Play(clip);
    }
}

} // namespace Pavondel2
