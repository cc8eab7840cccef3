#include "server/GameService.h"

#include "catalogue/Exchange.h"
#include "catalogue/Experience.h"
#include "catalogue/Items.h"
#include "catalogue/PlantShop.h"
#include "catalogue/Plants.h"
#include "catalogue/Sales.h"
#include "server/GameStrings.h"
#include "server/PlantChanges.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <variant>

namespace petalia::server {
namespace {

using Json = nlohmann::json;
namespace member = protocol::member;
namespace info = protocol::info;
using protocol::Action;

constexpr std::int64_t kMostAmount = 1'000'000'000'000;  // far above any honest balance

struct Outcome {
  UpdateOutcome stored = UpdateOutcome::NoSuchPlayer;
  const char* code = errcode::kDone;
  PlayerRecord player;  ///< as committed, or as it stood when the change was refused
};

// Runs a change of one player whose key must be `key`; `change` returns nullptr to commit, or
// the error code of its refusal (it must refuse before it changes anything).
template <typename Change>
Outcome changePlayer(Store& store, const std::string& custno, const std::optional<std::string>& key,
                     std::int64_t now, Change change) {
  // Hashed before the store is entered: the change runs where every other change waits.
  const PresentedKey presented(key);
  Outcome outcome;
  outcome.stored = store.updatePlayer(custno, now, [&](PlayerTransaction& transaction) {
    if (!presented.matches(transaction.player().keyHash)) {
      outcome.player = transaction.player();
      outcome.code = errcode::kBadKey;
      return false;
    }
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

// Who may not see a player's values: an unknown number or a wrong key.
bool answersNothing(const char* code) {
  return std::string_view(code) == errcode::kNoPlayer || std::string_view(code) == errcode::kBadKey;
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

Json balances(const PlayerRecord& player) { return {{member::kRuby, player.ruby}, {member::kGold, player.gold}}; }

// The answer of a change: `result` for a commit or a refusal, nothing when the caller may not
// see the player.
Json answerOf(const Outcome& outcome, Json result) {
  if (answersNothing(outcome.code)) return makeAnswer(outcome.code);
  return makeAnswer(outcome.code, std::move(result));
}

int& volumeOfTab(PlayerRecord& player, int tab) {
  return tab == 1 ? player.volume1 : tab == 2 ? player.volume2 : player.volume3;
}

std::optional<std::vector<OwnedPlant>> plantsMember(const Json& value) {
  const auto text = textMember(value, member::kFlower, kMostOwnedPlants * 24);
  if (!text) return std::nullopt;
  return parsePlantString(*text);
}

std::vector<OwnedPlant> storedPlants(const PlayerRecord& player) {
  return parsePlantString(player.flower).value_or(std::vector<OwnedPlant>{});
}

std::vector<int> storedItems(const PlayerRecord& player) {
  return parseItemString(player.item).value_or(*parseItemString(catalogue::kStartingItems));
}

std::string writeItemString(const std::vector<int>& levels) {
  std::string text;
  for (const int level : levels) {
    if (!text.empty()) text += ',';
    text += std::to_string(level);
  }
  return text;
}

// Raises the stored item levels towards the sent ones, item by item in id order, for as long
// as `budget` pays the catalogue price of each step; a level the game lowered stays as stored.
// Returns the gold spent.
std::int64_t buyItemLevels(std::vector<int>& levels, const std::vector<int>& sent, std::int64_t budget) {
  std::int64_t spent = 0;
  for (std::size_t id = 0; id < levels.size() && id < sent.size(); ++id) {
    while (levels[id] < sent[id]) {
      const auto price = catalogue::upgradePrice(static_cast<int>(id), levels[id]);
      if (!price || spent + *price > budget) break;
      spent += *price;
      ++levels[id];
    }
  }
  return spent;
}

// A new shop's values; `startingRubies` when this customer has not had them yet: they come
// once, so that erasing the shop cannot farm them.
void applyStartingValues(PlayerTransaction& transaction, const StartingValues& start, bool startingRubies) {
  PlayerRecord& player = transaction.player();
  player.level = start.level;
  player.exp = start.exp;
  player.item = std::string(catalogue::kStartingItems);
  player.flower = std::string(catalogue::kStarterPlants);
  player.volume1 = start.volume1;
  player.volume2 = start.volume2;
  player.volume3 = start.volume3;
  transaction.changeBalance(Currency::Gold, start.gold - player.gold, "init");
  if (startingRubies) transaction.changeBalance(Currency::Ruby, start.ruby, "init");
}

// How long a day may last for its bound: the clock's two minutes and as long again for the
// closing, while the last customers are served and the phone's last order is fetched.
constexpr int kBoundDayFrames = 2 * catalogue::kDayFrames;

struct DayCredit {
  std::int64_t gold = 0;
  std::int64_t experience = 0;  ///< the most experience the save may add
};

// The day a save reports, within what the stored shop can earn in a day and the settings'
// most; a day above the shop's bound is cut to it with a ledger row that says so.
DayCredit creditDay(PlayerTransaction& transaction, const std::vector<int>& items, std::int64_t sentGold,
                    std::int64_t sentExperience, bool credited, const RewardAmounts& rewards) {
  if (!credited) return {};
  const PlayerRecord& player = transaction.player();
  std::vector<catalogue::SellablePlant> sellable;
  for (const OwnedPlant& plant : storedPlants(player)) {
    if (const catalogue::PlantEntry* entry = catalogue::plantEntry(plant.code)) {
      sellable.push_back({plant.kind(), catalogue::plantSalePrice(entry->price, plant.grade, plant.level)});
    }
  }
  const catalogue::DayBound bound = catalogue::dayBound(items, sellable, player.level, player.exp, kBoundDayFrames);
  const DayCredit credit{std::min(sentGold, bound.gold),
                         std::min(rewards.mostDayExp, bound.experience)};
  if (sentGold > bound.gold || sentExperience > bound.experience) {
    transaction.addLedger({"save: day above the shop's bound (gold " + std::to_string(sentGold) + ", at most " +
                               std::to_string(bound.gold) + "; experience " + std::to_string(sentExperience) +
                               ", at most " + std::to_string(bound.experience) + ")",
                           "gold", 0, player.gold});
  }
  return credit;
}

// The management tab whose adoption price in the chosen currency is `cost`; 0 for none.
int tabOfAdoptionCost(bool premium, std::int64_t cost) {
  for (int tab = 1; tab <= 3; ++tab) {
    const auto price = catalogue::adoptionPrice(tab);
    if ((premium ? price->rubies : price->gold) == cost) return tab;
  }
  return 0;
}

}  // namespace

GameService::GameService(Store& store, const ServerClock& clock, const SettingsHolder& settings,
                         std::filesystem::path dataDir, catalogue::WholeNumber draw,
                         std::optional<std::uint64_t> seed)
    : store_(store),
      clock_(clock),
      settings_(settings),
      dataDir_(std::move(dataDir)),
      draw_(std::move(draw)),
      random_(seed ? *seed : std::random_device{}()) {}

std::string GameService::newCustomerNumber() {
  const std::lock_guard lock(randomMutex_);
  return drawCustomerNumber(random_);
}

std::string GameService::randomTag() {
  const std::lock_guard lock(randomMutex_);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random_()));
  return text;
}

int GameService::drawWholeNumber(int most) {
  if (draw_) return std::clamp(draw_(most), 1, most);
  const std::lock_guard lock(randomMutex_);
  return std::uniform_int_distribution<int>(1, most)(random_);
}

Json GameService::gameAction(std::string_view myObject, const std::string& clientAddress) {
  Answer answer = answerAction(myObject, clientAddress);
  if (auto* text = std::get_if<std::string>(&answer)) return Json::parse(*text);
  return std::move(std::get<Json>(answer));
}

std::string GameService::gameActionText(std::string_view myObject, const std::string& clientAddress) {
  Answer answer = answerAction(myObject, clientAddress);
  if (auto* text = std::get_if<std::string>(&answer)) return std::move(*text);
  return std::get<Json>(answer).dump(-1, ' ', false, Json::error_handler_t::replace);
}

GameService::Answer GameService::answerAction(std::string_view myObject, const std::string& clientAddress) {
  const auto envelope = parseEnvelope(myObject);
  if (!envelope) return makeAnswer(errcode::kBadRequest);
  const auto flag = textMember(envelope->info, info::kFlag, 32);
  if (!flag) return makeAnswer(errcode::kBadRequest);
  const auto action = protocol::actionOfFlag(*flag);
  if (!action) return makeAnswer(errcode::kUnknownAction);
  const auto settings = settings_.current();
  const std::int64_t now = clock_.now();
  if (*action == Action::Events) return actEvents(*envelope, *settings, now);
  if (*action == Action::UserState) return actUserState(*envelope, *settings, now);

  const auto custno = textMember(envelope->info, info::kCustno, 32);
  if (!custno || !isCustomerNumber(*custno)) return makeAnswer(errcode::kBadRequest);
  if (refusals_.heldBack(clientAddress, now)) return makeAnswer(errcode::kTooMany);
  const Caller caller{*custno, textMember(envelope->info, info::kKey, kPlayerKeyLength), clientAddress};
  Json answer;
  switch (*action) {
    case Action::Load: {
      Answer loaded = actLoad(caller, *settings, now);
      if (std::holds_alternative<std::string>(loaded)) return loaded;
      answer = std::move(std::get<Json>(loaded));
      break;
    }
    case Action::Attend: answer = actAttend(caller, *settings, now); break;
    case Action::Init: answer = actInit(caller, *envelope, *settings, now); break;
    case Action::Save: answer = actSave(caller, *envelope, *settings, now); break;
    case Action::FlowerSave: answer = actFlowerSave(caller, *envelope, now); break;
    case Action::SetNick: answer = actSetNick(caller, *envelope, now); break;
    case Action::AddSlot: answer = actAddSlot(caller, *envelope, *settings, now); break;
    case Action::RandPlant: answer = actRandPlant(caller, *envelope, now); break;
    case Action::StrongPlant: answer = actStrongPlant(caller, *envelope, now); break;
    case Action::RankWeek: answer = actRanking(caller, RankBoard::Week, *envelope, *settings, now); break;
    case Action::RankTotal: answer = actRanking(caller, RankBoard::AllTime, *envelope, *settings, now); break;
    case Action::Invite: answer = actInvite(caller, *settings, now); break;
    case Action::RubyInfo: answer = actRubyInfo(caller, now); break;
    case Action::Charge: answer = actCharge(caller, *envelope, now); break;
    case Action::Events:
    case Action::UserState: return makeAnswer(errcode::kUnknownAction);  // answered above
  }
  noteRefusal(caller, answer[protocol::envelope::kInfo][info::kErrcode].get_ref<const std::string&>().c_str(), now);
  return answer;
}

void GameService::noteRefusal(const Caller& caller, const char* code, std::int64_t now) {
  if (std::string_view(code) == errcode::kBadKey) refusals_.refused(caller.clientAddress, now);
}

std::variant<PlayerRecord, const char*> GameService::keyedPlayer(const Caller& caller, std::int64_t) {
  auto player = store_.loadPlayer(caller.custno);
  if (!player) return errcode::kNoPlayer;
  if (!keyMatches(player->keyHash, caller.key)) return errcode::kBadKey;
  return std::move(*player);
}

Json GameService::refuseRequest(const Caller& caller, std::int64_t now) {
  auto player = keyedPlayer(caller, now);
  if (auto* refusal = std::get_if<const char*>(&player)) return makeAnswer(*refusal);
  return makeAnswer(errcode::kBadRequest, balances(std::get<PlayerRecord>(player)));
}

Json GameService::actEvents(const Envelope& envelope, const Settings& settings, std::int64_t now) {
  const bool korean = textMember(envelope.value, member::kLanguage, 8).value_or("") == "ko";
  Json events = Json::array();
  for (const EventSetting* event : settings.runningEvents(now)) {
    events.push_back({{protocol::event::kType, event->type},
                      {protocol::event::kStarts, event->startsAt},
                      {protocol::event::kEnds, event->endsAt},
                      {protocol::event::kText, korean ? event->textKorean : event->textEnglish},
                      {protocol::event::kData, event->data}});
  }
  Json answer = makeAnswer(errcode::kDone, std::move(events));
  answer[protocol::envelope::kInfo][info::kServerTime] = now;
  return answer;
}

Json GameService::actUserState(const Envelope& envelope, const Settings& settings, std::int64_t now) {
  const auto refuse = [] {
    Json answer = makeAnswer(errcode::kBadRequest, {{member::kUserState, 2}});
    answer[protocol::envelope::kInfo][info::kCustno] = "";
    return answer;
  };
  const auto deviceId = textMember(envelope.value, member::kDeviceId, 128);
  if (!deviceId || !isDeviceId(*deviceId)) return refuse();
  // A nickname that is there must pass as "setNick" checks it; none, or "", is no nickname.
  std::string nick;
  if (envelope.value.contains(member::kNick)) {
    const auto sent = textMember(envelope.value, member::kNick, 64);
    if (!sent || (!sent->empty() && !isNickname(*sent))) return refuse();
    nick = *sent;
  }

  // A new shop starts empty-handed; "init" (or the first "load") then sets the starting values.
  const std::string key = newPlayerKey();
  PlayerRecord fresh;
  fresh.deviceId = *deviceId;
  fresh.nick = nick;
  fresh.item = std::string(catalogue::kStartingItems);
  fresh.flower = std::string(catalogue::kStarterPlants);
  fresh.level = settings.start.level;
  fresh.volume1 = settings.start.volume1;
  fresh.volume2 = settings.start.volume2;
  fresh.volume3 = settings.start.volume3;
  fresh.keyHash = sha256Hex(key);
  const Store::Created created = store_.createPlayer(fresh, now, [this] { return newCustomerNumber(); });
  bool keyIssued = created.isNew;
  if (!created.isNew) {
    // A number from before keys existed gets one, once, by the device it was issued to.
    store_.updatePlayer(created.custno, now, [&](PlayerTransaction& transaction) {
      if (!transaction.player().keyHash.empty()) return false;
      transaction.player().keyHash = fresh.keyHash;
      keyIssued = true;
      return true;
    });
  }
  Json answer = makeAnswer(errcode::kDone, {{member::kUserState, created.isNew ? 0 : 1}});
  answer[protocol::envelope::kInfo][info::kCustno] = created.custno;
  if (keyIssued) answer[protocol::envelope::kInfo][info::kKey] = key;
  return answer;
}

Json GameService::actAttend(const Caller& caller, const Settings& settings, std::int64_t now) {
  // The server decides the amount: the event's reward while an "attend2" event runs.
  const std::int64_t reward =
      settings.eventRunning("attend2", now) ? settings.rewards.attendEventRuby : settings.rewards.attendRuby;
  const std::string key = "attend:" + std::to_string(ServerClock::serverDay(now, settings.utcOffsetMinutes));
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.claimOnce(key)) return errcode::kAlready;
    transaction.changeBalance(Currency::Ruby, reward, "attend");
    return nullptr;
  });
  return answerOf(outcome, {{member::kRuby, outcome.player.ruby},
                            {member::kGold, outcome.player.gold},
                            {member::kReward, outcome.stored == UpdateOutcome::Committed ? reward : 0}});
}

