#pragma once

#include <string>
#include <string_view>

#include "engine/event/Event.h"

namespace petalia {

/// The screen switch request, dispatched bubbling so that it reaches `Game` from any child.
class NavigationEvent : public engine::Event {
public:
    static constexpr std::string_view CHANGE_SCREEN = "changeScreen";

    struct Params {
        /// "introToGame" or "gameToIntro"; any other id is ignored.
        std::string id;
    };

    explicit NavigationEvent(Params switchTo, bool bubbles = true)
        : engine::Event(CHANGE_SCREEN, bubbles), params(std::move(switchTo)) {}

    Params params;
};

}  // namespace petalia
