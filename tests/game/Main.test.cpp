#include "game/Main.h"

#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "game/Game.h"
#include "game/extensions/ContactMgr.h"
#include "game/desktop/DesktopExtensions.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/Intro.h"
#include "game/ui/FormClip.h"
#include "game/ui/PopExit.h"
#include "game/ui/PopTerms.h"

namespace {

using petalia::Main;

TEST(MainValues, OnlyExactlyKoKrIsKorean) {
    const struct {
        const char* locale;
        const char* lang;
    } cases[] = {{"ko-KR", "ko"}, {"ko-KP", "en"}, {"ko", "en"}, {"en-US", "en"}, {"ko-kr", "en"}, {"", "en"}};
    for (const auto& c : cases) EXPECT_EQ(Main::languageOf(c.locale), c.lang) << c.locale;
}

TEST(MainValues, TheVersionReadsAsADecimalWithAtMostOnePoint) {
    const struct {
        const char* text;
        double number;
    } cases[] = {{"1", 1.0}, {"1.2", 1.2}, {"1.0.3", 1.0}, {"2.15.1", 2.15}, {"", 1.0}, {"beta", 1.0}, {"-3", 1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Main::versionNumber(c.text), c.number) << c.text;
}

TEST(MainValues, TheInvitationEndsWithTheGameLink) {
    EXPECT_EQ(Main::inviteMessage("http://portal.example"),
              "누구나 한번쯤 꿈꿔보았을 꽃집의 아가씨가 되어 플라워 가든을 멋지게 꾸며 주세요. "
              "http://portal.example/gamelink.php?gid=M0012");
}

class MainStartTest : public ::testing::Test {
protected:
    void back() {
        world.app.loop().pushInput(engine::input::KeyBack{});
        world.app.step();
    }
    petalia::testing::ShellWorld world{"main"};
};

TEST_F(MainStartTest, TheLogoCoversTheWindowTurnsWhiteAndMakesWayForTheForm) {
    world.main = std::make_unique<Main>("ko-KR");
    world.main->start();
    EXPECT_EQ(Main::LANG, "ko");
    engine::Image* logo = world.main->logo();
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->width(), 800.0f);
    EXPECT_FLOAT_EQ(logo->height(), 480.0f);
    EXPECT_EQ(world.main->game(), nullptr);
    world.app.step(4);  // the display list starts 0.1 s in
    ASSERT_NE(world.main->game(), nullptr);
    world.app.step(12);
    const engine::ColorTransform halfway = logo->colorTransform();
    EXPECT_GT(halfway.redOffset, 0.0f);
    EXPECT_LT(halfway.redMultiplier, 1.0f);
    world.app.step(petalia::testing::ShellWorld::kPastLogoFrames);
    EXPECT_EQ(world.main->logo(), nullptr);
    EXPECT_TRUE(world.main->terms()->isShown());
}

TEST_F(MainStartTest, TheBackKeyDuringTheLogoOpensTheExitPopupAndAgainClosesIt) {
    world.main = std::make_unique<Main>("en-US");
    world.main->start();
    back();
    ASSERT_NE(world.main->logo(), nullptr) << "still during the logo";
    EXPECT_TRUE(world.main->exitPopup()->isOpen());
    EXPECT_FALSE(world.app.loop().quitRequested());
    back();
    EXPECT_FALSE(world.main->exitPopup()->isOpen());
    EXPECT_FALSE(world.app.loop().quitRequested());
}

TEST_F(MainStartTest, GoingToTheBackgroundDuringTheLogoOnlyStopsTheDisplayList) {
    world.main = std::make_unique<Main>("en-US");
    world.main->start();
    world.app.loop().pushInput(engine::input::FocusLost{});
    world.app.step();
    EXPECT_FALSE(world.app.loop().isStarted());
    EXPECT_FALSE(world.app.loop().keepAwake());
    world.app.loop().pushInput(engine::input::FocusGained{});
    world.app.step();
    EXPECT_TRUE(world.app.loop().isStarted());
}

TEST_F(MainStartTest, TheExitPopupTakesTheGamesTouchesAndCancelGivesThemBack) {
    ASSERT_TRUE(world.storage.writeRecord(petalia::PopTerms::MARKER_FILE, "1"));
    world.start("en-US");
    petalia::Game* game = world.main->game();
    ASSERT_TRUE(game->intro()->visible());
    back();
    petalia::PopExit* exit = world.main->exitPopup();
    ASSERT_TRUE(exit->isOpen());
    EXPECT_FALSE(game->touchable());
    EXPECT_FALSE(exit->isPortrait());
    EXPECT_EQ(exit->okButton()->currentFrame(), 2) << "English captions";
    const engine::Rectangle cancel = exit->cancelButton()->getBounds(&world.app.stage().nativeLayer());
    world.tapDevice(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
    EXPECT_FALSE(exit->isOpen());
    EXPECT_TRUE(game->touchable());
    EXPECT_FALSE(world.app.loop().quitRequested());

    back();
    const engine::Rectangle ok = exit->okButton()->getBounds(&world.app.stage().nativeLayer());
    world.tapDevice(ok.x + ok.width / 2, ok.y + ok.height / 2);
    EXPECT_TRUE(world.app.loop().quitRequested());
}

TEST_F(MainStartTest, PausingOnTheTitleSilencesItAndComingBackRestoresTheSwitch) {
    ASSERT_TRUE(world.storage.writeRecord(petalia::PopTerms::MARKER_FILE, "1"));
    world.start("en-US");
    world.app.loop().pushInput(engine::input::Minimized{});
    world.app.step();
    EXPECT_EQ(petalia::SoundMgr::getInstance().volume(), 0);
    world.app.loop().pushInput(engine::input::Restored{});
    world.app.step();
    EXPECT_EQ(petalia::SoundMgr::getInstance().volume(), 1);
    EXPECT_TRUE(world.app.loop().keepAwake());
}

TEST_F(MainStartTest, SharingTheInvitationGoesToTheShareChooserInKorean) {
    petalia::registerDesktopExtensions(engine::ExtensionRegistry::global(), world.platform);
    world.start("en-US");
    world.main->setPortalBase("http://portal.test");
    world.main->sendInviteMsg();
    ASSERT_EQ(world.platform.shares.size(), 1u);
    EXPECT_EQ(world.platform.shares[0].chooserTitle, "초대하기");
    EXPECT_EQ(world.platform.shares[0].subject, "페탈리아");
    EXPECT_EQ(world.platform.shares[0].text, Main::inviteMessage("http://portal.test"));
    petalia::ContactMgr::getInstance().toastMsg("hello");
    EXPECT_EQ(world.platform.toasts.back(), "hello");
    EXPECT_FALSE(petalia::ContactMgr::getInstance().isInstalledApp("com.example"));
    petalia::unregisterDesktopExtensions(engine::ExtensionRegistry::global());
}

}  // namespace
