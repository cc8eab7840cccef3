#include "game/objects/TableObj.h"

#include "game/manager/ItemMgr.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kArea = 50;
}

TableObj::TableObj(ShopDay& day, int item, const std::string& texture, int dx, int dy)
    : FloorObject(day, dx, dy), _item(item) {
    _picture = addClip(texture, engine::MovieClip::DEFAULT_FPS);
    const bool wrapping = item == ItemMgr::BASKET || item == ItemMgr::WRAPPER;
    buildMarker(0, wrapping ? -55 : -40);
    buildTouchArea("TableObj_" + texture, kArea, kArea, 0, wrapping ? -12 : -5);
}

void TableObj::init() {
    showAtItemLevel(*_picture, _item);
    setChk(CHK_NONE);
}

bool TableObj::act(Lumi& lumi) {
    if (_item == ItemMgr::BASKET || _item == ItemMgr::WRAPPER) {
        if (!lumi.takeHand(_item)) return false;
        lumi.startWork(Lumi::WORK_PACK);
        return true;
    }
    lumi.takeHand(_item);
    return false;
}

}  // namespace petalia
