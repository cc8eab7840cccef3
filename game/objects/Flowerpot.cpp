#include "game/objects/Flowerpot.h"

#include "engine/platform/Random.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/objects/PopOrder.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kAreaWidth = 48;
constexpr float kAreaHeight = 50;
// The bubble's tail tip, from the pot's point. A small pot's bubble lies over its own touch area,
// so that it covers neither the pot behind nor the one in front and stays on the stage in the
// back row; a large pot's bubble stands over the pot, in front of the window.
constexpr float kBubbleY = 17;
constexpr float kLargeBubbleY = -25;
constexpr float kEffectY = -20;


constexpr const char* kPotKinds = "B,C,D,E,F,G";

// The last picture of the pot sequence: two per potted plant, one withered per kind, the empty pot.
int emptyPotFrame() {
    const PlantMgr& plants = PlantMgr::getInstance();
    return 2 * plants.getPlantNumByCate(kPotKinds) + 6;
}
}  // namespace

Flowerpot::Flowerpot(ShopDay& day, int pos, int dx, int dy) : PlantPlace(day, pos, dx, dy) {
    _picture = addClip("fpot", engine::MovieClip::DEFAULT_FPS);
    _bugClip = addClip("bug", 12);
    _bugClip->setY(-8);
    _fly = addClip("fly", 6);
    _fly->setY(kEffectY);
    _bloom = addClip("bloom", 24);
    _bloom->setY(kEffectY);
    _tonic = addClip("tAni", 24);
    _tonic->setY(kEffectY);
    _albaWater = addClip("wAni_alba", 24);
    _albaWater->setY(kEffectY);
    rebuildToolClips();
    _bubble = addPicture(std::make_unique<PopOrder>(day.juggler(), day.art()));
    _bubble->setY(pos >= FIRST_LARGE ? kLargeBubbleY : kBubbleY);
    buildMarker(0, pos >= FIRST_LARGE ? -40 : -30);
    buildTouchArea("Flowerpot" + std::to_string(pos), kAreaWidth, kAreaHeight, 0, 0);
}

void Flowerpot::rebuildToolClips() {
    const ItemMgr& items = ItemMgr::getInstance();
    const std::ptrdiff_t index = _water != nullptr ? getChildIndex(_water) : -1;
    if (_water != nullptr) removeChild(_water);
    _water = addClip("wAni" + std::to_string(items.getCurrentFrm(ItemMgr::WATERING)), 12);
    _water->setY(kEffectY);
    if (index >= 0) setChildIndex(_water, static_cast<std::size_t>(index));
    rebuildPesticideClip(kEffectY);
}

void Flowerpot::init() {
    const ItemMgr& items = ItemMgr::getInstance();
    const PlantMgr& plants = PlantMgr::getInstance();
    const int level = _day.getLevel();
    _potPlantNum = static_cast<int>(plants.getPlantByCate(kPotKinds, true).size());
    const int patience =
        ShopDay::WAIT_TIME + 20 * ItemData::valueAt(items.getItemEff(ItemMgr::WATERING).time, items.getItem(ItemMgr::WATERING));
    _addBloom = ItemData::valueAt(items.getItemEff(ItemMgr::TONIC).etc, items.getItem(ItemMgr::TONIC)) + 15;
    initTimers(patience, 1200 + 450 * _potPlantNum - 2 * level, 1350, 2550);

    _bubble->init();
    setChk(CHK_NONE);
    rebuildToolClips();
    hidePests();
    for (FloorClip* clip : {_fly, _bloom, _tonic, _albaWater, _water, _pesticideClip}) clip->hideClip();

    takeOwnedPlant(_pos);
    if (_plant != nullptr) {
        showPlant();
    } else {
        _picture->hideClip();
    }
}

int Flowerpot::nextPestDelay() {
    return static_cast<int>(1350 + 1950 * _day.random().next() + 10 * _addBugTime);
}

int Flowerpot::pictureFrame() const { return _picture->visible() ? _picture->wantedFrame() : -1; }

