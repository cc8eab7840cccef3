#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "game/day/ShopDay.h"

namespace engine {
class Image;
}  // namespace engine

namespace petalia {

class Alert;
class BuyObj;
class FloorArt;
class FloorObject;
class InterLow;
class Main;
class Particle;
class PlantBuyObj;
class PoolParticle;
class PopManage;
class PopPause;
class PopPlantList;
class PopRandPlant;
class PopResult;
class PopShop;
class PopStrongPlant;
class Tutorial;
class WarningObj;

/// What the screen's bar and alarm sign show of the day: the clock and the pest alarm. Tests
/// put a recorder in their place.
class DayHud {
public:
    virtual ~DayHud() = default;
    /// The time left in the day.
    virtual void setTimer(int minutes, int seconds) = 0;
    /// The pest alarm went on.
    virtual void showBugWarning() = 0;
};

/// The shop-day screen: the display, touch routing, popups, the between-day shop mode and
/// visits to another player's shop, over one `ShopDay` (the day's model, see ShopDay.h). One
/// instance lives as long as the process; it is shown and re-initialised.
class InGame : public engine::Sprite {
public:
    static constexpr int GAME_WIDTH = 800;
    static constexpr int GAME_HEIGHT = 480;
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

    /// The day's model: the purse, the floor, the customers, the clock.
    [[nodiscard]] ShopDay& day() { return *_day; }
    [[nodiscard]] const ShopDay& day() const { return *_day; }

    // --- life cycle, called by Game ---------------------------------------------------------
    /// (Re)starts the screen for the own shop, or with `friFlag` for a visit to another shop.
    void initialize(bool friFlag = false, int friLevel = 0, const std::string& friItem = {},
                    const std::string& friFlower = {}, const std::string& nick = {});
    /// Removes the floor's touch listeners, stops the frame handler and hides the screen.
    void disposeTemporarily();
    void pauseGame();
    void continueGame();
    /// Rebuilds the floor from the current item levels and plants, and the markers and purse.
    void updateGame();
    /// Forwards to `Game::showPopup`.
    void showPopup(const std::string& type, const std::any& data = {});
    void setMain(Main* main) { _main = main; }

    [[nodiscard]] bool friFlag() const { return _friFlag; }
    /// The visited player's nickname and level during a visit.
    [[nodiscard]] const std::string& friNick() const { return _friNick; }
    [[nodiscard]] int friLevel() const { return _friLevel; }
    /// The guided first day: its step, its arrow and the one object that may be touched.
    [[nodiscard]] const Tutorial& tutorial() const { return *_tutorial; }

    // --- the day ------------------------------------------------------------------------------
    /// Enters the between-day shop mode.
    void startShop();
    /// Leaves the shop mode: the day's music, then the ready sign and the day.
    void endShop();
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
    /// The ready sign over the floor before the day starts.
    [[nodiscard]] engine::Image* readyImage() const { return _readyImg; }

    // --- shop mode ----------------------------------------------------------------------------
    /// Shows the markers of a view: "char" and "deco" the upgrade markers of their items,
    /// "plant" the plant place markers.
    void setBuyObj(const std::string& view);
    /// The plant management popup (the own plants, or the visited shop's).
    void showPopManage();
    /// Random adoption into a free slot of a management tab (1 to 3).
    void showRandPlant(int cate);
    /// Strengthening of the owned plant at `index` of the owned list.
    void showStrongPlant(int index);
    /// The shop mode's own popups by key: "shop" (an item), "plantList" (a place), "manage".
    void openShopPopup(const std::string& type, const std::any& data = {});
    /// The shop mode's popups; null for a screen set up without the asset registry.
    [[nodiscard]] PopShop* popShop() const { return _popShop; }
    [[nodiscard]] PopManage* popManage() const { return _popManage; }
    [[nodiscard]] PopPlantList* popPlantList() const { return _popPlantList; }
    [[nodiscard]] PopRandPlant* popRandPlant() const { return _popRandPlant; }
    [[nodiscard]] PopStrongPlant* popStrongPlant() const { return _popStrongPlant; }
    /// A burst of up to `count` sparkles from (px, py); the pool may give fewer.
    void createParticle(float px, float py, int count = 15);
    /// The upgrade markers by item, the plant place markers by place (index = place - 1).
    [[nodiscard]] const std::vector<BuyObj*>& buyObjs() const { return _buyObjs; }
    [[nodiscard]] const std::vector<PlantBuyObj*>& plantBuyObjs() const { return _plantBuyObjs; }
    /// The sparkles in flight, and their pool.
    [[nodiscard]] const std::vector<Particle*>& particles() const { return _particles; }
    [[nodiscard]] const PoolParticle* particlePool() const { return _pool.get(); }

private:
    class ScreenView;

