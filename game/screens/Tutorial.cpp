#include "game/screens/Tutorial.h"

#include <cstddef>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "game/day/ShopDay.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/Counter.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"

namespace petalia {

namespace {

constexpr int kLastStep = Tutorial::LAST_STEP;
constexpr float kArrowFps = 24;
// The level-1 starting plants the tutorial is written for: bouquets in the first bucket, a pot
// plant in the pot with list index 6 (place 16).
constexpr std::size_t kTutorialPot = 6;

// What the pointer shows in a step: the kind of object, the request forced on the plant first.
enum class Target { NONE, TOOL, BUCKET, POT, SUN_TABLE, COUNTER };

struct TutorialStep {
    Target target;
    int tool;    // the tool object's item for TOOL
    int forced;  // the request forced on the step's plant before it is shown, or 0
    float offsetX;
    float offsetY;
};

constexpr TutorialStep kSteps[kLastStep + 1] = {
    {Target::TOOL, ItemMgr::SPRAYER, 0, -12, -50},      // 0: the first bucket asks for spraying
    {Target::BUCKET, 0, 0, -15, -70},                   // 1
    {Target::TOOL, ItemMgr::PESTICIDE, 0, -12, -50},    // 2: pests on the first bucket
    {Target::BUCKET, 0, 0, -15, -50},                   // 3
    {Target::TOOL, ItemMgr::WATERING, 0, -12, -50},     // 4: the pot asks for water
    {Target::POT, 0, 0, -14, -55},                      // 5
    {Target::POT, 0, ItemMgr::STABLE, -14, -50},        // 6: the pot asks for sunlight
    {Target::SUN_TABLE, 0, 0, 40, -40},                 // 7
    {Target::SUN_TABLE, 0, 0, 40, -40},                 // 8
    {Target::POT, 0, 0, -14, -55},                      // 9
    {Target::TOOL, ItemMgr::TONIC, 0, -12, -50},        // 10: the pot asks for tonic
    {Target::POT, 0, 0, -15, -55},                      // 11
    {Target::NONE, 0, 0, 0, 0},                         // 12: the one customer comes in
    {Target::BUCKET, 0, 0, -15, -50},                   // 13
    {Target::TOOL, ItemMgr::WRAPPER, 0, -12, -50},      // 14
    {Target::COUNTER, 0, 0, 26, -70},                   // 15
    {Target::NONE, 0, 0, 0, 0},                         // 16: the shop closes
};

// Steps after which the next one waits: the sunshine (shorter than 6 s), the tonic's sparkle,
// the wrapping.
constexpr double kAfterSunlight = 6.0;
constexpr double kAfterTonic = 1.0;
constexpr double kAfterWrapping = 3.0;
// The first step follows the start of the day.
constexpr double kFirstStep = 0.5;

const char* kindName(Target target) {
    switch (target) {
        case Target::TOOL: return "tool";
        case Target::BUCKET: return "bucket";
        case Target::POT: return "pot";
        case Target::SUN_TABLE: return "table";
        case Target::COUNTER: return "counter";
        case Target::NONE: break;
    }
    return nullptr;
}

}  // namespace

Tutorial::Tutorial(ShopDay& day, TutorialStage& stage) : _day(day), _stage(stage) {}

Tutorial::~Tutorial() = default;

void Tutorial::drawArrow(engine::DisplayObjectContainer& layer) {
    _arrow = layer.addChild(std::make_unique<FloorClip>(_day.juggler(), _day.art().frames("arrow"), kArrowFps));
    _arrow->setTouchable(false);
    _arrow->hideClip();
}

void Tutorial::chkTutorial(bool visiting) {
    if (_arrow->visible()) _arrow->hideClip();
    _target = nullptr;
    if (_day.getLevel() != 1 || visiting) {
        _day.setTutoFlag(false);
        return;
    }
    _day.setTutoFlag(true);
    _tutoStep = 0;
    _day.runOutClock();
    _stage.clearTouches();
}

void Tutorial::dayStarted() { setTutorialLater(kFirstStep); }

void Tutorial::setTutorial() {
    _stage.clearTouches();
    _target = nullptr;
    const TutorialStep& step = kSteps[static_cast<std::size_t>(_tutoStep)];
    Flowerbq* bucket = _day.getVFlowerObj().front();
    Flowerpot* pot = _day.getVFPotObj()[kTutorialPot];
    switch (_tutoStep) {
        case 0: bucket->order(ItemMgr::SPRAYER); break;
        case 2: bucket->setBug(); break;
        case 4: pot->order(ItemMgr::WATERING); break;
        case 10: pot->order(ItemMgr::TONIC); break;
        case 12: _day.makeOneCus(); break;
        case kLastStep: _day.closeShop(); break;
        default:
            if (step.forced != 0) pot->order(step.forced);
            break;
    }
    switch (step.target) {
        case Target::TOOL: _target = _day.tool(step.tool); break;
        case Target::BUCKET: _target = bucket; break;
        case Target::POT: _target = pot; break;
        case Target::SUN_TABLE: _target = _day.table(); break;
        case Target::COUNTER: _target = _day.counter(); break;
        case Target::NONE: break;
    }
    if (_target == nullptr) {
        _arrow->hideClip();
        return;
    }
    _arrow->setPosition(_target->x() + step.offsetX, _target->y() + step.offsetY);
    if (!_arrow->visible()) _arrow->playLoop();
    _stage.allowTouch(*_target);
}

void Tutorial::setTutorialLater(double seconds) {
    _arrow->hideClip();
    _stage.clearTouches();
    _target = nullptr;
    _stage.later(
        [this] {
            if (_day.tutoFlag() && _day.gameState() == ShopDay::GAME_PLAY) setTutorial();
        },
        seconds);
}

void Tutorial::completeTuto() {
    // Between steps no object answers a touch, so an arrival there moves nothing on.
    if (!_day.tutoFlag() || _tutoStep >= kLastStep) return;
    if (_tutoStep != 12 && _target == nullptr) return;
    const int done = _tutoStep++;
    if (done == 7) {
        setTutorialLater(kAfterSunlight);
    } else if (done == 11) {
        setTutorialLater(kAfterTonic);
    } else if (done == 14) {
        setTutorialLater(kAfterWrapping);
    } else {
        setTutorial();
    }
}

const char* Tutorial::targetKind() const { return kindName(kSteps[static_cast<std::size_t>(_tutoStep)].target); }

int Tutorial::tool() const {
    const TutorialStep& step = kSteps[static_cast<std::size_t>(_tutoStep)];
    return step.target == Target::TOOL ? step.tool : 0;
}

}  // namespace petalia