Json GameService::actInit(const Caller& caller, const Envelope& envelope, const Settings& settings,
                          std::int64_t now) {
  const std::string deviceId = textMember(envelope.value, member::kDeviceId, 128).value_or("");
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    // Only the device the number was issued to may erase the shop. A stand-in id ("none...")
    // changes every run, so it cannot be checked.
    const PlayerRecord& player = transaction.player();
    if (player.deviceId.rfind("none", 0) != 0 && deviceId != player.deviceId) return errcode::kNotYours;
    applyStartingValues(transaction, settings.start, transaction.claimOnce("starting_rubies"));
    return nullptr;
  });
  return answerOf(outcome, balances(outcome.player));
}

GameService::Answer GameService::actLoad(const Caller& caller, const Settings& settings, std::int64_t now) {
  auto keyed = keyedPlayer(caller, now);
  if (auto* refusal = std::get_if<const char*>(&keyed)) return makeAnswer(*refusal);
  PlayerRecord* player = &std::get<PlayerRecord>(keyed);
  // A number issued by "ustate" whose "init" never arrived holds nothing yet: it gets the
  // starting values now rather than an empty shop.
  Outcome setUp;
  if (player->gold == 0 && player->ruby == 0 && player->exp == 0 && player->best == 0) {
    setUp = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
      if (!transaction.claimOnce("starting_rubies")) return errcode::kAlready;
      applyStartingValues(transaction, settings.start, true);
      return nullptr;
    });
    if (setUp.stored == UpdateOutcome::Committed) player = &setUp.player;
  }
  // The busiest answer, written straight to text: the same bytes as the serialised object,
  // whose members come in name order.
  std::string text;
  text.reserve(player->item.size() + player->flower.size() + player->nick.size() + 250);
  const auto name = [&](const char* member) {
    text += '"';
    text += member;
    text += "\":";
  };
  text += '{';
  name(protocol::envelope::kInfo);
  text += '{';
  name(info::kErrcode);
  text += '"';
  text += errcode::kDone;
  text += "\"},";
  name(protocol::envelope::kResult);
  text += '{';
  name(member::kBest);
  text += std::to_string(player->best);
  const auto number = [&](const char* member, std::int64_t value) {
    text += ',';
    name(member);
    text += std::to_string(value);
  };
  const auto string = [&](const char* member, const std::string& value) {
    text += ',';
    name(member);
    appendJsonString(text, value);
  };
  number(member::kExp, player->exp);
  string(member::kFlower, player->flower);
  number(member::kGold, player->gold);
  string(member::kItem, player->item);
  number(member::kLevel, player->level);
  string(member::kNick, player->nick);
  number(member::kRuby, player->ruby);
  number(member::kServerSaveSequence, player->saveSeq);
  number(member::kVolume1, player->volume1);
  number(member::kVolume2, player->volume2);
  number(member::kVolume3, player->volume3);
  text += "}}";
  return text;
}