    // Set-up and life cycle (InGame.cpp).
    void setUp();
    /// The attendance reward and the server's notices, each shown once.
    void showStartMessages();
    void initGame();
    void readyGame();
    void readyGameNext();
    void startGame();
    /// The day closed and emptied: no more touches, and the result 3 s later.
    void onDayCleared();
    void endGame();
    /// A delayed call of the day's start, end or tutorial: tied to this screen, and dropped by
    /// `cancelDayCalls`.
    void dayCall(std::function<void()> call, double seconds);
    /// Drops the ready sign's and the day's end's pending calls.
    void cancelDayCalls();
    void onGameTick(double passedTime);
    /// The bar, alert and pest sign, and the day's popups, wired to this screen and the game root.
    void buildBar();
    void buildPopups();
    // The shop mode's popups (InGamePopups.cpp).
    void buildShopPopups();
    /// The placement list, plant management, adoption and strengthening go when the day starts
    /// or the screen restarts.
    void closeShopPopups();
    /// The floor stops closing the placement list.
    void releaseFloor();
    /// The bar's level, rubies, gold, experience and word-of-mouth (not during a visit).
    void showPurse();
    [[nodiscard]] engine::Juggler& juggler() const { return _day->juggler(); }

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

    // Touch routing on the floor (InGameTouch.cpp).
    void initEvent();
    /// Gives one floor object the floor's touch handler (unless it has it).
    void attachTouch(FloorObject* object);
    void destroyEvent();
    void onFloorTouch(FloorObject* object, engine::Event& event);
    void checkLongPress();

    Main* _main = nullptr;
    DayHud* _hud = nullptr;
    DayServices _services;
    std::unique_ptr<FloorArt> _ownArt;
    // The floor's objects live in their own layer, the screen's first child; the day holds them.
    engine::Sprite* _floorLayer = nullptr;
    std::unique_ptr<ShopDay> _day;
    std::unique_ptr<ScreenView> _view;
    std::unique_ptr<Tutorial> _tutorial;
    bool _built = false;
    engine::ScopedListener _tick;
    std::vector<std::uint64_t> _dayCalls;

    bool _friFlag = false;
    std::string _friNick;
    int _friLevel = 0;
    double _seconds = 0;  // frame time since the screen was first shown
    engine::Image* _readyImg = nullptr;
    std::vector<std::pair<FloorObject*, engine::ScopedListener>> _touchListeners;

    // The finger resting on a floor object, for the long press.
    FloorObject* _pressObj = nullptr;
    double _pressStart = 0;
    bool _pressLong = false;

    // The heads-up bar and the day's popups (null without a runtime).
    std::unique_ptr<DayHud> _ownHud;
    InterLow* _interLow = nullptr;
    Alert* _alert = nullptr;
    WarningObj* _warning = nullptr;
    PopResult* _popResult = nullptr;
    PopPause* _popPause = nullptr;
    PopShop* _popShop = nullptr;
    PopManage* _popManage = nullptr;
    PopPlantList* _popPlantList = nullptr;
    PopRandPlant* _popRandPlant = nullptr;
    PopStrongPlant* _popStrongPlant = nullptr;
    std::uint64_t _floorCloseListener = 0;

    // Shop mode: markers (with their touch listeners, inactive for none) and sparkles.
    std::vector<BuyObj*> _buyObjs;
    std::vector<engine::ScopedListener> _buyListeners;
    std::vector<PlantBuyObj*> _plantBuyObjs;
    std::vector<engine::ScopedListener> _plantListeners;
    std::unique_ptr<PoolParticle> _pool;
    std::vector<Particle*> _particles;
};

}  // namespace petalia
