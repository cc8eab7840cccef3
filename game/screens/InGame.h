#pragma once

#include <any>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/skeleton/WorldClock.h"
#include "game/manager/ExpMgr.h"
#include "game/objects/Order.h"
#include "game/path/AStar.h"
#include "game/path/FloorGrid.h"
#include "game/util/KestoVar.h"

namespace engine {
class Juggler;
class Random;
}  // namespace engine

namespace petalia {

class Alba;
class Alert;
class BuyObj;
class Counter;
class Cus;
class Deco;
class Destination;
class FloorArt;
class FloorClip;
class FloorObject;
class Flowerbq;
class Flowerpot;
class Game;
class InterLow;
class JPoint;
class Lumi;
class Main;
class Particle;
class Phone;
class PlantBuyObj;
class PoolParticle;
class PopPause;
class PopResult;
class Table;
class TableObj;
class Trash;
class WarningObj;
class Wreath;

/// What the day shows above the floor and is drawn by the heads-up bar and the alerts: the
/// clock and the pest alarm sign.
class DayHud {
public:
    virtual ~DayHud() = default;
    /// The time left in the day.
    virtual void setTimer(int minutes, int seconds) = 0;
    /// The pest alarm went on.
    virtual void showBugWarning() = 0;
};

/// The engine services the shop day runs on; they must outlive the screen.
struct DayServices {
    engine::Juggler* juggler = nullptr;
    /// Every draw of the day.
    engine::Random* random = nullptr;
    const FloorArt* art = nullptr;
};

/// The shop-day screen: the business day, the between-day shop mode and visits to another
/// player's shop. One instance lives as long as the process; it is shown and re-initialised.
/// Its implementation is split by concern over several files (floor, orders, purse, dump).
class InGame : public engine::Sprite {
public:
    static constexpr int GAME_WIDTH = 800;
    static constexpr int GAME_HEIGHT = 480;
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
    /// The first child index of the objects whose drawing order follows their height.
    static constexpr std::size_t DEPTH_BASE = 23;
    /// How long a finger must rest on a queued object to take its errand out of the queue.
    static constexpr double LONG_PRESS_SECONDS = 0.5;

    InGame();
    ~InGame() override;

    /// Hands over the engine services before the first `initialize`; without them the screen
    /// takes the program's runtime and the game's asset registry.
    void setServices(const DayServices& services);
    /// What the day reports its clock and pest alarm to, in place of the screen's own bar and
    /// alarm sign (may be null). Set before the first `initialize`.
    void setHud(DayHud* hud) { _hud = hud; }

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
    /// The tutorial's step (0 to 16), its pointer, and the one object that may be touched now
    /// (null between steps and in the steps without one).
    [[nodiscard]] int tutoStep() const { return _tutoStep; }
    [[nodiscard]] const FloorClip* tutoArrow() const { return _arrow; }
    [[nodiscard]] FloorObject* tutoTarget() const { return _tutoTarget; }

    // --- the day ------------------------------------------------------------------------------
    /// Enters the between-day shop mode.
    void startShop();
    /// Leaves the shop mode: the day's music, then the ready sign and the day.
    void endShop();
    /// Ends the day: the shopkeeper's happy pose, and the result 3 s later.
    void gotoClear();
    [[nodiscard]] int gameState() const { return _gameState; }
    [[nodiscard]] bool paused() const { return _pauseFlag; }
    [[nodiscard]] int gTime() const { return _gTime; }
    [[nodiscard]] int gMaxTime() const { return _gMaxTime; }
    [[nodiscard]] bool clearFlag() const { return _clearFlag; }
    /// Minutes and seconds left, as the clock shows them.
    [[nodiscard]] std::pair<int, int> timeLeft() const;
    /// The tutorial moves on when the shopkeeper arrives somewhere and when its customer
    /// orders; nothing when no tutorial runs.
    void completeTuto();
    /// The play button: the shop mode is saved ("ssave"); its answer ends the shop mode.
    void saveEndShop();
    /// The pause popup's home button: during a day, the day is given up (the gold of its start
    /// comes back, nothing is saved) and the shop mode opens; otherwise nothing.
    void homeGame();
    /// The visit's back button: the own shop again, through the game root.
    void backHome();
    /// The heads-up bar, the alert, the pest sign and the two popups of the day. The screen
    /// builds them from the asset registry, so a screen set up without a runtime has none.
    [[nodiscard]] InterLow* interLow() const { return _interLow; }
    [[nodiscard]] Alert* alert() const { return _alert; }
    [[nodiscard]] WarningObj* warning() const { return _warning; }
    [[nodiscard]] PopResult* popResult() const { return _popResult; }
    [[nodiscard]] PopPause* popPause() const { return _popPause; }

