#include "game/objects/Lumi.h"

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/Destination.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/path/FloorGrid.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr float kSkeletonRise = 35;
constexpr float kFogOffset = -60;
constexpr float kFogFps = 30;
constexpr float kUpwards = -0.5f;
constexpr int kPackSoundEvery = 9;


constexpr const char* kCostumeBones[] = {"head1", "head2", "body", "arm1", "arm2", "leg1", "leg2"};

bool isHeldTool(int id) {
    return id == ItemMgr::SEED || id == ItemMgr::ETC || id == ItemMgr::WATERING || id == ItemMgr::TONIC ||
           id == ItemMgr::SPRAYER || id == ItemMgr::PESTICIDE;
}
}  // namespace

Lumi::Lumi(ShopDay& day, GridCell defaultCell)
    : _day(day), _defaultCell(defaultCell), _dx(defaultCell.gx), _dy(defaultCell.gy) {
    setTouchable(false);
    if (auto armature = day.art().armature("lumi")) {
        armature->setY(-kSkeletonRise);
        armature->setTouchable(false);
        _armature = addChild(std::move(armature));
        day.worldClock().add(_armature);
    }
    _fog = addChild(std::make_unique<FloorClip>(day.juggler(), day.art().frames("fog"), kFogFps));
    _fog->setPosition(kFogOffset, kFogOffset);
}

void Lumi::init() {
    _walker.stop();
    _working = false;
    _fog->hideClip();
    _dest = nullptr;
    _dx = _defaultCell.gx;
    _dy = _defaultCell.gy;
    const engine::Point home = FloorGrid::cellPoint(_defaultCell);
    setPosition(home.x, home.y);
    _handL = EMPTY;
    _handR = EMPTY;
    _plantData.reset();
    const ItemMgr& items = ItemMgr::getInstance();
    _level = items.getItem(ItemMgr::LUMI);
    const ItemData& data = items.getItemEff(ItemMgr::LUMI);
    _speed = LUMI_SPEED + 0.5f * static_cast<float>(ItemData::valueAt(data.speed, _level));
    _workTime = LUMI_WORK - 10 * ItemData::valueAt(data.etc, _level);
    _facing = "f";
    setStyle("df");
}

void Lumi::update() {
    if (_walker.walking()) walkStep();
    if (_working) workStep();
}

void Lumi::setDest(Destination* dest, const std::optional<GridPath>& path) {
    _dest = dest;
    if (dest == nullptr) {
        _walker.stop();
        setStyle("df");
        return;
    }
    if (_walker.start(path, {x(), y()}, _speed) == PathWalker::Step::NEW_TARGET) faceVelocity();
    setStyle("w" + _facing);
}

void Lumi::faceVelocity() { _facing = _walker.velocity().y < kUpwards ? "b" : "f"; }

void Lumi::walkStep() {
    engine::Point at{x(), y()};
    const PathWalker::Step step = _walker.step(at);
    setPosition(at.x, at.y);
    if (step == PathWalker::Step::NEW_TARGET) {
        faceVelocity();
        if (_style != "w" + _facing) setStyle("w" + _facing);
    } else if (step == PathWalker::Step::ARRIVED) {
        arrive();
    }
}

void Lumi::arrive() {
    Destination* dest = _dest;
    if (dest != nullptr) {
        _dx = dest->dx();
        _dy = dest->dy();
        if (!dest->act(*this)) _day.moveLumi();
    }
    _day.completeTuto();
}

void Lumi::workStep() {
    ++_workCount;
    if (_workCount % kPackSoundEvery == 1) _day.playSound(sfx::PACKING);
    if (_workCount == _workTime) {
        _working = false;
        _fog->hideClip();
        setStyle("df");
        _day.moveLumi();
    }
}

void Lumi::startWork(const std::string& kind) {
    _workKind = kind;
    if (kind == WORK_PACK) {
        _working = true;
        _workCount = 0;
        setStyle("work", "w");
        _fog->playLoop();
    } else if (kind == WORK_GOOD) {
        setStyle("good", "g1");
        _fog->hideClip();
        _day.playCSound(SoundMgr::C_LUMI_LAUGH);
    }
}

