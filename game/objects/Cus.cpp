#include "game/objects/Cus.h"

#include "engine/anim/Juggler.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/PopCusOrder.h"
#include "game/objects/Wreath.h"
#include "game/path/FloorGrid.h"
#include "game/path/JPoint.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kSkeletonX = 3;
constexpr float kSkeletonRise = 35;
constexpr float kHeartY = -72;
// The order bubble's tail tip, by the right cheek: the bubble (shown at 0.8) stands up and to
// the right of the head, so the customers in places 2 and 3, right behind, stay in view.
constexpr float kBubbleX = 24;
constexpr float kBubbleY = -56;
constexpr float kBubbleScale = 0.8f;
constexpr float kHeartFps = 30;

// Way points by index: the door, the two ends of the stroll, the three places of the line.
constexpr int POINT_DOOR = 0;
constexpr int POINT_STROLL_END_A = 1;
constexpr int POINT_STROLL_END_B = 2;
constexpr int POINT_PLACE1 = 3;
constexpr int POINT_PLACE2 = 4;
constexpr int POINT_PLACE3 = 5;

// The two pots every stroll passes, whatever is for sale, and where it may end.
constexpr int kAlwaysPotA = 21;
constexpr int kAlwaysPotB = 27;

constexpr double kLookAtBucket = 0.4;
constexpr double kLookAtPot = 0.3;
constexpr double kLookAtWreath = 0.6;
constexpr double kSkipWreath = 0.3;
constexpr double kStrollEndsEarly = 0.5;

constexpr int kAngryStage1 = 4;
constexpr int kAngryStage2 = 6;

constexpr double kVanishDelay = 1.0;
constexpr double kFadeTime = 0.7;
constexpr float kFadeAlpha = 0.3f;
constexpr double kOutDelay = 0.8;

// Wreaths, buckets and pots, the decision point and the three places, and the door.
constexpr std::size_t kMostStops = 2 + 9 + 21 + 1 + 4;


constexpr const char* kOutfitBones[] = {"body", "arm1", "arm2", "leg1", "leg2"};
}  // namespace

Cus::Cus(ShopDay& day, int index, GridCell defaultCell)
    : _day(day), _index(index), _defaultCell(defaultCell), _dx(defaultCell.gx), _dy(defaultCell.gy) {
    setTouchable(false);
    _stops.reserve(kMostStops);
    if (auto armature = day.art().armature("cus")) {
        armature->setPosition(kSkeletonX, -kSkeletonRise);
        armature->setTouchable(false);
        _armature = addChild(std::move(armature));
    }
    _heart = addChild(std::make_unique<FloorClip>(day.juggler(), day.art().frames("goodAni"), kHeartFps));
    _heart->setPosition(kSkeletonX, kHeartY);
    _bubble = addChild(std::make_unique<PopCusOrder>(day.juggler(), day.art()));
    _bubble->setPosition(kBubbleX, kBubbleY);
    _bubble->setShownScale(kBubbleScale);
    setVisible(false);
}

void Cus::init() {
    destroy();
    _walker.stop();
    _state = WAIT;
    _stops.clear();
    _nextStop = 0;
    _dx = _defaultCell.gx;
    _dy = _defaultCell.gy;
    const engine::Point door = FloorGrid::cellPoint(_defaultCell);
    setPosition(door.x, door.y);
    _calcPos = 0;
    _order.reset();
    const ItemMgr& items = ItemMgr::getInstance();
    _wTime = WAIT_TIME + ItemData::valueAt(items.getItemEff(ItemMgr::COUNTER).time, items.getItem(ItemMgr::COUNTER));
    _pTime = _wTime / STAGES;
}

void Cus::destroy() {
    cancelCalls();
    _day.juggler().removeTweens(this);
    setAlpha(1);
    _bubble->init();
    _heart->hideClip();
    setVisible(false);
    showArmature(false);
}

void Cus::cancelCalls() {
    if (_vanishCall != 0) _day.juggler().removeByID(_vanishCall);
    if (_outCall != 0) _day.juggler().removeByID(_outCall);
    _vanishCall = 0;
    _outCall = 0;
}

void Cus::showArmature(bool shown) {
    // Customers in the pool stay out of the skeleton clock: they cost nothing while hidden.
    if (_armature == nullptr) return;
    if (shown) {
        _day.worldClock().add(_armature);
    } else {
        _day.worldClock().remove(_armature);
    }
}

