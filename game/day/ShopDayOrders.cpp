#include <algorithm>
#include <cmath>

#include "engine/platform/Random.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundIds.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/Alba.h"
#include "game/objects/Cus.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Phone.h"
#include "game/objects/Wreath.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr int kOrderDraws = 1000;
constexpr int kFirstArrival = 60;
constexpr int kBugCensusMinimum = 5;
constexpr double kBugAlarmShare = 0.7;
constexpr int kCounterChannel = 0;
constexpr int kPhoneChannel = 1;
constexpr double kBaseOrderRate = 0.65;
constexpr double kOrderRatePerBucket = 0.1;
constexpr int kAdmissionDraws = 18;

int itemEtc(int item) {
    const ItemMgr& items = ItemMgr::getInstance();
    return ItemData::valueAt(items.getItemEff(item).etc, items.getItem(item));
}
}  // namespace

// --- stock --------------------------------------------------------------------------------------

int ShopDay::activePlantNum(int type) const {
    const auto selling = [](const auto& objects) {
        return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const auto* o) { return o->isSell(); }));
    };
    switch (type) {
        case 0: return selling(_vFlower);
        case 1: return selling(_vFPot);
        case 2: return selling(_vWreath);
        case ItemMgr::SEED:
        case ItemMgr::ETC: return ItemMgr::getInstance().getItem(type);
        default: return 0;
    }
}

std::vector<PlantMgr::PlantRef> ShopDay::randPlantCandidates(int type) const {
    std::vector<PlantMgr::PlantRef> plants;
    const auto collect = [&plants](const auto& objects) {
        for (const auto* object : objects) {
            if (object->isSell()) plants.push_back(object->plantData());
        }
    };
    if (type == 0) collect(_vFlower);
    if (type == 1) collect(_vFPot);
    if (type == 2) collect(_vWreath);
    return plants;
}

PlantMgr::PlantRef ShopDay::randPlantOrder(int type) {
    const auto plants = randPlantCandidates(type);
    if (plants.empty()) return nullptr;
    return plants[static_cast<std::size_t>(random().below(static_cast<int>(plants.size())))];
}

int ShopDay::randWrapOrder() {
    const ItemMgr& items = ItemMgr::getInstance();
    // Neither wrapping owned never happens with the item strings the game writes; a basket is
    // then the answer rather than drawing for ever.
    if (items.getItem(ItemMgr::BASKET) <= 0 && items.getItem(ItemMgr::WRAPPER) <= 0) return ItemMgr::BASKET;
    for (;;) {
        const int k = random().below(2);
        if (k == 0 && items.getItem(ItemMgr::BASKET) > 0) return ItemMgr::BASKET;
        if (k == 1 && items.getItem(ItemMgr::WRAPPER) > 0) return ItemMgr::WRAPPER;
    }
}

// --- orders -------------------------------------------------------------------------------------

Order ShopDay::getOrder(const std::string& type) {
    Order order;
    if (_tutoFlag) {
        // The tutorial's one customer asks for the first bucket's flowers in the wrapper.
        order.type = Order::PLANT;
        order.plant = _vFlower.front()->plantData();
        order.wrap = ItemMgr::WRAPPER;
        completeTuto();
        return order;
    }
    const bool byPhone = type == "phone";
    const std::string& overlap = _orderList[byPhone ? kCounterChannel : kPhoneChannel];
    const auto potOrWreath = [&](int objects) {
        if (activePlantNum(objects) == 0) return false;
        order.plant = randPlantOrder(objects);
        if (order.plant->code() == overlap) {
            order = Order{};
            return false;
        }
        order.type = Order::PLANT;
        _orderList[byPhone ? kPhoneChannel : kCounterChannel] = order.plant->code();
        return true;
    };
    for (int draw = 0; draw < kOrderDraws; ++draw) {
        const int k = random().below(19);
        if (k < 11) {
            if (activePlantNum(0) == 0) continue;
            order.type = Order::PLANT;
            order.plant = randPlantOrder(0);
            order.wrap = randWrapOrder();
            return order;
        }
        if (k < 15) {
            if (potOrWreath(1)) return order;
            continue;
        }
        if (k < 17) {
            if (potOrWreath(2)) return order;
            continue;
        }
        order.type = ItemMgr::SEED;
        if (random().next() < 0.5 && ItemMgr::getInstance().getItem(ItemMgr::ETC) > 0) order.type = ItemMgr::ETC;
        return order;
    }
    return Order{};
}

bool ShopDay::checkPhoneOrder() {
    const int k = random().below(10);
    if (k < 8) return activePlantNum(0) + activePlantNum(1) + activePlantNum(2) > 1;
    return activePlantNum(ItemMgr::SEED) + activePlantNum(ItemMgr::ETC) > 1;
}

void ShopDay::initPhoneOrder() { _orderList[kPhoneChannel].clear(); }

void ShopDay::callAlba() { _vAlba.back()->call(); }

void ShopDay::soldOut(int pos) {
    if (pos >= 10 && pos <= 30) _vFPot[static_cast<std::size_t>(pos - 10)]->soldOut();
    if (pos >= Wreath::FIRST_PLACE && pos <= Wreath::FIRST_PLACE + 1) {
        _vWreath[static_cast<std::size_t>(pos - Wreath::FIRST_PLACE)]->soldOut();
    }
}

