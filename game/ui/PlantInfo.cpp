#include "game/ui/PlantInfo.h"

#include <utility>

#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Main.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/PlantMyData.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopupKit.h"

namespace petalia {
namespace {

// Card-local points.
constexpr float kPlantX = 65, kFlowerY = 64, kPotY = 56, kFoliageDrop = 5, kWreathY = 94;
constexpr float kCoverX = 65, kCoverY = 101;
constexpr float kNameX = 10, kNameY = 92, kNameWidth = 110, kNameHeight = 18, kNameSize = 12;
constexpr float kGradeX = 22, kGradeY = 22;
constexpr float kLevelX = 104, kLevelY = 8;
constexpr float kPriceX = 14, kPriceY = 115, kPriceScale = 0.8F;
constexpr float kBonusX = 70, kBonusY = 113, kBonusWidth = 48, kBonusHeight = 20, kBonusSize = 13;
constexpr float kPipX = 23, kPipStep = 12, kPipY = 140;
constexpr float kUseX = 33, kUseY = 66;
constexpr int kPriceDigits = 4;
constexpr int kLevelBonus = 4;
constexpr engine::Color kNameColor = 0xFFFFFF;
constexpr engine::Color kBonusColor = 0xd0507a;

}  // namespace

PlantInfo::PlantInfo() {
    _background = popup::frames(*this, "slotPlant", 0, 0);
    _background->setTouchable(true);  // the card's face takes its touches
    _details = addChild(std::make_unique<engine::Sprite>());
    _details->setTouchable(false);
    _flower = popup::frames(*_details, "flower", kPlantX, kFlowerY);
    _pot = popup::frames(*_details, "fpot", kPlantX, kPotY);
    _wreath = popup::frames(*_details, "wreath", kPlantX, kWreathY);
    popup::picture(*_details, "plantCover0000", kCoverX, kCoverY);
    _name = popup::text(*_details, kNameX, kNameY, kNameWidth, kNameHeight, kNameSize, kNameColor);
    _grade = popup::frames(*_details, "grade", kGradeX, kGradeY);
    _level = _details->addChild(std::make_unique<NumObj>(1, false, "numILv", 1));
    _level->setPosition(kLevelX, kLevelY);
    _price = _details->addChild(std::make_unique<NumObj>(kPriceDigits, false, "numTxt", 1));
    _price->setPosition(kPriceX, kPriceY);
    _price->setScale(kPriceScale);
    _bonus = popup::text(*_details, kBonusX, kBonusY, kBonusWidth, kBonusHeight, kBonusSize, kBonusColor);
    for (int i = 0; i < PIPS; ++i) {
        _pips[static_cast<std::size_t>(i)] =
            popup::frames(*_details, "gage", kPipX + kPipStep * static_cast<float>(i) - 6, kPipY - 6);
    }
    _inUse = popup::frames(*_details, "useText", kUseX, kUseY);
    showOnly(Shows::Nothing);
}

void PlantInfo::showOnly(Shows shows) {
    _shows = shows;
    setVisible(shows != Shows::Nothing);
    _details->setVisible(shows == Shows::Plant);
    if (shows != Shows::Plant) _plant.reset();
}

void PlantInfo::init(std::shared_ptr<PlantMyData> plant, bool inUse) {
    if (!plant) {
        destroy();
        return;
    }
    _plant = std::move(plant);
    showOnly(Shows::Plant);
    _background->setCurrentFrame(NORMAL);
    const PlantMyData& p = *_plant;
    const int frame = PlantMgr::getInstance().getDecoImgFrm(p);
    const std::string& kind = p.cate();
    _flower->setVisible(kind == "A");
    _wreath->setVisible(kind == "H");
    _pot->setVisible(kind != "A" && kind != "H");
    engine::MovieClip* shown = kind == "A" ? _flower : kind == "H" ? _wreath : _pot;
    shown->setCurrentFrame(frame);
    _pot->setY(kPotY + (kind == "G" ? kFoliageDrop : 0.0F));
    _name->setText(Main::isKorean() ? p.fname() : p.ename());
    _grade->setCurrentFrame(p.grade - 1);
    _level->setNum(p.level);
    _price->setNum(p.tPrice);
    _bonus->setText("+" + std::to_string((p.level - 1) * kLevelBonus));
    for (int i = 0; i < PIPS; ++i) _pips[static_cast<std::size_t>(i)]->setCurrentFrame(pipFrame(i));
    _inUse->setVisible(inUse);
    _inUse->setCurrentFrame(Main::isKorean() ? 0 : 1);
}

int PlantInfo::pipFrame(int i) const {
    if (!_plant) return 2;
    if (i < _plant->level) return 0;
    if (i < _plant->level + _plant->remind) return 1;
    return 2;
}

void PlantInfo::empty() {
    showOnly(Shows::Empty);
    _background->setCurrentFrame(Main::isKorean() ? EMPTY_KO : EMPTY_EN);
}

void PlantInfo::add() {
    showOnly(Shows::Add);
    _background->setCurrentFrame(Main::isKorean() ? ADD_KO : ADD_EN);
}

void PlantInfo::destroy() { showOnly(Shows::Nothing); }

void PlantInfo::select() {
    if (_background->currentFrame() == NORMAL) _background->setCurrentFrame(SELECTED);
}

void PlantInfo::unSelect() {
    if (_background->currentFrame() == SELECTED) _background->setCurrentFrame(NORMAL);
}

bool PlantInfo::selected() const { return _shows == Shows::Plant && _background->currentFrame() == SELECTED; }

nlohmann::json PlantInfo::describe() const {
    switch (_shows) {
        case Shows::Nothing: return nullptr;
        case Shows::Empty: return {{"shows", "empty"}};
        case Shows::Add: return {{"shows", "add"}};
        case Shows::Plant: break;
    }
    const PlantMyData& p = *_plant;
    nlohmann::json pips = nlohmann::json::array();
    for (const engine::MovieClip* pip : _pips) pips.push_back(pip->currentFrame());
    const bool flower = _flower->visible();
    const engine::MovieClip* shown = flower ? _flower : _wreath->visible() ? _wreath : _pot;
    const char* sequence = flower ? "flower" : shown == _wreath ? "wreath" : "fpot";
    return {{"shows", "plant"},      {"code", p.code()},         {"grade", p.grade},       {"level", p.level},
            {"remind", p.remind},    {"price", p.tPrice},        {"bonus", _bonus->text()}, {"name", _name->text()},
            {"inUse", _inUse->visible()}, {"selected", selected()}, {"pips", pips},
            {"picture", {{"sequence", sequence}, {"frame", shown->currentFrame()}}}};
}

}  // namespace petalia
