#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class FrameLoop;
}

namespace petalia {

class Cus;
class Destination;
class FloorObject;
class Game;
class InGame;
class ShopDay;
class Lumi;
class Main;
class PopResult;
struct Order;
struct Plant;

/// The auto-player's finger: taps go through the stage's touch routing exactly as a person's,
/// one at a time, the touch beginning in one frame and ending in the next.
class TapQueue {
public:
    /// Frames after a tap before the next touch or look: what it set off has happened by then.
    static constexpr int SETTLE_FRAMES = 2;

    explicit TapQueue(engine::FrameLoop& loop) : _loop(loop) {}

    /// Queues a tap at a stage point.
    void tap(engine::Point at) { _pending.push_back(at); }
    /// Hands the next touch phase to the frame loop; called after every frame.
    void afterFrame();
    /// No tap is waiting or half done.
    [[nodiscard]] bool idle() const { return _pending.empty() && !_down && _settling == 0; }

private:
    engine::FrameLoop& _loop;
    std::deque<engine::Point> _pending;
    bool _down = false;
    int _settling = 0;
};

/// Plays a business day like a player who watches the floor: it reads the bubbles, the phone
/// and what the shopkeeper holds through the objects' own accessors, and taps floor objects to
/// queue her errands. It plans one errand (a few taps) whenever she has nothing left to do.
class DayPlayer {
public:
    /// How many frames pass between two looks at the floor.
    static constexpr int DECIDE_EVERY = 5;

    DayPlayer(InGame& screen, TapQueue& taps);

    /// Called after every frame while the day plays.
    void afterFrame();

private:
    /// Something that asks for care, with the frames it has left before it wilts.
    struct Care {
        FloorObject* place = nullptr;
        int request = 0;  ///< the item asked for, or 0 for pests alone
        bool pests = false;
        int framesLeft = 0;
    };

    void answerPhone();
    /// The tutorial: the object its pointer shows is tapped once a step.
    void followArrow();
    void plan();
    /// What she holds is handed over, put back or thrown away.
    void clearHands(const Lumi& lumi);
    /// The goods of the customer at the counter, else of the phone's order, and there.
    bool serveOrders();
    /// The customer in the first place of the line while it shows its order.
    [[nodiscard]] const Cus* customerWaiting() const;
    /// Plans a trip of care with the tools `held` in her hands; false when nothing needs them.
    bool careForPlants(std::vector<int> held = {});
    bool returnSunnedPlant();

    [[nodiscard]] std::vector<Care> careList() const;
    /// The taps that make the goods of `order` from empty hands; empty when nothing can.
    [[nodiscard]] std::vector<FloorObject*> goodsFor(const Order& order) const;
    /// An empty pot or wreath stand that takes `plant`, its own place first.
    [[nodiscard]] FloorObject* placeFor(const Plant& plant) const;
    [[nodiscard]] bool lumiIdle() const;
    void tapAll(const std::vector<FloorObject*>& objects);

    InGame& _screen;
    ShopDay& _game;
    TapQueue& _taps;
    int _frames = 0;
    /// Where the last errand with full hands went, so that a useless one is not repeated.
    Destination* _lastClear = nullptr;
    /// The tutorial step whose target was last tapped (-1 for none).
    int _tutoTapped = -1;
};

/// `--autoplay DAYS`: plays the whole program as a person would, through the touch routing:
/// agrees to the terms on a first start, taps the title, plays each day with a `DayPlayer`,
/// reads the day's result and leaves it for the shop mode, and opens the next day there. Prints
/// one line per day and asks the loop to quit once the last day's save is answered.
class AutoPlayer {
public:
    AutoPlayer(int days, Main& main, engine::FrameLoop& loop, std::FILE* out);

    /// Called after every frame.
    void afterFrame();
    /// 0 when every day was played and saved; 1 when the run had to stop or the result showed
    /// other figures than the purse holds.
    [[nodiscard]] int exitCode() const { return _failure.empty() ? 0 : 1; }
    [[nodiscard]] const std::string& failure() const { return _failure; }
    [[nodiscard]] int daysPlayed() const { return _daysPlayed; }
    /// Every day asked for was played.
    [[nodiscard]] bool finished() const { return _daysPlayed >= _days; }

private:
    void agreeToTerms();
    /// Answers the message popup; false when it reports a failure the run cannot get past.
    bool answerMessage();
    void playScreen(InGame& game);
    // Between days (ShopPlayer.cpp).
    /// The first-run settings: types a nickname, saves it and leaves. False once they are closed.
    bool nameTheShop(Game& game);
    /// One step of growing the shop before the next day: the cheapest upgrade the gold pays for,
    /// then plants for empty places (adopted into a free slot when none is owned). False when
    /// there is nothing more to do and the day may begin.
    bool growShop(InGame& screen);
    /// The next step of growShop; false when there is none.
    bool shopStep(InGame& screen);
    bool buyUpgrade(InGame& screen);
    bool fillPlace(InGame& screen);
    bool adoptPlant(InGame& screen);
    [[nodiscard]] static int wantedAdoption(const ShopDay& day);
    [[nodiscard]] static int adoptionSaving(const ShopDay& day);
    /// Brings the shop mode's view to `view` ("char", "deco", "plant") through the selector.
    bool showView(InGame& screen, const std::string& view);
    /// Reads the day's figures once the result has counted them up, prints the day's line, and
    /// then leaves the result for the shop mode.
    void readResult(const ShopDay& game, const PopResult& result);
    /// Taps the named control when it can be touched now; false when it is not on screen.
    /// Closes a full-screen advertisement or cross-promotion in the way; true while one is up.
    bool closeAdvertising();
    bool tapControl(const std::string& name);
    void stop(std::string failure);

    int _days;
    Main& _main;
    engine::FrameLoop& _loop;
    std::FILE* _out;
    TapQueue _taps;
    std::optional<DayPlayer> _dayPlayer;
    int _frame = 0;
    int _waitUntil = 0;  ///< the next frame at which a menu is looked at again
    int _messageSince = -1;
    int _resultSince = -1;
    int _stillSince = 0;
    int _shownGold = -1;
    bool _resultRead = false;
    int _progressFrame = 0;  ///< when the last day ended (or the run began)
    int _shopSteps = 0;      ///< steps taken in this shop mode, so that it always ends
    int _typedNames = 0;
    int _adoptTab = 0;  ///< the management tab an adoption is under way for (0: none)
    int _daysPlayed = 0;
    int _resends = 0;
    bool _quitting = false;
    std::string _failure;
};

}  // namespace petalia
