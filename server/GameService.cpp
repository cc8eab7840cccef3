#include "server/GameService.h"

#include "server/Catalogue.h"
#include "server/GameStrings.h"
#include "server/PlantChanges.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <variant>

namespace petalia::server {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kMostAmount = 1'000'000'000'000;  // far above any honest balance

struct Outcome {
  UpdateOutcome stored = UpdateOutcome::NoSuchPlayer;
  const char* code = errcode::kDone;
  PlayerRecord player;  ///< as committed, or as it stood when the change was refused
};

// Runs a change of one player; `change` returns nullptr to commit, or the error code of its
// refusal (it must refuse before it changes anything).
template <typename Change>
Outcome changePlayer(Store& store, const std::string& custno, std::int64_t now, Change change) {
  Outcome outcome;
  outcome.stored = store.updatePlayer(custno, now, [&](PlayerTransaction& transaction) {
    const char* refusal = change(transaction);
    outcome.player = transaction.player();
    if (refusal != nullptr) {
      outcome.code = refusal;
      return false;
    }
    return true;
  });
  if (outcome.stored == UpdateOutcome::NoSuchPlayer) outcome.code = errcode::kNoPlayer;
  return outcome;
}

// A JSON object built member by member, values moved in: a braced list copies every value
// and costs several times as much on the busiest answers.
class ObjectBuilder {
 public:
  template <typename Value>
  ObjectBuilder& add(const char* key, Value&& value) {
    object_.get_ref<Json::object_t&>().emplace(key, std::forward<Value>(value));
    return *this;
  }
  Json take() { return std::move(object_); }

 private:
  Json object_ = Json::object();
};

// Appends `value` as a JSON string, the same bytes as the answers' serialiser writes. Plain
// printable ASCII, as in item and plant strings, goes as it is; anything else is left to the
// serialiser.
void appendJsonString(std::string& text, const std::string& value) {
  const bool plain =
      std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) {
    text += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  text += '"';
  text += value;
  text += '"';
}

Json balances(const PlayerRecord& player) { return {{"ruby", player.ruby}, {"gold", player.gold}}; }

Json volumes(const PlayerRecord& player) {
  return {{"ruby", player.ruby}, {"volume1", player.volume1}, {"volume2", player.volume2}, {"volume3", player.volume3}};
}

int& volumeOfTab(PlayerRecord& player, int tab) {
  return tab == 1 ? player.volume1 : tab == 2 ? player.volume2 : player.volume3;
}

std::optional<std::vector<OwnedPlant>> plantsMember(const Json& value) {
  const auto text = textMember(value, "flower", kMostOwnedPlants * 24);
  if (!text) return std::nullopt;
  return parsePlantString(*text);
}

std::vector<OwnedPlant> storedPlants(const PlayerRecord& player) {
  return parsePlantString(player.flower).value_or(std::vector<OwnedPlant>{});
}

}  // namespace

GameService::GameService(Store& store, const ServerClock& clock, const SettingsHolder& settings,
                         std::filesystem::path dataDir)
    : store_(store), clock_(clock), settings_(settings), dataDir_(std::move(dataDir)), random_(std::random_device{}()) {}

std::string GameService::newCustomerNumber() {
  const std::lock_guard lock(randomMutex_);
  std::uniform_int_distribution<std::int64_t> tenDigits(1'000'000'000, 9'999'999'999);
  return std::to_string(tenDigits(random_));
}

std::string GameService::randomTag() {
  const std::lock_guard lock(randomMutex_);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random_()));
  return text;
}

Json GameService::gameAction(std::string_view myObject) {
  Answer answer = answerAction(myObject);
  if (auto* text = std::get_if<std::string>(&answer)) return Json::parse(*text);
  return std::move(std::get<Json>(answer));
}

std::string GameService::gameActionText(std::string_view myObject) {
  Answer answer = answerAction(myObject);
  if (auto* text = std::get_if<std::string>(&answer)) return std::move(*text);
  return std::get<Json>(answer).dump(-1, ' ', false, Json::error_handler_t::replace);
}

