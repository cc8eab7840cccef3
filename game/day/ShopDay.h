#pragma once

/// The shop day's model, apart from the screen that shows it.
///
/// `ShopDay` owns what the day is: the purse, the floor objects' lists, the shopkeeper's errand
/// queue, the customers and the waiting line, orders, sales, the day clock and the per-frame
/// `update`. It draws nothing of its own beyond the floor objects it puts into the container it
/// is given, and it never reaches for the screen: what the screen must show (clock, pest alarm,
/// purse, the day's end) it reports through a `DayView`.
///
/// How the other parts reach it:
/// - Floor objects, walkers and workers take a `ShopDay&` at construction and call its
///   operations (`orderMoveLumi`, `getOrder`, `calcCounter`, `outCus`, `calcPlantCost`, ...),
///   and its services (`juggler`, `random`, `art`, `worldClock`, `playSound`).
/// - A popup or the tutorial is built by the screen (`InGame`), which hands it the model
///   (`InGame::day()`) for the purse and the floor, and its own actions (callbacks) for what
///   only the screen does (showing popups, shop mode, the ad mask).
/// - The online client (`ConnectMgr`) and the state dump take a `ShopDay` (or a const one).
/// - A test builds a `ShopDay` on a plain container, without a screen (tests/game/day/).

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DepthOrder.h"
#include "engine/skeleton/WorldClock.h"
#include "game/manager/ExpMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/Order.h"
#include "game/path/AStar.h"
#include "game/path/FloorGrid.h"
#include "game/util/KestoVar.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Juggler;
class Random;
}  // namespace engine

namespace petalia {

class Alba;
class Counter;
class Cus;
class Deco;
class Destination;
class FloorArt;
class FloorObject;
class Flowerbq;
class Flowerpot;
class JPoint;
class Lumi;
class Phone;
class Table;
class TableObj;
class Trash;
class Wreath;

/// What the day reports to whoever shows it. Every member has a default that shows nothing.
class DayView {
public:
    virtual ~DayView() = default;
    /// The time left in the day.
    virtual void setTimer(int /*minutes*/, int /*seconds*/) {}
    /// The pest alarm went on.
    virtual void showBugWarning() {}
    /// The gold was set to `gold` (shown at once).
    virtual void goldSet(int /*gold*/) {}
    /// The gold changed to `gold`; with `ease` the shown number runs to it.
    virtual void goldAdded(int /*gold*/, bool /*ease*/) {}
    virtual void rubySet(int /*ruby*/) {}
    /// The shop closed and emptied (`gotoClear`): the day's result is due.
    virtual void dayCleared() {}
    /// The shopkeeper arrived somewhere, or the tutorial's customer ordered: a running
    /// tutorial may move on.
    virtual void completeTuto() {}
};

/// The engine services the shop day runs on; they must outlive the day.
struct DayServices {
    engine::Juggler* juggler = nullptr;
    /// Every draw of the day.
    engine::Random* random = nullptr;
    const FloorArt* art = nullptr;
};

class ShopDay {
public:
    /// Base patience of a plant's request bubble, in frames (45 s).
    static constexpr int WAIT_TIME = 1350;
    static constexpr auto MAP_POSX = FloorGrid::MAP_POSX;
    static constexpr auto MAP_POSY = FloorGrid::MAP_POSY;

    static constexpr int GAME_READY = 0;
    static constexpr int GAME_PLAY = 1;
    static constexpr int GAME_OVER_READY = 2;
    static constexpr int GAME_SHOP = 3;
    /// Frames of a day: 120 s.
    static constexpr int DAY_FRAMES = 3600;
    static constexpr int FRAME_SKIP = 4;
    static constexpr int CLOCK_SKIP = 3;
    static constexpr int BUG_SKIP = 60;
    /// The first child index (in the floor's container) of the objects whose drawing order
    /// follows their height.
    static constexpr std::size_t DEPTH_BASE = 23;
    static constexpr int CUS_COUNT = 15;

    /// The floor objects go into `floor`, which must outlive the day.
    explicit ShopDay(engine::DisplayObjectContainer& floor);
    ~ShopDay();
    ShopDay(const ShopDay&) = delete;
    ShopDay& operator=(const ShopDay&) = delete;

