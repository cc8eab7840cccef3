#pragma once
// A fresh server world for one fuzz input: an in-memory store with one registered and set-up
// player, a fixed clock and a draw that depends on nothing but the order of draws, so that an
// input that crashes does so again on its own.

#include "server/GameService.h"
#include "server/SqliteStore.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace petalia::server::fuzzing {

struct ServerWorld {
  explicit ServerWorld(std::filesystem::path dataDir = "/nonexistent-petalia-fuzz")
      : service(store, clock, settings, std::move(dataDir), [this](int most) { return 1 + (draws++ % most); }) {
    const auto answer = service.gameAction(R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"fuzz-device"}})",
                                           "fuzz");
    custno = answer["info"]["ucode"].get<std::string>();
    key = answer["info"]["ukey"].get<std::string>();
    service.gameAction(R"({"info":{"flag":"init","ucode":")" + custno + R"(","ukey":")" + key +
                           R"("},"value":{"id":"fuzz-device"}})",
                       "fuzz");
  }

  SqliteStore store{":memory:"};
  ServerClock clock{[] { return std::int64_t{1714564800}; }};
  SettingsHolder settings{Settings{}};
  int draws = 0;
  GameService service;
  std::string custno;
  std::string key;
};

}  // namespace petalia::server::fuzzing
