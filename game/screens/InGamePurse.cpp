#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "game/screens/InGame.h"

namespace petalia {

namespace {
constexpr double kGoldRunSeconds = 0.4;
constexpr double kPopBarScale = 0.01;
}  // namespace

bool InGame::incExp(int n) {
    _exp.increment(n);
    const int reached = _expMgr.getExpLevel(_exp.get());
    // The table's end answers NO_LEVEL; a player at the top stays at the top level.
    if (reached == ExpMgr::NO_LEVEL || reached <= _level.get()) return false;
    _level.set(reached);
    return true;
}

void InGame::showPurse() {
    if (_interLow == nullptr) return;
    _interLow->setLevel(_level.get());
    _interLow->setRuby(_ruby.get());
    setGold(_gold.get());
    _interLow->getExpBar().setBar(_expMgr.getExpBar(_exp.get()));
    _interLow->getPopBar().setBar(_popNum.get() * kPopBarScale);
}

void InGame::setGold(int n) {
    _gold.set(n);
    if (_interLow == nullptr) return;
    juggler().removeTweens(&_interLow->getGoldNum());
    _interLow->setGold(n);
}

void InGame::incGold(int n, bool easeFlag) {
    _gold.increment(n);
    _dayGold.increment(n);
    if (_interLow == nullptr) return;
    NumObj& shown = _interLow->getGoldNum();
    juggler().removeTweens(&shown);
    const int gold = _gold.get();
    if (!easeFlag) {
        shown.setNum(gold);
        return;
    }
    // The tween runs on a float; the last step lands on the exact amount.
    juggler().tween(&shown, kGoldRunSeconds, {{"num", static_cast<float>(gold)}},
                    engine::TweenOptions()
                        .withEase(&engine::Ease::backOut)
                        .withOnComplete([&shown, gold] { shown.setNum(gold); }));
}

void InGame::setRuby(int n) {
    _ruby.set(n);
    if (_interLow != nullptr) _interLow->setRuby(n);
}

void InGame::completeConn(const std::string& /*type*/, const std::any& /*data*/) {
    // The answers of the plant popups ("addSlot", "randPlant", "strongPlant") are applied to
    // the purse by the connection manager; the popups that show them come later.
}

}  // namespace petalia
