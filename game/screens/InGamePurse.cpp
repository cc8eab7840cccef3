#include "game/screens/InGame.h"

namespace petalia {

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

}  // namespace petalia
