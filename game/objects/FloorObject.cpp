#include "game/objects/FloorObject.h"

#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/day/ShopDay.h"

namespace petalia {

FloorObject::FloorObject(ShopDay& day, int dx, int dy) : Destination(dx, dy), _day(day) {}

void FloorObject::buildTouchArea(const std::string& name, float width, float height, float cx, float cy) {
    auto area = std::make_unique<engine::Quad>(width, height);
    area->setAlpha(0.0f);
    area->setPosition(cx - width / 2, cy - height / 2);
    area->setName(name);
    _touchArea = addChild(std::move(area));
}

void FloorObject::buildMarker(float x, float y) {
    _marker = addClip("chk_mc", engine::MovieClip::DEFAULT_FPS);
    _marker->setPosition(x, y);
}

FloorClip* FloorObject::addClip(const std::string& prefix, float fps) {
    return addPicture(std::make_unique<FloorClip>(_day.juggler(), _day.art().frames(prefix), fps));
}

void FloorObject::raiseOverlays() {
    if (_marker != nullptr) setChildIndex(_marker, numChildren());
    if (_touchArea != nullptr) setChildIndex(_touchArea, numChildren());
}

bool FloorObject::showAtItemLevel(FloorClip& picture, int item) {
    const ItemMgr& items = ItemMgr::getInstance();
    const bool owned = items.getItem(item) > 0;
    setVisible(owned);
    if (owned) picture.standOn(items.getCurrentFrm(item));
    return owned;
}

void FloorObject::setChk(int mark) {
    _chk = mark;
    if (_marker == nullptr) return;
    if (mark == CHK_CURRENT) {
        _marker->standOn(1);
    } else if (mark == CHK_QUEUED) {
        _marker->standOn(0);
    } else {
        _marker->hideClip();
    }
}

engine::Point FloorObject::touchPoint() const {
    if (_touchArea == nullptr) return localToGlobal({0, 0});
    return _touchArea->localToGlobal({_touchArea->quadWidth() / 2, _touchArea->quadHeight() / 2});
}

}  // namespace petalia
