#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

namespace petalia {

/// What the pause popup asks of the shop-day screen, filled in when the screen creates it.
struct PopPauseActions {
    std::function<void()> continueGame;  ///< back: the popup closes and the day goes on
    /// home: the day is given up; outside a business day the screen does nothing and the popup
    /// stays open.
    std::function<void()> homeGame;
};

/// The pause popup of the shop-day screen: three consecutive gameplay tips and the choice to
/// go on or to give the day up. Created once at the screen's origin, hidden until `init`.
class PopPause : public engine::Sprite {
public:
    static constexpr int TIP_COUNT = 12;
    static constexpr int TIPS_SHOWN = 3;
    static const std::array<std::string, TIP_COUNT> KOREAN_TIPS;
    static const std::array<std::string, TIP_COUNT> ENGLISH_TIPS;

    explicit PopPause(PopPauseActions actions);

    /// Shows the popup with three tips in the player's language, from a start drawn at random.
    void init();
    /// Hides it; its buttons stop reacting.
    void destroy();

    [[nodiscard]] const std::string& tipText() const;

private:
    PopPauseActions _actions;
    engine::TextField* _tip = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Button* _homeBtn = nullptr;
    bool _active = false;
};

}  // namespace petalia
