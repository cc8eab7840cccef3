#pragma once
// A practice or test scenario: values a player's shop is given before a game starts, applied
// through the store while no server runs on it (the embedded server of the game does this).

#include "server/Settings.h"
#include "server/Store.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace petalia::server {

/// The members of a scenario file; each may be left out, and what is left out stays as it is.
struct Scenario {
  std::optional<int> level;
  std::optional<std::int64_t> exp;
  std::optional<std::int64_t> gold;
  std::optional<std::int64_t> ruby;
  std::optional<std::string> item;    ///< the item string (32 levels)
  std::optional<std::string> flower;  ///< the plant string
  std::optional<int> volume1;
  std::optional<int> volume2;
  std::optional<int> volume3;
};

/// Reads a scenario: a JSON object with the members "level" (1 to the highest player level), "exp", "gold", "ruby"
/// (0 to 10^12), "item", "flower" (the game's strings, checked as a save checks them) and
/// "volume1".."volume3" (0-100). An unknown member or a value of the wrong type or range is an
/// error, so a typing mistake is never silently ignored. On failure returns nullopt with the
/// reason in `error` (with the line and column when the text is not JSON).
std::optional<Scenario> parseScenario(std::string_view text, std::string& error);

/// Reads a scenario file (at most 64 KiB); the error names the file.
std::optional<Scenario> loadScenarioFile(const std::filesystem::path& file, std::string& error);

/// Gives the scenario's values to a player: the one numbered `custno` when it exists, else the
/// player of `deviceId`, else a new player made for that device with `start`'s values. Balance
/// changes are written to the ledger as "scenario". A new player's customer number is drawn from
/// `seed` when one is given (a seeded run repeats itself), else from the system's entropy.
/// Returns the player's customer number. Throws std::exception when the store fails.
std::string applyScenario(Store& store, const Scenario& scenario, const std::string& custno,
                          const std::string& deviceId, const StartingValues& start, std::int64_t now,
                          std::optional<std::uint64_t> seed = {});

}  // namespace petalia::server