GameService::Answer GameService::answerAction(std::string_view myObject) {
  const auto envelope = parseEnvelope(myObject);
  if (!envelope) return makeAnswer(errcode::kBadRequest);
  const auto flag = textMember(envelope->info, "flag", 32);
  if (!flag) return makeAnswer(errcode::kBadRequest);
  const auto settings = settings_.current();
  const std::int64_t now = clock_.now();
  if (*flag == "evt") return actEvents(*envelope, *settings, now);
  if (*flag == "ustate") return actUserState(*envelope, *settings, now);

  const auto custno = textMember(envelope->info, "ucode", 32);
  if (!custno || !isCustomerNumber(*custno)) return makeAnswer(errcode::kBadRequest);
  if (*flag == "attend") return actAttend(*custno, *settings, now);
  if (*flag == "init") return actInit(*custno, *envelope, *settings, now);
  if (*flag == "load") return actLoad(*custno);
  if (*flag == "save") return actSave(*custno, *envelope, *settings, now);
  if (*flag == "flowerSave") return actFlowerSave(*custno, *envelope, now);
  if (*flag == "setNick") return actSetNick(*custno, *envelope, now);
  if (*flag == "addSlot") return actAddSlot(*custno, *envelope, *settings, now);
  if (*flag == "randPlant") return actRandPlant(*custno, *envelope, now);
  if (*flag == "strongPlant") return actStrongPlant(*custno, *envelope, now);
  if (*flag == "rank_week") return actRanking(*custno, RankBoard::Week, *envelope, *settings, now);
  if (*flag == "rank_total") return actRanking(*custno, RankBoard::AllTime, *envelope, *settings, now);
  if (*flag == "invite") return actInvite(*custno, *settings, now);
  if (*flag == "rubyinfo") return actRubyInfo(*custno);
  if (*flag == "charge") return actCharge(*custno, *envelope, now);
  return makeAnswer(errcode::kUnknownAction);
}

Json GameService::actEvents(const Envelope& envelope, const Settings& settings, std::int64_t now) {
  const bool korean = textMember(envelope.value, "lang", 8).value_or("") == "ko";
  Json events = Json::array();
  for (const EventSetting* event : settings.runningEvents(now)) {
    events.push_back({{"type", event->type},
                      {"sdate", event->startsAt},
                      {"edate", event->endsAt},
                      {"desc", korean ? event->textKorean : event->textEnglish},
                      {"data", event->data}});
  }
  Json answer = makeAnswer(errcode::kDone, std::move(events));
  answer["info"]["svrtime"] = now;
  return answer;
}

Json GameService::actAttend(const std::string& custno, const Settings& settings, std::int64_t now) {
  // The server decides the amount: the event's reward while an "attend2" event runs.
  const std::int64_t reward =
      settings.eventRunning("attend2", now) ? settings.rewards.attendEventRuby : settings.rewards.attendRuby;
  const std::string key = "attend:" + std::to_string(ServerClock::serverDay(now, settings.utcOffsetMinutes));
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.claimOnce(key)) return errcode::kAlready;
    transaction.changeBalance(Currency::Ruby, reward, "attend");
    return nullptr;
  });
  return makeAnswer(outcome.code, {{"ruby", outcome.player.ruby}, {"reward", outcome.stored == UpdateOutcome::Committed ? reward : 0}});
}

Json GameService::actUserState(const Envelope& envelope, const Settings& settings, std::int64_t now) {
  const auto refuse = [] {
    Json answer = makeAnswer(errcode::kBadRequest, {{"user_state", 2}});
    answer["info"]["ucode"] = "";
    return answer;
  };
  const auto deviceId = textMember(envelope.value, "id", 128);
  if (!deviceId || !isDeviceId(*deviceId)) return refuse();
  const std::string nick = textMember(envelope.value, "nick", 64).value_or("");
  if (!nick.empty() && !isNickname(nick)) return refuse();

  // A new shop starts empty-handed; "init" then sets the starting values.
  PlayerRecord fresh;
  fresh.deviceId = *deviceId;
  fresh.nick = nick;
  fresh.item = std::string(catalogue::kStartingItems);
  fresh.flower = std::string(catalogue::kStarterPlants);
  fresh.level = settings.start.level;
  fresh.volume1 = settings.start.volume1;
  fresh.volume2 = settings.start.volume2;
  fresh.volume3 = settings.start.volume3;
  const Store::Created created = store_.createPlayer(fresh, now, [this] { return newCustomerNumber(); });
  Json answer = makeAnswer(errcode::kDone, {{"user_state", created.isNew ? 0 : 1}});
  answer["info"]["ucode"] = created.custno;
  return answer;
}

