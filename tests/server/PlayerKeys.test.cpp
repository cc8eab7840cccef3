// A key presented with a request against the hash the store keeps.

#include "server/PlayerKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace petalia::server {
namespace {

TEST(PresentedKeyTest, MatchesOnlyTheKeyWhoseHashIsStored) {
  const std::string key = newPlayerKey();
  const std::string stored = sha256Hex(key);
  std::string otherKey = key;
  otherKey[0] = otherKey[0] == 'a' ? 'b' : 'a';
  const struct {
    const char* what;
    std::optional<std::string> presented;
    std::string storedHash;
    bool matches;
  } cases[] = {
      {"the key", key, stored, true},
      {"another key", otherKey, stored, false},
      {"no key", std::nullopt, stored, false},
      {"the key cut short", key.substr(0, kPlayerKeyLength - 1), sha256Hex(key.substr(0, kPlayerKeyLength - 1)), false},
      {"an empty key for a number without one", std::string(), "", false},
      {"the key for a number without one", key, "", false},
      {"the hash itself as the key", stored, stored, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PresentedKey(c.presented).matches(c.storedHash), c.matches) << c.what;
    EXPECT_EQ(keyMatches(c.storedHash, c.presented), c.matches) << c.what;
  }
}

}  // namespace
}  // namespace petalia::server
