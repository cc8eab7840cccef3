#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace petalia {

/// Where `Game::showPopup` sends a key.
enum class PopupRoute {
    Rank,          ///< the ranking popup
    Howto,         ///< the how-to popup
    Setup,         ///< the settings popup
    Charge,        ///< the charge popup, on the key's tab ("gold" or "free")
    /// The shop mode's own popups: the upgrade shop ("shop", an item), the plant placement list
    /// ("plantList", a place) and the plant management ("manage").
    ShopPopup,
    Nothing,       ///< "exit": the exit popup is opened by the back key, never through here
    QueueMessage,  ///< the message popup, behind a message on screen
    ShowMessage,   ///< the message popup at once, replacing a message on screen
};

/// Where `Game::hidePopup` sends a key.
enum class HideRoute { Rank, Howto, Setup, Nothing };

/// The keys that open something else than a message at once. Keys are exact; every other key
/// is a message key (PopupRoute::ShowMessage).
inline constexpr std::array<std::pair<std::string_view, PopupRoute>, 11> POPUP_ROUTES{{
    {"rank", PopupRoute::Rank},
    {"howto", PopupRoute::Howto},
    {"setup", PopupRoute::Setup},
    {"gold", PopupRoute::Charge},
    {"free", PopupRoute::Charge},
    {"shop", PopupRoute::ShopPopup},
    {"plantList", PopupRoute::ShopPopup},
    {"manage", PopupRoute::ShopPopup},
    {"exit", PopupRoute::Nothing},
    {"notice", PopupRoute::QueueMessage},
    {"check", PopupRoute::QueueMessage},
}};

/// The keys of the popups that can be closed through the root; every other key closes nothing.
inline constexpr std::array<std::pair<std::string_view, HideRoute>, 3> HIDE_ROUTES{{
    {"rank", HideRoute::Rank},
    {"howto", HideRoute::Howto},
    {"setup", HideRoute::Setup},
}};

/// The route of `key` in `table`, or `otherwise` for a key it does not hold.
template <class Route, std::size_t N>
[[nodiscard]] constexpr Route routeOf(const std::array<std::pair<std::string_view, Route>, N>& table,
                                      std::string_view key, Route otherwise) {
    for (const auto& [name, route] : table) {
        if (name == key) return route;
    }
    return otherwise;
}

[[nodiscard]] constexpr PopupRoute showRoute(std::string_view key) {
    return routeOf(POPUP_ROUTES, key, PopupRoute::ShowMessage);
}

[[nodiscard]] constexpr HideRoute hideRoute(std::string_view key) { return routeOf(HIDE_ROUTES, key, HideRoute::Nothing); }

}  // namespace petalia
