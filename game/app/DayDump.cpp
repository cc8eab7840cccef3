/*
 * Turns the running day into one JSON object by reading the objects' accessors. dumpDay writes the
 * clock fields first, stops there while the floor is not built, and otherwise goes on through
 * shopkeeper, plant places and tools. It then merges in the members that customersJson and
 * shopJson return. The functions in daydump are shared with the other dump sources, while those in
 * the unnamed namespace serve dumpDay alone. Something absent is mostly written as null, but
 * orderJson and placeJson leave some keys out instead.
 */
#include "game/app/DayDump.h"

#include "game/app/DayDumpJson.h"
#include "game/day/ShopDay.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/Counter.h"
#include "game/objects/Deco.h"
#include "game/objects/FloorClip.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/Phone.h"
#include "game/objects/PlantObj.h"
#include "game/objects/PopOrder.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"
#include "game/objects/Trash.h"
#include "game/objects/Wreath.h"
#include "game/path/JPoint.h"
#include "game/screens/InGame.h"
#include "game/screens/Tutorial.h"

namespace petalia {

namespace daydump {

// The item number is the index into the table, so the names must stand in the order of ItemMgr's
// constants: 11 gives "SEED", 13 gives "WATERING". A constant added without its name would shift
// the later ones or leave a null pointer at the end. Numbers outside the table give null, but 0
// gives "FLOOR", which is why plantJson and tutorialJson test for 0 before they call this.
nlohmann::json itemName(int item) {
    static constexpr const char* kNames[ItemMgr::MAX_ITEM] = {
        "FLOOR",  "OTABLE",  "STABLE",  "PTABLE",  "FTABLE",  "COUNTER", "WINDOW",    "MAT",
        "TRASH",  "PHONE",   "CANDLE",  "SEED",    "ETC",     "WATERING", "TONIC",    "SPRAYER",
        "PESTICIDE", "BUCKET1", "BUCKET2", "BUCKET3", "BUCKET4", "BUCKET5", "BUCKET6", "BUCKET7",
        "BUCKET8", "BUCKET9", "BASKET", "WRAPPER", "LUMI",   "ALBA1",   "ALBA2",     "ALBA3"};
    if (item < 0 || item >= ItemMgr::MAX_ITEM) return nullptr;
    return kNames[item];
}

// PLANT and NOTHING are no item numbers to look up, so they get their own words, and any other
// type goes through itemName. The keys "plant", "pos" and "wrap" are missing, not null, when the
// order has no such part, so a reader must test for them.
nlohmann::json orderJson(const Order& order) {
    nlohmann::json out{{"type", order.type == Order::PLANT ? nlohmann::json("plant")
                                 : order.type == Order::NOTHING ? nlohmann::json("nothing")
                                                                : itemName(order.type)}};
    if (order.plant != nullptr) out["plant"] = order.plant->code();
    if (order.wrap != Order::NO_WRAP) out["wrap"] = itemName(order.wrap);
    if (order.plant != nullptr) out["pos"] = order.plant->pos;
    return out;
}

std::string destinationName(const Destination* dest) {
    if (dest == nullptr) return {};
    // A destination may be a floor object or a bare way point, and only the cast tells them apart.
    // A floor object without a touch area has no name to give and falls through to the cell form,
    // for example "JPoint(3,4)".
    if (const auto* object = dynamic_cast<const FloorObject*>(dest); object != nullptr && object->touchArea()) {
        return object->touchArea()->name();
    }
    return "JPoint(" + std::to_string(dest->dx()) + "," + std::to_string(dest->dy()) + ")";
}

nlohmann::json tutorialJson(const InGame& screen) {
    if (!screen.day().tutoFlag()) return nullptr;
    const Tutorial& tutorial = screen.tutorial();
    nlohmann::json out{{"step", tutorial.tutoStep()}};
    // Arrow and target are written together or are both null, so a visible arrow without a target
    // also reads as no arrow.
    if (tutorial.arrow()->visible() && tutorial.target() != nullptr) {
        out["arrow"] = {{"x", tutorial.arrow()->x()}, {"y", tutorial.arrow()->y()}};
        nlohmann::json target{{"kind", tutorial.targetKind()}, {"name", destinationName(tutorial.target())}};
        if (tutorial.tool() != 0) target["item"] = itemName(tutorial.tool());
        out["target"] = target;
    } else {
        out["arrow"] = nullptr;
        out["target"] = nullptr;
    }
    return out;
}

}  // namespace daydump

namespace {

using daydump::destinationName;
using daydump::itemName;
using daydump::orderJson;

const char* stateName(int state) {
    switch (state) {
        case ShopDay::GAME_READY: return "ready";
        case ShopDay::GAME_PLAY: return "play";
        case ShopDay::GAME_OVER_READY: return "over";
        case ShopDay::GAME_SHOP: return "shop";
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

// Accepts a null plant and answers null, so callers can pass empty hands or an empty place
// unchecked. Any state other than BUBBLE is reported as "wait".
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

// The caller passes in the request delay of its own pot or bucket. An empty place has "plant" null
// and lacks "framesLeft" and "bubbleStage" altogether.
nlohmann::json placeJson(const PlantPlace& place, const std::string& name, int delay) {
    nlohmann::json out{{"name", name}, {"pos", place.pos()}, {"cell", {place.dx(), place.dy()}}, {"chk", place.chk()}};
    const PlantPtr& plant = place.getPlantData();
    out["plant"] = plantJson(plant);
    if (plant != nullptr) {
        // The plant's time is measured against the limit of its present state: patience while a
        // bubble is up, the request delay otherwise. With a delay of 300 and a time of 120 that
        // leaves 180; in a bubble with patience 200 and time 150 it leaves 50. The difference is
        // not clamped, so it turns negative once time passes the limit.
        const int limit = plant->state == Plant::BUBBLE ? place.patience() : delay;
        out["framesLeft"] = limit - plant->time;
        out["bubbleStage"] = place.bubble().visible() ? nlohmann::json(place.bubble().stage()) : nlohmann::json(nullptr);
    }
    return out;
}


}  // namespace

nlohmann::json dumpDay(const InGame& screen) {
    const ShopDay& model = screen.day();
    nlohmann::json day;
    day["state"] = stateName(model.gameState());
    day["paused"] = model.paused();
    day["frame"] = model.gTime();
    day["maxFrames"] = model.gMaxTime();
    const auto [minutes, seconds] = model.timeLeft();
    // Seconds below ten get a leading zero, so 2 minutes and 5 seconds read "2:05".
    day["clock"] = std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    day["closed"] = model.clearFlag();
    day["bugAlarm"] = model.isBug();
    // Everything below dereferences floor objects, so this check has to come before them. A dump
    // taken earlier ends with "bugAlarm" and has no "hud", "customers" or "shop" member either.
    if (!model.built()) return day;

    nlohmann::json lumi;
    lumi["cell"] = {model.lumi()->dx(), model.lumi()->dy()};
    lumi["x"] = model.lumi()->x();
    lumi["y"] = model.lumi()->y();
    lumi["walking"] = model.lumi()->walking();
    lumi["working"] = model.lumi()->working() ? nlohmann::json(model.lumi()->workKind()) : nlohmann::json(nullptr);
    lumi["style"] = model.lumi()->bodyAnimation();
    // Tested here because destinationName would turn a null destination into an empty string,
    // where the dump wants null.
    lumi["destination"] = model.nowDest() != nullptr ? nlohmann::json(destinationName(model.nowDest())) : nlohmann::json(nullptr);
    // Started as an explicit array so that an empty queue is written as [] and not as null; the
    // lists below do the same.
    lumi["queue"] = nlohmann::json::array();
    for (const Destination* dest : model.lumiPath()) lumi["queue"].push_back(destinationName(dest));
    lumi["handL"] = itemName(model.lumi()->handL());
    lumi["handR"] = itemName(model.lumi()->handR());
    lumi["plant"] = plantJson(model.lumi()->getPlantData());
    day["lumi"] = lumi;

    day["pots"] = nlohmann::json::array();
    for (const Flowerpot* pot : model.getVFPotObj()) {
        day["pots"].push_back(placeJson(*pot, pot->touchArea()->name(), pot->requestDelay()));
    }
    day["buckets"] = nlohmann::json::array();
    for (const Flowerbq* bucket : model.getVFlowerObj()) {
        // Built as a copy first because a bucket also reports whether it is shown, which placeJson
        // does not write.
        auto out = placeJson(*bucket, bucket->touchArea()->name(), bucket->requestDelay());
        out["shown"] = bucket->visible();
        day["buckets"].push_back(out);
    }
    day["wreaths"] = nlohmann::json::array();
    // Stands are written without placeJson, so they carry no cell, "framesLeft" or "bubbleStage".
    for (const Wreath* stand : model.getVWreathObj()) {
        day["wreaths"].push_back({{"name", stand->touchArea()->name()},
                                  {"pos", stand->pos()},
                                  {"chk", stand->chk()},
                                  {"plant", plantJson(stand->getPlantData())}});
    }
    day["table"] = {{"shown", model.table()->visible()},
                    {"chk", model.table()->chk()},
                    {"sunning", model.table()->sunning()},
                    {"plant", plantJson(model.table()->plant())}};
    nlohmann::json phone{{"level", model.getPhone()->level()},
                         {"state", phoneStateName(model.getPhone()->state())},
                         {"count", model.getPhone()->count()},
                         {"stage", model.getPhone()->stage()},
                         {"chk", model.getPhone()->chk()}};
    phone["order"] = model.getPhone()->order() ? orderJson(*model.getPhone()->order()) : nlohmann::json(nullptr);
    day["phone"] = phone;
    day["counter"] = {{"shown", model.counter()->visible()}, {"chk", model.counter()->chk()}};
    day["trash"] = {{"shown", model.trash()->visible()}, {"chk", model.trash()->chk()}};
    day["tools"] = nlohmann::json::array();
    for (const int item : {ItemMgr::WATERING, ItemMgr::TONIC, ItemMgr::SPRAYER, ItemMgr::PESTICIDE, ItemMgr::SEED,
                           ItemMgr::ETC, ItemMgr::BASKET, ItemMgr::WRAPPER}) {
        const TableObj* tool = model.tool(item);
        // A tool the model does not have is left out, so entries have no fixed index and must be
        // found by "item".
        if (tool == nullptr) continue;
        day["tools"].push_back({{"name", tool->touchArea()->name()},
                                {"item", itemName(item)},
                                {"shown", tool->visible()},
                                {"chk", tool->chk()}});
    }
    day["decos"] = nlohmann::json::array();
    for (const Deco* deco : model.decos()) {
        day["decos"].push_back({{"item", itemName(deco->item())},
                                {"shown", deco->visible()},
                                {"frame", deco->visible() ? nlohmann::json(deco->frame()) : nlohmann::json(nullptr)}});
    }
    // Merges "customers", "waitLine" and "totals" into the top level, replacing any member of the
    // same name, whereas the workers below stay under one key.
    day.update(daydump::customersJson(model));
    day["workers"] = daydump::workersJson(model);
    day["tutorial"] = daydump::tutorialJson(screen);
    // Set to null first so that the key exists on the player's own day as well. The welcome text
    // is given only while the alert is up.
    day["visit"] = nullptr;
    if (screen.friFlag()) {
        const Alert* alert = screen.alert();
        const bool welcome = alert != nullptr && alert->visible();
        day["visit"] = {{"nick", screen.friNick()},
                        {"level", screen.friLevel()},
                        {"welcome", welcome ? nlohmann::json(alert->message()) : nlohmann::json(nullptr)}};
    }
    day.update(daydump::shopJson(screen));
    return day;
}

}  // namespace petalia
