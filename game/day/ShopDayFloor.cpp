/*
 * Builds the shop floor from fixed position tables, keeps the shopkeeper's errand queue and sorts
 * the floor's drawing order. `drawGame` hands ownership of the objects to the container and keeps
 * raw pointers in the day's lists, which the other methods work on. An errand enters through
 * `orderMoveLumi`, waits in `_lumiPath` and becomes `_nowDest` in `moveLumi`; `setPathChk` then
 * brings the marks on the objects into line with both. The order in which `drawGame` adds children
 * matters, because `setDepOrder` sorts from a fixed child index.
 */
#include "game/day/ShopDay.h"

#include <algorithm>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/Alba.h"
#include "game/objects/Counter.h"
#include "game/objects/Cus.h"
#include "game/objects/Deco.h"
#include "game/objects/FloorArt.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"
#include "game/objects/Trash.h"
#include "game/objects/Wreath.h"
#include "game/path/JPoint.h"

namespace petalia {

namespace {

// A position in the floor container's coordinates, as opposed to a GridCell, which counts cells of
// the path grid.
struct Placed {
    float x;
    float y;
};

constexpr GridCell kWayPoints[] = {{7, 8}, {10, 1}, {12, 1}, {12, 5}, {12, 3}, {12, 2}, {4, 2}, {11, 2}, {8, 7}};
constexpr Placed kPlantTables[] = {{2, 50}, {174, 50}, {346, 50}};
constexpr Placed kSideTables[] = {{315, 171}, {315, 267}, {685, 171}, {685, 267}};
constexpr const char* kSideTableTextures[] = {"oTable", "oTable", "oTableS", "oTableS"};
constexpr Placed kFlowerTables[] = {{11, 168}, {11, 249}, {11, 329}};

// The cell and the picture's point are given separately and nothing derives one from the other, so
// moving a tool means changing both.
struct ToolPlace {
    int item;
    const char* texture;
    GridCell cell;
    Placed at;
};
constexpr ToolPlace kTools[] = {
    {ItemMgr::WATERING, "watering", {5, 2}, {345, 175}},   {ItemMgr::TONIC, "tonic", {6, 2}, {405, 175}},
    {ItemMgr::SPRAYER, "sprayer", {7, 2}, {455, 175}},     {ItemMgr::PESTICIDE, "pesticide", {5, 5}, {345, 270}},
    {ItemMgr::SEED, "seed", {6, 5}, {405, 270}},           {ItemMgr::ETC, "etc", {7, 5}, {455, 270}},
    {ItemMgr::BASKET, "basket", {16, 2}, {730, 180}},      {ItemMgr::WRAPPER, "wrapper", {16, 5}, {730, 275}},
};

// Runs parallel to `kBuckets`: entry i of both describes the same bucket, so the two must keep the
// same length and order.
constexpr GridCell kBucketCells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 4}, {1, 4}, {2, 4}};
// The y values step by one within a row (170, 171, 172) so that the depth sort draws a row from
// left to right; at equal heights it would draw the right one first.
constexpr Placed kBuckets[] = {{40, 170}, {90, 171},  {140, 172}, {40, 250}, {90, 251},
                               {140, 252}, {40, 330}, {90, 331},  {140, 332}};

// Column of the cell for the pot at the same index in `kPots`; the row is 0 for all 21. Pots above
// one another share a cell: entries 0 and 3, at (29, 51) and (29, 103), both use column 0.
constexpr int kPotColumns[] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 9, 6, 7, 9, 14, 15, 17};
constexpr Placed kPots[] = {{29, 51},  {88, 51},  {147, 51},  {29, 103}, {88, 103},  {147, 103}, {201, 51},
                            {260, 51}, {319, 51}, {201, 103}, {260, 103}, {319, 103}, {372, 51}, {431, 51},
                            {490, 51}, {372, 103}, {431, 103}, {490, 103}, {678, 91}, {725, 91}, {772, 91}};
// Pot places continue after the buckets' 1 to 9, so the 21 pots take 10 to 30.
constexpr int kFirstPotPlace = 10;

constexpr GridCell kWreathCells[] = {{0, 6}, {2, 6}};
constexpr Placed kWreaths[] = {{53, 440}, {128, 440}};

constexpr GridCell kLumiCell{11, 5};
constexpr GridCell kCusCell{6, 8};

struct WorkerPlace {
    const char* kind;
    GridCell cell;
};
constexpr WorkerPlace kWorkers[] = {{"alba1", {4, 2}}, {"alba2", {11, 2}}, {"alba3", {4, 7}}, {"alba4", {7, 8}}};
}  // namespace

// Adds the object to the container, which owns it from then on, and files the raw pointer. `check`
// puts it among the objects whose errand marks `setPathChk` refreshes; `depth` puts it in the
// sorted list, which is right only for children from DEPTH_BASE on.
template <class T>
T* ShopDay::addFloorObject(std::unique_ptr<T> object, bool check, bool depth) {
    T* raw = _container.addChild(std::move(object));
    _allObj.push_back(raw);
    if (check) _allChkObj.push_back(raw);
    if (depth) _allDepObj.push_back(raw);
    return raw;
}

