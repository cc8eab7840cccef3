#include "game/Game.h"

#include <memory>

#include "game/screens/InGame.h"
#include "game/screens/Intro.h"

namespace petalia {

Game::Game() {
    _intro = addChild(std::make_unique<Intro>());
    _inGame = addChild(std::make_unique<InGame>());
    _inGame->setGame(this);
}

Game::~Game() = default;

void Game::setMain(Main* main) { _main = main; }

void Game::init() {
    _nowScreen = "intro";
    _intro->initialize();
}

void Game::showPopup(const std::string& /*type*/, const std::any& /*data*/) {}
void Game::hidePopup(const std::string& /*type*/) {}
void Game::showLoading() {}
void Game::hideLoading() {}
void Game::visibleAdMask(bool /*visible*/) {}

void Game::visitHome(const std::string& nick, int level, const std::string& item, const std::string& flower) {
    _inGame->disposeTemporarily();
    _inGame->initialize(true, level, item, flower, nick);
}

void Game::backHome() {
    _inGame->disposeTemporarily();
    _inGame->initialize();
}

void Game::pauseGame() {}
void Game::continueGame() {}
void Game::sendInviteMsg() {}

}  // namespace petalia