void Cus::come() {
    cancelCalls();
    _day.juggler().removeTweens(this);
    setVisible(true);
    setAlpha(1);
    showArmature(true);
    _state = WALK;
    _stops.clear();
    _nextStop = 0;
    _count = 0;
    _proc = 0;
    _calcPos = 0;
    _order.reset();
    _walker.stop();
    _dx = _defaultCell.gx;
    _dy = _defaultCell.gy;
    const engine::Point door = FloorGrid::cellPoint(_defaultCell);
    setPosition(door.x, door.y);
    engine::Random& random = _day.random();
    _hair = 1 + random.below(4);
    _body = 1 + random.below(4);
    buildRoute();
    moveNext();
    setStyle("walk");
}

void Cus::buildRoute() {
    engine::Random& random = _day.random();
    for (Wreath* stand : _day.getVWreathObj()) {
        if (stand->isSell() && random.next() >= kSkipWreath) {
            queueGoods({.dest = stand, .kind = StopKind::WREATH, .stand = stand});
        }
    }
    const auto& buckets = _day.getVFlowerObj();
    for (auto bucket = buckets.rbegin(); bucket != buckets.rend(); ++bucket) {
        if ((*bucket)->isSell()) queueGoods({.dest = *bucket, .kind = StopKind::BUCKET, .plantPlace = *bucket});
    }
    bool endedAtPotB = false;
    for (Flowerpot* pot : _day.getVFPotObj()) {
        const bool always = pot->pos() == kAlwaysPotA || pot->pos() == kAlwaysPotB;
        if (!pot->isSell() && !always) continue;
        queueGoods({.dest = pot, .kind = StopKind::POT, .plantPlace = pot});
        endedAtPotB = pot->pos() == kAlwaysPotB;
        if (endedAtPotB && random.next() < kStrollEndsEarly) break;
    }
    queuePoint(endedAtPotB ? POINT_STROLL_END_A : POINT_STROLL_END_B);
}

void Cus::queueGoods(const Stop& stop) { _stops.push_back(stop); }

void Cus::queuePoint(int point) {
    _stops.push_back({.dest = _day.getVPoint()[static_cast<std::size_t>(point)], .point = point});
}

void Cus::moveNext() {
    if (_nextStop >= _stops.size()) return;
    const Destination& dest = *_stops[_nextStop].dest;
    _walker.start(_day.findPath(GridCell{_dx, _dy}, dest), {x(), y()}, SPEED);
}

void Cus::update() {
    switch (_state) {
        case WALK:
            walkStep();
            break;
        case LOOK:
            if (++_count == LOOK_TIME) {
                _state = WALK;
                setStyle("walk", "d");
                moveNext();
            }
            break;
        case BUBBLE:
            if (_day.tutoFlag()) break;
            if (++_count != _pTime) break;
            _count = 0;
            ++_proc;
            _bubble->setBg(_proc);
            if (_proc == kAngryStage1) setStyle("ang1", "a1");
            if (_proc == kAngryStage2) setStyle("ang2", "a2");
            if (_proc == STAGES) {
                _bubble->setVisible(false);
                _order.reset();
                _state = ACT;
                setStyle("bad", "b");
                _day.playSound(sfx::ANGRY);
                _day.bookCusOutcome(false);
                vanishLater();
            }
            break;
        case WAIT:
            if (_day.checkShift()) {
                _state = WALK;
                setStyle("walk", "d");
                moveNext();
                leavePlace();
            }
            break;
        default:
            break;
    }
}

void Cus::walkStep() {
    engine::Point at{x(), y()};
    const PathWalker::Step step = _walker.step(at);
    setPosition(at.x, at.y);
    if (step != PathWalker::Step::ARRIVED || _nextStop >= _stops.size()) return;
    // A copy: arriving queues the next stop, which may move the list.
    const Stop stop = _stops[_nextStop++];
    _dx = stop.dest->dx();
    _dy = stop.dest->dy();
    arrive(stop);
}

void Cus::arrive(const Stop& stop) {
    switch (stop.kind) {
        case StopKind::BUCKET: arriveAtGoods(stop.plantPlace->isSell(), kLookAtBucket); break;
        case StopKind::POT: arriveAtGoods(stop.plantPlace->isSell(), kLookAtPot); break;
        case StopKind::WREATH: arriveAtGoods(stop.stand->isSell(), kLookAtWreath); break;
        case StopKind::POINT: arriveAtPoint(stop.point); break;
    }
}

void Cus::arriveAtGoods(bool selling, double chance) {
    if (selling && _day.random().next() < chance) {
        _state = LOOK;
        _count = 0;
        setStyle("d");
        return;
    }
    _state = WALK;
    moveNext();
}