// Children added before the candle must number exactly DEPTH_BASE. Starting from an empty
// container that is 1 floor, 9 way points, 3 plant tables, window, table, mat, 4 side tables and 3
// flower tables: 23, so the candle gets index 23. Adding or removing a child in that stretch means
// changing DEPTH_BASE too.
void ShopDay::drawGame() {
    _floor = _container.addChild(std::make_unique<engine::Image>(art().background("game10000")));
    _floor->setTouchable(false);

    for (const GridCell cell : kWayPoints) {
        auto point = std::make_unique<JPoint>(art().picture("tPoint0000"), cell.gx, cell.gy);
        // Way points are placed from their cell alone, unlike the furniture, whose points are
        // written out in the tables.
        const engine::Point at = FloorGrid::cellPoint(cell);
        point->setPosition(at.x, at.y);
        _vPoint.push_back(_container.addChild(std::move(point)));
    }

    // Decos stay out of `_allObj`, which is why `updateGame` initialises them in a loop of their
    // own.
    const auto addDeco = [this](int item, const char* texture, Placed at) {
        Deco* deco = _container.addChild(std::make_unique<Deco>(*this, item, texture));
        deco->setPosition(at.x, at.y);
        _decos.push_back(deco);
        return deco;
    };
    for (const Placed at : kPlantTables) addDeco(ItemMgr::PTABLE, "pTable", at);
    addDeco(ItemMgr::WINDOW, "window", {533, 0});
    // Takes errands but no depth sorting: it is added before the candle, below the range that
    // `setDepOrder` arranges.
    _table = addFloorObject(std::make_unique<Table>(*this, ItemMgr::STABLE, "sTable", 12, 0), true, false);
    _table->setPosition(542, 69);
    addDeco(ItemMgr::MAT, "mat", {349, 396});
    for (std::size_t i = 0; i < std::size(kSideTables); ++i) addDeco(ItemMgr::OTABLE, kSideTableTextures[i], kSideTables[i]);
    for (const Placed at : kFlowerTables) addDeco(ItemMgr::FTABLE, "fTable", at);

    // From here on the drawing order follows the height on the floor.
    Deco* candle = addDeco(ItemMgr::CANDLE, "candle", {302, 440});
    _allDepObj.push_back(candle);
    _trash = addFloorObject(std::make_unique<Trash>(*this, ItemMgr::TRASH, "trash", 3, 6), true, true);
    _trash->setPosition(173, 440);
    _phone = addFloorObject(std::make_unique<Phone>(*this, ItemMgr::PHONE, "phone", 10, 6), true, true);
    _phone->setPosition(497, 440);
    _counter = addFloorObject(std::make_unique<Counter>(*this, ItemMgr::COUNTER, "counter", 12, 6), true, true);
    _counter->setPosition(550, 440);
    for (const ToolPlace& tool : kTools) {
        TableObj* object = addFloorObject(
            std::make_unique<TableObj>(*this, tool.item, tool.texture, tool.cell.gx, tool.cell.gy), true, true);
        object->setPosition(tool.at.x, tool.at.y);
        _tools.push_back(object);
    }
    // `BUCKET1 + i` relies on the nine bucket items having consecutive ids. The place number
    // passed next to it starts at 1, not 0.
    for (int i = 0; i < 9; ++i) {
        const auto index = static_cast<std::size_t>(i);
        Flowerbq* bucket = addFloorObject(std::make_unique<Flowerbq>(*this, ItemMgr::BUCKET1 + i, i + 1,
                                                                     kBucketCells[index].gx, kBucketCells[index].gy),
                                          true, true);
        bucket->setPosition(kBuckets[index].x, kBuckets[index].y);
        _vFlower.push_back(bucket);
    }
    for (std::size_t i = 0; i < std::size(kPots); ++i) {
        Flowerpot* pot = addFloorObject(
            std::make_unique<Flowerpot>(*this, kFirstPotPlace + static_cast<int>(i), kPotColumns[i], 0), true, true);
        pot->setPosition(kPots[i].x, kPots[i].y);
        _vFPot.push_back(pot);
    }
    for (int i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(i);
        Wreath* stand = addFloorObject(
            std::make_unique<Wreath>(*this, i, kWreathCells[index].gx, kWreathCells[index].gy), true, true);
        stand->setPosition(kWreaths[index].x, kWreaths[index].y);
        _vWreath.push_back(stand);
    }
    // The shopkeeper, workers and customers are not in `_allObj`, so the `init` loop over that
    // list does not reach them.
    _lumi = _container.addChild(std::make_unique<Lumi>(*this, kLumiCell));
    _allDepObj.push_back(_lumi);
    for (const WorkerPlace& worker : kWorkers) {
        Alba* alba = _container.addChild(std::make_unique<Alba>(*this, worker.kind, worker.cell));
        _vAlba.push_back(alba);
        addDepthObject(alba);
    }
    _vCusTest.reserve(CUS_COUNT);
    _vCusPool.reserve(CUS_COUNT);
    _vCus.reserve(CUS_COUNT);
    // Both lists start with the 15 customers in creation order, while `_vCus` stays empty: nobody
    // is on the floor yet.
    for (int i = 0; i < CUS_COUNT; ++i) {
        Cus* cus = _container.addChild(std::make_unique<Cus>(*this, i, kCusCell));
        _vCusTest.push_back(cus);
        _vCusPool.push_back(cus);
        addDepthObject(cus);
    }

}

