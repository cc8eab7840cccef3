#include "game/objects/Table.h"

#include "engine/anim/Juggler.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kWidth = 100;
constexpr float kHeight = 90;
constexpr float kPlantX = 50;
constexpr float kPlantY = 38;
constexpr double kSunRise = 0.5;

}  // namespace

Table::Table(ShopDay& day, int item, const std::string& texture, int dx, int dy)
    : FloorObject(day, dx, dy), _item(item) {
    _picture = addClip(texture, engine::MovieClip::DEFAULT_FPS);
    _plantPicture = addClip("fpot", engine::MovieClip::DEFAULT_FPS);
    _plantPicture->setPosition(kPlantX, kPlantY);
    _bug = addClip("bug", 12);
    _bug->setPosition(kPlantX, kPlantY - 8);
    _fly = addClip("fly", 6);
    _fly->setPosition(kPlantX, kPlantY - 20);
    _sunshine = addClip("sunshine", engine::MovieClip::DEFAULT_FPS);
    _sunshine->setPosition(kPlantX, kPlantY + 10);
    buildMarker(kPlantX, -8);
    buildTouchArea("Table", kWidth, kHeight, kWidth / 2, kHeight / 2);
}

void Table::init() {
    const ItemMgr& items = ItemMgr::getInstance();
    showAtItemLevel(*_picture, _item);
    const ItemData& window = items.getItemEff(ItemMgr::WINDOW);
    _stime = ItemData::valueAt(window.etc, items.getItem(ItemMgr::WINDOW)) * 3.0 / 30.0;
    _plant.reset();
    setChk(CHK_NONE);
    _plantPicture->hideClip();
    _day.juggler().removeByID(_sunCall);
    _day.juggler().removeTweens(_sunshine);
    _sunshine->hideClip();
    _sunning = false;
    _bug->hideClip();
    _fly->hideClip();
}

bool Table::act(Lumi& lumi) {
    if (_plant != nullptr) {
        if (!_sunning && lumi.takeHand(0, _plant)) {
            _plantPicture->hideClip();
            _plant.reset();
            _bug->hideClip();
            _fly->hideClip();
            _day.playSound(sfx::PLANT_MOVED);
        }
        return false;
    }
    const PlantPtr carried = lumi.getPlantData();
    if (carried == nullptr || carried->order != ItemMgr::STABLE) return false;
    _day.incDayExp(1);
    _plant = carried;
    _plant->time = 0;
    _plant->order = 0;
    _plant->state = Plant::WAIT;
    _plantPicture->standOn(PlantMgr::getInstance().getDecoImgFrm(*_plant->data));

    _sunning = true;
    _sunshine->standOn(0);
    _day.juggler().tween(_sunshine, kSunRise, {{"currentFrame", static_cast<float>(_sunshine->totalFrames() / 2)}});
    _day.playSound(sfx::PLANT_MOVED);
    _day.playSound(sfx::SUN_START);
    _day.juggler().delayedCall(
        [this] {
            if (_sunning) _day.playSound(sfx::SUN_SHINE);
        },
        kSunRise, lifeWatch());
    _sunCall = _day.juggler().delayedCall([this] { endSunshine(); }, _stime, lifeWatch());

    if (_plant->bug) {
        _bug->playLoop();
    } else if (_plant->data->bloom == PlantMyData::FULL_BLOOM) {
        _fly->playLoop();
    }
    lumi.plantBack();
    return false;
}

void Table::endSunshine() {
    _day.juggler().tween(_sunshine, kSunRise,
                          {{"currentFrame", static_cast<float>(std::max(0, _sunshine->totalFrames() - 1))}},
                          engine::TweenOptions().withOnComplete(engine::whileAlive(lifeWatch(), [this] {
                              _sunshine->hideClip();
                              _sunning = false;
                          })));
}

}  // namespace petalia