// --- the pest alarm -----------------------------------------------------------------------------

void ShopDay::checkBugWarning() {
    int planted = 0;
    int withPests = 0;
    const auto census = [&](const auto& objects) {
        for (const auto* object : objects) {
            if (!object->isSell()) continue;
            ++planted;
            if (object->isbug()) ++withPests;
        }
    };
    census(_vFlower);
    census(_vFPot);
    if (!_isBug) {
        if (planted < kBugCensusMinimum) return;
        if (static_cast<double>(withPests) / planted < kBugAlarmShare) return;
        _isBug = true;
        if (_view != nullptr) _view->showBugWarning();
        setBugBubble();
        if (SoundMgr::hasInstance()) {
            SoundMgr::getInstance().stopAll();
            SoundMgr::getInstance().playMusic(SoundMgr::BGM5);
        }
        return;
    }
    if (withPests > 0) return;
    _isBug = false;
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(_curBgm);
    }
}

void ShopDay::setBugBubble() {
    for (Flowerbq* bucket : _vFlower) bucket->showBugBubble();
    for (Flowerpot* pot : _vFPot) pot->showBugBubble();
}

// --- customers and workers ----------------------------------------------------------------------

void ShopDay::initCus() {
    int rep = itemEtc(ItemMgr::FLOOR) + itemEtc(ItemMgr::MAT);
    const ItemMgr& items = ItemMgr::getInstance();
    if (items.getItem(ItemMgr::CANDLE) > 0) rep += itemEtc(ItemMgr::CANDLE);
    if (items.getItem(ItemMgr::ALBA3) > 0) rep += itemEtc(ItemMgr::ALBA3);
    _cusMaxTime = 540 - static_cast<int>(std::ceil(rep * 0.11 * 30 - 1e-9));
    _cusTime = _cusMaxTime - kFirstArrival;
    _popNum.set(0);
    _popNum.increment(rep);
    // A rebuild in the middle of a day (a day given up) leaves nobody on the floor.
    for (Cus* cus : _vCusTest) cus->init();
    returnAllCus();
}

void ShopDay::initMoveCus() {
    _cusCnt = 0;
    _cusOutCnt = 0;
    _cusServed = 0;
    _cusLost = 0;
    for (Cus* cus : _vCusTest) cus->destroy();
    returnAllCus();
}

void ShopDay::returnAllCus() {
    _vCusPool.assign(_vCusTest.begin(), _vCusTest.end());
    _vCus.clear();
    _waitCus = {};
    _waitLock = false;
}

void ShopDay::advanceSpawner() {
    ++_cusTime;
    if (_cusTime < _cusMaxTime) return;
    _cusTime = 0;
    makeOneCus();
}

void ShopDay::makeOneCus() {
    if (_vCusPool.empty()) return;
    ++_cusCnt;
    Cus* cus = _vCusPool.back();
    _vCusPool.pop_back();
    cus->come();
    _vCus.push_back(cus);
    playSound(sfx::CUSTOMER_IN);
}

void ShopDay::updateCustomers() {
    // A customer reaching the door leaves the list while it is walked through.
    const std::size_t count = _vCus.size();
    std::copy(_vCus.begin(), _vCus.end(), _cusTurn.begin());
    for (std::size_t i = 0; i < count; ++i) {
        Cus* cus = _cusTurn[i];
        if (std::find(_vCus.begin(), _vCus.end(), cus) != _vCus.end()) cus->update();
    }
}

bool ShopDay::checkCusOrder() {
    if (_tutoFlag) return true;
    const double orderRate = kBaseOrderRate + kOrderRatePerBucket * activePlantNum(0);
    if (_waitLock || _waitCus[2] != nullptr || random().next() >= orderRate) return false;
    // Locked until the admitted customer stands in place 3.
    _waitLock = true;
    const int k = random().below(kAdmissionDraws);
    if (k < 11 && activePlantNum(0) > 0) return true;
    if (k >= 11 && k < 15 && activePlantNum(1) + activePlantNum(2) > 0) return true;
    if (k >= 15) return true;
    _waitLock = false;
    return false;
}

bool ShopDay::checkShift() const { return _waitCus[0] == nullptr || _waitCus[1] == nullptr; }

void ShopDay::setWaitCus(int idx, Cus* cus) {
    if (idx < 1 || idx > static_cast<int>(_waitCus.size())) return;
    _waitCus[static_cast<std::size_t>(idx - 1)] = cus;
    if (idx == 3 && cus != nullptr) _waitLock = false;
}

void ShopDay::outCus(Cus* cus) {
    const auto found = std::find(_vCus.begin(), _vCus.end(), cus);
    // Only a customer on the floor counts as leaving: the day ends when as many left as came.
    if (found == _vCus.end()) return;
    ++_cusOutCnt;
    _vCus.erase(found);
    cus->destroy();
    _vCusPool.push_back(cus);
    _orderList[kCounterChannel].clear();
}

void ShopDay::bookCusOutcome(bool served) {
    if (served) {
        ++_cusServed;
    } else {
        ++_cusLost;
    }
}

void ShopDay::updateWorkers() {
    for (Alba* alba : _vAlba) alba->update();
}

bool ShopDay::workersClear() const {
    return std::all_of(_vAlba.begin(), _vAlba.end(), [](const Alba* alba) { return alba->isClear(); });
}

}  // namespace petalia
