#include "game/path/PathWalker.h"

#include <cmath>
#include <numbers>

#include "game/path/FloorGrid.h"

namespace petalia {

PathWalker::Step PathWalker::start(const std::optional<GridPath>& path, engine::Point from, float speed) {
    _cells.clear();
    if (path && path->size() > 1) _cells.assign(path->begin() + 1, path->end());
    _speed = speed;
    _walking = true;
    _hasTarget = false;
    _velocity = {};
    if (_cells.empty()) return Step::MOVING;
    takeTarget(from);
    return Step::NEW_TARGET;
}

void PathWalker::stop() {
    _cells.clear();
    _hasTarget = false;
    _walking = false;
    _velocity = {};
}

void PathWalker::takeTarget(engine::Point from) {
    _target = FloorGrid::cellPoint(_cells.front());
    _cells.pop_front();
    _hasTarget = true;
    const double theta = std::atan2(from.y - _target.y, from.x - _target.x) - std::numbers::pi;
    _velocity = {static_cast<float>(_speed * std::cos(theta)), static_cast<float>(_speed * std::sin(theta))};
}

PathWalker::Step PathWalker::step(engine::Point& at) {
    if (!_walking) return Step::STANDING;
    if (!_hasTarget) {
        stop();
        return Step::ARRIVED;
    }
    at.x += _velocity.x;
    at.y += _velocity.y;
    if (engine::length(at.x - _target.x, at.y - _target.y) > _speed) return Step::MOVING;
    if (!_cells.empty()) {
        takeTarget(at);
        return Step::NEW_TARGET;
    }
    at = _target;
    stop();
    return Step::ARRIVED;
}

}  // namespace petalia
