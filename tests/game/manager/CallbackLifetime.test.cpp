// The advertising objects destroyed while an answer or an event of theirs is still on its way:
// a server's answer, a network's or push service's report, a status of a closed extension.
// None of them is called back (the expectations name what a call would change); run under
// AddressSanitizer, a call would also be a use after free.

#include <gtest/gtest.h>

#include "engine/platform/Notifier.h"
#include "game/desktop/DesktopAds.h"
#include "game/desktop/DesktopPush.h"
#include "game/manager/GCMMgr.h"
#include "game/ui/PopExit.h"
#include "tests/game/manager/AdWorld.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

/// Answers every request sent so far with `body`.
void answerAll(ShellWorld& shell, const std::string& body, int status = 200) {
    for (const auto& sent : shell.http.requests()) {
        if (shell.http.isWaiting(sent.id)) shell.http.respond(sent.id, status, body);
    }
}

class CountingNotifier final : public engine::Notifier {
public:
    bool notify(std::string_view, std::string_view, std::function<void()>) override {
        ++shown;
        return true;
    }
    void poll() override {}
    int shown = 0;
};

class SilentPush final : public engine::PushService {
public:
    std::string registerSender(std::string_view) override { return "pending"; }
    void unregister() override {}
    std::string pendingPayload() override { return "false"; }
    void setListener(engine::PushListener l) override { listener = std::move(l); }
    engine::PushListener listener;
};

TEST(AdvertisingLifetime, AManagerGoneBeforeItsNetworkOrPushServiceReportsIsNotCalled) {
    AdWorld world("lifetime-reports");
    world.ads->preLoad();
    world.host.gameVisible = false;
    const int loads = world.network.loads;
    world.ads.reset();
    world.network.listener.interstitialDismissed();
    world.network.listener.interstitialFailed();
    world.network.listener.bannerDismissed();
    world.run(3.5);
    EXPECT_FALSE(world.host.gameVisible) << "a dismissal would show the game again";
    EXPECT_EQ(world.network.loads, loads) << "a failure would load again 3 s later";

    SilentPush service;
    auto push = std::make_unique<GCMMgr>();
    push->init(&service);
    const std::size_t requests = world.shell.http.requests().size();
    push.reset();
    service.listener.registered("desk-late");
    service.listener.unregistered("desk-late");
    service.listener.message(R"({"title": "late"})");
    EXPECT_EQ(world.shell.http.requests().size(), requests) << "a registration would be reported";
}

TEST(AdvertisingLifetime, StandInsAndPopupsGoneMidRequestAreNotCalledBack) {
    AdWorld world("lifetime-requests");
    world.shell.http.setResponder([](const engine::HttpRequest&) { return std::optional<engine::HttpResponse>(); });

    // The push service, gone while its poll is out.
    CountingNotifier notifier;
    auto push = std::make_unique<DesktopPush>(&notifier, [] {});
    (void)push->registerSender("sender");
    answerAll(world.shell, R"({"registration_id": "desk-1", "poll_seconds": 1})");
    world.run(1.1);
    ASSERT_EQ(push->registrationId(), "desk-1");
    ASSERT_TRUE(world.shell.http.isWaiting(world.shell.http.lastRequest().id)) << "a poll is out";
    push.reset();
    answerAll(world.shell, Json{{"notices", Json::array({{{"seq", 1}, {"title", "late"}, {"text", ""}}})}}.dump());
    world.run(0.1);
    EXPECT_EQ(notifier.shown, 0);

    // The exit popup, gone while an icon loads: a failed load would be tried again 3 s later.
    auto exitPopup = std::make_unique<PopExit>();
    exitPopup->loadIcon(Json::array({{{"thumbnail", "/upload/exit_icon/a.png"}, {"code", "g"}, {"url", "http://x"}}}));
    exitPopup.reset();
    answerAll(world.shell, "", 404);
    const std::size_t requests = world.shell.http.requests().size();
    world.run(3.5);
    EXPECT_EQ(world.shell.http.requests().size(), requests);

    // The ad networks' stand-in, gone while the server's list is out; and the TNK extension
    // closed while its preparation waits for the server (the stand-in stays).
    auto ads = std::make_unique<DesktopAds>();
    ads->network().loadInterstitial();
    ads.reset();
    answerAll(world.shell, R"({"ads": [], "admob_failure": "no_ad"})");
    world.run(0.1);

    unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    TnkANE::dispose();
    DesktopAds stayed;
    stayed.registerTnk(engine::ExtensionRegistry::global());
    TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_PREPARE);
    TnkANE::dispose();
    answerAll(world.shell, R"({"ads": [], "tnk_failure": "no_ad"})");
    world.run(0.1);
    EXPECT_EQ(TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_HAS_AD), "false") << "a new extension, nothing late";
    TnkANE::dispose();  // its extension belongs to the stand-in, which goes first
    stayed.unregisterTnk(engine::ExtensionRegistry::global());
    registerDesktopExtensions(engine::ExtensionRegistry::global(), world.shell.platform);
}

}  // namespace
}  // namespace petalia::testing
