#pragma once
// The server's answers as the shop's model takes them: the purse of the day, the item levels
// and the owned plants. The connection manager hands every parsed answer that changes them
// here before the handler of whoever asked runs. A null day leaves the purse alone (the item
// and plant managers still follow).

#include "game/net/GameActions.h"

namespace petalia {

class ShopDay;

void applyToShop(ShopDay* day, const action::Load::Result& loaded);
void applyToShop(ShopDay* day, const action::Rubies& rubies);
void applyToShop(ShopDay* day, const action::AddSlot::Result& slots);
void applyToShop(ShopDay* day, const action::RandPlant::Result& adoption);
void applyToShop(ShopDay* day, const action::StrongPlant::Result& strengthening);
void applyToShop(ShopDay* day, const action::Charge::Result& exchange);

}  // namespace petalia
