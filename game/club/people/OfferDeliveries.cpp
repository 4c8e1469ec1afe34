/*
 * Turns an offer into an entity that appears at a spawn point of the current club scene. Both
 * senders look up the scene's configs first and check what the entity would need. If it is all
 * there, they fill a shared data object with a new serial id, the payload and the position, then
 * hand it to the entity component. Otherwise they credit the value straight to the player and
 * return, so one call takes one route or the other.
 */
#include "game/club/people/OfferDeliveries.h"

#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/Car.h"
#include "game/club/people/GiftBoy.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2::OfferDeliveries
{
namespace
{

// Gives null when there is no current game scene, so callers test the result before reading a
// spawn point from it.
const GameSceneConfigs* SceneConfigs()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    return scene != nullptr ? scene->Configs() : nullptr;
}

} // namespace

void SendCar(int capacity)
{
    const GameSceneConfigs* configs = SceneConfigs();
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (configs == nullptr || configs->CarSpawnPosition == nullptr || club == nullptr || club->Arenas.empty())
    {
        // Offered only in a club with an arena; the visitors then pay at once what they would at reception.
        framework::Log::Warning("No car can come to this club; its {0} visitors pay at once.", capacity);
        // The head count is widened to double before multiplying; 5 visitors at a reception income
        // of 20 give 100 coins.
        GameController::Instance().AddCoin(
            static_cast<double>(capacity) * GameController::Instance().GetReceptionIncome(), true);
        return;
    }
    auto data =
        std::make_shared<CarData>(EntityExtension::GenerateSerialId(), Constant::Entity::Car, capacity);
    data->SetPosition(configs->CarSpawnPosition->position());
    data->SetUseNativeScale(true);
    EntityExtension::ShowEntity(*GameEntry::Entity, framework::EntityLogicType::Of<Car>(),
                                Constant::Configs::EntityGroupName_Background, EntityExtension::PriorityHigh,
                                data);
}

void SendGiftBoy(Currency currency, double amount)
{
    const GameSceneConfigs* configs = SceneConfigs();
    const auto* roles = ArenaTables::Get<DRRole>();
    // Without the role table, or without a gift-boy row in it, role stays null and the amount is
    // paid directly below.
    const DRRole* role =
        roles != nullptr
            ? roles->GetDataRow([](const DRRole& row) { return row.Type() == DRRole::RoleType::GiftBoy; })
            : nullptr;
    if (configs == nullptr || configs->GiftBoySpawnPosition == nullptr || role == nullptr)
    {
        framework::Log::Warning("No gift boy can come to this club; the windfall is paid at once.");
        // A currency other than JadeCoin is credited as coins.
        if (currency == Currency::JadeCoin)
        {
            GameController::Instance().AddJadeCoin(amount, 4, true);
        }
        else
        {
            GameController::Instance().AddCoin(amount, true);
        }
        return;
    }
    // The role row supplies both the id and the prefab, whereas the car takes its asset from a
    // constant, so role has to be non-null from here on.
    auto data = std::make_shared<GiftBoyData>(EntityExtension::GenerateSerialId(), role->Id(), role->Prefab(),
                                              currency, amount);
    data->SetPosition(configs->GiftBoySpawnPosition->position());
    data->SetUseNativeScale(true);
    EntityExtension::ShowByAssetName(*GameEntry::Entity, framework::EntityLogicType::Of<GiftBoy>(),
                                     role->Prefab(), Constant::Configs::EntityGroupName_Trainees,
                                     EntityExtension::PriorityTrainee, data);
}

} // namespace Pavondel2::OfferDeliveries
