// House ads: the weighted list without the game's own code, one banner per showing for the
// server-set time, the once-per-run alert by its probability, and the click log.

#include <gtest/gtest.h>

#include "engine/display/Image.h"
#include "game/Main.h"
#include "game/manager/HouseAdMgr.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

Json game(const char* code, int score, const char* url = "market://details?id=x") {
    return {{"code", code}, {"score", score}, {"url", url}, {"img", std::string(code) + ".png"},
            {"title", std::string("한 ") + code}, {"title_e", std::string("The ") + code}};
}

/// Answers every picture request with a small picture the fake codec decodes.
void answerPictures(ShellWorld& world) {
    world.http.setResponder([](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
        engine::HttpResponse answer;
        answer.status = 200;
        if (request.url.find(".png") != std::string::npos) {
            answer.body = *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(8, 4, 0xFF0000FF));
        }
        return answer;
    });
}

/// Runs frames, delivering the fake network's answers after each.
void pump(ShellWorld& world, int frames) {
    for (; frames > 0; --frames) {
        world.http.poll();
        world.app.step(1);
    }
}

TEST(HouseAdMgr, BuildsTheWeightedListWithoutTheGamesOwnCode) {
    ShellWorld world("housead-list");
    HouseAdMgr houseAds;
    houseAds.init(Json::array({game("G1", 3), game("G2", 0), game(Main::GAME_ID, 5), game("G3", 1)}), "http://p/");
    std::map<std::string, int> copies;
    for (const auto& entry : houseAds.dataList()) ++copies[entry.code];
    EXPECT_EQ(copies, (std::map<std::string, int>{{"G1", 3}, {"G3", 1}}));
    EXPECT_EQ(houseAds.dataList().front().title.rfind("The ", 0), 0U) << "English players get title_e";
}

TEST(HouseAdMgr, OnlyTheGamesOwnCodeGivesNoBannerAndNoAlert) {
    ShellWorld world("housead-own");
    HouseAdMgr houseAds;
    houseAds.init(Json::array({game(Main::GAME_ID, 2)}), "http://p/", 10, 1.0);
    EXPECT_TRUE(houseAds.dataList().empty());
    EXPECT_FALSE(houseAds.visible());
    EXPECT_TRUE(world.platform.alerts.empty());
    EXPECT_TRUE(world.http.requests().empty());
}

TEST(HouseAdMgr, ShowsEachBannerForItsTimeAndWalksTheList) {
    ShellWorld world("housead-walk");
    answerPictures(world);
    HouseAdMgr houseAds;
    houseAds.init(Json::array({game("G1", 1), game("G2", 1)}), "http://portal/upload/house_ad/", 2);
    pump(world, 1);
    ASSERT_NE(houseAds.shown(), nullptr);
    const std::string first = houseAds.shown()->code;
    EXPECT_TRUE(world.storage.exists(std::string(HouseAdMgr::CACHE_PREFIX) + first + ".png")) << "cached";

    pump(world, 2 * 30 - 2);
    EXPECT_NE(houseAds.shown(), nullptr) << "up for two seconds";
    pump(world, 3);
    EXPECT_EQ(houseAds.shown(), nullptr) << "hidden at the timer's first tick";
    EXPECT_EQ(houseAds.index(), 1);

    const std::size_t before = world.http.requests().size();
    houseAds.show();
    pump(world, 1);
    ASSERT_NE(houseAds.shown(), nullptr);
    EXPECT_NE(houseAds.shown()->code, first);
    houseAds.hide();
    houseAds.show();
    EXPECT_EQ(world.http.requests().size(), before + 1) << "the first picture now comes from its cache";
    EXPECT_EQ(houseAds.index(), 0) << "back to the start after the last entry";
}

TEST(HouseAdMgr, TouchingABannerOpensItsLinkAndLogsStoreClicks) {
    ShellWorld world("housead-click");
    answerPictures(world);
    auto* houseAds = world.app.stage().addChild(std::make_unique<HouseAdMgr>());
    houseAds->init(Json::array({game("G9", 1, "http://games/g9"), game("G8", 1, "market://details?id=g8")}),
                   "http://portal/h/");
    pump(world, 1);
    ASSERT_NE(houseAds->shown(), nullptr);
    const bool storeLink = houseAds->shown()->code == "G8";
    world.app.tap(2, 2);
    pump(world, 2);
    if (storeLink) {
        EXPECT_EQ(world.platform.openedUrls, std::vector<std::string>{"market://details?id=g8"});
        EXPECT_NE(world.http.requests().back().request.url.find("gid=G8&c_type=banner"), std::string::npos);
    } else {
        EXPECT_EQ(world.platform.openedUrls, std::vector<std::string>{"http://games/g9?LANG=en"});
        EXPECT_EQ(world.http.requests().back().request.url.find("house_icon_log"), std::string::npos) << "no log";
    }
    houseAds->hide();
    houseAds->show();
    pump(world, 1);
    world.app.tap(2, 2);
    pump(world, 2);
    EXPECT_EQ(world.platform.openedUrls.size(), 2U) << "the other entry's link";
    world.app.stage().removeChild(houseAds);
}