Json GameService::actInit(const std::string& custno, const Envelope& envelope, const Settings& settings,
                          std::int64_t now) {
  const std::string deviceId = textMember(envelope.value, "id", 128).value_or("");
  const StartingValues& start = settings.start;
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    // Only the device the number was issued to may erase the shop. A stand-in id ("none...")
    // changes every run, so it cannot be checked.
    if (player.deviceId.rfind("none", 0) != 0 && deviceId != player.deviceId) return errcode::kNotYours;
    player.level = start.level;
    player.exp = start.exp;
    player.item = std::string(catalogue::kStartingItems);
    player.flower = std::string(catalogue::kStarterPlants);
    player.volume1 = start.volume1;
    player.volume2 = start.volume2;
    player.volume3 = start.volume3;
    transaction.changeBalance(Currency::Gold, start.gold - player.gold, "init");
    // Starting rubies come once per customer, so that erasing the shop cannot farm them.
    if (transaction.claimOnce("starting_rubies")) transaction.changeBalance(Currency::Ruby, start.ruby, "init");
    return nullptr;
  });
  return makeAnswer(outcome.code);
}

GameService::Answer GameService::actLoad(const std::string& custno) {
  const auto player = store_.loadPlayer(custno);
  if (!player) return makeAnswer(errcode::kNoPlayer);
  // The busiest answer, written straight to text: the same bytes as the serialised object,
  // whose members come in name order.
  std::string text = R"({"info":{"errcode":"TRUE"},"result":{"best":)";
  text.reserve(text.size() + player->item.size() + player->flower.size() + player->nick.size() + 200);
  const auto number = [&](const char* name, std::int64_t value) {
    text += name;
    text += std::to_string(value);
  };
  const auto string = [&](const char* name, const std::string& value) {
    text += name;
    appendJsonString(text, value);
  };
  text += std::to_string(player->best);
  number(R"(,"exp":)", player->exp);
  string(R"(,"flower":)", player->flower);
  number(R"(,"gold":)", player->gold);
  string(R"(,"item":)", player->item);
  number(R"(,"level":)", player->level);
  string(R"(,"nick":)", player->nick);
  number(R"(,"ruby":)", player->ruby);
  number(R"(,"volume1":)", player->volume1);
  number(R"(,"volume2":)", player->volume2);
  number(R"(,"volume3":)", player->volume3);
  text += "}}";
  return text;
}

Json GameService::actSave(const std::string& custno, const Envelope& envelope, const Settings& settings,
                          std::int64_t now) {
  const Json& value = envelope.value;
  const auto level = integerMember(value, "level", 1, catalogue::kHighestPlayerLevel);
  const auto exp = integerMember(value, "exp", 0, kMostAmount);
  const auto gold = integerMember(value, "gold", 0, kMostAmount);
  const auto dayGold = integerMember(value, "daygold", 0, settings.rewards.mostDayGold);
  const auto item = textMember(value, "item", 200);
  const auto plants = plantsMember(value);
  if (!level || !exp || !gold || !dayGold || !item || !parseItemString(*item) || !plants) {
    return makeAnswer(errcode::kBadRequest);
  }
  const std::int64_t weekStart = ServerClock::weekStart(now, settings.utcOffsetMinutes);
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    player.level = static_cast<int>(*level);
    player.exp = *exp;
    player.item = *item;
    player.flower = writePlantString(keepPaidPlants(*plants, storedPlants(player)));
    // Gold comes from the day's sales; a save may spend it but raise it by no more than the day's gold.
    const std::int64_t newGold = std::min(*gold, player.gold + *dayGold);
    transaction.changeBalance(Currency::Gold, newGold - player.gold, "save");
    if (*dayGold > 0) {
      transaction.recordWeekScore(weekStart, *dayGold, now);
      if (*dayGold > player.best) {
        player.best = *dayGold;
        player.bestAt = now;
      }
    }
    return nullptr;
  });
  return makeAnswer(outcome.code, ObjectBuilder().add("gold", outcome.player.gold).add("best", outcome.player.best).take());
}

