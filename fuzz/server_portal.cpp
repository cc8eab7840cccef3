// Feeds arbitrary bytes to the portal's checks of query values and paths: the input is split
// at newlines into the values of the click log, the push report and the picture paths, and
// sent whole to the version check and the cross-promotion report. A fresh world per input.

#include "ServerWorld.h"

#include "server/Settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace petalia::server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto field = fuzzing::lines<4>(text);
  fuzzing::ServerWorld world;
  world.service.logClick(field[0], field[1]);
  world.service.pushReport(field[0], field[1], field[2], field[3]);
  // A picture path stays inside the data folder's picture folders.
  if (const auto path = world.service.profilePicturePath(field[0], field[1])) {
    if (path->filename().string().find("..") != std::string::npos) __builtin_trap();
  }
  for (const char* folder : {"ad_kesto", "house_ad", "exit_icon"}) {
    if (world.service.operatorPicturePath(folder, field[0]) && !isPictureName(field[0])) __builtin_trap();
  }
  (void)isPictureName(text);
  world.service.versionCheck(text, "http://127.0.0.1");
  world.service.crossPromotionReport(text);
  return 0;
}
