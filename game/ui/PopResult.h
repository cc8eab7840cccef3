#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

namespace petalia {

class NumObj;

/// What the day result asks of the shop-day screen (its purse, its floor and its shop mode)
/// and of the online and advertising services. The screen fills these in when it creates the
/// popup; an action left empty does nothing, a query left empty answers 0 or false.
struct PopResultActions {
    // The purse.
    std::function<int()> getDayExp;
    std::function<void(int n)> incDayExp;
    std::function<bool(int n)> incExp;  ///< true on a level-up
    std::function<int()> getDayGold;
    std::function<int()> getLevel;
    std::function<void(int n)> incGold;  ///< without the running number
    std::function<void(int n)> setDayGoldBack;
    /// The player saved on the server with the day's earnings ("save"; a failed save is offered
    /// again by the connection manager).
    std::function<void(int dayGold)> save;
    // Leaving the result.
    std::function<void()> updateGame;  ///< rebuild the floor with the new level and upgrades
    std::function<void()> startShop;   ///< one second later, the shop mode
    // Advertising.
    std::function<void()> showHouseAd;
    std::function<void()> hideHouseAd;
    std::function<void()> showFullBanner;
};

/// The popup that closes every business day: it adds the trash's experience bonus and the
/// level's gold bonus to the purse, counts them up, saves the player and leads into the shop.
/// Centred at (400, 240); created once and hidden until `init`.
class PopResult : public engine::Sprite {
public:
    static constexpr float CENTRE_X = 400;
    static constexpr float CENTRE_Y = 240;
    static constexpr float ABOVE_Y = -240;

    explicit PopResult(PopResultActions actions);
    ~PopResult() override;

    /// Opens the result: drops in, applies the bonuses, saves, and later lets the player leave.
    void init();
    /// Closes it: hidden, the back button inactive, the house advertisement away.
    void destroy();

    /// Whether the back button leads out now.
    [[nodiscard]] bool backActive() const { return _backActive; }
    [[nodiscard]] const NumObj& goldNum() const { return *_goldNum; }
    [[nodiscard]] const NumObj& expNum() const { return *_expNum; }
    [[nodiscard]] const NumObj& goldBonusNum() const { return *_goldBonusNum; }
    [[nodiscard]] const NumObj& expBonusNum() const { return *_expBonusNum; }
    [[nodiscard]] const engine::DisplayObject& levelUpBanner() const;

private:
    void upBonus();
    void layOutBonuses();
    void showLevelUp();
    void leave();
    void later(std::function<void()> call, double seconds);
    void cancelPending();
    [[nodiscard]] int level() const;

    PopResultActions _actions;
    NumObj* _goldNum = nullptr;
    NumObj* _expNum = nullptr;
    NumObj* _goldBonusNum = nullptr;
    NumObj* _expBonusNum = nullptr;
    engine::TextField* _goldPercent = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Image* _levelUp = nullptr;
    bool _backActive = false;
    std::vector<engine::Juggler::ObjectId> _pending;
};

}  // namespace petalia
