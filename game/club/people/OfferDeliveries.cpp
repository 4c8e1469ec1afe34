#include "game/club/people/OfferDeliveries.h"

#include "game/frame/GameController.h"

namespace Pavondel2::OfferDeliveries
{

void SendCar(int capacity)
{
    (void)capacity;
}

void SendGiftBoy(Currency currency, double amount)
{
    if (currency == Currency::JadeCoin)
    {
        GameController::Instance().AddJadeCoin(amount, 4, true);
    }
    else
    {
        GameController::Instance().AddCoin(amount, true);
    }
}

} // namespace Pavondel2::OfferDeliveries
