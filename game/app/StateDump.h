#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Stage;
}

namespace petalia {

class Main;

/// Every named object a finger can touch now (visible and touchable up to the root), with its
/// bounds in stage points: [{"name", "x", "y", "width", "height"}], the stage first, then the
/// native layer above it.
[[nodiscard]] nlohmann::json touchableObjects(engine::Stage& stage);

/// The observable state after frame `frame`, as the README's state dump section describes it.
[[nodiscard]] nlohmann::json dumpState(const Main& main, engine::Stage& stage, int frame);

}  // namespace petalia
