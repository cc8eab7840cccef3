#pragma once

#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/manager/ExpMgr.h"
#include "game/util/KestoVar.h"

namespace petalia {

class Game;
class Main;

/// The shop-day screen: the business day, the between-day shop mode and visits to another
/// player's shop. One instance lives as long as the process; it is shown and re-initialised.
/// Its implementation is split by concern over several files (floor, customers, purse, shop).
class InGame : public engine::Sprite {
public:
    static constexpr int GAME_WIDTH = 800;
    static constexpr int GAME_HEIGHT = 480;
    /// Base patience of a plant's request bubble, in frames (45 s).
    static constexpr int WAIT_TIME = 1350;

    InGame();
    ~InGame() override;

    // --- life cycle, called by Game ---------------------------------------------------------
    /// (Re)starts the screen for the own shop, or with `friFlag` for a visit to another shop.
    void initialize(bool friFlag = false, int friLevel = 0, const std::string& friItem = {},
                    const std::string& friFlower = {}, const std::string& nick = {});
    /// Removes the floor's touch listeners, stops the frame handler and hides the screen.
    void disposeTemporarily();
    void pauseGame();
    void continueGame();
    /// Rebuilds the floor from the current item levels and plants.
    void updateGame();
    /// Forwards to `Game::showPopup`.
    void showPopup(const std::string& type, const std::any& data = {});
    void setGame(Game* game) { _game = game; }
    void setMain(Main* main) { _main = main; }

    [[nodiscard]] bool friFlag() const { return _friFlag; }
    [[nodiscard]] bool tutoFlag() const { return _tutoFlag; }

    // --- the purse ----------------------------------------------------------------------------
    void setLevel(int n) { _level.set(n); }
    [[nodiscard]] int getLevel() const { return _level.get(); }
    void setExp(int n) { _exp.set(n); }
    [[nodiscard]] int getExp() const { return _exp.get(); }
    void incDayExp(int n) { _dayExp.increment(n); }
    [[nodiscard]] int getDayExp() const { return _dayExp.get(); }
    /// Adds to the experience; true when that raises the level (possibly by several levels).
    bool incExp(int n);
    /// Sets the gold; the heads-up bar shows it at once.
    void setGold(int n);
    [[nodiscard]] int getGold() const { return _gold.get(); }
    /// Adds to the gold and to the day's gold (n may be negative); with `easeFlag` the bar's
    /// number runs to the new value.
    void incGold(int n, bool easeFlag = false);
    [[nodiscard]] int getDayGold() const { return _dayGold.get(); }
    void setRuby(int n);
    [[nodiscard]] int getRuby() const { return _ruby.get(); }
    void setBest(int n) { _best.set(n); }
    [[nodiscard]] int getBest() const { return _best.get(); }
    void setDayGoldBack(int n) { _dayGoldBack.set(n); }
    [[nodiscard]] int getDayGoldBack() const { return _dayGoldBack.get(); }
    void setVolume1(int n) { _volume1.set(n); }
    void setVolume2(int n) { _volume2.set(n); }
    void setVolume3(int n) { _volume3.set(n); }
    [[nodiscard]] int getVolume1() const { return _volume1.get(); }
    [[nodiscard]] int getVolume2() const { return _volume2.get(); }
    [[nodiscard]] int getVolume3() const { return _volume3.get(); }
    /// Applies a server answer ("addSlot", "randPlant", "strongPlant") with its result record.
    void completeConn(const std::string& type, const std::any& data);

    [[nodiscard]] const ExpMgr& expMgr() const { return _expMgr; }

    /// The day as the state dump shows it (state, clock, shopkeeper, floor objects, ...).
    [[nodiscard]] nlohmann::json dumpDay() const;

private:
    Game* _game = nullptr;
    Main* _main = nullptr;
    bool _friFlag = false;
    bool _tutoFlag = false;
    ExpMgr _expMgr;

    KestoVar _level{1};
    KestoVar _exp{0};
    KestoVar _dayExp{0};
    KestoVar _gold{0};
    KestoVar _dayGold{0};
    KestoVar _backupGold{0};
    KestoVar _dayGoldBack{0};
    KestoVar _ruby{0};
    KestoVar _best{0};
    KestoVar _volume1{0};
    KestoVar _volume2{0};
    KestoVar _volume3{0};
    KestoVar _popNum{0};
};

}  // namespace petalia