void Flowerpot::showPlant() {
    _picture->standOn(PlantMgr::getInstance().getDecoImgFrm(*_plant->data));
    if (_plant->data->bloom == PlantMyData::FULL_BLOOM) _fly->playLoop();
}

void Flowerpot::order(int forced) {
    if (_plant == nullptr) return;
    engine::Random& random = _day.random();
    _plant->time = 0;
    _orderTime = static_cast<int>(600 + 180 * _potPlantNum * random.next() - 2 * _day.getLevel());
    _plant->state = Plant::BUBBLE;
    if (forced != 0) {
        _plant->order = forced;
    } else {
        const int k = random.below(12);
        _plant->order = k < 6 ? ItemMgr::WATERING : k < 10 ? ItemMgr::TONIC : ItemMgr::STABLE;
    }
    openBubble(sfx::BUBBLE);
}

void Flowerpot::wilt() {
    PlantMyData& record = *_plant->data;
    record.bloom = PlantMyData::WITHERED;
    _picture->standOn(PlantMgr::getInstance().getDecoImgFrm(record));
    record.bloom = 0;
    _plant.reset();
    hidePests();
    _fly->hideClip();
    _day.playSound(sfx::WILT);
}

void Flowerpot::grow() {
    PlantMyData& record = *_plant->data;
    if (record.bloom >= PlantMyData::FULL_BLOOM) return;
    record.bloom += _addBloom;
    if (record.bloom < PlantMyData::FULL_BLOOM) return;
    record.bloom = PlantMyData::FULL_BLOOM;
    _plant->bugTime = 0;
    _plant->bug = false;
    hidePests();
    _bloom->playOnce();
    _day.playSound(sfx::BLOOM);
    _fly->playLoop();
    _picture->standOn(PlantMgr::getInstance().getDecoImgFrm(record));
}

bool Flowerpot::accepts(const Plant& plant) const {
    const std::string& kind = plant.data->cate();
    if (_pos >= FIRST_LARGE) return kind == "G";
    return kind == "B" || kind == "C" || kind == "D" || kind == "E" || kind == "F";
}

bool Flowerpot::act(Lumi& lumi) {
    if (_plant != nullptr) {
        if (lumi.takeHand(0, _plant)) {
            _plant.reset();
            _picture->hideClip();
            _bubble->setVisible(false);
            hidePests();
            for (FloorClip* clip : {_fly, _bloom, _tonic, _albaWater, _water, _pesticideClip}) clip->hideClip();
            _day.playSound(sfx::PLANT_MOVED);
            return false;
        }
        if (lumi.chkSendHand(_plant->order)) {
            _bubble->setVisible(false);
            if (_plant->order == ItemMgr::WATERING) {
                _day.incDayExp(1);
                _water->playOnce();
                _day.playSound(sfx::WATERING);
                grow();
            } else if (_plant->order == ItemMgr::TONIC) {
                _day.incDayExp(1);
                _tonic->playOnce();
                _day.playSound(sfx::TONIC);
                grow();
            } else if (_plant->order == ItemMgr::PESTICIDE) {
                killPests(false);
            }
            requestMet();
        }
        if (_plant->bug && lumi.chkSendHand(ItemMgr::PESTICIDE)) killPests(true);
        return false;
    }
    const PlantPtr carried = lumi.getPlantData();
    if (carried == nullptr || !accepts(*carried)) return false;
    _plant = carried;
    _plant->pos = _pos;
    if (_plant->state == Plant::BUBBLE) {
        _bubble->setBg(_plant->time / _pTime);
        _bubble->setObj(_plant->order);
        _bubble->show();
    }
    showPlant();
    if (_plant->bug) _bugClip->playLoop();
    lumi.plantBack();
    _day.playSound(sfx::PLANT_MOVED);
    return false;
}

void Flowerpot::soldOut() {
    _picture->standOn(emptyPotFrame());
    _plant.reset();
}

int Flowerpot::workerCareItem() const { return ItemMgr::WATERING; }

void Flowerpot::playWorkerCare() {
    _albaWater->playOnce();
    _day.playSound(sfx::WATERING);
}

}  // namespace petalia