Json GameService::actSave(const Caller& caller, const Envelope& envelope, const Settings& settings,
                          std::int64_t now) {
  const Json& value = envelope.value;
  const auto seq = integerMember(value, member::kSaveSequence, 1, kMostAmount);
  const auto level = integerMember(value, member::kLevel, 1, 150);
  const auto exp = integerMember(value, member::kExp, 0, kMostAmount);
  const auto gold = integerMember(value, member::kGold, 0, kMostAmount);
  const auto dayGold = integerMember(value, member::kDayGold, 0, settings.rewards.mostDayGold);
  const auto item = textMember(value, member::kItem, 200);
  const auto sentItems = item ? parseItemString(*item) : std::nullopt;
  const auto plants = plantsMember(value);
  if (!seq || !level || !exp || !gold || !dayGold || !sentItems || !plants) return refuseRequest(caller, now);
  const std::int64_t weekStart = ServerClock::weekStart(now, settings.utcOffsetMinutes);
  const RewardAmounts& rewards = settings.rewards;
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    // Saves carry their place in the player's order: one resent after a lost answer, or an
    // older one kept by a restored phone, was taken before and changes nothing.
    if (*seq <= player.saveSeq) return errcode::kDone;
    player.saveSeq = *seq;
    const bool dayPlayed = *dayGold > 0 || *exp > player.exp;
    // A day lasts two minutes of play: no more than one day's gold and experience per that time.
    const bool credited = dayPlayed && (rewards.minDaySeconds == 0 || player.dayCreditedAt == 0 ||
                                        now - player.dayCreditedAt >= rewards.minDaySeconds);
    std::vector<int> items = storedItems(player);
    // The shop as stored is the one the day was played in: no day brings more than it can earn.
    const DayCredit day = creditDay(transaction, items, *dayGold, *exp - player.exp, credited, rewards);
    player.exp = std::clamp(*exp, player.exp, player.exp + day.experience);
    player.level = std::min(catalogue::kHighestPlayerLevel,
                            std::max(player.level, catalogue::levelOfExperience(player.exp)));
    // Gold comes from the day's sales and goes on item levels, which the server prices; the
    // game may spend more but never raise it beyond that.
    const std::int64_t available = player.gold + day.gold;
    const std::int64_t upgrades = buyItemLevels(items, *sentItems, available);
    player.item = writeItemString(items);
    const std::int64_t newGold = std::min(*gold, available - upgrades);
    transaction.changeBalance(Currency::Gold, newGold + upgrades - player.gold, "save");
    transaction.changeBalance(Currency::Gold, -upgrades, "upgrade");
    player.flower = writePlantString(keepPaidPlants(*plants, storedPlants(player)));
    if (credited) {
      player.dayCreditedAt = now;
      if (day.gold > 0) {
        transaction.recordWeekScore(weekStart, day.gold, now);
        if (day.gold > player.best) {
          player.best = day.gold;
          player.bestAt = now;
        }
      }
    }
    return nullptr;
  });
  return answerOf(outcome, ObjectBuilder()
                               .add(member::kGold, outcome.player.gold)
                               .add(member::kRuby, outcome.player.ruby)
                               .add(member::kBest, outcome.player.best)
                               .add(member::kLevel, outcome.player.level)
                               .add(member::kExp, outcome.player.exp)
                               .add(member::kItem, outcome.player.item)
                               .take());
}

