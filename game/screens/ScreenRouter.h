#pragma once

#include <any>
#include <string>

namespace petalia {

/// What a screen asks of the game root, which implements it (Game): the popups, the banner's
/// mask and the way back from a visit. Screens hold it, never the root itself.
class ScreenRouter {
public:
    virtual ~ScreenRouter() = default;
    /// A popup or message key and its data (see Game::showPopup).
    virtual void showPopup(const std::string& type, const std::any& data) = 0;
    virtual void visibleAdMask(bool visible) = 0;
    /// The visit's back button: the own shop again.
    virtual void backHome() = 0;
    virtual void sendInviteMsg() = 0;
};

}  // namespace petalia
