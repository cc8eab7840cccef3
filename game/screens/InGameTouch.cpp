#include <algorithm>

#include "engine/event/TouchEvent.h"
#include "game/objects/FloorObject.h"
#include "game/screens/InGame.h"

namespace petalia {

void InGame::initEvent() {
    for (FloorObject* object : _day->floorObjects()) attachTouch(object);
}

void InGame::attachTouch(FloorObject* object) {
    const auto has = [object](const auto& entry) { return entry.first == object; };
    if (std::any_of(_touchListeners.begin(), _touchListeners.end(), has)) return;
    _touchListeners.emplace_back(object, object->listen(engine::TouchEvent::TOUCH, [this, object](engine::Event& event) {
        onFloorTouch(object, event);
    }));
}

void InGame::destroyEvent() {
    _touchListeners.clear();
    _pressObj = nullptr;
}

void InGame::onFloorTouch(FloorObject* object, engine::Event& event) {
    if (_day->gameState() != ShopDay::GAME_PLAY) return;
    const auto& touch = static_cast<engine::TouchEvent&>(event);
    if (touch.getTouch(object, engine::TouchPhase::BEGAN) != nullptr) {
        _pressObj = object;
        _pressStart = _seconds;
        _pressLong = false;
        return;
    }
    if (touch.getTouch(object, engine::TouchPhase::ENDED) == nullptr) return;
    // A press that took a queued errand out ends there; every other touch queues the object.
    const bool cancelled = _pressObj == object && _pressLong;
    _pressObj = nullptr;
    if (!cancelled) _day->orderMoveLumi(object);
}

void InGame::checkLongPress() {
    if (_pressObj == nullptr || _pressLong) return;
    constexpr double kTolerance = 1e-9;
    if (_seconds - _pressStart + kTolerance < LONG_PRESS_SECONDS) return;
    if (_day->cancelLumiPath(_pressObj)) _pressLong = true;
}

}  // namespace petalia