Json GameService::actFlowerSave(const std::string& custno, const Envelope& envelope, std::int64_t now) {
  const auto plants = plantsMember(envelope.value);
  if (!plants) return makeAnswer(errcode::kBadRequest);
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    player.flower = writePlantString(keepPaidPlants(*plants, storedPlants(player)));
    return nullptr;
  });
  return makeAnswer(outcome.code);
}

Json GameService::actSetNick(const std::string& custno, const Envelope& envelope, std::int64_t now) {
  const auto nick = textMember(envelope.value, "nick", 64);
  if (!nick || !isNickname(*nick)) return makeAnswer(errcode::kBadRequest);
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    transaction.player().nick = *nick;
    return nullptr;
  });
  return makeAnswer(outcome.code);
}

Json GameService::actAddSlot(const std::string& custno, const Envelope& envelope, const Settings& settings,
                             std::int64_t now) {
  const auto tab = integerMember(envelope.value, "kind", 1, 3);
  if (!tab) return makeAnswer(errcode::kBadRequest);
  // The server's own price, whatever "cost" says.
  const std::int64_t price =
      settings.eventRunning("addSlot", now) ? settings.rewards.slotEventRuby : settings.rewards.slotRuby;
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.changeBalance(Currency::Ruby, -price, "addSlot")) return errcode::kShortRuby;
    ++volumeOfTab(transaction.player(), static_cast<int>(*tab));
    return nullptr;
  });
  return makeAnswer(outcome.code, volumes(outcome.player));
}

Json GameService::actRandPlant(const std::string& custno, const Envelope& envelope, std::int64_t now) {
  const auto way = textMember(envelope.value, "flag", 1);
  const auto plants = plantsMember(envelope.value);
  if (!way || (*way != "G" && *way != "R") || !plants || plants->empty()) return makeAnswer(errcode::kBadRequest);
  const bool premium = *way == "R";
  const OwnedPlant adopted = plants->back();
  const int tab = catalogue::tabOfKind(adopted.kind());
  const auto price = catalogue::adoptionPrice(tab);
  if (!price || !isFreshAdoption(adopted) || !catalogue::gradePossible(premium, adopted.grade)) {
    return makeAnswer(errcode::kBadPlant);
  }
  const std::vector<OwnedPlant> before(plants->begin(), plants->end() - 1);
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    std::vector<OwnedPlant> owned = keepPaidPlants(before, storedPlants(player));
    const auto inTab = std::count_if(owned.begin(), owned.end(),
                                     [&](const OwnedPlant& plant) { return catalogue::tabOfKind(plant.kind()) == tab; });
    if (inTab >= volumeOfTab(player, tab)) return errcode::kNoSlot;
    const bool paid = premium ? transaction.changeBalance(Currency::Ruby, -price->rubies, "randPlant")
                              : transaction.changeBalance(Currency::Gold, -price->gold, "randPlant");
    if (!paid) return premium ? errcode::kShortRuby : errcode::kShortGold;
    owned.push_back(adopted);
    player.flower = writePlantString(owned);
    return nullptr;
  });
  return makeAnswer(outcome.code, balances(outcome.player));
}

