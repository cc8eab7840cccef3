// Feeds arbitrary bytes to every parser of the server's outside input: the envelope and each
// game action's members (through the game and portal entry points on an in-memory store),
// the item and plant strings, nicknames and the operator settings.

#include "server/GameService.h"
#include "server/GameStrings.h"
#include "server/Settings.h"
#include "server/SqliteStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace petalia::server;

struct World {
  SqliteStore store{":memory:"};
  ServerClock clock{[] { return std::int64_t{1714564800}; }};
  SettingsHolder settings{Settings{}};
  GameService service{store, clock, settings, "/nonexistent-petalia-fuzz"};
  std::string custno;

  World() {
    const auto answer = service.gameAction(R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"fuzz-device"}})");
    custno = answer["info"]["ucode"].get<std::string>();
  }
};

const char* const kFlags[] = {"evt",         "attend",    "ustate",    "init",       "load",   "save",
                              "flowerSave",  "setNick",   "addSlot",   "randPlant",  "strongPlant",
                              "rank_week",   "rank_total", "invite",   "rubyinfo",   "charge"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  world.service.gameAction(text);
  world.service.versionCheck(text, "http://127.0.0.1");
  world.service.crossPromotionReport(text);

  // The same bytes as the "value" of each action of a known player, when they form an object.
  const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_object()) {
    for (const char* flag : kFlags) {
      const nlohmann::json envelope = {{"info", {{"flag", flag}, {"ucode", world.custno}}}, {"value", value}};
      world.service.gameAction(envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }

  (void)parseItemString(text);
  if (const auto plants = parsePlantString(text)) {
    // What is accepted must be written back unchanged.
    if (writePlantString(*plants) != text) __builtin_trap();
  }
  (void)isNickname(text);
  std::string error;
  (void)parseSettings(text, 0, error);
  return 0;
}