TEST(HouseAdMgr, AShowingWhosePictureFailsShowsNothingOfThePreviousBanner) {
    ShellWorld world("housead-failed");
    // The first picture asked for arrives; every other one fails.
    std::string delivered;
    world.http.setResponder([&delivered](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
        engine::HttpResponse answer;
        if (delivered.empty()) delivered = request.url;
        answer.status = request.url == delivered ? 200 : 404;
        if (answer.status == 200) answer.body = *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(8, 4, 0xFF0000FF));
        return answer;
    });
    HouseAdMgr houseAds;
    houseAds.init(Json::array({game("G1", 1), game("G2", 1)}), "http://portal/upload/house_ad/");
    pump(world, 1);
    ASSERT_NE(houseAds.banner(), nullptr);
    const auto drawn = [&houseAds] { return houseAds.visible() && houseAds.banner()->visible(); };
    ASSERT_TRUE(drawn());
    houseAds.hide();

    houseAds.show();
    EXPECT_FALSE(drawn()) << "nothing while the next picture loads";
    pump(world, 2);
    EXPECT_EQ(houseAds.shown(), nullptr);
    EXPECT_FALSE(drawn()) << "nor once it failed";
    houseAds.hide();
    EXPECT_EQ(houseAds.index(), 0) << "the next hide still advances";
    houseAds.show();
    EXPECT_TRUE(drawn()) << "the first banner again, from its cache";
}

struct AlertCase {
    const char* name;
    const char* lang;
    double prob;
    double draw;
    bool shown;
    const char* first;
    const char* second;
    engine::AlertAnswer answer = engine::AlertAnswer::Dismissed;  // the player's
    bool opens = false;                                           // the first game's link
};

class HouseAlert : public ::testing::TestWithParam<AlertCase> {};

TEST_P(HouseAlert, IsOfferedByItsProbabilityWithTheLanguagesButtons) {
    const AlertCase& c = GetParam();
    ShellWorld world(std::string("housead-alert-") + c.name);
    Main::LANG = c.lang;
    HouseAdMgr houseAds;
    // One entry: the shuffles draw twice each, then the alert's draw.
    for (int i = 0; i < 4; ++i) world.random.push(0.0);
    world.random.push(c.draw);
    houseAds.init(Json::array({game("G1", 1)}), "http://p/", 10, c.prob);
    ASSERT_EQ(world.platform.alerts.size(), c.shown ? 1U : 0U);
    if (c.shown) {
        EXPECT_EQ(world.platform.alerts[0].firstButton, c.first);
        EXPECT_EQ(world.platform.alerts[0].secondButton, c.second);
        EXPECT_EQ(world.platform.alerts[0].title, Main::isKorean() ? "한 G1" : "The G1");
        // Yes opens the first game's link and logs the click; no, or no answer, does nothing.
        const std::size_t requests = world.http.requests().size();
        world.platform.answerAlert(c.answer);
        world.platform.poll();
        EXPECT_EQ(world.platform.openedUrls.size(), c.opens ? 1U : 0U);
        if (c.opens) {
            EXPECT_EQ(world.platform.openedUrls, std::vector<std::string>{"market://details?id=x"});
            EXPECT_NE(world.http.requests().back().request.url.find("/minigame/house_icon_log.php?gid=G1&c_type=alert&ran="),
                      std::string::npos);
        } else {
            EXPECT_EQ(world.http.requests().size(), requests) << "no click is logged";
        }
    }
    Main::LANG = "en";
}

INSTANTIATE_TEST_SUITE_P(Rules, HouseAlert,
                         ::testing::Values(AlertCase{"never", "en", 0.0, 0.0, false, "", ""},
                                           AlertCase{"always_en", "en", 1.0, 0.99, true, "NO", "YES",
                                                     engine::AlertAnswer::Second, true},
                                           AlertCase{"always_ko", "ko", 1.0, 0.99, true, "네", "아니오",
                                                     engine::AlertAnswer::First, true},
                                           AlertCase{"no_en", "en", 1.0, 0.99, true, "NO", "YES",
                                                     engine::AlertAnswer::First, false},
                                           AlertCase{"no_ko", "ko", 1.0, 0.99, true, "네", "아니오",
                                                     engine::AlertAnswer::Second, false},
                                           // Closed without a button, or never shown: neither yes nor no.
                                           AlertCase{"dismissed_en", "en", 1.0, 0.99, true, "NO", "YES"},
                                           AlertCase{"dismissed_ko", "ko", 1.0, 0.99, true, "네", "아니오"},
                                           AlertCase{"draw_at_prob", "en", 0.3, 0.3, false, "", ""}),
                         [](const ::testing::TestParamInfo<AlertCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace petalia::testing
