#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class TextInput;
}

namespace petalia {

class Game;

/// The settings, how-to and shop-mode popups as the state dump shows them: {"setup", "howto",
/// "shop", "manage", "plantList", "randPlant", "strongPlant"}, each null while closed; the
/// names of the open ones are added to `open`.
[[nodiscard]] nlohmann::json dumpPopups(const Game& game, nlohmann::json& open);

/// The text field laid over the game: {"shown", "focused", "text" (with the composition),
/// "composition", "cursor" (in characters), "maxChars"}.
[[nodiscard]] nlohmann::json dumpTextInput(const engine::TextInput& input);

}  // namespace petalia