    /// Builds the floor once, on these services; later calls do nothing.
    void setUp(const DayServices& services);
    [[nodiscard]] bool built() const { return _built; }
    /// What the day reports to (may be null).
    void setView(DayView* view) { _view = view; }

    // --- the day's state machine ----------------------------------------------------------------
    /// Rebuilds the floor from the current item levels and plants: clock, objects, customers.
    void updateGame();
    /// The between-day shop mode begins (no tutorial there).
    void enterShop();
    /// The ready sign is up; the day starts with `startGame`.
    void enterReady();
    /// The day begins: the clock, the day's totals, the errands and the customers start afresh.
    void startGame();
    /// Ends the day: the shopkeeper's happy pose; the view hears `dayCleared`.
    void gotoClear();
    /// A day given up: her errands go with it.
    void dropErrands();
    void setPaused(bool paused) { _pauseFlag = paused; }
    /// One frame of `passedTime` seconds.
    void update(double passedTime);
    [[nodiscard]] int gameState() const { return _gameState; }
    [[nodiscard]] bool paused() const { return _pauseFlag; }
    [[nodiscard]] int gTime() const { return _gTime; }
    [[nodiscard]] int gMaxTime() const { return _gMaxTime; }
    [[nodiscard]] bool clearFlag() const { return _clearFlag; }
    /// Minutes and seconds left, as the clock shows them.
    [[nodiscard]] std::pair<int, int> timeLeft() const;
    [[nodiscard]] bool tutoFlag() const { return _tutoFlag; }
    /// The guided first day runs (its customer, orders and pace are the tutorial's).
    void setTutoFlag(bool on) { _tutoFlag = on; }
    /// Tells the view that a running tutorial may move on (see DayView::completeTuto).
    void completeTuto();
    /// One frame past the day's end: the clock shows 0:00 and the spawner brings nobody.
    void runOutClock();
    /// The shop closes now; the day ends once the floor is empty.
    void closeShop() { _clearFlag = true; }
    /// Draws the day's music (one of four) and keeps it for when the pest alarm ends.
    int drawDayMusic();

    // --- the floor ------------------------------------------------------------------------------
    /// The path from `from`'s cell to `to`'s cell.
    [[nodiscard]] std::optional<GridPath> findPath(const Destination& from, const Destination& to);
    [[nodiscard]] std::optional<GridPath> findPath(GridCell from, const Destination& to);
    /// Sends the shopkeeper to the next queued destination, or tells her to stand still.
    void moveLumi();
    /// Queues `dest` for the shopkeeper unless it is queued or her current destination.
    void orderMoveLumi(Destination* dest);
    /// Takes a queued destination out of the queue; the current one is never taken.
    bool cancelLumiPath(Destination* dest);
    void setPathChk();
    void setDepOrder();
    /// Adds a walker (customer, worker) to the objects whose drawing order follows their height.
    void addDepthObject(engine::DisplayObject* object);
    [[nodiscard]] const std::vector<JPoint*>& getVPoint() const { return _vPoint; }
    [[nodiscard]] const std::vector<Flowerbq*>& getVFlowerObj() const { return _vFlower; }
    [[nodiscard]] const std::vector<Flowerpot*>& getVFPotObj() const { return _vFPot; }
    [[nodiscard]] const std::vector<Wreath*>& getVWreathObj() const { return _vWreath; }
    [[nodiscard]] const std::vector<Deco*>& decos() const { return _decos; }
    [[nodiscard]] Phone* getPhone() const { return _phone; }
    /// The four workers: "alba1" to "alba4", in that order.
    [[nodiscard]] const std::vector<Alba*>& getVAlba() const { return _vAlba; }
    [[nodiscard]] engine::Image* getFloor() const { return _floor; }
    [[nodiscard]] Lumi* lumi() const { return _lumi; }
    [[nodiscard]] Table* table() const { return _table; }
    [[nodiscard]] Counter* counter() const { return _counter; }
    [[nodiscard]] Trash* trash() const { return _trash; }
    /// The tool object for an item (WATERING ... WRAPPER), or null.
    [[nodiscard]] TableObj* tool(int item) const;
    /// Every floor object that takes touches, in the order they were built.
    [[nodiscard]] const std::vector<FloorObject*>& floorObjects() const { return _allObj; }
    [[nodiscard]] const std::vector<FloorObject*>& checkObjects() const { return _allChkObj; }
    [[nodiscard]] const std::vector<engine::DisplayObject*>& depthObjects() const { return _allDepObj; }
    [[nodiscard]] Destination* nowDest() const { return _nowDest; }
    [[nodiscard]] const std::deque<Destination*>& lumiPath() const { return _lumiPath; }

