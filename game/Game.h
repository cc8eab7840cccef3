#pragma once

#include <any>
#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace petalia {

class InGame;
class Intro;
class Main;

/// The root of the display list: owns the two screens and the shared popups, and is the one
/// router of popups, the loading indicator, screen switches and pause/resume.
class Game : public engine::Sprite {
public:
    /// Height of the banner strip at the bottom of the stage.
    static constexpr int adMaskY = 64;

    Game();
    ~Game() override;

    void setMain(Main* main);
    /// Shows the title screen; called once consent is on file.
    void init();

    void showPopup(const std::string& type, const std::any& data = {});
    void hidePopup(const std::string& type);
    void showLoading();
    void hideLoading();
    void visibleAdMask(bool visible);
    void visitHome(const std::string& nick, int level, const std::string& item, const std::string& flower);
    void backHome();
    void pauseGame();
    void continueGame();
    void sendInviteMsg();

    [[nodiscard]] Intro* intro() const { return _intro; }
    [[nodiscard]] InGame* inGame() const { return _inGame; }
    /// "intro" or "game".
    [[nodiscard]] const std::string& nowScreen() const { return _nowScreen; }

private:
    Main* _main = nullptr;
    Intro* _intro = nullptr;
    InGame* _inGame = nullptr;
    std::string _nowScreen = "intro";
};

}  // namespace petalia