Json GameService::actFlowerSave(const Caller& caller, const Envelope& envelope, std::int64_t now) {
  const auto plants = plantsMember(envelope.value);
  if (!plants) return refuseRequest(caller, now);
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    player.flower = writePlantString(keepPaidPlants(*plants, storedPlants(player)));
    return nullptr;
  });
  return answerOf(outcome, balances(outcome.player));
}

Json GameService::actSetNick(const Caller& caller, const Envelope& envelope, std::int64_t now) {
  const auto nick = textMember(envelope.value, member::kNick, 64);
  if (!nick || !isNickname(*nick)) return refuseRequest(caller, now);
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    transaction.player().nick = *nick;
    return nullptr;
  });
  return answerOf(outcome, balances(outcome.player));
}

Json GameService::actAddSlot(const Caller& caller, const Envelope& envelope, const Settings& settings,
                             std::int64_t now) {
  const auto tab = integerMember(envelope.value, member::kSlotKind, 1, 3);
  if (!tab) return refuseRequest(caller, now);
  // The server's own price, whatever "cost" says.
  const std::int64_t price =
      settings.eventRunning("addSlot", now) ? settings.rewards.slotEventRuby : settings.rewards.slotRuby;
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.changeBalance(Currency::Ruby, -price, "addSlot")) return errcode::kShortRuby;
    ++volumeOfTab(transaction.player(), static_cast<int>(*tab));
    return nullptr;
  });
  const PlayerRecord& player = outcome.player;
  return answerOf(outcome, {{member::kRuby, player.ruby},
                            {member::kGold, player.gold},
                            {member::kVolume1, player.volume1},
                            {member::kVolume2, player.volume2},
                            {member::kVolume3, player.volume3}});
}

