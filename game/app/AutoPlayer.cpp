#include "game/manager/AdMgr.h"
#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <limits>

#include "engine/app/FrameLoop.h"
#include "engine/display/DisplayObject.h"
#include "engine/event/TouchEvent.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/app/StateDump.h"
#include "game/manager/ItemMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/objects/Counter.h"
#include "game/objects/Cus.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"
#include "game/objects/Trash.h"
#include "game/objects/Wreath.h"
#include "game/day/ShopDay.h"
#include "game/screens/InGame.h"
#include "game/screens/Tutorial.h"
#include "game/screens/Intro.h"
#include "game/ui/FormClip.h"
#include "game/ui/PopLoading.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopMsg.h"
#include "game/ui/PopResult.h"
#include "game/ui/PopTerms.h"

namespace petalia {

namespace {

/// Care that must start now or the plant wilts first (a trip with a customer's bouquet takes ~10 s).
constexpr int kUrgentFrames = 450;
/// A customer who has this long left is served before anything else, even urgent care.
constexpr int kImpatientFrames = 450;
/// Frames a message stays up before it is answered, as a person reads it.
constexpr int kReadMessageFrames = 10;
/// Frames between two taps on a menu control that has not reacted yet.
constexpr int kMenuRetryFrames = 30;
/// The result's bonus is counted up 1.3 s after it opens, for 0.5 s: its numbers are read once
/// they have stood still this long after that.
constexpr int kResultCountFrames = 60;
constexpr int kResultStillFrames = 15;
/// How often a failed save may be sent again before the run gives up.
constexpr int kMaxResends = 3;
/// With no day finished in this many frames (three days' worth) the run is stuck.
constexpr int kStallFrames = 3 * ShopDay::DAY_FRAMES + 3000;

bool isHandTool(int item) {
    return item == ItemMgr::WATERING || item == ItemMgr::TONIC || item == ItemMgr::SPRAYER ||
           item == ItemMgr::PESTICIDE;
}

/// Whether what she holds is what `order` asks for (the test the counter and the phone make).
bool holdsFor(const Lumi& lumi, const Order& order) {
    if (order.type == Order::PLANT) {
        const PlantPtr& carried = lumi.getPlantData();
        return carried != nullptr && carried->data != nullptr && order.plant != nullptr &&
               carried->data->code() == order.plant->code() && lumi.handL() == order.wrap;
    }
    return order.type != Order::NOTHING && (lumi.handL() == order.type || lumi.handR() == order.type);
}

bool holdsAnything(const Lumi& lumi) {
    return lumi.getPlantData() != nullptr || lumi.handL() != Lumi::EMPTY || lumi.handR() != Lumi::EMPTY;
}

/// The middle of the first touchable named `name`, in stage points.
std::optional<engine::Point> controlPoint(engine::Stage& stage, const std::string& name) {
    std::optional<engine::Point> found;
    forEachTouchable(stage, [&](const engine::DisplayObject& object, const engine::Rectangle& bounds) {
        if (!found && object.name() == name) found = engine::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    });
    return found;
}

}  // namespace

// --- the finger ---------------------------------------------------------------------------------

void TapQueue::afterFrame() {
    if (_settling > 0) {
        --_settling;
        return;
    }
    if (_down) {
        const engine::Point at = _pending.front();
        _pending.pop_front();
        _down = false;
        _settling = SETTLE_FRAMES;
        _loop.pushTouch(engine::TouchPhase::ENDED, at.x, at.y);
        return;
    }
    if (_pending.empty()) return;
    const engine::Point at = _pending.front();
    _down = true;
    _loop.pushTouch(engine::TouchPhase::BEGAN, at.x, at.y);
}

// --- the day ------------------------------------------------------------------------------------

DayPlayer::DayPlayer(InGame& screen, TapQueue& taps) : _screen(screen), _game(screen.day()), _taps(taps) {}

void DayPlayer::afterFrame() {
    if (_game.gameState() != ShopDay::GAME_PLAY || _game.paused()) return;
    if (++_frames % DECIDE_EVERY != 0) return;
    if (!_taps.idle()) return;
    if (_game.tutoFlag()) {
        followArrow();
        return;
    }
    answerPhone();
    if (_taps.idle() && lumiIdle()) plan();
}

void DayPlayer::followArrow() {
    const Tutorial& tutorial = _screen.tutorial();
    FloorObject* target = tutorial.target();
    // A tutorial started again from its first step is followed again.
    if (tutorial.tutoStep() < _tutoTapped) _tutoTapped = -1;
    if (target == nullptr || _tutoTapped == tutorial.tutoStep()) return;
    _tutoTapped = tutorial.tutoStep();
    tapAll({target});
}

bool DayPlayer::lumiIdle() const {
    const Lumi& lumi = *_game.lumi();
    return _game.nowDest() == nullptr && _game.lumiPath().empty() && !lumi.walking() && !lumi.working();
}

void DayPlayer::tapAll(const std::vector<FloorObject*>& objects) {
    for (FloorObject* object : objects) _taps.tap(object->touchPoint());
}

void DayPlayer::answerPhone() {
    // After closing time a ringing phone is left to ring out: an answered call would hold the
    // day open until its order is met or lapses.
    Phone* phone = _game.getPhone();
    if (phone->level() == 0 || phone->state() != Phone::BELL || _game.clearFlag()) return;
    const auto& queue = _game.lumiPath();
    if (_game.nowDest() == phone || std::find(queue.begin(), queue.end(), phone) != queue.end()) return;
    tapAll({phone});
}

void DayPlayer::plan() {
    const Lumi& lumi = *_game.lumi();
    if (holdsAnything(lumi)) {
        clearHands(lumi);
        return;
    }
    _lastClear = nullptr;
    if (returnSunnedPlant()) return;
    const Cus* first = customerWaiting();
    const bool impatient = first != nullptr && first->patienceLeft() < kImpatientFrames;
    const auto care = careList();
    if (!impatient && !care.empty() && care.front().framesLeft < kUrgentFrames && careForPlants()) return;
    if (serveOrders()) return;
    careForPlants();
}

std::vector<DayPlayer::Care> DayPlayer::careList() const {
    std::vector<Care> list;
    const auto add = [&list](PlantPlace* place) {
        const PlantPtr& plant = place->getPlantData();
        if (plant == nullptr) return;
        if (plant->state == Plant::BUBBLE && plant->order != 0) {
            list.push_back({place, plant->order, plant->bug, place->patience() - plant->time});
        } else if (plant->bug) {
            list.push_back({place, 0, true, std::numeric_limits<int>::max()});
        }
    };
    for (Flowerbq* bucket : _game.getVFlowerObj()) add(bucket);
    for (Flowerpot* pot : _game.getVFPotObj()) add(pot);
    std::stable_sort(list.begin(), list.end(), [](const Care& a, const Care& b) { return a.framesLeft < b.framesLeft; });
    return list;
}

bool DayPlayer::careForPlants(std::vector<int> held) {
    Table* table = _game.table();
    const bool tableFree = table->visible() && table->plant() == nullptr && !table->sunning();
    const std::size_t hands = 2 - held.size();
    std::vector<int> fetch;
    std::vector<FloorObject*> targets;
    // Takes `item` for `place` from her hands or from its table, if a hand is left for it.
    const auto use = [&](FloorObject* place, int item) {
        const auto inHand = std::find(held.begin(), held.end(), item);
        if (inHand != held.end()) {
            held.erase(inHand);
        } else {
            const TableObj* tool = _game.tool(item);
            if (fetch.size() == hands || tool == nullptr || !tool->visible()) return;
            fetch.push_back(item);
        }
        if (std::find(targets.begin(), targets.end(), place) == targets.end()) targets.push_back(place);
    };
    const auto care = careList();
    // Requests first, the most urgent first: a request left waiting wilts the plant, pests do not.
    for (const Care& c : care) {
        if (c.request == ItemMgr::STABLE) {
            // A sunlight trip is a trip of its own: she carries the pot with empty hands.
            if (targets.empty() && held.empty() && tableFree) {
                tapAll({c.place, table});
                return true;
            }
            continue;
        }
        if (isHandTool(c.request)) use(c.place, c.request);
    }
    // Then pesticide for pests, with the hands left over.
    for (const Care& c : care) {
        if (c.pests && c.request != ItemMgr::PESTICIDE && c.request != ItemMgr::STABLE) use(c.place, ItemMgr::PESTICIDE);
    }
    if (targets.empty()) return false;
    // A tool queued twice is queued once: she fetches the first one alone and plans again with
    // it in her hand.
    std::vector<FloorObject*> taps;
    for (auto item = fetch.begin(); item != fetch.end(); ++item) {
        if (std::find(fetch.begin(), item, *item) != item) {
            tapAll({_game.tool(*item)});
            return true;
        }
        taps.push_back(_game.tool(*item));
    }
    taps.insert(taps.end(), targets.begin(), targets.end());
    tapAll(taps);
    return true;
}

bool DayPlayer::returnSunnedPlant() {
    Table* table = _game.table();
    if (table->plant() == nullptr || table->sunning()) return false;
    FloorObject* place = placeFor(*table->plant());
    if (place == nullptr) return false;
    tapAll({table, place});
    return true;
}

const Cus* DayPlayer::customerWaiting() const {
    const Cus* first = _game.getWaitCus()[0];
    if (first == nullptr || first->state() != Cus::BUBBLE || !first->order()) return nullptr;
    return first;
}

bool DayPlayer::serveOrders() {
    if (const Cus* first = customerWaiting()) {
        auto taps = goodsFor(*first->order());
        if (!taps.empty()) {
            taps.push_back(_game.counter());
            tapAll(taps);
            return true;
        }
    }
    Phone* phone = _game.getPhone();
    if (phone->level() > 0 && phone->state() == Phone::BUBBLE && phone->order()) {
        auto taps = goodsFor(*phone->order());
        if (!taps.empty()) {
            taps.push_back(phone);
            tapAll(taps);
            return true;
        }
    }
    return false;
}

void DayPlayer::clearHands(const Lumi& lumi) {
    FloorObject* next = nullptr;
    Phone* phone = _game.getPhone();
    const PlantPtr& carried = lumi.getPlantData();
    Table* table = _game.table();
    const Cus* first = customerWaiting();
    if (first != nullptr && holdsFor(lumi, *first->order())) {
        next = _game.counter();
    } else if (phone->state() == Phone::BUBBLE && phone->order() && holdsFor(lumi, *phone->order())) {
        next = phone;
    } else if (carried != nullptr) {
        if (carried->state == Plant::BUBBLE && carried->order == ItemMgr::STABLE && table->visible() &&
            table->plant() == nullptr && !table->sunning()) {
            next = table;
        } else if (carried->pos != 0 && lumi.handL() == Lumi::EMPTY) {
            next = placeFor(*carried);
        }
    } else {
        // Tools in her hands go to plants that want them, with more fetched if a hand is free.
        std::vector<int> held;
        for (const int item : {lumi.handL(), lumi.handR()}) {
            if (item != Lumi::EMPTY) held.push_back(item);
        }
        if (std::all_of(held.begin(), held.end(), isHandTool) && careForPlants(held)) return;
    }
    // The same errand twice in a row changed nothing: what she holds is of no use.
    if (next == nullptr || next == _lastClear) next = _game.trash();
    _lastClear = next;
    tapAll({next});
}

std::vector<FloorObject*> DayPlayer::goodsFor(const Order& order) const {
    if (order.type == ItemMgr::SEED || order.type == ItemMgr::ETC) {
        TableObj* tool = _game.tool(order.type);
        if (tool == nullptr || !tool->visible()) return {};
        return {tool};
    }
    if (order.type != Order::PLANT || order.plant == nullptr) return {};
    const std::string& code = order.plant->code();
    const auto selling = [&code](const auto* place) { return place->isSell() && place->plantData()->code() == code; };
    const std::string& kind = order.plant->cate();
    if (kind == "A") {
        TableObj* wrapping = _game.tool(order.wrap);
        if (wrapping == nullptr || !wrapping->visible()) return {};
        for (Flowerbq* bucket : _game.getVFlowerObj()) {
            if (selling(bucket)) return {bucket, wrapping};
        }
        return {};
    }
    if (kind == "H") {
        for (Wreath* wreath : _game.getVWreathObj()) {
            if (selling(wreath)) return {wreath};
        }
        return {};
    }
    for (Flowerpot* pot : _game.getVFPotObj()) {
        if (selling(pot)) return {pot};
    }
    return {};
}

FloorObject* DayPlayer::placeFor(const Plant& plant) const {
    if (plant.data == nullptr) return nullptr;
    const std::string& kind = plant.data->cate();
    if (kind == "A") return nullptr;
    if (kind == "H") {
        FloorObject* found = nullptr;
        for (Wreath* wreath : _game.getVWreathObj()) {
            if (wreath->isSell() || !wreath->visible()) continue;
            if (wreath->pos() == plant.pos) return wreath;
            if (found == nullptr) found = wreath;
        }
        return found;
    }
    const bool large = kind == "G";
    FloorObject* found = nullptr;
    for (Flowerpot* pot : _game.getVFPotObj()) {
        if (pot->isSell() || (pot->pos() >= Flowerpot::FIRST_LARGE) != large) continue;
        if (pot->pos() == plant.pos) return pot;
        if (found == nullptr) found = pot;
    }
    return found;
}

// --- the program --------------------------------------------------------------------------------

AutoPlayer::AutoPlayer(int days, Main& main, engine::FrameLoop& loop, std::FILE* out)
    : _days(days), _main(main), _loop(loop), _out(out), _taps(loop) {}

void AutoPlayer::stop(std::string failure) {
    if (_quitting) return;
    _failure = std::move(failure);
    _quitting = true;
    _loop.requestQuit();
}

void AutoPlayer::afterFrame() {
    ++_frame;
    _taps.afterFrame();
    if (_quitting || !_taps.idle()) return;
    if (_frame - _progressFrame > kStallFrames) {
        stop("no day has ended in " + std::to_string(kStallFrames) + " frames");
        return;
    }
    const PopTerms* terms = _main.terms();
    if (terms != nullptr && terms->isShown()) {
        agreeToTerms();
        return;
    }
    Game* game = _main.game();
    if (game == nullptr) return;
    if (closeAdvertising()) return;
    const PopMsg* message = game->message();
    if (message != nullptr && message->isShowing()) {
        if (_messageSince < 0) _messageSince = _frame;
        if (_frame - _messageSince >= kReadMessageFrames && !answerMessage()) return;
        return;
    }
    _messageSince = -1;
    if (game->loading()->visible()) return;
    if (game->nowScreen() == "intro") {
        if (game->intro()->isTouchable() && _frame >= _waitUntil) {
            tapControl("intro");
            _waitUntil = _frame + kMenuRetryFrames;
        }
        return;
    }
    if (nameTheShop(*game)) return;
    playScreen(*game->inGame());
}

void AutoPlayer::readResult(const ShopDay& game, const PopResult& result) {
    if (_resultSince < 0) {
        _resultSince = _frame;
        _resultRead = false;
        _shownGold = -1;
    }
    if (_resultRead) {
        if (_frame >= _waitUntil) {
            tapControl("resultBackBtn");
            _waitUntil = _frame + kMenuRetryFrames;
        }
        return;
    }
    const int shownGold = result.goldNum().num();
    if (shownGold != _shownGold) {
        _shownGold = shownGold;
        _stillSince = _frame;
    }
    if (!result.backActive() || _frame - _resultSince < kResultCountFrames || _frame - _stillSince < kResultStillFrames) {
        return;
    }
    const int shownExp = result.expNum().num();
    ++_daysPlayed;
    _progressFrame = _frame;
    _resultRead = true;
    std::fprintf(_out, "day %d: served %d, lost %d, gold %d (+%d), exp %d (+%d), level %d\n", _daysPlayed,
                 game.cusServed(), game.cusLost(), game.getGold(), shownGold, game.getExp(), shownExp, game.getLevel());
    std::fflush(_out);
    if (shownGold != game.getDayGold() || shownExp != game.getDayExp()) {
        stop("day " + std::to_string(_daysPlayed) + "'s result showed gold " + std::to_string(shownGold) +
             " and exp " + std::to_string(shownExp) + ", the purse holds " + std::to_string(game.getDayGold()) +
             " and " + std::to_string(game.getDayExp()));
    }
}

void AutoPlayer::agreeToTerms() {
    if (_frame < _waitUntil) return;
    const PopTerms& terms = *_main.terms();
    if (terms.chk1()->currentFrame() != PopTerms::TICKED) {
        tapControl("chk1");
    } else if (terms.chk2()->currentFrame() != PopTerms::TICKED) {
        tapControl("chk2");
    } else {
        tapControl("okBtn");
    }
    _waitUntil = _frame + 2;
}

bool AutoPlayer::answerMessage() {
    const nlohmann::json shown = _main.game()->message()->describe();
    const std::string key = shown.value("key", "");
    // Notices only need their OK; a failed save is sent again by its OK; the others end the run.
    if (key == "conn_resave") {
        if (++_resends > kMaxResends) {
            stop("the day's save failed " + std::to_string(kMaxResends + 1) + " times");
            return false;
        }
    } else if (key != "attend" && key != "notice" && key != "end_charge") {
        stop("the game showed the message \"" + key + "\"");
        return false;
    }
    _messageSince = -1;
    return tapControl("okBtn");
}

bool AutoPlayer::closeAdvertising() {
    if (!AdMgr::hasInstance()) return false;
    const AdMgr& ads = AdMgr::getInstance();
    // A full-screen advertisement or a cross-promotion covers the game: closed as a player does.
    const std::string network = ads.fullScreenShowing();
    const char* close = !network.empty() ? "interstitialClose" : ads.openPopup() != nullptr ? "adKestoClose" : nullptr;
    if (close == nullptr) return false;
    _progressFrame = _frame;
    if (tapControl(close)) {
        std::fprintf(_out, "advertisement closed: %s\n", network.empty() ? "cross-promotion" : network.c_str());
        std::fflush(_out);
    }
    return true;
}

bool AutoPlayer::tapControl(const std::string& name) {
    const auto at = controlPoint(_loop.stage(), name);
    if (!at) return false;
    _taps.tap(*at);
    return true;
}

void AutoPlayer::playScreen(InGame& screen) {
    ShopDay& game = screen.day();
    // A pause is the watcher's: it lasts as long as they like and is no stall.
    if (game.paused()) {
        ++_progressFrame;
        return;
    }
    if (_daysPlayed >= _days) {
        // The last result's save went out when it opened; quit once it is answered.
        if (!ConnectMgr::hasInstance() || !ConnectMgr::getInstance().inFlight()) {
            _quitting = true;
            _loop.requestQuit();
        }
        return;
    }
    const PopResult* result = screen.popResult();
    if (result != nullptr && result->visible()) {
        readResult(game, *result);
        return;
    }
    _resultSince = -1;
    switch (game.gameState()) {
        case ShopDay::GAME_PLAY:
            _shopSteps = 0;
            if (!_dayPlayer) _dayPlayer.emplace(screen, _taps);
            _dayPlayer->afterFrame();
            return;
        case ShopDay::GAME_SHOP:
            if (growShop(screen)) return;
            if (_frame >= _waitUntil) {
                tapControl("playBtn");
                _waitUntil = _frame + kMenuRetryFrames;
            }
            return;
        default:
            return;
    }
}

}  // namespace petalia
