// The roads outside the envelope, between the game's advertising and push managers and the real
// server: the version check's advertising members the server writes are the ones the managers
// read, and every address the managers build is one the server answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "engine/backend/sdl/CurlHttpClient.h"
#include "game/Main.h"
#include "game/desktop/DesktopAds.h"
#include "game/embedded/EmbeddedServer.h"
#include "game/manager/Advertising.h"
#include "game/manager/GCMMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/net/ServerSettings.h"
#include "protocol/Wire.h"
#include "tests/game/manager/AdWorld.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

class RegisteringPush final : public engine::PushService {
public:
    std::string registerSender(std::string_view) override { return "registrationID:wire-reg-1"; }
    void unregister() override {}
    std::string pendingPayload() override { return "false"; }
    void setListener(engine::PushListener) override {}
};

/// Carries the requests the game sends to its fake network over to the real server, and the
/// server's answers back; remembers the status each address path got.
class Relay {
public:
    Relay(engine::FakeHttpClient& fake, std::string address) : _fake(fake), _address(std::move(address)) {}

    /// A GET of the test's own, answered before this returns (or failed after 10 s).
    engine::HttpResponse fetch(const std::string& url) {
        engine::HttpRequest request;
        request.url = url;
        return fetch(std::move(request));
    }
    engine::HttpResponse fetch(engine::HttpRequest request) {
        std::optional<engine::HttpResponse> answer;
        _curl.send(std::move(request), [&](const engine::HttpResponse& response) { answer = response; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            _curl.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!answer) {
            engine::HttpResponse lost;
            lost.error = engine::HttpError::Timeout;
            return lost;
        }
        return *answer;
    }

    /// Passes on every request the game has sent since the last call, and delivers the answers.
    void pass() {
        for (; _next < _fake.requests().size(); ++_next) {
            const engine::FakeHttpClient::SentRequest sent = _fake.requests()[_next];
            if (!_fake.isWaiting(sent.id)) continue;
            const engine::HttpResponse answer = fetch(sent.request);
            const bool reached = answer.error == engine::HttpError::None;
            statuses[pathOf(sent.request.url)] = reached ? answer.status : -1;
            if (reached) {
                _fake.respond(sent.id, answer.status, answer.body);
            } else {
                _fake.fail(sent.id, answer.error, answer.errorText);
            }
        }
        _fake.poll();
    }

    /// The status of the last request to `path`; 0 when none went there.
    int statusOf(const std::string& path) const {
        const auto it = statuses.find(path);
        return it == statuses.end() ? 0 : it->second;
    }

    std::map<std::string, int> statuses;

private:
    std::string pathOf(const std::string& url) const {
        const std::string rest = url.rfind(_address, 0) == 0 ? url.substr(_address.size()) : url;
        return rest.substr(0, rest.find('?'));
    }

    engine::FakeHttpClient& _fake;
    std::string _address;
    engine::CurlHttpClient _curl;
    std::size_t _next = 0;
};

std::string picture() { return *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(40, 20, 0xFF0000FF)); }

