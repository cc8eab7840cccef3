/*
 * Sets a player's state from a small JSON file. loadScenarioFile reads the file and passes its
 * text to parseScenario, which checks each member and stops at the first fault with a readable
 * reason. applyScenario then finds or creates the player and overwrites only the members the
 * scenario names. Balances are changed by their difference, other fields directly.
 */
#include "server/Scenario.h"

#include "catalogue/Experience.h"
#include "catalogue/Items.h"
#include "catalogue/Plants.h"
#include "server/GameStrings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace petalia::server {
namespace {

using Json = nlohmann::json;

// The error text in loadScenarioFile spells this limit out as 64 KiB, so change both together.
constexpr std::size_t kMostScenarioBytes = 64 * 1024;
constexpr std::int64_t kMostBalance = 1'000'000'000'000;
constexpr int kMostSlots = 100;

// Reads an integer member within [low, high]; false (with the reason) for a wrong type or range.
template <typename Int>
bool readInteger(const Json& value, const std::string& key, Int low, Int high, std::optional<Int>& out,
                 std::string& error) {
  const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
  if (!value.is_number_integer()) {
    error = "\"" + key + "\" must be a whole number " + range;
    return false;
  }
  // JSON integers can exceed the signed range: 18446744073709551615 read as int64 would become -1
  // and be reported wrongly. Unsigned values are compared as such first, which needs high to be
  // zero or more.
  const bool huge = value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high);
  const std::int64_t n = huge ? 0 : value.get<std::int64_t>();
  if (huge || n < low || n > high) {
    error = "\"" + key + "\" must be " + range + ", not " + value.dump();
    return false;
  }
  out = static_cast<Int>(n);
  return true;
}

