#include "engine/core/Vector.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/EntityExtension.h"

#include <memory>

// The flying coin effects of payments, shown at world positions.

namespace Pavondel2
{

void GameController::ShowCoinEffect(const engine::Vector3& position)
{
    auto data =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::EffectCoin);
    data->SetPosition(position);
    EntityExtension::ShowEffectCoin(*GameEntry::Entity, data);
}

void GameController::ShowJadeCoinEffect(const engine::Vector3& position)
{
    auto data =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::EffectJadeCoin);
    data->SetPosition(position);
    EntityExtension::ShowEffectCoin(*GameEntry::Entity, data);
}

void GameController::ShowCoinTextEffect(const engine::Vector3& position, double coin)
{
    ShowCoinTextEffect(position, engine::Vector3(1.0f, 1.0f, 1.0f), coin);
}

void GameController::ShowCoinTextEffect(const engine::Vector3& position, const engine::Vector3& scale,
                                        double coin)
{
    auto data = std::make_shared<CoinTextEffectData>(EntityExtension::GenerateSerialId(),
                                                     Constant::Entity::EffectCoinText, coin);
    data->SetPosition(position);
    data->SetScale(scale);
    EntityExtension::ShowEffectCoinText(*GameEntry::Entity, data);
}

} // namespace Pavondel2