Json GameService::actStrongPlant(const std::string& custno, const Envelope& envelope, std::int64_t now) {
  const auto plants = plantsMember(envelope.value);
  const auto tonicRubies = integerMember(envelope.value, "ruby", 0, catalogue::kTonicRubies);
  if (!plants || !tonicRubies || (*tonicRubies != 0 && *tonicRubies != catalogue::kTonicRubies)) {
    return makeAnswer(errcode::kBadRequest);
  }
  const bool tonic = *tonicRubies == catalogue::kTonicRubies;
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    const auto attempt = findStrengthening(*plants, storedPlants(player));
    if (!attempt || (tonic && !attempt->succeeded)) return errcode::kBadPlant;
    const auto goldPrice = catalogue::strengtheningPrice(attempt->before.level, attempt->before.grade);
    if (!goldPrice) return errcode::kBadPlant;
    // Check both balances before either changes, so a refusal changes nothing.
    if (player.gold < *goldPrice) return errcode::kShortGold;
    if (tonic && player.ruby < catalogue::kTonicRubies) return errcode::kShortRuby;
    transaction.changeBalance(Currency::Gold, -*goldPrice, "strongPlant");
    if (tonic) transaction.changeBalance(Currency::Ruby, -catalogue::kTonicRubies, "strongPlant");
    player.flower = writePlantString(*plants);
    return nullptr;
  });
  return makeAnswer(outcome.code, balances(outcome.player));
}

Json GameService::actRanking(const std::string& custno, RankBoard board, const Envelope& envelope,
                             const Settings& settings, std::int64_t now) {
  const auto start = integerMember(envelope.value, "sidx", 0, 10'000);
  const auto count = integerMember(envelope.value, "lcnt", 1, 100);
  if (!start || !count) return makeAnswer(errcode::kBadRequest);
  const RankPage page = store_.ranking(board, ServerClock::weekStart(now, settings.utcOffsetMinutes),
                                       static_cast<int>(*start), static_cast<int>(*count), custno);
  Json entries = Json::array();
  for (const RankEntry& entry : page.entries) {
    entries.push_back({{"id", std::stoll(entry.custno)},
                       {"nick", entry.nick},
                       {"goldscore", entry.score},
                       {"level", entry.level},
                       {"item", entry.item},
                       {"flower", entry.flower}});
  }
  return makeAnswer(errcode::kDone, {{"myrank", Json::array({{{"rank", page.ownRank}, {"goldscore", page.ownScore}}})},
                                     {"rank", std::move(entries)}});
}

Json GameService::actInvite(const std::string& custno, const Settings& settings, std::int64_t now) {
  const bool running = settings.eventRunning("inviteEvt", now);
  const std::string key = "invite:" + std::to_string(ServerClock::serverDay(now, settings.utcOffsetMinutes));
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!running) return errcode::kNoEvent;
    if (!transaction.claimOnce(key)) return errcode::kAlready;
    transaction.changeBalance(Currency::Ruby, settings.rewards.inviteRuby, "invite");
    return nullptr;
  });
  return makeAnswer(outcome.code, {{"ruby", outcome.player.ruby}});
}

Json GameService::actRubyInfo(const std::string& custno) {
  const auto player = store_.loadPlayer(custno);
  if (!player) return makeAnswer(errcode::kNoPlayer);
  return makeAnswer(errcode::kDone, {{"ruby", player->ruby}});
}

Json GameService::actCharge(const std::string& custno, const Envelope& envelope, std::int64_t now) {
  const auto kind = textMember(envelope.value, "cflag", 8);
  const auto box = textMember(envelope.value, "value", 8);
  if (!kind || *kind != "RTG" || !box || box->size() != 2 || box->front() != 'G') return makeAnswer(errcode::kBadRequest);
  const auto exchange = catalogue::goldExchange((*box)[1] - '0');
  if (!exchange) return makeAnswer(errcode::kBadRequest);
  const Outcome outcome = changePlayer(store_, custno, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.changeBalance(Currency::Ruby, -exchange->rubies, "charge")) return errcode::kShortRuby;
    transaction.changeBalance(Currency::Gold, exchange->gold, "charge");
    return nullptr;
  });
  return makeAnswer(outcome.code, balances(outcome.player));
}

}  // namespace petalia::server