    // --- orders and stock -----------------------------------------------------------------------
    /// An order for a customer ("cus") or a caller ("phone").
    [[nodiscard]] Order getOrder(const std::string& type);
    /// Whether the phone may ring: there is something to order by phone.
    [[nodiscard]] bool checkPhoneOrder();
    void initPhoneOrder();
    /// Sends the delivery worker for the goods set down at the phone.
    void callAlba();
    /// The shopkeeper is at the counter: the first customer in line checks what she holds.
    void calcCounter();
    /// Prices a sale at the counter (`calcType` COUNTER) or by phone (PHONE) and books its gold
    /// and experience; answers the gold booked.
    int calcPlantCost(const Order& order, int calcType);
    /// A plant carried off its place was sold or thrown away: the place shows as sold.
    void soldOut(int pos);
    /// Buckets (0), pots (1) or wreath stands (2) holding a plant; the level of SEED or ETC.
    [[nodiscard]] int activePlantNum(int type) const;
    /// The pest alarm, evaluated every BUG_SKIP day frames.
    void checkBugWarning();
    void setBugBubble();
    [[nodiscard]] bool isBug() const { return _isBug; }

    // --- customers ------------------------------------------------------------------------------
    /// A customer at the end of its stroll: may it join the waiting line?
    [[nodiscard]] bool checkCusOrder();
    /// May the waiting line move up: place 1 or place 2 is free.
    [[nodiscard]] bool checkShift() const;
    /// Place `idx` (1 at the counter to 3) of the waiting line holds `cus`, or nobody.
    void setWaitCus(int idx, Cus* cus);
    /// A customer leaves the shop and goes back to the pool.
    void outCus(Cus* cus);
    /// A customer comes in from the pool (none when all are in).
    void makeOneCus();
    /// A customer was served (true) or left angry (false): the day's totals.
    void bookCusOutcome(bool served);
    /// Customers on the floor, in the order in which they came in.
    [[nodiscard]] const std::vector<Cus*>& getVCus() const { return _vCus; }
    /// All customers, in the order of creation.
    [[nodiscard]] const std::vector<Cus*>& getVCusTest() const { return _vCusTest; }
    /// The waiting line: index 0 is place 1, at the counter.
    [[nodiscard]] const std::array<Cus*, 3>& getWaitCus() const { return _waitCus; }
    [[nodiscard]] bool waitLock() const { return _waitLock; }
    [[nodiscard]] int cusCount() const { return _cusCnt; }
    [[nodiscard]] int cusOutCount() const { return _cusOutCnt; }
    [[nodiscard]] int cusServed() const { return _cusServed; }
    [[nodiscard]] int cusLost() const { return _cusLost; }
    [[nodiscard]] int cusMaxTime() const { return _cusMaxTime; }
    [[nodiscard]] int popNum() const { return _popNum.get(); }

    // --- services for the floor objects ---------------------------------------------------------
    [[nodiscard]] engine::Juggler& juggler() const { return *_services.juggler; }
    [[nodiscard]] engine::Random& random() const { return *_services.random; }
    [[nodiscard]] const FloorArt& art() const { return *_services.art; }
    [[nodiscard]] bool hasServices() const { return _services.juggler != nullptr; }
    [[nodiscard]] engine::skeleton::WorldClock& worldClock() { return _worldClock; }
    /// Advances the skeletons by the frame time gathered since their previous advance.
    void advanceClock();
    void playSound(int id) const;
    void playCSound(int id) const;