bool Lumi::takeHand(int id, const PlantPtr& plant) {
    if (id == 0) {
        if (plant == nullptr || _handL != EMPTY || _handR != EMPTY || _plantData != nullptr) return false;
        _plantData = plant;
        return true;
    }
    if (id == ItemMgr::BASKET || id == ItemMgr::WRAPPER) {
        if (_plantData == nullptr || _plantData->data->cate() != "A" || _handL != EMPTY) return false;
        _handL = id;
        return true;
    }
    if (_plantData != nullptr || !isHeldTool(id)) return false;
    if (_handL == EMPTY) {
        _handL = id;
        return true;
    }
    if (_handR == EMPTY) {
        _handR = id;
        return true;
    }
    return false;
}

bool Lumi::chkSendHand(int id) {
    if (id == EMPTY) return false;
    if (_handL == id) {
        _handL = EMPTY;
    } else if (_handR == id) {
        _handR = EMPTY;
    } else {
        return false;
    }
    _day.playSound(sfx::HAND_OVER);
    return true;
}

bool Lumi::chkSendHandforCus(const Order& order) {
    if (order.type == Order::PLANT) {
        if (order.plant == nullptr || _plantData == nullptr || _plantData->data->code() != order.plant->code() ||
            _handL != order.wrap) {
            return false;
        }
        if (_plantData->pos != 0) _day.soldOut(_plantData->pos);
        _plantData.reset();
        _handL = EMPTY;
        return true;
    }
    if (order.type == ItemMgr::SEED || order.type == ItemMgr::ETC) return chkSendHand(order.type);
    return false;
}

void Lumi::returnHandAll() {
    _day.playSound(sfx::TRASH);
    _handL = EMPTY;
    _handR = EMPTY;
    if (_plantData != nullptr && _plantData->pos != 0) {
        _plantData->data->bloom = 0;
        _day.soldOut(_plantData->pos);
    }
    _plantData.reset();
}

std::string Lumi::bodyAnimation() const {
    const bool suffixed = _style == "df" || _style == "wf" || _style == "wb";
    return suffixed && _plantData != nullptr ? _style + "1" : _style;
}

void Lumi::playBone(const char* bone, const std::string& animation) {
    if (_armature == nullptr) return;
    if (const auto* found = _armature->getBone(bone)) {
        if (auto* child = found->childArmature()) child->animation().gotoAndPlay(animation);
    }
}

void Lumi::playHandBone(const char* hand, const char* bone, const std::string& animation) {
    if (_armature == nullptr) return;
    const auto* handBone = _armature->getBone(hand);
    auto* handArmature = handBone != nullptr ? handBone->childArmature() : nullptr;
    if (handArmature == nullptr) return;
    if (const auto* found = handArmature->getBone(bone)) {
        if (auto* child = found->childArmature()) child->animation().gotoAndPlay(animation);
    }
}

void Lumi::setStyle(const std::string& style, const std::string& face) {
    _style = style;
    if (_armature == nullptr) return;
    const ItemMgr& items = ItemMgr::getInstance();
    const PlantMgr& plants = PlantMgr::getInstance();
    _armature->animation().gotoAndPlay(bodyAnimation());
    playBone("face", face);
    const std::string costume = "i" + std::to_string(items.getCurrentFrm(ItemMgr::LUMI) + 1);
    for (const char* bone : kCostumeBones) playBone(bone, costume);

    const std::string left = items.getItemName(_handL);
    if (_plantData != nullptr) {
        playHandBone("item1", "flower", plants.getBoneFrm(*_plantData->data));
        const char* bug = _plantData->bug                                           ? "bug"
                          : _plantData->data->bloom == PlantMyData::FULL_BLOOM ? "fly"
                                                                                    : "empty";
        playHandBone("item1", "bug", bug);
    } else {
        playHandBone("item1", "flower", left);
        playHandBone("item1", "bug", "empty");
    }
    playHandBone("item1", "basket1", left);
    playHandBone("item1", "basket2", left);
    playHandBone("item2", "flower", items.getItemName(_handR));
    playHandBone("item2", "bug", "empty");
    playHandBone("item2", "basket1", "empty");
    playHandBone("item2", "basket2", "empty");
    _day.advanceClock();
}

}  // namespace petalia
