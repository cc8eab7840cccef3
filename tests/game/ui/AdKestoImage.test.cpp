// The cross-promotion popup: its picture downloaded once and then read from the private
// storage, and the reports of its install and launch touches.

#include <gtest/gtest.h>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "game/Assets.h"
#include "tests/game/manager/AdWorld.h"
#include "game/ui/AdKestoImage.h"

namespace petalia::testing {
namespace {

std::shared_ptr<engine::Texture> closePicture() { return Assets::picture(Assets::getAdfree(), "xBtnA0000"); }

void answerPictures(AdWorld& world) {
    world.shell.http.setResponder([](const engine::HttpRequest&) -> std::optional<engine::HttpResponse> {
        engine::HttpResponse answer;
        answer.status = 200;
        answer.body = *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(400, 300, 0x00FF00FF));
        return answer;
    });
}

TEST(AdKestoImage, DownloadsItsPictureOnceAndThenReadsItsCache) {
    AdWorld world("adkesto-cache");
    answerPictures(world);
    {
        AdKestoImage popup(closePicture(), "http://portal");
        popup.initData("promo.png", "a.one", 1);
        popup.initData("promo.png", "a.one", 1);
        world.run(0.1);
        EXPECT_EQ(world.shell.http.requests().size(), 1U) << "the same file name loads nothing";
        EXPECT_EQ(world.shell.http.requests()[0].request.url, "http://portal/upload/ad_kesto/promo.png");
        EXPECT_TRUE(popup.hasPicture());
        EXPECT_TRUE(world.shell.storage.exists("com.kesto.adkesto.promo.png"));
    }
    AdKestoImage later(closePicture(), "http://portal");
    later.initData("promo.png", "a.one", 1);
    EXPECT_TRUE(later.hasPicture()) << "read from the cache at once";
    EXPECT_EQ(world.shell.http.requests().size(), 1U) << "no network request with the cache file present";
}

TEST(AdKestoImage, InstallTouchesReportEachTimeAndAFailedLaunchReportsNothing) {
    AdWorld world("adkesto-touch");
    answerPictures(world);
    auto* install = world.shell.app.stage().addChild(std::make_unique<AdKestoImage>(closePicture(), "http://portal"));
    install->setPosition(400, 240);
    install->initData("promo.png", "a.one", 1);
    world.run(0.1);
    install->init();
    world.run(0.5);
    for (int i = 0; i < 2; ++i) {
        world.shell.app.tap(400, 240);
        world.run(0.1);
    }
    EXPECT_EQ(world.host.reports, (std::vector<std::string>{"adkesto_view a.one 1 1", "install_click a.one 1 1",
                                                            "install_click a.one 1 1"}));
    EXPECT_EQ(world.shell.platform.openedUrls,
              (std::vector<std::string>{"market://details?id=a.one", "market://details?id=a.one"}));
    EXPECT_TRUE(world.ads->adKestoChkInstallFlag());
    EXPECT_TRUE(install->visible()) << "the install popup stays open";

    install->hide();
    install->initData("run.png", "a.two", 2, "", 3);
    world.run(0.1);
    install->init();
    world.run(0.5);
    world.host.reports.clear();
    world.shell.app.tap(400, 240);
    world.run(0.1);
    EXPECT_FALSE(install->visible());
    EXPECT_TRUE(world.host.reports.empty()) << "a.two cannot be started: no report";
    EXPECT_FALSE(world.ads->readyRunRewardeFlag());
    world.shell.app.stage().removeChild(install);
}

TEST(AdKestoImage, APictureArrivingWhileOpenTakesTouchesAndAStartedLaunchIsReported) {
    AdWorld world("adkesto-late");
    world.shell.platform.installedApps.insert("a.two");
    auto* launch = world.shell.app.stage().addChild(std::make_unique<AdKestoImage>(closePicture(), "http://portal"));
    launch->setPosition(400, 240);
    launch->initData("run.png", "a.two", 2, "", 3);
    launch->init();
    world.run(0.5);
    EXPECT_FALSE(launch->hasPicture()) << "the picture is still on its way: the veil and the close button only";
    world.shell.app.tap(300, 200);
    world.run(0.1);
    EXPECT_TRUE(world.shell.platform.startedApps.empty()) << "the veil takes the touch";
    EXPECT_TRUE(launch->visible());

    const engine::HttpRequestId picture = world.shell.http.lastRequest().id;
    world.shell.http.respond(picture, 200, *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(400, 300, 0xFF)));
    world.run(0.1);
    ASSERT_TRUE(launch->hasPicture());
    // The close button sits on the picture's top-right corner.
    EXPECT_FLOAT_EQ(launch->closeButton()->x(), 200.0f - launch->closeButton()->width());
    EXPECT_FLOAT_EQ(launch->closeButton()->y(), -150.0f);
    world.shell.app.tap(400, 240);
    world.run(0.1);
    EXPECT_EQ(world.shell.platform.startedApps, std::vector<std::string>{"a.two"});
    EXPECT_EQ(world.host.reports, (std::vector<std::string>{"adkesto_view a.two 2 2", "run_reward a.two 2 3"}));
    EXPECT_TRUE(world.ads->readyRunRewardeFlag()) << "reward code 3: confirmed at the next activation";
    EXPECT_FALSE(launch->visible());

    launch->init();
    world.run(0.5);
    const engine::Rectangle close = launch->closeButton()->getBounds(&world.shell.app.stage());
    world.shell.app.tap(close.x + close.width / 2, close.y + close.height / 2);
    world.run(0.1);
    EXPECT_FALSE(launch->visible()) << "the close button hides it";
    EXPECT_EQ(world.shell.platform.startedApps.size(), 1U);
    world.shell.app.stage().removeChild(launch);
}

}  // namespace
}  // namespace petalia::testing
