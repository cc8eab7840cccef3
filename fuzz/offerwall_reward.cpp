// Feeds arbitrary bytes to the offerwall's reward call: the input is split at newlines into the
// six fields of the call. Nothing but a call signed with the secret may credit rubies, and a
// credited transaction never credits twice. A fresh world per input.

#include "ServerWorld.h"

#include "server/Offerwall.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace {

constexpr const char* kSecret = "fuzzing secret of the offerwall";

const std::filesystem::path& secretFolder() {
  static const std::filesystem::path folder = [] {
    const auto made = std::filesystem::temp_directory_path() / "petalia-fuzz-offerwall";
    std::filesystem::create_directories(made);
    std::ofstream(made / "offerwall.secret") << kSecret;
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace petalia::server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto field = fuzzing::lines<6>(text);
  fuzzing::ServerWorld world;
  Settings settings;
  settings.offerwall.secretFile = "offerwall.secret";
  world.settings.replace(settings);
  Offerwall offerwall(world.store, world.clock, world.settings, secretFolder());
  const std::map<std::string, std::string> fields{{"network", field[0]}, {"ucode", field[1]}, {"offer", field[2]},
                                                  {"ruby", field[3]},    {"txid", field[4]},  {"sig", field[5]}};
  const auto before = world.store.loadPlayer(world.custno)->ruby;
  const Offerwall::Outcome outcome = offerwall.reward(fields);
  const auto after = world.store.loadPlayer(world.custno)->ruby;
  // Random bytes never hold the right signature: nothing is credited.
  if (outcome == Offerwall::Outcome::Credited || after != before) __builtin_trap();
  // The same call signed: credited once, then a duplicate.
  auto signedFields = fields;
  const RewardCall call{field[0], world.custno, field[2], 0, field[4]};
  if (!field[3].empty() && field[3].size() < 6 && field[3].find_first_not_of("0123456789") == std::string::npos) {
    RewardCall priced = call;
    priced.ruby = std::stoll(field[3]);
    for (const auto& [name, value] : priced.formFields(kSecret)) signedFields[name] = value;
    const Offerwall::Outcome first = offerwall.reward(signedFields);
    const Offerwall::Outcome second = offerwall.reward(signedFields);
    if (first == Offerwall::Outcome::Credited && second != Offerwall::Outcome::Duplicate) __builtin_trap();
    if (first != Offerwall::Outcome::Credited && second == Offerwall::Outcome::Credited) __builtin_trap();
  }
  return 0;
}
