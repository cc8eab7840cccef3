// The ad manager's rules with scripted draws: the full-screen advertisement's probability,
// the networks' shares and fallback, reloading after a close or a failure, the banner's
// screens, the exit rectangle and the cross-promotion choice with its rewards.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/manager/AdWorld.h"
#include "game/Main.h"
#include "game/ui/AdKestoImage.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

struct FullCase {
    const char* name;
    Json config;
    std::vector<double> draws;
    bool admobReady;
    bool tnkHasAd;
    bool shown;
    const char* network;  // "" none, "admob", "tnk"
};

class FullBanner : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullBanner, FollowsTheProbabilityTheSharesAndTheFallback) {
    const FullCase& c = GetParam();
    AdWorld world(std::string("full-") + c.name);
    world.ads->preLoad();
    world.ads->init(c.config);
    world.network.ready = c.admobReady;
    FakeTnk::hasAd = c.tnkHasAd;
    for (double draw : c.draws) world.shell.random.push(draw);

    EXPECT_EQ(world.ads->showFullBanner(), c.shown);
    EXPECT_EQ(world.ads->fullScreenShowing(), c.network);
    EXPECT_EQ(world.shell.random.remaining(), 0U) << "every scripted draw is used, and no other";
    const bool interstitial =
        std::find(world.network.calls.begin(), world.network.calls.end(), "interstitial") != world.network.calls.end();
    EXPECT_EQ(interstitial, std::string(c.network) == "admob");
    EXPECT_EQ(world.host.gameVisible, std::string(c.network) != "admob") << "an interstitial hides the game";
    const bool tnkShown = std::find(FakeTnk::calls.begin(), FakeTnk::calls.end(), "tnk_incentiveAd SHOW") !=
                          FakeTnk::calls.end();
    EXPECT_EQ(tnkShown, std::string(c.network) == "tnk");
}

const Json kHalf = {{"full_banner_prob", 0.5}, {"admob_full_score", 1}, {"tnk_full_score", 3}};

INSTANTIATE_TEST_SUITE_P(
    Rules, FullBanner,
    ::testing::Values(
        // The probability is compared with the first draw: shown only when it is greater.
        FullCase{"draw_at_prob", kHalf, {0.5}, true, true, false, ""},
        FullCase{"draw_below_prob", kHalf, {0.49, 0.1}, true, true, true, "admob"},
        FullCase{"prob_zero", {{"full_banner_prob", 0}}, {0.0}, true, true, false, ""},
        FullCase{"prob_missing", Json::object(), {0.0}, true, true, false, ""},
        // Shares 1 and 3: AdMob first for a second draw below 0.25, TNK first above.
        FullCase{"admob_first", kHalf, {0.1, 0.24}, true, true, true, "admob"},
        FullCase{"tnk_first", kHalf, {0.1, 0.25}, true, true, true, "tnk"},
        FullCase{"admob_falls_back_to_tnk", kHalf, {0.1, 0.1}, false, true, true, "tnk"},
        FullCase{"tnk_falls_back_to_admob", kHalf, {0.1, 0.9}, true, false, true, "admob"},
        FullCase{"neither_ready", kHalf, {0.1, 0.9}, false, false, false, ""},
        // Both shares 0: AdMob alone (share 1), TNK only as the fallback.
        FullCase{"shares_zero_admob", {{"full_banner_prob", 1}}, {0.1, 0.99}, true, true, true, "admob"},
        FullCase{"shares_zero_fallback", {{"full_banner_prob", 1}}, {0.1, 0.99}, false, true, true, "tnk"},
        // Numbers sent as texts read as numbers.
        FullCase{"texts", {{"full_banner_prob", "1"}, {"admob_full_score", "0"}, {"tnk_full_score", "2"}},
                 {0.1, 0.0}, true, true, true, "tnk"}),
    [](const ::testing::TestParamInfo<FullCase>& param) { return std::string(param.param.name); });

TEST(AdMgr, SharesAreNormalisedAndTnkIsPreparedOnlyWithAShare) {
    {
        AdWorld world("shares");
        world.ads->init({{"admob_full_score", 0}, {"tnk_full_score", 0}});
        EXPECT_DOUBLE_EQ(world.ads->admobFullScore(), 1.0);
        EXPECT_DOUBLE_EQ(world.ads->tnkFullScore(), 0.0);
        EXPECT_TRUE(FakeTnk::calls.empty()) << "TNK is never prepared without a share";
    }

    AdWorld other("shares-tnk");
    other.ads->init({{"admob_full_score", 1}, {"tnk_full_score", 3}});
    EXPECT_DOUBLE_EQ(other.ads->admobFullScore(), 0.25);
    EXPECT_DOUBLE_EQ(other.ads->tnkFullScore(), 0.75);
    EXPECT_EQ(FakeTnk::calls, std::vector<std::string>{"tnk_incentiveAd PREPARE"});
}