    // --- the floor ----------------------------------------------------------------------------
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
    [[nodiscard]] const std::vector<JPoint*>& getVPoint() const { return _vPoint; }
    [[nodiscard]] const std::vector<Flowerbq*>& getVFlowerObj() const { return _vFlower; }
    [[nodiscard]] const std::vector<Flowerpot*>& getVFPotObj() const { return _vFPot; }
    [[nodiscard]] const std::vector<Wreath*>& getVWreathObj() const { return _vWreath; }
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
    [[nodiscard]] const std::vector<FloorObject*>& checkObjects() const { return _allChkObj; }
    [[nodiscard]] const std::vector<engine::DisplayObject*>& depthObjects() const { return _allDepObj; }
    [[nodiscard]] Destination* nowDest() const { return _nowDest; }
    [[nodiscard]] const std::deque<Destination*>& lumiPath() const { return _lumiPath; }
    /// Adds a walker (customer, worker) to the objects whose drawing order follows their height.
    void addDepthObject(engine::DisplayObject* object);

    // --- orders and stock ---------------------------------------------------------------------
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

    // --- customers ----------------------------------------------------------------------------
    static constexpr int CUS_COUNT = 15;
    /// A customer at the end of its stroll: may it join the waiting line?
    [[nodiscard]] bool checkCusOrder();
    /// May the waiting line move up: place 1 or place 2 is free.
    [[nodiscard]] bool checkShift() const;
    /// Place `idx` (1 at the counter to 3) of the waiting line holds `cus`, or nobody.
    void setWaitCus(int idx, Cus* cus);
    /// A customer leaves the shop and goes back to the pool.
    void outCus(Cus* cus);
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

    // --- services for the floor objects -------------------------------------------------------
    [[nodiscard]] engine::Juggler& juggler() const { return *_services.juggler; }
    [[nodiscard]] engine::Random& random() const { return *_services.random; }
    [[nodiscard]] const FloorArt& art() const { return *_services.art; }
    [[nodiscard]] engine::skeleton::WorldClock& worldClock() { return _worldClock; }
    /// Advances the skeletons by the frame time gathered since their previous advance.
    void advanceClock();
    void playSound(int id) const;
    void playCSound(int id) const;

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

    // --- shop mode ----------------------------------------------------------------------------
    /// Shows the markers of a view: "char" and "deco" the upgrade markers of their items,
    /// "plant" the plant place markers.
    void setBuyObj(const std::string& view);
    /// The plant management popup, which comes with a later piece of the shop mode.
    void showPopManage();
    /// A burst of up to `count` sparkles from (px, py); the pool may give fewer.
    void createParticle(float px, float py, int count = 15);
    /// The upgrade markers by item, the plant place markers by place (index = place - 1).
    [[nodiscard]] const std::vector<BuyObj*>& buyObjs() const { return _buyObjs; }
    [[nodiscard]] const std::vector<PlantBuyObj*>& plantBuyObjs() const { return _plantBuyObjs; }
    /// The sparkles in flight, and their pool.
    [[nodiscard]] const std::vector<Particle*>& particles() const { return _particles; }
    [[nodiscard]] const PoolParticle* particlePool() const { return _pool.get(); }
    /// The bar, the result and the shop mode as the state dump shows them.
    [[nodiscard]] nlohmann::json dumpShop() const;

    /// The day as the state dump shows it (state, clock, shopkeeper, floor objects, ...).
    [[nodiscard]] nlohmann::json dumpDay() const;
    /// The customers, the waiting line and the day's totals, as members of the day's dump.
    [[nodiscard]] nlohmann::json dumpCustomers() const;
    /// The workers, as a member of the day's dump.
    [[nodiscard]] nlohmann::json dumpWorkers() const;

private:
    // Set-up and life cycle (InGame.cpp).
    void setUp();
    /// The attendance reward and the server's notices, each shown once.
    void showStartMessages();
    void initGame();
    void readyGame();
    void readyGameNext();
    void startGame();
    void endGame();
    /// Drops the ready sign's and the day's end's pending calls.
    void cancelDayCalls();
    void onGameTick(double passedTime);
    void chkInCus();
    void setTimer();
    void initTime();
    /// The bar, alert and pest sign, and the day's popups, wired to this screen and the game root.
    void buildBar();
    void buildPopups();
    /// The bar's level, rubies, gold, experience and word-of-mouth (not during a visit).
    void showPurse();

