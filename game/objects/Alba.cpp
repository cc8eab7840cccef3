#include "game/objects/Alba.h"

#include "engine/platform/Random.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Phone.h"
#include "game/path/FloorGrid.h"
#include "game/path/JPoint.h"
#include "game/day/ShopDay.h"
#include "game/util/KestoUtil.h"

namespace petalia {

namespace {
constexpr float kSkeletonRise = 35;
constexpr int kFarAway = 1000;
constexpr int kWorkAnimations = 4;
constexpr int kPestPicture = 2;

// Way points of the floor (their list index).
constexpr std::size_t kDoor = 0;
constexpr std::size_t kBucketRest = 6;
constexpr std::size_t kPotRest = 7;
constexpr std::size_t kPickup = 8;
constexpr int kPickupColumn = 8;

constexpr const char* kCostumeBones[] = {"head", "body", "arm1", "arm2", "leg1", "leg2", "wing", "hose"};

int kindNumber(const std::string& kind) {
    for (int number = 1; number <= 4; ++number) {
        if (kind == "alba" + std::to_string(number)) return number;
    }
    return 0;
}
}  // namespace

Alba::Alba(ShopDay& day, std::string kind, GridCell defaultCell)
    : _day(day), _kind(std::move(kind)), _kindNumber(kindNumber(_kind)), _defaultCell(defaultCell), _dx(defaultCell.gx), _dy(defaultCell.gy) {
    setTouchable(false);
    setVisible(false);
    if (auto armature = day.art().armature(_kind)) {
        armature->setY(-kSkeletonRise);
        armature->setTouchable(false);
        _armature = addChild(std::move(armature));
        day.worldClock().add(_armature);
        _armature->addEventListener(engine::skeleton::Armature::COMPLETE, [this](engine::Event&) { onAnimationEnd(); });
    }
}

void Alba::init() {
    _walker.stop();
    _working = false;
    _dest = nullptr;
    _afterAnimation = nullptr;
    _dx = _defaultCell.gx;
    _dy = _defaultCell.gy;
    const engine::Point home = FloorGrid::cellPoint(_defaultCell);
    setPosition(home.x, home.y);
    _speed = BASE_SPEED;
    _handL = EMPTY;
    _handR = EMPTY;
    _frm = 0;
    const ItemMgr& items = ItemMgr::getInstance();
    if (isBucketWorker() || isPotWorker()) {
        const int item = isBucketWorker() ? ItemMgr::ALBA1 : ItemMgr::ALBA2;
        _level = items.getItem(item);
        setVisible(_level > 0);
        if (_level > 0) {
            _speed = BASE_SPEED + 0.5f * static_cast<float>(ItemData::valueAt(items.getItemEff(item).speed, _level));
            _frm = items.getCurrentFrm(item) + 1;
            _handL = isBucketWorker() ? ItemMgr::SPRAYER : ItemMgr::WATERING;
            if (_frm >= kPestPicture) _handR = ItemMgr::PESTICIDE;
        }
    } else if (isWordOfMouthWorker()) {
        _level = items.getItem(ItemMgr::ALBA3);
        setVisible(_level > 0);
        if (_level > 0) {
            _frm = items.getCurrentFrm(ItemMgr::ALBA3) + 1;
            _working = true;
            _time = _workTime - 1;
        }
    } else {
        // The delivery worker shows only while on an errand; a rebuild ends any errand.
        _level = 0;
        _order.reset();
        setVisible(false);
    }
    // A worker not hired has no costume to put on.
    if (visible() || isCarrier()) setStyle("d");
}

void Alba::update() {
    if (_walker.walking()) {
        walkStep();
    } else if (visible() && (isBucketWorker() || isPotWorker()) && _dest == nullptr && _afterAnimation == nullptr) {
        checkDest();
    }
    if (_working && isWordOfMouthWorker()) {
        ++_time;
        if (_time == _workTime) {
            _time = 0;
            const int k = 1 + _day.random().below(kWorkAnimations);
            // Its work animations end in its resting pose, which they then hold.
            setStyle("work" + std::to_string(k), "w");
        }
    }
}

bool Alba::isClear() const { return !isCarrier() || !visible(); }

Destination* Alba::wayPoint(std::size_t index) const {
    const auto& points = _day.getVPoint();
    return index < points.size() ? points[index] : nullptr;
}

bool Alba::needsMe(const PlantPlace& place) const {
    const PlantPtr& plant = place.getPlantData();
    if (plant == nullptr) return false;
    if (plant->order != 0 && chkSendHand(plant->order)) return true;
    return plant->bug && chkSendHand(ItemMgr::PESTICIDE);
}

PlantPlace* Alba::bestPlace() const {
    PlantPlace* best = nullptr;
    int bestDistance = kFarAway;
    const auto consider = [&](PlantPlace* place) {
        if (!place->visible() || !needsMe(*place)) return;
        const int distance = KestoUtil::getDistant(_dx, _dy, place->dx(), place->dy());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = place;
        }
    };
    if (isBucketWorker()) {
        for (Flowerbq* bucket : _day.getVFlowerObj()) consider(bucket);
    } else {
        for (Flowerpot* pot : _day.getVFPotObj()) consider(pot);
    }
    return best;
}