std::string lineAndColumn(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  const std::string_view before = text.substr(0, end);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t lastBreak = before.rfind('\n');
  const std::size_t column = lastBreak == std::string_view::npos ? end + 1 : end - lastBreak;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Members that are absent stay empty and mean "leave as it is", so an empty object is a valid
// scenario. An unknown member is refused, which catches misspelt names. error is set whenever
// nullopt is returned.
std::optional<Scenario> parseScenario(std::string_view text, std::string& error) {
  Json parsed;
  try {
    parsed = Json::parse(text);
  } catch (const Json::parse_error& failure) {
    error = lineAndColumn(text, failure.byte) + ": not valid JSON";
    return std::nullopt;
  } catch (const Json::exception&) {
    // The parser reports a number beyond the range of a double, such as 1e999, with an exception
    // that is not a parse_error and carries no position.
    error = "a number too large to read";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Scenario scenario;
  for (const auto& [key, value] : parsed.items()) {
    bool ok = true;
    if (key == "level") {
      ok = readInteger(value, key, 1, catalogue::kHighestPlayerLevel, scenario.level, error);
    } else if (key == "exp") {
      ok = readInteger<std::int64_t>(value, key, 0, kMostBalance, scenario.exp, error);
    } else if (key == "gold") {
      ok = readInteger<std::int64_t>(value, key, 0, kMostBalance, scenario.gold, error);
    } else if (key == "ruby") {
      ok = readInteger<std::int64_t>(value, key, 0, kMostBalance, scenario.ruby, error);
    } else if (key == "volume1") {
      ok = readInteger(value, key, 0, kMostSlots, scenario.volume1, error);
    } else if (key == "volume2") {
      ok = readInteger(value, key, 0, kMostSlots, scenario.volume2, error);
    } else if (key == "volume3") {
      ok = readInteger(value, key, 0, kMostSlots, scenario.volume3, error);
    } else if (key == "item") {
      // This wording remains when the value is not a string, as the parser is then not called;
      // otherwise the parser can put its own reason here.
      std::string fault = "not a text";
      if (!value.is_string() || !parseItemString(value.get<std::string>(), &fault)) {
        error = "\"item\" must be an item string, 32 levels joined by \",\", each within its item's highest level: " +
                fault;
        return std::nullopt;
      }
      scenario.item = value.get<std::string>();
    } else if (key == "flower") {
      std::string fault = "not a text";
      if (!value.is_string() || !parsePlantString(value.get<std::string>(), &fault)) {
        error = "\"flower\" must be a plant string, entries of code,grade,level,attempts,bloom,place joined by \"@\": " +
                fault;
        return std::nullopt;
      }
      scenario.flower = value.get<std::string>();
    } else {
      error = "unknown member \"" + key + "\" (known: level, exp, gold, ruby, item, flower, volume1, volume2, volume3)";
      return std::nullopt;
    }
    if (!ok) return std::nullopt;
  }
  return scenario;
}

// Opened in binary so the positions in error messages match the bytes on disk. Each failure names
// the file, including those passed on from parseScenario.
std::optional<Scenario> loadScenarioFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "scenario file " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  if (text.size() > kMostScenarioBytes) {
    error = "scenario file " + file.string() + ": larger than 64 KiB";
    return std::nullopt;
  }
  std::string reason;
  auto scenario = parseScenario(text, reason);
  if (!scenario) error = "scenario file " + file.string() + ": " + reason;
  return scenario;
}

// Picks the player by custno if that exists, else by the device, else creates one, and returns the
// customer number used.
std::string applyScenario(Store& store, const Scenario& scenario, const std::string& custno,
                          const std::string& deviceId, const StartingValues& start, std::int64_t now,
                          std::optional<std::uint64_t> seed) {
  std::string target;
  // The format is checked first, so a malformed number causes no database lookup and falls through
  // to the device.
  if (isCustomerNumber(custno) && store.loadPlayer(custno)) {
    target = custno;
  } else if (auto known = store.customerOfDevice(deviceId)) {
    target = *known;
  } else {
    // A shop as "init" would leave it; its balances are set below through the ledger.
    PlayerRecord fresh;
    fresh.deviceId = deviceId;
    fresh.level = start.level;
    fresh.exp = start.exp;
    fresh.volume1 = start.volume1;
    fresh.volume2 = start.volume2;
    fresh.volume3 = start.volume3;
    fresh.item = std::string(catalogue::kStartingItems);
    fresh.flower = std::string(catalogue::kStarterPlants);
    // A given seed makes the drawn customer numbers repeatable from run to run.
    std::mt19937_64 random(seed ? *seed : std::random_device{}());
    target = store.createPlayer(fresh, now, [&random] { return drawCustomerNumber(random); }).custno;
    store.updatePlayer(target, now, [&](PlayerTransaction& transaction) {
      transaction.changeBalance(Currency::Gold, start.gold, "scenario");
      transaction.changeBalance(Currency::Ruby, start.ruby, "scenario");
      return true;
    });
  }
  // All the scenario's changes go into one update, so they are saved together or not at all.
  store.updatePlayer(target, now, [&](PlayerTransaction& transaction) {
    PlayerRecord& player = transaction.player();
    if (scenario.level) player.level = *scenario.level;
    if (scenario.exp) player.exp = *scenario.exp;
    if (scenario.item) player.item = *scenario.item;
    if (scenario.flower) player.flower = *scenario.flower;
    if (scenario.volume1) player.volume1 = *scenario.volume1;
    if (scenario.volume2) player.volume2 = *scenario.volume2;
    if (scenario.volume3) player.volume3 = *scenario.volume3;
    // The balance moves by the difference: with 1200 held and 5000 wanted, the change is 3800;
    // with 200 wanted it is -1000. An equal balance is skipped, so applying the same scenario
    // twice adds no empty change.
    if (scenario.gold && *scenario.gold != player.gold) {
      transaction.changeBalance(Currency::Gold, *scenario.gold - player.gold, "scenario");
    }
    if (scenario.ruby && *scenario.ruby != player.ruby) {
      transaction.changeBalance(Currency::Ruby, *scenario.ruby - player.ruby, "scenario");
    }
    return true;
  });
  return target;
}

}  // namespace petalia::server
