// The "load" answer is written straight to text; it must be byte for byte what the game got
// when it was a serialised object: members in name order, strings escaped the same way.

#include "ServerHarness.h"

#include "server/GameService.h"
#include "server/PlayerKeys.h"
#include "server/SqliteStore.h"

#include <gtest/gtest.h>

namespace petalia::server::testing {
namespace {

TEST(LoadAnswerTest, IsTheSerialisedObjectByteForByte) {
  TempDir dir;
  SqliteStore store((dir.path() / "petalia.db").string());
  const ServerClock clock([] { return kWednesdayMidnight; });
  const SettingsHolder settings{Settings{}};
  GameService service(store, clock, settings, dir.path());

  // Stored text the server itself would never write, to show that escaping follows the
  // serialiser: a quote, a backslash, a control character and a byte that is not UTF-8.
  const std::string key(64, 'a');
  PlayerRecord record{"", "device-a", "꽃집", 12, 3456, 78901, 23, 4500, 77, 5, 6, 3, "1,2,0", "A1\"\\\x01\xff",
                      sha256Hex(key), 0, 41};
  store.createPlayer(record, 1, [] { return std::string("1000000001"); });

  const std::string expected =
      R"({"info":{"errcode":"TRUE"},"result":{"best":4500,"exp":3456,"flower":"A1\"\\\u0001)"
      "\xef\xbf\xbd"
      R"(","gold":78901,"item":"1,2,0","level":12,"nick":"꽃집","ruby":23,"saveseq":41,"volume1":5,"volume2":6,"volume3":3}})";
  const std::string load = R"({"info":{"flag":"load","ucode":"1000000001","ukey":")" + key + R"("},"value":{}})";
  EXPECT_EQ(service.gameActionText(load, "127.0.0.1"), expected);
  // The object form of the same answer, for callers inside the program.
  EXPECT_EQ(service.gameAction(load, "127.0.0.1")["result"]["gold"], 78901);

  EXPECT_EQ(service.gameActionText(R"({"info":{"flag":"load","ucode":"1000000002"},"value":{}})", "127.0.0.1"),
            R"({"info":{"errcode":"NO_PLAYER"},"result":{}})");
}

}  // namespace
}  // namespace petalia::server::testing