TEST(AdMgr, ClosesAndFailuresPrepareTheNextAdvertisement) {
    AdWorld world("reload");
    world.ads->preLoad();
    world.ads->init({{"full_banner_prob", 1}, {"admob_full_score", 1}, {"tnk_full_score", 1}});
    ASSERT_EQ(world.network.loads, 1);
    world.ads->setIsBanner(true);

    // The interstitial: dismissed shows the game and the banner, loads again 3 s later.
    world.network.ready = true;
    world.shell.random.push(0.0);
    world.shell.random.push(0.0);
    ASSERT_TRUE(world.ads->showFullBanner());
    EXPECT_FALSE(world.ads->bannerShown());
    world.network.listener.interstitialDismissed();
    EXPECT_TRUE(world.host.gameVisible);
    EXPECT_TRUE(world.ads->bannerShown());
    EXPECT_EQ(world.ads->fullScreenShowing(), "");
    world.run(2.9);
    EXPECT_EQ(world.network.loads, 1);
    world.run(0.2);
    EXPECT_EQ(world.network.loads, 2);

    // A failed load is tried again after 3 s.
    world.network.listener.interstitialFailed();
    world.run(3.1);
    EXPECT_EQ(world.network.loads, 3);

    // TNK: closed prepares at once and shows the banner; cancelled prepares after 3 s.
    FakeTnk::calls.clear();
    auto& tnkContext = *TnkANE::getInstance().extensionContext();
    tnkContext.postStatus("tnkOnClose", "0");
    world.run(0.04);
    EXPECT_EQ(FakeTnk::calls, std::vector<std::string>{"tnk_incentiveAd PREPARE"});
    tnkContext.postStatus("tnkFailCanceled", "0");
    world.run(2.9);
    EXPECT_EQ(FakeTnk::calls.size(), 1U);
    world.run(0.2);
    EXPECT_EQ(FakeTnk::calls.size(), 2U);
}

TEST(AdMgr, TheBannerShowsOnlyWhereTheScreenAllowsIt) {
    AdWorld world("banner");
    world.ads->init({{"banner_pos", "T"}});
    world.ads->visibleAd(true);
    EXPECT_FALSE(world.ads->bannerShown()) << "no screen has allowed the banner";

    world.ads->setIsBanner(true);
    world.ads->visibleAd(true);
    EXPECT_TRUE(world.ads->bannerShown());
    EXPECT_EQ(world.network.calls.back(), "show smart top 0 ");
    world.ads->init({{"banner_pos", "B"}});
    world.ads->visibleAd(true);
    EXPECT_EQ(world.network.calls.back(), "show smart bottom 0 ");

    // The exit rectangle hides the banner and brings it back when it goes.
    world.ads->showMediumAd(true, engine::AdPosition::TopCenter, 5);
    EXPECT_EQ(world.network.units.back(), AdMgrConst().admob_exit_id);
    EXPECT_FALSE(world.ads->bannerShown());
    world.ads->showMediumAd(false);
    EXPECT_TRUE(world.ads->bannerShown());
    const auto& calls = world.network.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "show rect top 5 exitBanner"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hide exitBanner"), calls.end());
}

Json app(const std::string& package, const char* install, const char* run, const char* english = "N") {
    return {{"package_name", package}, {"install_reward", install}, {"run_reward", run}, {"enActiveYN", english},
            {"img_big", package + "_ko.png"}, {"img_big_en", ""}, {"img_run_big", package + "_run.png"},
            {"img_run_big_en", package + "_run_en.png"}, {"install_link", ""}};
}

struct ChoiceCase {
    const char* name;
    const char* lang;
    Json list;
    std::vector<std::string> installed;
    std::vector<std::string> running;
    bool clickInstall;
    int type;
    std::string package;
    std::string picture;
    std::vector<std::string> reports;  // sent at once
};

class CrossPromotionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CrossPromotionChoice, PicksTheApplicationAndItsReward) {
    const ChoiceCase& c = GetParam();
    AdWorld world(std::string("choice-") + c.name);
    Main::LANG = c.lang;
    for (const auto& p : c.installed) world.shell.platform.installedApps.insert(p);
    for (const auto& p : c.running) world.shell.platform.runningApps.insert(p);
    world.ads->init({{"install_applist", c.list}, {"install_click", c.clickInstall ? "TRUE" : "FALSE"}});
    Main::LANG = "en";

