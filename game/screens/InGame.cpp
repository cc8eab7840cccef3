#include "game/screens/InGame.h"

#include "game/Game.h"

namespace petalia {

InGame::InGame() { setVisible(false); }

InGame::~InGame() = default;

void InGame::initialize(bool friFlag, int /*friLevel*/, const std::string& /*friItem*/,
                        const std::string& /*friFlower*/, const std::string& /*nick*/) {
    _friFlag = friFlag;
    setVisible(true);
}

void InGame::disposeTemporarily() { setVisible(false); }

void InGame::pauseGame() {}

void InGame::continueGame() {}

void InGame::updateGame() {}

void InGame::showPopup(const std::string& type, const std::any& data) {
    if (_game != nullptr) _game->showPopup(type, data);
}

bool InGame::incExp(int n) {
    _exp.increment(n);
    const int reached = _expMgr.getExpLevel(_exp.get());
    // The table's end answers NO_LEVEL; a player at the top stays at the top level.
    if (reached == ExpMgr::NO_LEVEL || reached <= _level.get()) return false;
    _level.set(reached);
    return true;
}

void InGame::setGold(int n) { _gold.set(n); }

void InGame::incGold(int n, bool /*easeFlag*/) {
    _gold.increment(n);
    _dayGold.increment(n);
}

void InGame::setRuby(int n) { _ruby.set(n); }

void InGame::completeConn(const std::string& /*type*/, const std::any& /*data*/) {}

nlohmann::json InGame::dumpDay() const { return nlohmann::json::object(); }

}  // namespace petalia