void Alba::lookForCare(std::size_t restPoint) {
    PlantPlace* best = bestPlace();
    if (_dest == nullptr) {
        if (best != nullptr) setDest(best);
        return;
    }
    if (dynamic_cast<JPoint*>(_dest) != nullptr) {
        // At the rest point: it stops, and looks again from the next frame.
        setDest(nullptr);
        return;
    }
    setDest(best != nullptr ? static_cast<Destination*>(best) : wayPoint(restPoint));
}

void Alba::checkDest() {
    if (isBucketWorker()) {
        lookForCare(kBucketRest);
    } else if (isPotWorker()) {
        lookForCare(kPotRest);
    } else if (isCarrier()) {
        if (_dest == nullptr) {
            setDest(wayPoint(kPickup));
        } else if (_dest->dx() == kPickupColumn) {
            setDest(wayPoint(kDoor));
        } else {
            setVisible(false);
            _order.reset();
            setDest(nullptr);
        }
    }
}

void Alba::setDest(Destination* dest) {
    _dest = dest;
    if (dest == nullptr) {
        _walker.stop();
        setStyle("d");
        return;
    }
    _walker.start(_day.findPath(GridCell{_dx, _dy}, *dest), {x(), y()}, _speed);
    setStyle("walk");
}

void Alba::walkStep() {
    engine::Point at{x(), y()};
    const PathWalker::Step step = _walker.step(at);
    setPosition(at.x, at.y);
    if (_walker.velocity().x != 0 && _armature != nullptr) _armature->setScaleX(_walker.velocity().x < 0 ? -1.0f : 1.0f);
    if (step == PathWalker::Step::ARRIVED) arrive();
}

void Alba::arrive() {
    if (_dest == nullptr) return;
    _dx = _dest->dx();
    _dy = _dest->dy();
    const bool atWayPoint = dynamic_cast<JPoint*>(_dest) != nullptr;
    if (atWayPoint && isCarrier() && _dx == kPickupColumn) {
        if (const auto goods = _day.getPhone()->albaAct()) {
            setPlant(*goods);
            return;
        }
    }
    auto* place = atWayPoint ? nullptr : dynamic_cast<PlantPlace*>(_dest);
    if (place != nullptr && place->actAlba(*this)) {
        playThen(isPotWorker() && _frm > 1 ? "work2" : "work", "w", &Alba::checkDest);
        return;
    }
    if (place != nullptr) setStyle("d");
    checkDest();
}

void Alba::setPlant(const Order& order) {
    _order = order;
    _day.calcPlantCost(order, ItemMgr::PHONE);
    playThen("good", "g", &Alba::walkOn);
}

void Alba::walkOn() { checkDest(); }

void Alba::call() {
    setVisible(true);
    _dest = nullptr;
    checkDest();
}

void Alba::startWork(const std::string& style) {
    if (!visible()) return;
    if (style == "good") {
        _afterAnimation = nullptr;
        setStyle("good", "g");
        return;
    }
    playThen(style, "w", &Alba::checkDest);
}

void Alba::playThen(const std::string& style, const std::string& face, void (Alba::*whenDone)()) {
    setStyle(style, face);
    if (_armature == nullptr) {
        (this->*whenDone)();
        return;
    }
    _afterAnimation = whenDone;
}

void Alba::onAnimationEnd() {
    const auto whenDone = _afterAnimation;
    _afterAnimation = nullptr;
    if (whenDone != nullptr) (this->*whenDone)();
}

void Alba::playBone(engine::skeleton::Armature& armature, const char* bone, const std::string& animation) {
    // A bone this kind of worker lacks is skipped without a word.
    if (armature.armatureData().findBone(bone) < 0) return;
    if (auto* child = armature.getBone(bone)->childArmature()) child->animation().gotoAndPlay(animation);
}

void Alba::setStyle(const std::string& style, const std::string& face) {
    _style = style;
    if (_armature == nullptr) return;
    _armature->animation().gotoAndPlay(style);
    playBone(*_armature, "face", face);
    const std::string costume = "i" + std::to_string(_frm);
    for (const char* bone : kCostumeBones) playBone(*_armature, bone, costume);

    engine::skeleton::Armature* item = nullptr;
    if (_armature->armatureData().findBone("item") >= 0) item = _armature->getBone("item")->childArmature();
    if (item != nullptr) {
        item->setVisible(true);
        const ItemMgr& items = ItemMgr::getInstance();
        if (_order) {
            for (const char* bone : {"basket1", "basket2", "bug"}) playBone(*item, bone, "empty");
            if (_order->type == Order::PLANT && _order->plant != nullptr) {
                playBone(*item, "flower", PlantMgr::getInstance().getBoneFrm(*_order->plant));
                if (_order->plant->cate() == "A") {
                    const std::string wrapping = items.getItemName(_order->wrap);
                    playBone(*item, "basket1", wrapping);
                    playBone(*item, "basket2", wrapping);
                }
                if (_order->plant->bloom == PlantMyData::FULL_BLOOM) playBone(*item, "bug", "fly");
            } else {
                playBone(*item, "flower", items.getItemName(_order->type));
            }
        } else if (_handL != EMPTY) {
            item->animation().gotoAndPlay(costume);
        } else {
            item->setVisible(false);
        }
    }
    _armature->advanceTime(0);
}

}  // namespace petalia