    EXPECT_EQ(world.ads->installRewardType(), c.type);
    if (c.type == 1 || c.type == 2) {
        AdKestoImage* popup = c.type == 1 ? world.ads->installPopup() : world.ads->runPopup();
        EXPECT_EQ(popup->package(), c.package);
        EXPECT_EQ(popup->fileName(), c.picture);
        EXPECT_EQ(popup->rewardCode(), c.type == 1 ? 1 : 3);
    }
    EXPECT_EQ(world.host.reports, c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CrossPromotionChoice,
    ::testing::Values(
        ChoiceCase{"install_first_not_installed", "ko", Json::array({app("a.one", "Y", "Y"), app("a.two", "Y", "Y")}),
                   {}, {}, false, 1, "a.one", "a.one_ko.png", {}},
        ChoiceCase{"skips_installed", "ko", Json::array({app("a.one", "Y", "Y"), app("a.two", "Y", "N")}),
                   {"a.one"}, {}, false, 1, "a.two", "a.two_ko.png", {}},
        // An empty English picture name falls back to the Korean picture.
        ChoiceCase{"english_player_eligible", "en", Json::array({app("a.one", "Y", "N", "Y")}), {}, {}, false, 1,
                   "a.one", "a.one_ko.png", {}},
        ChoiceCase{"english_player_not_eligible", "en", Json::array({app("a.one", "Y", "Y", "N")}), {}, {}, false, -1,
                   "", "", {}},
        // All installed: the launch reward of one that is installed and not running.
        ChoiceCase{"launch_reward", "en",
                   Json::array({app("a.one", "Y", "Y", "Y"), app("a.two", "N", "Y", "Y")}), {"a.one", "a.two"},
                   {"a.one"}, false, 2, "a.two", "a.two_run_en.png", {}},
        ChoiceCase{"launch_needs_installed", "ko", Json::array({app("a.one", "N", "Y")}), {}, {}, false, -1, "", "",
                   {}},
        // The server asks to claim at once: the installed application is rewarded at start-up.
        ChoiceCase{"claim_at_once", "ko", Json::array({app("a.one", "Y", "Y")}), {"a.one"}, {}, true, -1, "", "",
                   {"install_reward a.one 1 1"}},
        ChoiceCase{"claim_at_once_launch_list", "ko", Json::array({app("a.one", "N", "Y")}), {"a.one"}, {}, true, -1,
                   "", "", {"install_reward a.one 1 1"}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

TEST(AdMgr, AnInstallRewardIsClaimedOnceOnReturn) {
    AdWorld world("install-return");
    world.ads->init({{"install_applist", Json::array({app("a.one", "Y", "Y", "Y")})}});
    world.ads->showAdKestoPopup();
    AdKestoImage* popup = world.ads->installPopup();
    EXPECT_TRUE(popup->visible());
    EXPECT_EQ(world.host.reports, std::vector<std::string>{"adkesto_view a.one 1 1"});
    world.ads->setAdKestoChkInstallFlag(true);  // as touching the picture does

    world.ads->activeAdKesto();
    EXPECT_EQ(world.host.reports.size(), 1U) << "not installed yet: nothing to claim";
    world.shell.platform.installedApps.insert("a.one");
    world.ads->activeAdKesto();
    world.ads->activeAdKesto();
    EXPECT_EQ(world.host.reports,
              (std::vector<std::string>{"adkesto_view a.one 1 1", "install_reward a.one 1 1"}));
    EXPECT_FALSE(popup->visible());
    EXPECT_EQ(world.ads->installRewardType(), -1);
    EXPECT_EQ(world.shell.platform.toasts, std::vector<std::string>{"Event ruby received!"});
    world.run(0.9);
    EXPECT_EQ(world.host.rubyRefreshes, 0);
    world.run(0.2);
    EXPECT_EQ(world.host.rubyRefreshes, 1);
    world.ads->showAdKestoPopup();
    EXPECT_FALSE(popup->visible()) << "a confirmed promotion is not offered again";
}

TEST(AdMgr, ALaunchRewardIsConfirmedAtTheNextActivation) {
    AdWorld world("launch-return");
    world.shell.platform.installedApps.insert("a.two");
    world.ads->init({{"install_applist", Json::array({app("a.two", "N", "Y", "Y")})}});
    ASSERT_EQ(world.ads->installRewardType(), 2);
    world.ads->setReadyRunRewardeFlag(true);
    world.ads->activeAdKesto();
    EXPECT_FALSE(world.ads->readyRunRewardeFlag());
    EXPECT_EQ(world.ads->installRewardType(), -1);
    EXPECT_EQ(world.shell.platform.toasts.size(), 1U);
}

TEST(AdMgr, TheBackKeyGoesToTheExitPopupAndTheIconsAreHandedOver) {
    AdWorld world("exit");
    const Json icons = Json::array({{{"thumbnail", "/upload/exit_icon/a.png"}, {"code", "G1"}, {"url", "u"}}});
    world.ads->init({{"admob_exit_house", icons}});
    EXPECT_EQ(world.host.icons, icons);
    world.ads->showExit();
    EXPECT_EQ(world.host.exitToggles, 1);
}

}  // namespace
}  // namespace petalia::testing
