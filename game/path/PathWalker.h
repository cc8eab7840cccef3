#pragma once

#include <deque>
#include <optional>

#include "engine/core/Math.h"
#include "game/path/AStar.h"

namespace petalia {

/// The one rule by which every walker follows a path: straight lines from cell point to cell
/// point at a fixed speed in points per frame, the next point taken once within one step.
class PathWalker {
public:
    enum class Step { STANDING, MOVING, NEW_TARGET, ARRIVED };

    /// Starts a walk from `from` along `path`, whose first cell is the walker's own and is
    /// dropped. A path of one cell, an empty path and no path at all end on the next step where
    /// the walker stands. Answers NEW_TARGET when a first target was taken, MOVING otherwise.
    Step start(const std::optional<GridPath>& path, engine::Point from, float speed);
    /// Stops where the walker is.
    void stop();
    /// One frame: moves `at` by the velocity. ARRIVED once the last point is reached (`at` is
    /// then exactly on it) or, without a target, at once; NEW_TARGET when the next point was
    /// taken.
    Step step(engine::Point& at);

    [[nodiscard]] bool walking() const { return _walking; }
    [[nodiscard]] engine::Point velocity() const { return _velocity; }
    [[nodiscard]] std::size_t cellsLeft() const { return _cells.size() + (_hasTarget ? 1 : 0); }

private:
    void takeTarget(engine::Point from);

    std::deque<GridCell> _cells;
    engine::Point _target;
    engine::Point _velocity;
    float _speed = 0;
    bool _hasTarget = false;
    bool _walking = false;
};

}  // namespace petalia
