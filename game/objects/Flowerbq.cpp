#include "game/objects/Flowerbq.h"

#include "engine/platform/Random.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/objects/PopOrder.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kArea = 48;
constexpr float kAreaBelow = 10;
// The bubble's tail tip, from the bucket's point: the bubble lies over the top of its own touch
// area and the gap above it, off the bucket (or the front pots) behind.
constexpr float kBubbleY = 1;
constexpr float kEffectY = -20;

}  // namespace

Flowerbq::Flowerbq(ShopDay& day, int item, int pos, int dx, int dy) : PlantPlace(day, pos, dx, dy), _item(item) {
    _bucket = addClip("bouquet", engine::MovieClip::DEFAULT_FPS);
    _flowers = addClip("flower", engine::MovieClip::DEFAULT_FPS);
    _front = addClip("bouquet_cover", engine::MovieClip::DEFAULT_FPS);
    _bugClip = addClip("bug", 12);
    _bugClip->setY(-14);
    _albaSpray = addClip("sAni_alba", 20);
    _albaSpray->setY(kEffectY);
    rebuildToolClips();
    _bubble = addPicture(std::make_unique<PopOrder>(day.juggler(), day.art()));
    _bubble->setY(kBubbleY);
    buildMarker(0, -34);
    buildTouchArea("Flowerbq" + std::to_string(pos), kArea, kArea, 0, kAreaBelow);
}

void Flowerbq::rebuildToolClips() {
    const ItemMgr& items = ItemMgr::getInstance();
    const std::ptrdiff_t index = _spray != nullptr ? getChildIndex(_spray) : -1;
    if (_spray != nullptr) removeChild(_spray);
    _spray = addClip("sAni" + std::to_string(items.getCurrentFrm(ItemMgr::SPRAYER)), 12);
    _spray->setY(kEffectY);
    if (index >= 0) setChildIndex(_spray, static_cast<std::size_t>(index));
    rebuildPesticideClip(kEffectY);
}

void Flowerbq::init() {
    const ItemMgr& items = ItemMgr::getInstance();
    const int level = items.getItem(_item);
    _flowerPlantNum = static_cast<int>(PlantMgr::getInstance().getPlantByCate("A", true).size());
    const int patience = ShopDay::WAIT_TIME +
                         20 * (ItemData::valueAt(items.getItemEff(ItemMgr::SPRAYER).time, items.getItem(ItemMgr::SPRAYER)) +
                               ItemData::valueAt(items.getItemEff(_item).time, level));
    initTimers(patience, 900 + 450 * _flowerPlantNum - 2 * _day.getLevel(), 1050, 2400);

    setVisible(level > 0);
    if (level > 0) {
        _bucket->standOn(items.getCurrentFrm(_item));
        _front->standOn(items.getCurrentFrm(_item));
    }
    // Bucket flowers never mark a place as sold: their plant's place stays 0.
    takeOwnedPlant(0);
    if (_plant != nullptr) {
        _flowers->standOn(PlantMgr::getInstance().getDecoImgFrm(*_plant->data));
    } else {
        _flowers->hideClip();
    }
    _bubble->init();
    setChk(CHK_NONE);
    hidePests();
    rebuildToolClips();
    _albaSpray->hideClip();
}

int Flowerbq::nextPestDelay() {
    return static_cast<int>(1350 + 2400 * _day.random().next() + 10 * _addBugTime);
}

int Flowerbq::flowerFrame() const { return _flowers->visible() ? _flowers->wantedFrame() : -1; }

void Flowerbq::order(int forced) {
    if (_plant == nullptr) return;
    _plant->time = 0;
    _orderTime = static_cast<int>(600 + 150 * _flowerPlantNum * _day.random().next() - 2 * _day.getLevel());
    _plant->state = Plant::BUBBLE;
    _plant->order = forced != 0 ? forced : ItemMgr::SPRAYER;
    openBubble(sfx::BUCKET_BUBBLE);
}

void Flowerbq::wilt() {
    PlantMyData& record = *_plant->data;
    record.bloom = PlantMyData::WITHERED;
    _flowers->standOn(PlantMgr::getInstance().getDecoImgFrm(record));
    record.bloom = 0;
    _plant.reset();
    hidePests();
    _day.playSound(sfx::WILT);
}

bool Flowerbq::act(Lumi& lumi) {
    if (_plant == nullptr) return false;
    if (lumi.takeHand(0, _plant)) {
        _day.playSound(sfx::FLOWERS_TAKEN);
    } else if (lumi.chkSendHand(_plant->order)) {
        _bubble->setVisible(false);
        if (_plant->order == ItemMgr::SPRAYER) {
            _day.incDayExp(1);
            _spray->playOnce();
            _day.playSound(sfx::SPRAY);
        } else if (_plant->order == ItemMgr::PESTICIDE) {
            killPests(false);
        }
        requestMet();
    }
    if (_plant->bug && lumi.chkSendHand(ItemMgr::PESTICIDE)) killPests(true);
    return false;
}

int Flowerbq::workerCareItem() const { return ItemMgr::SPRAYER; }

void Flowerbq::playWorkerCare() {
    _albaSpray->playOnce();
    _day.playSound(sfx::SPRAY);
}

}  // namespace petalia