Json GameService::actRandPlant(const Caller& caller, const Envelope& envelope, std::int64_t now) {
  const auto way = textMember(envelope.value, member::kPayment, 1);
  const auto cost = integerMember(envelope.value, member::kCost, 0, kMostAmount);
  const bool premium = way && *way == protocol::kPayRubies;
  const int tab = cost ? tabOfAdoptionCost(premium, *cost) : 0;
  // The game's own list, when it sends one, keeps its order, places and bloom.
  std::optional<std::vector<OwnedPlant>> sent;
  if (envelope.value.contains(member::kFlower)) {
    sent = plantsMember(envelope.value);
    if (!sent) return refuseRequest(caller, now);
  }
  if (!way || (*way != protocol::kPayGold && *way != protocol::kPayRubies) || tab == 0) return refuseRequest(caller, now);
  const auto price = *catalogue::adoptionPrice(tab);
  std::optional<catalogue::AdoptedPlant> drawn;
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    std::vector<OwnedPlant> owned = sent ? keepPaidPlants(*sent, storedPlants(player)) : storedPlants(player);
    const auto inTab = std::count_if(owned.begin(), owned.end(),
                                     [&](const OwnedPlant& plant) { return catalogue::tabOfKind(plant.kind()) == tab; });
    if (inTab >= volumeOfTab(player, tab) || owned.size() >= kMostOwnedPlants) return errcode::kNoSlot;
    const bool paid = premium ? transaction.changeBalance(Currency::Ruby, -price.rubies, "randPlant")
                              : transaction.changeBalance(Currency::Gold, -price.gold, "randPlant");
    if (!paid) return premium ? errcode::kShortRuby : errcode::kShortGold;
    drawn = catalogue::drawAdoption(tab, premium, [this](int most) { return drawWholeNumber(most); });
    owned.push_back(OwnedPlant{drawn->code, drawn->grade, 1, catalogue::kNewPlantAttempts, 0, 0});
    player.flower = writePlantString(owned);
    return nullptr;
  });
  Json result = {{member::kRuby, outcome.player.ruby}, {member::kGold, outcome.player.gold}, {member::kFlower, outcome.player.flower}};
  if (outcome.stored == UpdateOutcome::Committed) {
    result[member::kCode] = drawn->code;
    result[member::kGrade] = drawn->grade;
  }
  return answerOf(outcome, std::move(result));
}