void Cus::arriveAtPoint(int point) {
    switch (point) {
        case POINT_DOOR:
            _day.outCus(this);
            return;
        case POINT_STROLL_END_A:
        case POINT_STROLL_END_B:
            queuePoint(_day.checkCusOrder() ? POINT_PLACE3 : POINT_DOOR);
            _state = WALK;
            moveNext();
            return;
        case POINT_PLACE3:
            _state = WAIT;
            takePlace(3);
            queuePoint(POINT_PLACE2);
            setStyle("d");
            return;
        case POINT_PLACE2:
            _state = WAIT;
            takePlace(2);
            queuePoint(POINT_PLACE1);
            setStyle("d");
            return;
        case POINT_PLACE1:
            takePlace(1);
            queuePoint(POINT_DOOR);
            orderAtCounter();
            return;
        default:
            return;
    }
}

void Cus::orderAtCounter() {
    Order order = _day.getOrder("cus");
    if (order.type == Order::NOTHING) {
        _state = WALK;
        moveNext();
        leavePlace();
        return;
    }
    _order = std::move(order);
    _count = 0;
    _state = BUBBLE;
    setStyle("d");
    openPop();
}

void Cus::openPop() {
    if (!_order) return;
    _bubble->setBg(0);
    _bubble->setObj(*_order);
    _bubble->open();
    _day.playSound(sfx::BUBBLE);
}

void Cus::takePlace(int place) {
    _calcPos = place;
    _day.setWaitCus(place, this);
}

void Cus::leavePlace() {
    // Only the place it still holds: another customer may have stepped onto it meanwhile.
    if (_calcPos >= 1 && _calcPos <= 3 && _day.getWaitCus()[static_cast<std::size_t>(_calcPos - 1)] == this) {
        _day.setWaitCus(_calcPos, nullptr);
    }
    _calcPos = 0;
}

bool Cus::success(Lumi& lumi) {
    if (_state != BUBBLE || !_order || !lumi.chkSendHandforCus(*_order)) return false;
    _bubble->setVisible(false);
    _state = ACT;
    setStyle("good", "g");
    _heart->playLoop();
    _day.calcPlantCost(*_order, ItemMgr::COUNTER);
    _day.playSound(sfx::SOLD);
    _day.playSound(sfx::COINS);
    _day.bookCusOutcome(true);
    vanishLater();
    return true;
}

void Cus::vanishLater() {
    _vanishCall = _day.juggler().delayedCall(
        [this] {
            _vanishCall = 0;
            vanish();
        },
        kVanishDelay, lifeWatch());
}

void Cus::vanish() {
    _heart->hideClip();
    _day.juggler().tween(this, kFadeTime, {{"alpha", kFadeAlpha}});
    _outCall = _day.juggler().delayedCall(
        [this] {
            _outCall = 0;
            leavePlace();
            _order.reset();
            setAlpha(1);
            _day.outCus(this);
        },
        kOutDelay, lifeWatch());
}

int Cus::patienceLeft() const {
    const int whole = STAGES * _pTime;
    if (_state == BUBBLE) return whole - (_proc * _pTime + _count);
    if (_state == ACT) return 0;
    return whole;
}

void Cus::playBone(const char* bone, const std::string& animation) {
    if (const auto* found = _armature->getBone(bone)) {
        if (auto* child = found->childArmature()) child->animation().gotoAndPlay(animation);
    }
}

void Cus::playItemBone(const char* bone, const std::string& animation) {
    const auto* item = _armature->getBone("item");
    auto* goods = item != nullptr ? item->childArmature() : nullptr;
    if (goods == nullptr) return;
    if (const auto* found = goods->getBone(bone)) {
        if (auto* child = found->childArmature()) child->animation().gotoAndPlay(animation);
    }
}

void Cus::setStyle(const std::string& style, const std::string& face) {
    _style = style;
    _face = face;
    if (_armature == nullptr) return;
    _armature->animation().gotoAndPlay(style);
    playBone("face", face);
    playBone("head", "i" + std::to_string(_hair));
    const std::string outfit = "i" + std::to_string(_body);
    for (const char* bone : kOutfitBones) playBone(bone, outfit);
    if (_order) {
        const ItemMgr& items = ItemMgr::getInstance();
        playItemBone("basket1", "empty");
        playItemBone("basket2", "empty");
        playItemBone("bug", "empty");
        if (_order->type == Order::PLANT && _order->plant != nullptr) {
            playItemBone("flower", PlantMgr::getInstance().getBoneFrm(*_order->plant));
            if (_order->plant->cate() == "A") {
                const std::string wrapping = items.getItemName(_order->wrap);
                playItemBone("basket1", wrapping);
                playItemBone("basket2", wrapping);
            }
            if (_order->plant->bloom == PlantMyData::FULL_BLOOM) playItemBone("bug", "fly");
        } else {
            playItemBone("flower", items.getItemName(_order->type));
        }
    }
    // The new pose shows at once; the time gathered for every skeleton waits for the screen's
    // next advance, so that fifteen customers changing style do not each advance them all.
    _armature->advanceTime(0);
}

}  // namespace petalia
