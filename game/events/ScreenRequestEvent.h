#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"

namespace petalia {

/// What a screen or a shared popup asks of the game root (a popup opened or closed, the banner's
/// mask, the way back from a visit, the invitation), dispatched bubbling so that it reaches
/// `Game`, their parent: neither holds the root. One that has no parent asks nobody.
class ScreenRequestEvent : public engine::Event {
public:
    static constexpr std::string_view SCREEN_REQUEST = "screenRequest";

    enum class Kind { Popup, HidePopup, AdMask, BackHome, Invite };

    struct Params {
        Kind kind = Kind::Popup;
        /// The popup or message key (Kind::Popup, Kind::HidePopup) and its data (Kind::Popup).
        std::string popup;
        std::any data;
        /// Whether the banner's mask shows (Kind::AdMask).
        bool visible = false;
    };

    explicit ScreenRequestEvent(Params request) : engine::Event(SCREEN_REQUEST, true), params(std::move(request)) {}

    Params params;
};

/// Sends `request` up from `from` to whoever hears it (the game root).
inline void askRoot(engine::EventDispatcher& from, ScreenRequestEvent::Params request) {
    ScreenRequestEvent event(std::move(request));
    from.dispatchEvent(event);
}

}  // namespace petalia