Json GameService::actStrongPlant(const Caller& caller, const Envelope& envelope, std::int64_t now) {
  const auto sent = plantsMember(envelope.value);
  const auto index = integerMember(envelope.value, member::kIndex, 0, static_cast<std::int64_t>(kMostOwnedPlants) - 1);
  const auto code = textMember(envelope.value, member::kCode, 3);
  const auto tonicRubies = integerMember(envelope.value, member::kRuby, 0, catalogue::kTonicRubies);
  if (!sent || !index || !code || !tonicRubies || (*tonicRubies != 0 && *tonicRubies != catalogue::kTonicRubies)) {
    return refuseRequest(caller, now);
  }
  const bool tonic = *tonicRubies == catalogue::kTonicRubies;
  const auto position = static_cast<std::size_t>(*index);
  bool succeeded = false;
  std::size_t keptPosition = 0;
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    PlayerRecord& player = transaction.player();
    if (position >= sent->size() || (*sent)[position].code != *code) return errcode::kBadPlant;
    PaidPlants paid = matchPaidPlants(*sent, storedPlants(player));
    if (!paid.keptIndexOfSent[position]) return errcode::kBadPlant;
    keptPosition = *paid.keptIndexOfSent[position];
    OwnedPlant& plant = paid.kept[keptPosition];
    const auto goldPrice = catalogue::strengtheningPrice(plant.level, plant.grade);
    if (plant.remind < 1 || !goldPrice) return errcode::kBadPlant;
    // Check both balances before either changes, so a refusal changes nothing.
    if (player.gold < *goldPrice) return errcode::kShortGold;
    if (tonic && player.ruby < catalogue::kTonicRubies) return errcode::kShortRuby;
    transaction.changeBalance(Currency::Gold, -*goldPrice, "strongPlant");
    if (tonic) transaction.changeBalance(Currency::Ruby, -catalogue::kTonicRubies, "strongPlant");
    succeeded = catalogue::drawStrengthening(plant.level, tonic, [this](int most) { return drawWholeNumber(most); });
    --plant.remind;
    if (succeeded) ++plant.level;
    player.flower = writePlantString(paid.kept);
    return nullptr;
  });
  Json result = {{member::kRuby, outcome.player.ruby}, {member::kGold, outcome.player.gold}, {member::kFlower, outcome.player.flower}};
  if (outcome.stored == UpdateOutcome::Committed) {
    result[member::kSuccess] = succeeded ? 1 : 0;
    result[member::kIndex] = keptPosition;
  }
  return answerOf(outcome, std::move(result));
}

