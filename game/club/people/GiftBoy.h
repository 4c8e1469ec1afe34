#pragma once

#include "engine/sequence/Sequence.h"
#include "game/club/people/AIEntity.h"
#include "game/data/rows/Currency.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/entity/EntityData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animation;
class SpriteRenderer;
} // namespace engine

namespace Pavondel2
{

class DRRole;
class RoleConfigs;

// Spawn data of the gift boy, shown from its asset name.
class GiftBoyData : public EntityData
{
public:
    GiftBoyData(int entityId, int roleId, std::string assetName, Currency currency, double coin)
        : EntityData(entityId, -1), m_RoleId(roleId), m_AssetName(std::move(assetName)), m_Currency(currency),
          m_Coin(coin)
    {
    }

    int RoleId() const { return m_RoleId; }
    const std::string& AssetName() const { return m_AssetName; }
    Currency GetCurrency() const { return m_Currency; }
    double Coin() const { return m_Coin; }

private:
    int m_RoleId = -1;
    std::string m_AssetName;
    Currency m_Currency = Currency::Coin;
    double m_Coin = 0.0;
};

// The burst the gift boy hands his windfall over with; it hangs under him.
class GiftBoyCoinEffect final : public OneShotParticleEffect
{
public:
    GiftBoyCoinEffect() : OneShotParticleEffect(1.0f) {}
    void OnShow(const std::any& userData) override;
};

// Brings a windfall: walks in from his spawn point with the bag, pays once on arrival (the burst and
// the amount), walks back and hides himself. Hidden before he has paid (the club is left, the game
// quits), he pays at once, so a windfall taken is never lost.
class GiftBoy final : public AIEntity
{
public:
    static constexpr float WalkSpeed = 2.0f;
    static constexpr const char* BagPart = "T1_Gold";
    static constexpr const char* JadeBagSprite = "GC_Jade";

    bool Paid() const { return m_Paid; }
    const GiftBoyData* Data() const { return m_Data.get(); }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void PlayAnimationWait();
    void PlayAnimationWalk(bool showGold);

private:
    engine::Sequence DeliverCo();
    void Pay(bool showTip);
    void PlayClip(const char* clip);

    std::shared_ptr<GiftBoyData> m_Data;
    engine::Animation* m_CachedAnimation = nullptr;
    RoleConfigs* m_RoleConfigs = nullptr;
    engine::SpriteRenderer* m_ImgIcon = nullptr;
    std::vector<engine::SpriteRenderer*> m_Renderers;
    std::string m_OriginalAtlas;
    std::string m_OriginalSprite;
    GiftBoyCoinEffect* m_Effect = nullptr;
    int m_EffectId = 0;
    bool m_Paid = true;
    std::shared_ptr<int> m_Showing = std::make_shared<int>(0);
};

} // namespace Pavondel2
