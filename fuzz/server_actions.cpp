// Feeds arbitrary bytes to every game action of the server, each input in a fresh world: as
// sent, and with the world's own customer number and key put into "info", so that the
// store-changing code of every action is reached. Seeds: fuzz/seeds/server_actions/.

#include "ServerWorld.h"

#include "server/GameStrings.h"
#include "server/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace petalia::server;
  fuzzing::ServerWorld world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  world.service.gameAction(text, "fuzz");

  nlohmann::json envelope = nlohmann::json::parse(text, nullptr, false);
  if (envelope.is_object() && envelope.contains("info") && envelope["info"].is_object()) {
    envelope["info"]["ucode"] = world.custno;
    envelope["info"]["ukey"] = world.key;
    const std::string keyed = envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    world.service.gameAction(keyed, "fuzz");
    // Twice: the second meets what the first stored (a resent save, a claimed reward).
    world.service.gameAction(keyed, "fuzz");
    // Whatever the actions did, the stored strings still parse.
    const auto player = world.store.loadPlayer(world.custno);
    if (!player || !parseItemString(player->item) || !parsePlantString(player->flower)) __builtin_trap();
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