TEST(WireRoutes, TheServerAnswersTheAdvertisingAndPushAddressesTheGameBuilds) {
    AdWorld world("wire-routes");
    const std::filesystem::path served = world.shell.folder / "served";
    const std::filesystem::path serverFolder = served / EmbeddedServer::FOLDER;
    std::filesystem::create_directories(serverFolder / "upload" / protocol::picture::kHouseAd);
    std::filesystem::create_directories(serverFolder / "upload" / protocol::picture::kCrossPromotion);
    std::ofstream(serverFolder / "upload" / protocol::picture::kHouseAd / "roses.png") << picture();
    std::ofstream(serverFolder / "upload" / protocol::picture::kCrossPromotion / "farm.png") << picture();
    const Json settings = {
        {"house_ads",
         {{"time", 5},
          {"list", Json::array({{{"code", "G7"},
                                 {"url", "market://details?id=g7"},
                                 {"title", "장미"},
                                 {"title_e", "Roses"},
                                 {"score", 1},
                                 {"img", "roses.png"}}})}}},
        {"cross_promotion",
         {{"apps", Json::array({{{"package_name", "com.example.farm"},
                                 {"install_reward_ruby", 5},
                                 {"run_reward_ruby", 0},
                                 {"offered_abroad", true},
                                 {"install_link", ""},
                                 {"img_big", "farm.png"}}})}}},
        {"offerwall", {{"stand_in", true}}},
        // The invitation link sends the player on to the store; here, to a page of the server.
        {"store_url", "/health"},
    };
    std::ofstream(serverFolder / EmbeddedServer::SETTINGS_FILE) << settings.dump();
    auto started = EmbeddedServer::start(served, "", "wire-routes-device", {});
    ASSERT_TRUE(started.server) << started.error;
    const std::string address = started.server->address();
    const ServerAddresses before = runAddresses();
    setRunAddresses({address, address, before.store});
    Relay relay(world.shell.http, address);
    // The connection manager names the portal to the advertising.
    ConnectMgr connect;
    ConnectServices services;
    services.http = &world.shell.http;
    services.platform = &world.shell.platform;
    services.storage = &world.shell.storage;
    services.juggler = &runtime().juggler();
    services.random = &world.shell.random;
    services.addresses = runAddresses();
    connect.setServices(services);

    // The version check's advertising, as the game's start chain applies it.
    Json envelope = {{protocol::envelope::kInfo,
                      {{protocol::info::kFlag, protocol::flag::kVersion}, {protocol::info::kGameId, Main::GAME_ID}}},
                     {protocol::envelope::kValue, Json::object()}};
    engine::HttpRequest check;
    check.method = engine::HttpMethod::Post;
    check.url = address + protocol::path::kVersion;
    check.contentType = "application/x-www-form-urlencoded";
    check.body = std::string(protocol::kFormField) + "=" + engine::percentEncode(envelope.dump());
    const engine::HttpResponse answer = relay.fetch(check);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const Json result = Json::parse(answer.body)[protocol::envelope::kResult];
    auto* houseAds = world.shell.app.stage().addChild(std::make_unique<HouseAdMgr>());
    configureAdvertising(result);

    ASSERT_EQ(houseAds->dataList().size(), 1U);
    const HouseAdEntry& entry = houseAds->dataList()[0];
    EXPECT_EQ(entry.code, "G7");
    EXPECT_EQ(entry.link, "market://details?id=g7");
    EXPECT_EQ(entry.picture, "roses.png");
    EXPECT_EQ(entry.title, "Roses");
    EXPECT_EQ(world.ads->selectedPackage(), "com.example.farm") << "the promoted app, offered to English players";
    EXPECT_EQ(world.ads->installRewardType(), 1);

    // The pictures come from the folders the server announced; touching the house ad's store
    // link logs the click.
    for (int frame = 0; frame < 3; ++frame) {
        relay.pass();
        world.shell.app.step(1);
    }
    EXPECT_EQ(relay.statusOf(protocol::operatorPictureFolder(protocol::picture::kHouseAd) + "roses.png"), 200);
    EXPECT_EQ(relay.statusOf(protocol::operatorPictureFolder(protocol::picture::kCrossPromotion) + "farm.png"), 200)
        << "the promoted app's install picture";
    ASSERT_NE(houseAds->getChildByName("houseAdBanner"), nullptr) << "the picture arrived and was shown";
    world.shell.app.tap(2, 2);
    relay.pass();
    EXPECT_EQ(relay.statusOf(protocol::path::kClickLog), 200);
    world.shell.app.stage().removeChild(houseAds);


    // The push registration report.
    RegisteringPush push;
    GCMMgr gcm;
    gcm.init(&push);
    relay.pass();
    EXPECT_EQ(relay.statusOf(protocol::path::kPushReport), 200) << "the server took the report's query";

    // The offerwall page of a customer number, and the invitation link.
    EXPECT_EQ(relay.fetch(DesktopAds::offerwallUrl(protocol::offerwall::kNas, "1000000001")).status, 200);
    const std::string invitation = Main::inviteMessage(address);
    const std::size_t link = invitation.find(address);
    ASSERT_NE(link, std::string::npos) << invitation;
    const engine::HttpResponse followed = relay.fetch(invitation.substr(link));
    EXPECT_EQ(followed.status, 200) << "the link led to the store page setting";
    EXPECT_EQ(followed.body, "ok");

    setRunAddresses(before);
}

}  // namespace
}  // namespace petalia::testing