    // --- the purse ------------------------------------------------------------------------------
    void setLevel(int n) { _level.set(n); }
    [[nodiscard]] int getLevel() const { return _level.get(); }
    void setExp(int n) { _exp.set(n); }
    [[nodiscard]] int getExp() const { return _exp.get(); }
    void incDayExp(int n) { _dayExp.increment(n); }
    [[nodiscard]] int getDayExp() const { return _dayExp.get(); }
    /// Adds to the experience; true when that raises the level (possibly by several levels).
    bool incExp(int n);
    /// Sets the gold; the view shows it at once.
    void setGold(int n);
    [[nodiscard]] int getGold() const { return _gold.get(); }
    /// Adds to the gold and to the day's gold (n may be negative); with `easeFlag` the shown
    /// number runs to the new value.
    void incGold(int n, bool easeFlag = false);
    [[nodiscard]] int getDayGold() const { return _dayGold.get(); }
    /// The gold at the start of the day, given back when the day is given up.
    [[nodiscard]] int getBackupGold() const { return _backupGold.get(); }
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
    [[nodiscard]] const ExpMgr& expMgr() const { return _expMgr; }

private:
    // The floor (ShopDayFloor.cpp).
    void drawGame();
    void initFloor();
    template <class T>
    T* addFloorObject(std::unique_ptr<T> object, bool check, bool depth);

    void chkInCus();
    void setTimer();
    void initTime();

    // Customers and workers (ShopDayOrders.cpp).
    void initCus();
    void initMoveCus();
    void advanceSpawner();
    /// Every customer back in the pool at its creation index, the waiting line empty.
    void returnAllCus();
    void updateCustomers();
    void updateWorkers();
    [[nodiscard]] bool workersClear() const;
    [[nodiscard]] std::vector<PlantMgr::PlantRef> randPlantCandidates(int type) const;
    [[nodiscard]] PlantMgr::PlantRef randPlantOrder(int type);
    [[nodiscard]] int randWrapOrder();

    engine::DisplayObjectContainer& _container;
    DayView* _view = nullptr;
    DayServices _services;
    bool _built = false;

    int _gameState = GAME_READY;
    int _gTime = 0;
    int _gMaxTime = DAY_FRAMES;
    int _dcnt = 0;
    bool _clearFlag = false;
    bool _pauseFlag = false;
    bool _tutoFlag = false;
    bool _isBug = false;
    int _curBgm = 0;

    ExpMgr _expMgr;
    AStar _aStar;
    engine::skeleton::WorldClock _worldClock;
    double _clockPending = 0;  // frame time not yet handed to the skeleton clock

    // Floor objects: all of them (A), the shopkeeper's destinations (C), the depth-sorted (D).
    engine::Image* _floor = nullptr;
    int _floorLevel = 0;
    std::vector<JPoint*> _vPoint;
    std::vector<Deco*> _decos;
    std::vector<FloorObject*> _allObj;
    std::vector<FloorObject*> _allChkObj;
    std::vector<engine::DisplayObject*> _allDepObj;
    engine::DepthOrder _depthOrder;  // the drawing order of _allDepObj, kept from sort to sort
    std::vector<Flowerbq*> _vFlower;
    std::vector<Flowerpot*> _vFPot;
    std::vector<Wreath*> _vWreath;
    std::vector<TableObj*> _tools;
    Table* _table = nullptr;
    Trash* _trash = nullptr;
    Phone* _phone = nullptr;
    Counter* _counter = nullptr;
    Lumi* _lumi = nullptr;
    std::vector<Alba*> _vAlba;

    Destination* _nowDest = nullptr;
    std::deque<Destination*> _lumiPath;

    // Customers and orders.
    int _cusCnt = 0;
    int _cusOutCnt = 0;
    int _cusTime = 0;
    int _cusMaxTime = 0;
    int _cusServed = 0;
    int _cusLost = 0;
    std::vector<Cus*> _vCusTest;
    std::vector<Cus*> _vCusPool;
    std::vector<Cus*> _vCus;
    std::array<Cus*, CUS_COUNT> _cusTurn{};  // this frame's customers, as they stood before updating
    std::array<Cus*, 3> _waitCus{};
    bool _waitLock = false;
    std::array<std::string, 2> _orderList;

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
