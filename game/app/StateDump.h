#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class DisplayObject;
class Stage;
}  // namespace engine

namespace petalia {

class Main;

/// Calls `visit` with every named object a finger can touch now (visible and touchable up to the
/// root) and its bounds in stage points, the stage first, then the native layer above it.
void forEachTouchable(engine::Stage& stage,
                      const std::function<void(const engine::DisplayObject&, const engine::Rectangle&)>& visit);

/// Every named object a finger can touch now (visible and touchable up to the root), with its
/// bounds in stage points: [{"name", "x", "y", "width", "height"}], the stage first, then the
/// native layer above it.
[[nodiscard]] nlohmann::json touchableObjects(engine::Stage& stage);

/// The observable state after frame `frame`, as the README's state dump section describes it.
[[nodiscard]] nlohmann::json dumpState(const Main& main, engine::Stage& stage, int frame);

}  // namespace petalia
