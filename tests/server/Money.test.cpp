// The offerwall's stand-in service and reward call, the stand-in networks' advertisements and
// the desktop push service, through the server's HTTP routes.

#include "server/Offerwall.h"
#include "server/PushHub.h"
#include "ServerHarness.h"

#include <chrono>
#include <thread>

namespace petalia::server::testing {
namespace {

constexpr const char* kSecret = "0123456789abcdef-test-secret";

const char* kSettings = R"({"offerwall": {"stand_in": true, "secret_file": "offerwall.secret",
  "offers": [{"id": "quiz", "title": "퀴즈", "title_e": "Quiz", "ruby": 7}]},
  "stand_in_ads": {"tnk_failure": "no_ad",
  "ads": [{"network": "admob", "kind": "banner", "text": "꽃 배너", "text_e": "Flower banner"}]},
  "push": {"poll_seconds": 2}})";

struct MoneyWorld {
  MoneyWorld() : server("sqlite:" + (dir.path() / "db").string(), dir.path(), kSettings), game(server) {
    writeFile(dir.path() / "offerwall.secret", std::string(kSecret) + "\n");
    game.startNew("device-money");
  }
  std::int64_t rubies() { return game.act("rubyinfo")["result"]["ruby"].get<std::int64_t>(); }
  httplib::Result post(const std::string& path, const httplib::Params& params) {
    return server.http().Post(path.c_str(), params);
  }

  TempDir dir;
  RunningServer server;
  GameClient game;
};

httplib::Params params(const std::vector<std::pair<std::string, std::string>>& fields) {
  return {fields.begin(), fields.end()};
}

TEST(Offerwall, ACompletedOfferIsCreditedOnceThroughTheSignedCall) {
  MoneyWorld world;
  const std::int64_t before = world.rubies();
  const auto page = world.server.http().Get(("/offerwall/index.php?network=tnk&LANG=en&ucode=" + world.game.custno).c_str());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Quiz"), std::string::npos);

  const auto done = world.post("/offerwall/complete.php", {{"ucode", world.game.custno}, {"network", "tnk"}, {"offer", "quiz"}});
  ASSERT_TRUE(done);
  EXPECT_EQ(done->status, 200);
  // The service's server calls back on its own: wait for it, with a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (world.rubies() == before && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(world.rubies(), before + 7);
}

TEST(Offerwall, ForgedAndReplayedCallsAreRefused) {
  MoneyWorld world;
  const std::int64_t before = world.rubies();
  RewardCall call{"nas", world.game.custno, "quiz", 7, "tx-0001-replay"};
  const auto signedFields = call.formFields(kSecret);

  const auto first = world.post("/offerwall/reward.php", params(signedFields));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body, "OK");
  const auto replay = world.post("/offerwall/reward.php", params(signedFields));
  EXPECT_EQ(replay->body, "DUPLICATE");
  EXPECT_EQ(world.rubies(), before + 7) << "credited once";

  struct Forgery {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  auto changed = [&](const std::string& name, const std::string& value) {
    auto fields = signedFields;
    for (auto& [n, v] : fields) {
      if (n == name) v = value;
    }
    return fields;
  };
  RewardCall otherKey = call;
  otherKey.transaction = "tx-0002-other";
  for (const Forgery& forgery :
       {Forgery{"more rubies", changed("ruby", "700")}, Forgery{"another player", changed("ucode", "1234567890")},
        Forgery{"another transaction", changed("txid", "tx-0003-new")},
        Forgery{"wrong secret", otherKey.formFields("not-the-secret-at-all")},
        Forgery{"no signature", changed("sig", "")}, Forgery{"unknown network", changed("network", "evil")}}) {
    const auto answer = world.post("/offerwall/reward.php", params(forgery.fields));
    ASSERT_TRUE(answer) << forgery.what;
    EXPECT_EQ(answer->status, 403) << forgery.what;
  }
  EXPECT_EQ(world.rubies(), before + 7);
}

TEST(Offerwall, WithoutTheStandInOrTheSecretNothingIsCredited) {
  TempDir dir;
  RunningServer server("sqlite:" + (dir.path() / "db").string(), dir.path(),
                       R"({"offerwall": {"offers": [{"id": "quiz", "title": "q", "title_e": "q", "ruby": 7}]}})");
  GameClient game(server);
  game.startNew("device-nosecret");
  EXPECT_EQ(server.http().Get(("/offerwall/index.php?network=tnk&ucode=" + game.custno).c_str())->status, 404);
  const auto fields = RewardCall{"tnk", game.custno, "quiz", 7, "tx-0004-nosecret"}.formFields("");
  EXPECT_EQ(server.http().Post("/offerwall/reward.php", params(fields))->status, 403) << "no secret file: refused";
}

TEST(StandInAds, TheOperatorsAdvertisementsAndForcedFailuresAreServed) {
  MoneyWorld world;
  const auto answer = world.server.http().Get("/standin/ads.php");
  ASSERT_TRUE(answer);
  const Json ads = Json::parse(answer->body);
  EXPECT_EQ(ads["tnk_failure"], "no_ad");
  EXPECT_EQ(ads["admob_failure"], "none");
  ASSERT_EQ(ads["ads"].size(), 1U);
  EXPECT_EQ(ads["ads"][0]["text_e"], "Flower banner");
}

TEST(PushService, NoticesReachRegistrationsWithPushOnOnly) {
  MoneyWorld world;
  auto registerDevice = [&] {
    const auto answer = world.post("/push/register.php", {});
    EXPECT_EQ(Json::parse(answer->body)["poll_seconds"], 2);
    return Json::parse(answer->body)["registration_id"].get<std::string>();
  };
  const std::string on = registerDevice();
  const std::string off = registerDevice();
  auto report = [&](const std::string& id, const char* active) {
    const std::string path = "/and_gcm/inputUser.php?app=flower&regId=" + id + "&LANG=en&active=" + active;
    EXPECT_EQ(world.server.http().Get(path.c_str())->status, 200);
  };
  report(on, "Y");
  report(off, "N");
  EXPECT_EQ(world.server.server.pushHub()->send("Sale", "Roses today"), 1U);
  auto poll = [&](const std::string& id, int after) {
    return Json::parse(world.server.http().Get(("/push/poll.php?regId=" + id + "&after=" + std::to_string(after)).c_str())->body);
  };
  const Json got = poll(on, 0);
  ASSERT_EQ(got["notices"].size(), 1U);
  EXPECT_EQ(got["notices"][0]["title"], "Sale");
  EXPECT_TRUE(poll(off, 0)["notices"].empty());
  EXPECT_TRUE(poll(on, got["notices"][0]["seq"].get<int>())["notices"].empty()) << "fetched notices are dropped";
  EXPECT_EQ(world.server.http().Get("/push/poll.php?regId=nobody")->status, 404);
}

TEST(Offerwall, SignsWithHmacSha256) {
  // RFC 4231, test case 2.
  EXPECT_EQ(hmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace petalia::server::testing