// Null and objects already listed are ignored, so a repeated call cannot enter a walker twice.
void ShopDay::addDepthObject(engine::DisplayObject* object) {
    if (object == nullptr || std::find(_allDepObj.begin(), _allDepObj.end(), object) != _allDepObj.end()) return;
    _allDepObj.push_back(object);
}

TableObj* ShopDay::tool(int item) const {
    const auto found = std::find_if(_tools.begin(), _tools.end(), [item](const TableObj* t) { return t->item() == item; });
    return found != _tools.end() ? *found : nullptr;
}

void ShopDay::initFloor() {
    const int level = ItemMgr::getInstance().getItem(ItemMgr::FLOOR);
    // Level 0 doubles as "nothing loaded yet", so the first call sets the texture whatever the
    // level; later calls return early while a non-zero level is unchanged.
    if (_floorLevel != 0 && _floorLevel == level) return;
    _floorLevel = level;
    // Texture names count from 1: frame 0 gives "game10000", the picture `drawGame` starts with,
    // and frame 2 gives "game30000".
    const int look = ItemMgr::getInstance().getCurrentFrm(ItemMgr::FLOOR) + 1;
    _floor->setTexture(art().background("game" + std::to_string(look) + "0000"));
    _floor->readjustSize();
}

// --- the shopkeeper's errands -------------------------------------------------------------------

std::optional<GridPath> ShopDay::findPath(GridCell from, const Destination& to) {
    return _aStar.findPath(from.gx, from.gy, to.dx(), to.dy());
}

std::optional<GridPath> ShopDay::findPath(const Destination& from, const Destination& to) {
    return findPath(GridCell{from.dx(), from.dy()}, to);
}

// From idle, ordering A queues it and `moveLumi` takes it out at once as the current errand.
// Ordering B then leaves it waiting, and ordering A or B again changes nothing and plays no sound.
void ShopDay::orderMoveLumi(Destination* dest) {
    if (dest == nullptr || dest == _nowDest) return;
    if (std::find(_lumiPath.begin(), _lumiPath.end(), dest) != _lumiPath.end()) return;
    _lumiPath.push_back(dest);
    playSound(sfx::QUEUED);
    if (_nowDest == nullptr) moveLumi();
    setPathChk();
}

// The current errand has already left the queue, so cancelling cannot stop a walk under way.
bool ShopDay::cancelLumiPath(Destination* dest) {
    const auto found = std::find(_lumiPath.begin(), _lumiPath.end(), dest);
    if (dest == nullptr || dest == _nowDest || found == _lumiPath.end()) return false;
    _lumiPath.erase(found);
    setPathChk();
    return true;
}

void ShopDay::moveLumi() {
    // Cleared first so that an empty queue leaves her idle; `orderMoveLumi` starts a new errand at
    // once only when this is null.
    _nowDest = nullptr;
    if (!_lumiPath.empty()) {
        _nowDest = _lumiPath.front();
        _lumiPath.pop_front();
    }
    if (_nowDest != nullptr) {
        // The path starts at the cell she stands on now. A search without a result is passed on to
        // `setDest` as an empty optional.
        _lumi->setDest(_nowDest, findPath(GridCell{_lumi->dx(), _lumi->dy()}, *_nowDest));
    } else {
        _lumi->setDest(nullptr, GridPath{});
    }
    setPathChk();
}

// Works the marks out afresh from `_nowDest` and the queue, so it has to run after a change to
// either. The current object keeps the mark set on the first line, since the loop skips it when it
// is not queued.
void ShopDay::setPathChk() {
    if (_nowDest != nullptr) _nowDest->setChk(Destination::CHK_CURRENT);
    for (FloorObject* object : _allChkObj) {
        const bool queued = std::find(_lumiPath.begin(), _lumiPath.end(), object) != _lumiPath.end();
        if (queued) {
            object->setChk(Destination::CHK_QUEUED);
        } else if (object != _nowDest) {
            object->setChk(Destination::CHK_NONE);
        }
    }
}

// --- depth order --------------------------------------------------------------------------------

void ShopDay::setDepOrder() {
    // Higher on the floor is drawn first; at one height the one further right; objects on one
    // point (customers waiting in the pool at the door) keep their list order.
    _depthOrder.apply(_container, DEPTH_BASE, _allDepObj, [](const engine::DisplayObject& a, const engine::DisplayObject& b) {
        // Pots at (29, 51) and (88, 51) are drawn right one first; one at y 103 comes after both
        // and covers them where they overlap.
        if (a.y() != b.y()) return a.y() < b.y();
        return a.x() > b.x();
    });
}

}  // namespace petalia
