#include "game/day/ShopDay.h"

namespace petalia {

bool ShopDay::incExp(int n) {
    _exp.increment(n);
    const int reached = _expMgr.getExpLevel(_exp.get());
    // Past the table's end the answer is NO_LEVEL (99): it raises a lower level, as the server
    // does, and leaves a player above it (up to 149) where they are.
    if (reached <= _level.get()) return false;
    _level.set(reached);
    return true;
}

void ShopDay::setGold(int n) {
    _gold.set(n);
    if (_view != nullptr) _view->goldSet(n);
}

void ShopDay::incGold(int n, bool easeFlag) {
    _gold.increment(n);
    _dayGold.increment(n);
    if (_view != nullptr) _view->goldAdded(_gold.get(), easeFlag);
}

void ShopDay::setRuby(int n) {
    _ruby.set(n);
    if (_view != nullptr) _view->rubySet(n);
}

}  // namespace petalia
