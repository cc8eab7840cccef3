#pragma once
// A fresh server world for one fuzz input: a store in memory with one registered and set-up
// player, a fixed clock and a draw that depends on nothing but the order of draws, so that an
// input that crashes does so again on its own.

#include "MemoryStore.h"

#include "catalogue/Items.h"
#include "catalogue/Plants.h"
#include "server/GameService.h"
#include "server/PlayerKeys.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace petalia::server::fuzzing {

/// The first `N` lines of `text`, missing ones empty, the last taking the rest of the line.
template <std::size_t N>
std::array<std::string, N> lines(std::string_view text) {
  std::array<std::string, N> field;
  std::size_t at = 0;
  for (std::string& value : field) {
    const std::size_t end = text.find('\n', at);
    value = std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return field;
}

struct ServerWorld {
  explicit ServerWorld(std::filesystem::path dataDir = "/nonexistent-petalia-fuzz")
      : service(store, clock, settings, std::move(dataDir), [this](int most) { return 1 + (draws++ % most); }) {
    // Set up as "ustate" and "init" leave a player, without their cost for every input.
    static const std::string keyHash = sha256Hex(kKey);
    PlayerRecord player;
    player.deviceId = "fuzz-device";
    player.item = std::string(catalogue::kStartingItems);
    player.flower = std::string(catalogue::kStarterPlants);
    player.gold = settings.current()->start.gold;
    player.ruby = settings.current()->start.ruby;
    player.volume1 = settings.current()->start.volume1;
    player.volume2 = settings.current()->start.volume2;
    player.volume3 = settings.current()->start.volume3;
    player.keyHash = keyHash;
    custno = store.createPlayer(player, 0, [] { return std::string("1234567890"); }).custno;
  }

  static constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  MemoryStore store;
  ServerClock clock{[] { return std::int64_t{1714564800}; }};
  SettingsHolder settings{Settings{}};
  int draws = 0;
  GameService service;
  std::string custno;
  std::string key = kKey;
};

}  // namespace petalia::server::fuzzing
