// The desktop's stand-ins of the two ad networks under the ad manager: the events a phone's
// networks raise when the player closes, cancels or opens an advertisement, and the manager's
// answer to each.

#include <gtest/gtest.h>

#include "engine/event/Event.h"
#include "game/desktop/DesktopAds.h"
#include "game/desktop/DesktopExtensions.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/AdMgr.h"
#include "protocol/Wire.h"
#include "tests/game/ShellWorld.h"
#include "tests/game/manager/AdWorld.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

struct StandInWorld {
    explicit StandInWorld(const std::string& name, int windowWidth = 800, int windowHeight = 480)
        : shell(name, windowWidth, windowHeight) {
        shell.http.setResponder([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            if (request.url.find(protocol::path::kStandInAds) == std::string::npos) {
                return engine::HttpResponse{0, {}, 404, "", {}};
            }
            ++fetches;
            const Json served = {{"admob_failure", "none"},
                              {"tnk_failure", "none"},
                              {"ads", Json::array({{{"network", "admob"}, {"kind", "banner"}, {"text", "Banner"}},
                                                   {{"network", "admob"}, {"kind", "interstitial"}, {"text", "Full"}},
                                                   {{"network", "admob"}, {"kind", "rectangle"}, {"text", "Box"}},
                                                   {{"network", "tnk"}, {"kind", "interstitial"}, {"text", "TNK"}}})}};
            return engine::HttpResponse{0, {}, 200, served.dump(), {}};
        });
        registerDesktopExtensions(engine::ExtensionRegistry::global(), shell.platform);
        desktop.registerTnk(engine::ExtensionRegistry::global());
        // The game's own back-key listener comes after the stand-in's, as Main's does.
        gameBackKey = shell.app.loop().application().listen(engine::KeyboardEvent::KEY_DOWN, [this](engine::Event&) {
            ++backKeysToGame;
        });
        ads->setNetwork(&desktop.network());
        ads->setHost(&host);
        ads->preLoad();
        ads->init({{"full_banner_prob", 1}, {"admob_full_score", 1}, {"tnk_full_score", 1}});
        run(0.1);
    }
    ~StandInWorld() {
        ads.reset();
        ContactMgr::dispose();
        TnkANE::dispose();
        desktop.unregisterTnk(engine::ExtensionRegistry::global());
        unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    }
    void run(double seconds) { runExtensionFrames(shell, seconds); }
    /// Shows the full-screen advertisement of `network` first.
    void showFullScreen(const char* network) {
        shell.random.push(0.0);                                        // the probability passes
        shell.random.push(std::string(network) == "admob" ? 0.0 : 0.9);  // the share's draw
        ASSERT_TRUE(ads->showFullBanner());
        ASSERT_EQ(desktop.interstitialShown(), network);
    }
    void tap(const char* name) {
        engine::NativeLayer& native = shell.app.stage().nativeLayer();
        const engine::DisplayObject* found = findByName(native, name);
        ASSERT_NE(found, nullptr) << name;
        const engine::Rectangle bounds = found->getBounds(&native);
        shell.tapDevice(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        run(0.1);
    }
    void pressBack() {
        shell.app.loop().pushInput(engine::input::KeyBack{});
        run(0.1);
    }
    static const engine::DisplayObject* findByName(const engine::DisplayObjectContainer& in, const std::string& name) {
        for (std::size_t i = 0; i < in.numChildren(); ++i) {
            const engine::DisplayObject* child = in.getChildAt(i);
            if (child->name() == name) return child;
            if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(child)) {
                if (const auto* deeper = findByName(*container, name)) return deeper;
            }
        }
        return nullptr;
    }

    ShellWorld shell;
    int fetches = 0;
    int backKeysToGame = 0;
    engine::ScopedListener gameBackKey;
    DesktopAds desktop;
    RecordingAdHost host;
    std::unique_ptr<AdMgr> ads = std::make_unique<AdMgr>();
};

TEST(DesktopAds, TheBackKeyCancelsTheTnkAdvertisementAndTheNextIsPrepared3SecondsLater) {
    StandInWorld world("standin-tnk-cancel");
    world.showFullScreen("tnk");
    EXPECT_EQ(world.ads->fullScreenShowing(), "tnk");

    const int fetches = world.fetches;
    world.pressBack();
    EXPECT_EQ(world.backKeysToGame, 0) << "the advertisement takes the key, the game behind it never sees it";
    EXPECT_EQ(world.desktop.interstitialShown(), "");
    EXPECT_EQ(world.ads->fullScreenShowing(), "") << "tnkFailCanceled reached the manager";
    EXPECT_FALSE(world.ads->bannerShown()) << "a cancel does not bring the banner back";
    world.run(2.8);
    EXPECT_EQ(world.fetches, fetches) << "not prepared before 3 s";
    world.run(0.3);
    EXPECT_EQ(world.fetches, fetches + 1) << "prepared again after 3 s";
    world.run(0.1);
    EXPECT_EQ(TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_HAS_AD), "true");

    // Without an advertisement up, the key is the game's again.
    world.pressBack();
    EXPECT_EQ(world.backKeysToGame, 1);
}

