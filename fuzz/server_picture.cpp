// Feeds arbitrary bytes as an uploaded profile picture: the JPEG check, and the upload of a
// set-up player into a data folder of its own.

#include "ServerWorld.h"

#include "server/JpegCheck.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path dataFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("petalia-fuzz-picture-" + std::to_string(::getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace petalia::server;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool decodes = decodesAsJpeg(bytes);
  static fuzzing::ServerWorld world(dataFolder());
  const auto answer = world.service.uploadProfilePicture(world.custno, world.key, bytes, "fuzz");
  const bool stored = answer["info"]["errcode"] == "TRUE";
  // Stored exactly when it decodes (and fits), never otherwise.
  if (stored != (decodes && bytes.size() <= GameService::kMostPictureBytes)) __builtin_trap();
  return 0;
}
