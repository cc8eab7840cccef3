/*
 * Copies a parsed server answer into the day's purse and, for answers that carry items or plants,
 * into their managers. The answer's type picks the overload, and its values replace what the purse
 * held; nothing is added up here. A manager without an instance is passed over, so its part of the
 * answer is dropped.
 */
#include "game/day/ShopAnswers.h"

#include "game/day/ShopDay.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"

namespace petalia {
namespace {

// Reads just the two balances of an adoption, strengthening or exchange answer; level, experience
// and volumes stay as they were.
void setBalances(ShopDay* day, const action::Balances& balances) {
    if (day == nullptr) return;
    day->setRuby(balances.ruby);
    day->setGold(balances.gold);
}

void setPlants(const std::string& flower) {
    if (PlantMgr::hasInstance()) PlantMgr::getInstance().setData(flower);
}

}  // namespace

void applyToShop(ShopDay* day, const action::Load::Result& loaded) {
    if (day != nullptr) {
        day->setLevel(loaded.level);
        day->setExp(loaded.exp);
        day->setGold(loaded.gold);
        day->setRuby(loaded.ruby);
        day->setBest(loaded.best);
        day->setVolume1(loaded.volume1);
        day->setVolume2(loaded.volume2);
        day->setVolume3(loaded.volume3);
    }
    // A missing item or plant string gives the starting set, as a new shop has.
    if (ItemMgr::hasInstance()) ItemMgr::getInstance().setData(loaded.item);
    // An absent plant string still reaches `setData`, as nullopt; `flower` is tested before it is
    // dereferenced.
    if (PlantMgr::hasInstance()) {
        PlantMgr::getInstance().setData(loaded.flower ? std::optional<std::string_view>(*loaded.flower) : std::nullopt);
    }
}

void applyToShop(ShopDay* day, const action::Rubies& rubies) {
    if (day != nullptr) day->setRuby(rubies.ruby);
}

void applyToShop(ShopDay* day, const action::AddSlot::Result& slots) {
    if (day == nullptr) return;
    day->setRuby(slots.ruby);
    day->setVolume1(slots.volume1);
    day->setVolume2(slots.volume2);
    day->setVolume3(slots.volume3);
}

void applyToShop(ShopDay* day, const action::RandPlant::Result& adoption) {
    setBalances(day, adoption);
    setPlants(adoption.flower);
}

void applyToShop(ShopDay* day, const action::StrongPlant::Result& strengthening) {
    setBalances(day, strengthening);
    setPlants(strengthening.flower);
}

void applyToShop(ShopDay* day, const action::Charge::Result& exchange) { setBalances(day, exchange); }

}  // namespace petalia