TEST(DesktopAds, ClosingTheTnkAdvertisementPreparesTheNextAtOnceAndBringsTheBannerBack) {
    StandInWorld world("standin-tnk-close");
    world.ads->setIsBanner(true);
    world.showFullScreen("tnk");
    EXPECT_FALSE(world.desktop.bannerShown());
    const int fetches = world.fetches;
    world.tap("interstitialClose");
    EXPECT_EQ(world.desktop.interstitialShown(), "");
    EXPECT_TRUE(world.desktop.bannerShown()) << "tnkOnClose shows the banner where it is allowed";
    EXPECT_GE(world.fetches, fetches + 1) << "and prepares the next advertisement at once";
}

TEST(DesktopAds, TheBackKeyDismissesTheAdmobInterstitialAndTheNextLoads3SecondsLater) {
    StandInWorld world("standin-admob-back");
    world.showFullScreen("admob");
    EXPECT_FALSE(world.host.gameVisible);
    const int fetches = world.fetches;
    world.pressBack();
    EXPECT_EQ(world.backKeysToGame, 0);
    EXPECT_TRUE(world.host.gameVisible) << "dismissed: the game shows again";
    EXPECT_EQ(world.ads->fullScreenShowing(), "");
    world.run(2.8);
    EXPECT_EQ(world.fetches, fetches);
    world.run(0.3);
    EXPECT_EQ(world.fetches, fetches + 1);
}

TEST(DesktopAds, AnOpenedBannerIsDismissedOnCloseAndComesBackOnlyWhereTheScreenAllowsIt) {
    StandInWorld world("standin-banner");
    world.ads->setIsBanner(true);
    world.ads->visibleAd(true);
    ASSERT_TRUE(world.desktop.bannerShown());

    world.tap("standInBanner");
    EXPECT_TRUE(world.desktop.bannerOpened());
    EXPECT_FALSE(world.desktop.bannerShown()) << "its page covers the game in place of the strip";
    world.tap("bannerPageClose");
    EXPECT_FALSE(world.desktop.bannerOpened());
    EXPECT_TRUE(world.desktop.bannerShown()) << "dismissed: the manager shows the banner again";

    // Opened again, then closed by the back key on a screen that no longer allows the banner.
    world.tap("standInBanner");
    ASSERT_TRUE(world.desktop.bannerOpened());
    world.ads->setIsBanner(false);
    world.pressBack();
    EXPECT_EQ(world.backKeysToGame, 0);
    EXPECT_FALSE(world.desktop.bannerOpened());
    EXPECT_FALSE(world.desktop.bannerShown());
}

struct RectangleCase {
    const char* name;
    int width, height;
    engine::AdPosition position;
    float offsetY;
    engine::Rectangle expected;  // in device pixels
};

class StandInRectangle : public ::testing::TestWithParam<RectangleCase> {};

// The 300 x 250 rectangle keeps its size in the screen's density whichever way the phone is held.
TEST_P(StandInRectangle, Keeps300By250InTheScreensDensityWhicheverWayItIsHeld) {
    const RectangleCase& c = GetParam();
    StandInWorld world(std::string("standin-rect-") + c.name, c.width, c.height);
    world.ads->showMediumAd(true, c.position, c.offsetY);
    ASSERT_TRUE(world.desktop.rectangleShown());
    engine::NativeLayer& native = world.shell.app.stage().nativeLayer();
    const engine::DisplayObject* shown = StandInWorld::findByName(native, "standInRectangle");
    ASSERT_NE(shown, nullptr);
    const engine::Rectangle bounds = shown->getBounds(&native);
    EXPECT_FLOAT_EQ(bounds.x, c.expected.x);
    EXPECT_FLOAT_EQ(bounds.y, c.expected.y);
    EXPECT_FLOAT_EQ(bounds.width, c.expected.width);
    EXPECT_FLOAT_EQ(bounds.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StandInRectangle,
    ::testing::Values(RectangleCase{"landscape", 800, 480, engine::AdPosition::TopCenter, 5, {250, 5, 300, 250}},
                      RectangleCase{"landscape_large", 1600, 960, engine::AdPosition::TopCenter, 5, {500, 10, 600, 500}},
                      RectangleCase{"portrait", 480, 800, engine::AdPosition::MiddleCenter, 0, {90, 275, 300, 250}},
                      RectangleCase{"portrait_large", 960, 1600, engine::AdPosition::MiddleCenter, 0, {180, 550, 600, 500}}),
    [](const ::testing::TestParamInfo<RectangleCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace petalia::testing
