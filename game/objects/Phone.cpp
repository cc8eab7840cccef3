#include "game/objects/Phone.h"

#include "engine/anim/Juggler.h"
#include "engine/platform/Random.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/objects/PlantObj.h"
#include "game/objects/PopCusOrder.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kAreaWidth = 48;
constexpr float kAreaHeight = 46;
constexpr double kAlbaDelay = 3.0;

}  // namespace

Phone::Phone(ShopDay& day, int item, const std::string& texture, int dx, int dy)
    : FloorObject(day, dx, dy), _item(item) {
    _ringing = addClip("phoneAni", 24);
    _picture = addClip(texture, engine::MovieClip::DEFAULT_FPS);
    _goods = addPicture(std::make_unique<PlantObj>(day.art()));
    _goods->setPosition(-38, 0);
    // The order bubble stands over the phone, its tail leaning down to the handset, drawn at
    // the size of a customer's so that it covers little of the counter beside it.
    _bubble = addPicture(std::make_unique<PopCusOrder>(day.juggler(), day.art()));
    _bubble->setPosition(-8, -46);
    _bubble->setShownScale(0.8f);
    buildMarker(0, -56);
    buildTouchArea("Phone", kAreaWidth, kAreaHeight, 0, 2 - kAreaHeight / 2);
}

void Phone::init() {
    const ItemMgr& items = ItemMgr::getInstance();
    _level = items.getItem(_item);
    _day.juggler().removeByID(_albaCall);
    _ringing->hideClip();
    _bubble->init();
    _goods->init();
    setChk(CHK_NONE);
    _order.reset();
    _state = WAIT;
    _proc = 0;
    _time = 0;
    // Without a phone nothing rings all day.
    if (!showAtItemLevel(*_picture, _item)) return;
    _bTime = static_cast<int>(600 + 900 * _day.random().next());
    _cTime = RING_TIME;
    _wTime = 900 + 10 * ItemData::valueAt(items.getItemEff(_item).time, _level);
    _pTime = std::max(1, _wTime / STAGES);
}

void Phone::update() {
    if (_level == 0) return;
    ++_time;
    switch (_state) {
        case WAIT:
            if (_time == _bTime) {
                if (_day.checkPhoneOrder()) {
                    ring();
                } else {
                    goIdle();
                }
            }
            break;
        case BELL:
            if (_time == _cTime) goIdle();
            break;
        case BUBBLE:
            if (_time == _pTime) {
                _time = 0;
                ++_proc;
                _bubble->setBg(_proc);
                if (_proc == STAGES) {
                    goIdle();
                    _day.initPhoneOrder();
                }
            }
            break;
        default:
            break;
    }
}

void Phone::ring() {
    _time = 0;
    _state = BELL;
    _ringing->playLoop();
    _day.playSound(sfx::FIRST_RING + ItemMgr::getInstance().getCurrentFrm(_item));
}

void Phone::goIdle() {
    _time = 0;
    _bTime = static_cast<int>(750 + 900 * _day.random().next());
    _proc = 0;
    _state = WAIT;
    _order.reset();
    _bubble->setVisible(false);
    _goods->setVisible(false);
    _ringing->hideClip();
}

void Phone::openPop() {
    if (!_order) return;
    _bubble->setBg(0);
    _bubble->setObj(*_order);
    _bubble->open();
    _day.playSound(sfx::BUBBLE);
}

bool Phone::act(Lumi& lumi) {
    if (_level == 0) return false;
    if (_state == BELL) {
        _ringing->hideClip();
        _day.playSound(sfx::PHONE_ANSWER);
        _time = 0;
        _state = BUBBLE;
        _order = _day.getOrder("phone");
        openPop();
    } else if (_state == BUBBLE && _order && lumi.chkSendHandforCus(*_order)) {
        _state = ACT;
        _bubble->setVisible(false);
        _goods->setObj(*_order);
        _goods->setVisible(true);
        _day.playSound(sfx::GOODS_SET_DOWN);
        _albaCall = _day.juggler().delayedCall([this] { _day.callAlba(); }, kAlbaDelay, lifeWatch());
    }
    return false;
}

std::optional<Order> Phone::albaAct() {
    if (_state != ACT || !_order) return std::nullopt;
    Order goods = *_order;
    _day.initPhoneOrder();
    goIdle();
    return goods;
}

}  // namespace petalia