Json GameService::actRanking(const Caller& caller, RankBoard board, const Envelope& envelope,
                             const Settings& settings, std::int64_t now) {
  const auto start = integerMember(envelope.value, member::kRankStart, 0, 10'000);
  const auto count = integerMember(envelope.value, member::kRankCount, 1, 100);
  if (!start || !count) return refuseRequest(caller, now);
  auto keyed = keyedPlayer(caller, now);
  if (auto* refusal = std::get_if<const char*>(&keyed)) return makeAnswer(*refusal);
  const RankPage page = store_.ranking(board, ServerClock::weekStart(now, settings.utcOffsetMinutes),
                                       static_cast<int>(*start), static_cast<int>(*count), caller.custno);
  Json entries = Json::array();
  for (const RankEntry& entry : page.entries) {
    entries.push_back({{member::kRankId, std::stoll(entry.custno)},
                       {member::kNick, entry.nick},
                       {member::kRankScore, entry.score},
                       {member::kLevel, entry.level},
                       {member::kItem, entry.item},
                       {member::kFlower, entry.flower}});
  }
  return makeAnswer(errcode::kDone, {{member::kMyRank, Json::array({{{member::kRank, page.ownRank}, {member::kRankScore, page.ownScore}}})},
                                     {member::kRank, std::move(entries)}});
}

Json GameService::actInvite(const Caller& caller, const Settings& settings, std::int64_t now) {
  const bool running = settings.eventRunning("inviteEvt", now);
  const std::string key = "invite:" + std::to_string(ServerClock::serverDay(now, settings.utcOffsetMinutes));
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!running) return errcode::kNoEvent;
    if (!transaction.claimOnce(key)) return errcode::kAlready;
    transaction.changeBalance(Currency::Ruby, settings.rewards.inviteRuby, "invite");
    return nullptr;
  });
  return answerOf(outcome, balances(outcome.player));
}