    // The tutorial (InGameTutorial.cpp).
    /// Sets the tutorial up for a level-1 player's own shop, or switches it off.
    void chkTutorial();
    /// Prepares the current step: its forced request, its pointer and its one touchable object.
    void setTutorial();
    /// Hides the pointer and takes every touch away until the step is prepared after `seconds`.
    void setTutorialLater(double seconds);
    /// The tutorial as the state dump shows it.
    [[nodiscard]] nlohmann::json dumpTutorial() const;

    // Shop mode (InGameShop.cpp).
    void drawShop();
    /// The sparkle pool, made once over everything else the screen draws.
    void makeParticlePool();
    void showBuyObj();
    void destroyBuyObj();
    void showPlantObj();
    void destroyPlantObj();
    /// The end of shop mode: the day's music, no alert, no markers.
    void removeShop();
    void stepParticles();

    // The floor (InGameFloor.cpp).
    void drawGame();
    void initFloor();
    void initEvent();
    /// Gives one floor object the floor's touch handler (unless it has it).
    void attachTouch(FloorObject* object);
    void destroyEvent();
    void onFloorTouch(FloorObject* object, engine::Event& event);
    void checkLongPress();
    template <class T>
    T* addFloorObject(std::unique_ptr<T> object, bool check, bool depth);

    // Customers and workers (InGameOrders.cpp).
    void initCus();
    void initMoveCus();
    void advanceSpawner();
    void makeOneCus();
    /// Every customer back in the pool at its creation index, the waiting line empty.
    void returnAllCus();
    void updateCustomers();
    void updateWorkers();
    [[nodiscard]] bool workersClear() const;
    [[nodiscard]] std::vector<PlantMgr::PlantRef> randPlantCandidates(int type) const;
    [[nodiscard]] PlantMgr::PlantRef randPlantOrder(int type);
    [[nodiscard]] int randWrapOrder();

    Game* _game = nullptr;
    Main* _main = nullptr;
    DayHud* _hud = nullptr;
    DayServices _services;
    std::unique_ptr<FloorArt> _ownArt;
    bool _built = false;
    bool _tickAttached = false;
    std::uint64_t _tickListener = 0;
    std::vector<std::uint64_t> _dayCalls;

    int _gameState = GAME_READY;
    int _gTime = 0;
    int _gMaxTime = DAY_FRAMES;
    int _dcnt = 0;
    bool _clearFlag = false;
    bool _pauseFlag = false;
    bool _friFlag = false;
    bool _tutoFlag = false;
    int _tutoStep = 0;
    FloorClip* _arrow = nullptr;
    FloorObject* _tutoTarget = nullptr;
    bool _isBug = false;
    int _curBgm = 0;
    std::string _friNick;
    int _friLevel = 0;

    ExpMgr _expMgr;
    AStar _aStar;
    engine::skeleton::WorldClock _worldClock;
    double _clockPending = 0;  // frame time not yet handed to the skeleton clock
    double _seconds = 0;       // frame time since the screen was first shown

    // Floor objects: all of them (A), the shopkeeper's destinations (C), the depth-sorted (D).
    engine::Image* _floor = nullptr;
    int _floorLevel = 0;
    engine::Image* _readyImg = nullptr;
    std::vector<JPoint*> _vPoint;
    std::vector<Deco*> _decos;
    std::vector<FloorObject*> _allObj;
    std::vector<FloorObject*> _allChkObj;
    std::vector<engine::DisplayObject*> _allDepObj;
    std::vector<std::pair<engine::DisplayObject*, std::size_t>> _depthRanks;  // the depth sort's scratch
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
    std::vector<std::pair<FloorObject*, std::uint64_t>> _touchListeners;

    Destination* _nowDest = nullptr;
    std::deque<Destination*> _lumiPath;

    // The finger resting on a floor object, for the long press.
    FloorObject* _pressObj = nullptr;
    double _pressStart = 0;
    bool _pressLong = false;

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

    // The heads-up bar and the day's popups (null without a runtime).
    std::unique_ptr<DayHud> _ownHud;
    InterLow* _interLow = nullptr;
    Alert* _alert = nullptr;
    WarningObj* _warning = nullptr;
    PopResult* _popResult = nullptr;
    PopPause* _popPause = nullptr;

    // Shop mode: markers (with their touch listeners, 0 for none) and sparkles.
    std::vector<BuyObj*> _buyObjs;
    std::vector<std::uint64_t> _buyListeners;
    std::vector<PlantBuyObj*> _plantBuyObjs;
    std::vector<std::uint64_t> _plantListeners;
    std::unique_ptr<PoolParticle> _pool;
    std::vector<Particle*> _particles;
};

}  // namespace petalia
