#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/Cus.h"
#include "game/objects/Lumi.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr int kTableItems[] = {ItemMgr::OTABLE, ItemMgr::STABLE, ItemMgr::PTABLE, ItemMgr::FTABLE};

int itemGold(int item) {
    const ItemMgr& items = ItemMgr::getInstance();
    return ItemData::valueAt(items.getItemEff(item).gold, items.getItem(item));
}
}  // namespace

void ShopDay::calcCounter() {
    if (Cus* first = _waitCus[0]; first != nullptr) first->success(*_lumi);
}

int ShopDay::calcPlantCost(const Order& order, int calcType) {
    const ItemMgr& items = ItemMgr::getInstance();
    int gold = 0;
    int exp = 1;
    if (order.type == Order::PLANT && order.plant != nullptr) {
        // Priced by the plant that stands at the ordered place; the order's own record when
        // that place has none.
        PlantMgr::PlantRef plant = PlantMgr::getInstance().getDataByPos(order.plant->pos);
        if (plant == nullptr) plant = order.plant;
        gold = plant->tPrice;
        if (plant->bloom == PlantMyData::FULL_BLOOM) {
            gold *= 2;
            exp *= 2;
            plant->bloom = 0;
        }
        if (plant->cate() == "A" && order.wrap != Order::NO_WRAP) gold += itemGold(order.wrap);
    } else if (order.type == ItemMgr::SEED || order.type == ItemMgr::ETC) {
        gold += itemGold(order.type);
    }
    gold += itemGold(calcType);
    int rate = 0;
    for (const int table : kTableItems) rate += ItemData::valueAt(items.getItemEff(table).etc, items.getItem(table));
    gold += gold * rate / 100;
    incDayExp(exp);
    incGold(gold, true);
    return gold;
}

}  // namespace petalia
