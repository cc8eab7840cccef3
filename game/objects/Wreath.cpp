#include "game/objects/Wreath.h"

#include "game/manager/SoundIds.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kArea = 60;
constexpr float kAreaAbove = 35;
}  // namespace

Wreath::Wreath(ShopDay& day, int index, int dx, int dy)
    : FloorObject(day, dx, dy), _pos(FIRST_PLACE + index) {
    _picture = addClip("wreath", engine::MovieClip::DEFAULT_FPS);
    buildMarker(0, -100);
    buildTouchArea("Wreath" + std::to_string(_pos), kArea, kArea, 0, -kAreaAbove);
}

void Wreath::init() {
    _plant.reset();
    if (auto record = PlantMgr::getInstance().getDataByPos(_pos)) {
        _plant = std::make_shared<Plant>(std::move(record), _pos);
        _picture->standOn(PlantMgr::getInstance().getDecoImgFrm(*_plant->data));
    } else {
        _picture->hideClip();
    }
    setChk(CHK_NONE);
}

bool Wreath::act(Lumi& lumi) {
    if (_plant != nullptr) {
        if (lumi.takeHand(0, _plant)) {
            _plant.reset();
            _picture->hideClip();
            _day.playSound(sfx::PLANT_MOVED);
        }
        return false;
    }
    const PlantPtr carried = lumi.getPlantData();
    if (carried == nullptr || carried->data->cate() != "H") return false;
    _plant = carried;
    _plant->pos = _pos;
    _picture->standOn(PlantMgr::getInstance().getDecoImgFrm(*_plant->data));
    lumi.plantBack();
    _day.playSound(sfx::PLANT_MOVED);
    return false;
}

void Wreath::soldOut() {
    _picture->standOn(std::max(0, static_cast<int>(PlantMgr::getInstance().getPlantNumByCate("H"))));
    _plant.reset();
}

}  // namespace petalia