Json GameService::actRubyInfo(const Caller& caller, std::int64_t now) {
  auto keyed = keyedPlayer(caller, now);
  if (auto* refusal = std::get_if<const char*>(&keyed)) return makeAnswer(*refusal);
  return makeAnswer(errcode::kDone, balances(std::get<PlayerRecord>(keyed)));
}

Json GameService::actCharge(const Caller& caller, const Envelope& envelope, std::int64_t now) {
  const auto kind = textMember(envelope.value, member::kChargeKind, 8);
  const auto box = textMember(envelope.value, member::kChargeBox, 8);
  const bool wellFormed = kind && *kind == protocol::kChargeRubiesToGold && box && box->size() == 2 && box->front() == protocol::kChargeBoxPrefix;
  const auto exchange = wellFormed ? catalogue::goldExchange((*box)[1] - '0') : std::nullopt;
  if (!exchange) return refuseRequest(caller, now);
  const Outcome outcome = changePlayer(store_, caller.custno, caller.key, now, [&](PlayerTransaction& transaction) -> const char* {
    if (!transaction.changeBalance(Currency::Ruby, -exchange->rubies, "charge")) return errcode::kShortRuby;
    transaction.changeBalance(Currency::Gold, exchange->gold, "charge");
    return nullptr;
  });
  return answerOf(outcome, balances(outcome.player));
}

}  // namespace petalia::server
