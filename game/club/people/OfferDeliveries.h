#pragma once

#include "game/data/rows/Currency.h"

namespace Pavondel2::OfferDeliveries
{

// The car with capacity extra visitors, from the club scene's car spawn point.
void SendCar(int capacity);
// The gift boy with a windfall of amount in currency, from the club scene's gift-boy spawn point.
void SendGiftBoy(Currency currency, double amount);

} // namespace Pavondel2::OfferDeliveries
