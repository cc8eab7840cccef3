#include "game/manager/ItemMgr.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/Phone.h"
#include "game/objects/PlantObj.h"
#include "game/objects/PopOrder.h"
#include "game/objects/Table.h"
#include "game/objects/Wreath.h"
#include "game/path/JPoint.h"
#include "game/screens/DayDumpJson.h"
#include "game/screens/InGame.h"

namespace petalia {

namespace daydump {

nlohmann::json itemName(int item) {
    static constexpr const char* kNames[ItemMgr::MAX_ITEM] = {
        "FLOOR",  "OTABLE",  "STABLE",  "PTABLE",  "FTABLE",  "COUNTER", "WINDOW",    "MAT",
        "TRASH",  "PHONE",   "CANDLE",  "SEED",    "ETC",     "WATERING", "TONIC",    "SPRAYER",
        "PESTICIDE", "BUCKET1", "BUCKET2", "BUCKET3", "BUCKET4", "BUCKET5", "BUCKET6", "BUCKET7",
        "BUCKET8", "BUCKET9", "BASKET", "WRAPPER", "LUMI",   "ALBA1",   "ALBA2",     "ALBA3"};
    if (item < 0 || item >= ItemMgr::MAX_ITEM) return nullptr;
    return kNames[item];
}

nlohmann::json orderJson(const Order& order) {
    nlohmann::json out{{"type", order.type == Order::PLANT ? nlohmann::json("plant")
                                 : order.type == Order::NOTHING ? nlohmann::json("nothing")
                                                                : itemName(order.type)}};
    if (order.plant != nullptr) out["plant"] = order.plant->code();
    if (order.wrap != Order::NO_WRAP) out["wrap"] = itemName(order.wrap);
    return out;
}

std::string destinationName(const Destination* dest) {
    if (dest == nullptr) return {};
    if (const auto* object = dynamic_cast<const FloorObject*>(dest); object != nullptr && object->touchArea()) {
        return object->touchArea()->name();
    }
    return "JPoint(" + std::to_string(dest->dx()) + "," + std::to_string(dest->dy()) + ")";
}

}  // namespace daydump

namespace {

using daydump::itemName;
using daydump::destinationName;
using daydump::orderJson;

const char* stateName(int state) {
    switch (state) {
        case InGame::GAME_READY: return "ready";
        case InGame::GAME_PLAY: return "play";
        case InGame::GAME_OVER_READY: return "over";
        case InGame::GAME_SHOP: return "shop";
        default: return "unknown";
    }
}

const char* phoneStateName(int state) {
    switch (state) {
        case Phone::WAIT: return "wait";
        case Phone::BELL: return "bell";
        case Phone::BUBBLE: return "bubble";
        case Phone::ACT: return "act";
        default: return "unknown";
    }
}

nlohmann::json plantJson(const PlantPtr& plant) {
    if (plant == nullptr) return nullptr;
    return {{"code", plant->data->code()},
            {"state", plant->state == Plant::BUBBLE ? "bubble" : "wait"},
            {"time", plant->time},
            {"request", plant->order != 0 ? itemName(plant->order) : nlohmann::json(nullptr)},
            {"bug", plant->bug},
            {"bugTime", plant->bugTime},
            {"bloom", plant->data->bloom},
            {"pos", plant->pos}};
}

nlohmann::json placeJson(const PlantPlace& place, const std::string& name, int delay) {
    nlohmann::json out{{"name", name}, {"pos", place.pos()}, {"cell", {place.dx(), place.dy()}}, {"chk", place.chk()}};
    const PlantPtr& plant = place.getPlantData();
    out["plant"] = plantJson(plant);
    if (plant != nullptr) {
        const int limit = plant->state == Plant::BUBBLE ? place.patience() : delay;
        out["framesLeft"] = limit - plant->time;
        out["bubbleStage"] = place.bubble().visible() ? nlohmann::json(place.bubble().stage()) : nlohmann::json(nullptr);
    }
    return out;
}

}  // namespace

nlohmann::json InGame::dumpDay() const {
    nlohmann::json day;
    day["state"] = stateName(_gameState);
    day["paused"] = _pauseFlag;
    day["frame"] = _gTime;
    day["maxFrames"] = _gMaxTime;
    const auto [minutes, seconds] = timeLeft();
    day["clock"] = std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    day["closed"] = _clearFlag;
    day["bugAlarm"] = _isBug;
    if (!_built) return day;

    nlohmann::json lumi;
    lumi["cell"] = {_lumi->dx(), _lumi->dy()};
    lumi["x"] = _lumi->x();
    lumi["y"] = _lumi->y();
    lumi["walking"] = _lumi->walking();
    lumi["working"] = _lumi->working() ? nlohmann::json(_lumi->workKind()) : nlohmann::json(nullptr);
    lumi["style"] = _lumi->bodyAnimation();
    lumi["destination"] = _nowDest != nullptr ? nlohmann::json(destinationName(_nowDest)) : nlohmann::json(nullptr);
    lumi["queue"] = nlohmann::json::array();
    for (const Destination* dest : _lumiPath) lumi["queue"].push_back(destinationName(dest));
    lumi["handL"] = itemName(_lumi->handL());
    lumi["handR"] = itemName(_lumi->handR());
    lumi["plant"] = plantJson(_lumi->getPlantData());
    day["lumi"] = lumi;

    day["pots"] = nlohmann::json::array();
    for (const Flowerpot* pot : _vFPot) {
        day["pots"].push_back(placeJson(*pot, pot->touchArea()->name(), pot->requestDelay()));
    }
    day["buckets"] = nlohmann::json::array();
    for (const Flowerbq* bucket : _vFlower) {
        auto out = placeJson(*bucket, bucket->touchArea()->name(), bucket->requestDelay());
        out["shown"] = bucket->visible();
        day["buckets"].push_back(out);
    }
    day["wreaths"] = nlohmann::json::array();
    for (const Wreath* stand : _vWreath) {
        day["wreaths"].push_back({{"name", stand->touchArea()->name()},
                                  {"pos", stand->pos()},
                                  {"chk", stand->chk()},
                                  {"plant", plantJson(stand->getPlantData())}});
    }
    day["table"] = {{"shown", _table->visible()},
                    {"chk", _table->chk()},
                    {"sunning", _table->sunning()},
                    {"plant", plantJson(_table->plant())}};
    nlohmann::json phone{{"level", _phone->level()},
                         {"state", phoneStateName(_phone->state())},
                         {"count", _phone->count()},
                         {"stage", _phone->stage()},
                         {"chk", _phone->chk()}};
    phone["order"] = _phone->order() ? orderJson(*_phone->order()) : nlohmann::json(nullptr);
    day["phone"] = phone;
    day.update(dumpCustomers());
    day["workers"] = dumpWorkers();
    day["tutorial"] = dumpTutorial();
    day["visit"] = nullptr;
    if (_friFlag) {
        const bool welcome = _alert != nullptr && _alert->visible();
        day["visit"] = {{"nick", _friNick}, {"level", _friLevel}, {"welcome", welcome ? nlohmann::json(_alert->message()) : nlohmann::json(nullptr)}};
    }
    day.update(dumpShop());
    return day;
}

}  // namespace petalia
