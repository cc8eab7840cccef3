// The day result and the pause popup, on the stage, with a small purse behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "game/Main.h"
#include "game/manager/ExpMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/app/HudDump.h"
#include "game/objects/hud/NumObj.h"
#include "tests/game/ShellWorld.h"
#include "game/ui/PopPause.h"
#include "game/manager/SoundIds.h"
#include "game/ui/PopResult.h"

namespace petalia::testing {
namespace {

constexpr int kFps = 30;

int frames(double seconds) { return static_cast<int>(seconds * kFps + 0.5); }

// The purse and the screen the result popup works on, writing down what it was asked.
struct ResultWorld {
    explicit ResultWorld(const std::string& name, int trashLevel = 1) : world(name) {
        items.setData("");
        items.setItem(ItemMgr::TRASH, trashLevel);
        sound.init();
        PopResultActions actions;
        actions.getDayExp = [this] { return dayExp; };
        actions.incDayExp = [this](int n) { dayExp += n; };
        actions.incExp = [this](int n) {
            exp += n;
            const int reached = expMgr.getExpLevel(exp);
            if (reached <= level) return false;
            level = reached;
            return true;
        };
        actions.getDayGold = [this] { return dayGold; };
        actions.getLevel = [this] { return level; };
        actions.incGold = [this](int n) {
            gold += n;
            dayGold += n;
        };
        actions.setDayGoldBack = [this](int n) { dayGoldBack = n; };
        actions.save = [this](int n) { calls.push_back("save " + std::to_string(n)); };
        actions.updateGame = [this] { calls.push_back("updateGame"); };
        actions.startShop = [this] { calls.push_back("startShop"); };
        actions.showHouseAd = [this] { calls.push_back("showHouseAd"); };
        actions.hideHouseAd = [this] { calls.push_back("hideHouseAd"); };
        actions.showFullBanner = [this] { calls.push_back("showFullBanner"); };
        popup = world.app.stage().addChild(std::make_unique<PopResult>(std::move(actions)));
    }

    // The experience at which `wanted` is reached.
    [[nodiscard]] int expOfLevel(int wanted) const {
        int total = 0;
        while (expMgr.getExpLevel(total) < wanted) ++total;
        return total;
    }

    // A day with these sales; the purse already holds the day's gold, as sales book it.
    void day(int level0, int exp0, int sales, int earnedExp) {
        level = level0;
        exp = exp0;
        gold = 5000 + sales;
        dayGold = sales;
        dayExp = earnedExp;
    }

    void tapBack() {
        world.app.tap(708 + 26, 358 + 26);
        world.app.step();
    }

    bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    [[nodiscard]] int played(int effect) const {
        const auto names = world.audio.playedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), *SoundMgr::effectName(effect)));
    }

    ShellWorld world;
    ItemMgr items;
    SoundMgr sound;
    ExpMgr expMgr;
    int level = 1, exp = 0, gold = 0, dayGold = 0, dayExp = 0, dayGoldBack = 0;
    std::vector<std::string> calls;
    PopResult* popup = nullptr;
};

TEST(PopResult, DropsInAndCountsTheLevelBonusOnTheGold) {
    ResultWorld w("result-gold");
    w.day(10, w.expOfLevel(10), 1000, 0);
    w.popup->init();
    EXPECT_TRUE(w.popup->visible());
    EXPECT_FLOAT_EQ(w.popup->y(), PopResult::ABOVE_Y);
    EXPECT_EQ(w.popup->goldNum().num(), 1000);
    EXPECT_EQ(w.popup->goldBonusNum().num(), 0);
    EXPECT_EQ(w.gold, 5000 + 1100);
    EXPECT_EQ(w.dayGoldBack, 1100);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"save 1100", "showHouseAd"}));
    EXPECT_EQ(w.played(sfx::REWARD), 1);

    w.world.app.step(frames(1) + 1);
    EXPECT_FLOAT_EQ(w.popup->y(), PopResult::CENTRE_Y);
    w.world.app.step(7);  // 1.27 s
    EXPECT_EQ(w.played(sfx::LEVEL_BONUS), 0);
    EXPECT_EQ(w.popup->goldNum().num(), 1000);
    w.world.app.step(20);
    EXPECT_EQ(w.played(sfx::LEVEL_BONUS), 1);
    EXPECT_EQ(w.popup->goldNum().num(), 1100);
    EXPECT_EQ(w.popup->goldBonusNum().num(), 10);
}

TEST(PopResult, TheGoldBonusTakesTheLevelReachedToday) {
    ResultWorld w("result-levelup");
    const int ten = w.expOfLevel(10);
    w.day(9, ten - 5, 1000, 5);
    w.popup->init();
    EXPECT_EQ(w.level, 10);
    EXPECT_EQ(w.gold, 5000 + 1100);
    EXPECT_EQ(w.dayGoldBack, 1100);
    EXPECT_TRUE(w.called("save 1100"));
}

TEST(PopResult, TheTrashAddsItsExperienceBonus) {
    struct Case {
        int trashLevel, bonus;
    };
    for (const Case& c : std::vector<Case>{{1, 0}, {15, 14}}) {
        ResultWorld w("result-trash-" + std::to_string(c.trashLevel), c.trashLevel);
        w.day(1, 0, 0, 7);
        w.popup->init();
        EXPECT_EQ(w.popup->expBonusNum().num(), c.bonus) << "trash " << c.trashLevel;
        EXPECT_EQ(w.popup->expNum().num(), 7 + c.bonus);
        EXPECT_EQ(w.exp, 7 + c.bonus);
        EXPECT_EQ(w.dayExp, 7 + c.bonus);
    }
}

TEST(PopResult, BackWaitsUntilTheLevelUpBannerHasLeft) {
    ResultWorld w("result-banner");
    w.day(9, w.expOfLevel(10) - 1, 300, 1);
    w.popup->init();
    EXPECT_FALSE(w.popup->backActive());
    w.world.app.step(frames(2) + 1);
    EXPECT_TRUE(w.popup->levelUpBanner().visible());
    EXPECT_GT(w.popup->levelUpBanner().x(), 0.0F);  // on its way in from the right
    w.world.app.step(frames(0.5) + 1);
    EXPECT_FLOAT_EQ(w.popup->levelUpBanner().x(), 0.0F);
    EXPECT_FLOAT_EQ(w.popup->levelUpBanner().scaleX(), 1.0F);
    w.world.app.step(frames(4.8 - 2.57));
    w.tapBack();  // the banner is gone, but its second is not over
    EXPECT_FALSE(w.called("updateGame"));
    EXPECT_FLOAT_EQ(w.popup->levelUpBanner().x(), -800.0F);
    const auto common = w.world.audio.playedNames();
    EXPECT_EQ(std::count(common.begin(), common.end(), *SoundMgr::commonName(SoundMgr::C_LEVELUP0)), 1);
    EXPECT_EQ(std::count(common.begin(), common.end(), *SoundMgr::commonName(SoundMgr::C_LEVELUP1)), 1);

    w.world.app.step(frames(0.3));
    ASSERT_TRUE(w.popup->backActive());
    w.tapBack();
    EXPECT_TRUE(w.called("updateGame"));
    EXPECT_TRUE(w.called("showFullBanner"));
    EXPECT_FALSE(w.called("startShop"));
    EXPECT_FALSE(w.popup->backActive());
    w.tapBack();
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "updateGame"), 1);
    w.world.app.step(frames(1));
    EXPECT_TRUE(w.called("startShop"));
    EXPECT_TRUE(w.called("hideHouseAd"));
    EXPECT_FALSE(w.popup->visible());
}

TEST(PopResult, WithoutALevelUpBackLeadsOutOnceTheDropIsOver) {
    ResultWorld w("result-back");
    w.day(3, 0, 200, 1);
    w.popup->init();
    EXPECT_TRUE(w.popup->backActive());
    w.world.app.step(frames(1) + 1);
    w.tapBack();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"save 206", "showHouseAd", "updateGame", "showFullBanner"}));
    w.world.app.step(frames(1) + 1);
    EXPECT_EQ(w.calls.back(), "hideHouseAd");
    EXPECT_FALSE(w.popup->levelUpBanner().visible());
}

struct PauseWorld {
    explicit PauseWorld(const std::string& name) : world(name) {
        PopPauseActions actions;
        actions.continueGame = [this] {
            calls.push_back("continueGame");
            popup->destroy();
        };
        actions.homeGame = [this] { calls.push_back("homeGame"); };
        popup = world.app.stage().addChild(std::make_unique<PopPause>(std::move(actions)));
    }
    ShellWorld world;
    std::vector<std::string> calls;
    PopPause* popup = nullptr;
};

TEST(PopPause, ShowsThreeConsecutiveTipsFromEveryStart) {
    for (const std::string lang : {"ko", "en"}) {
        PauseWorld w("pause-tips-" + lang);
        Main::LANG = lang;
        const auto& tips = lang == "ko" ? PopPause::KOREAN_TIPS : PopPause::ENGLISH_TIPS;
        std::set<std::string> seen;
        for (int start = 1; start <= 10; ++start) {
            w.world.random.push((start - 0.5) / 10);
            w.popup->init();
            const std::string expected = tips[static_cast<std::size_t>(start - 1)] + "\n\n" +
                                         tips[static_cast<std::size_t>(start)] + "\n\n" +
                                         tips[static_cast<std::size_t>(start + 1)];
            EXPECT_EQ(w.popup->tipText(), expected) << lang << " from " << start;
            for (int k = 0; k < 3; ++k) seen.insert(tips[static_cast<std::size_t>(start - 1 + k)]);
        }
        EXPECT_EQ(seen.size(), 12U) << lang;
    }
    Main::LANG = "en";
    EXPECT_EQ(PopPause::KOREAN_TIPS[0], "루미를 업그레이드 하면 이동속도와 작업 속도가 올라가요.");
    EXPECT_EQ(PopPause::ENGLISH_TIPS[11], "If you upgrade nutritional supplements, increase the blooming probability of flower.");
}

TEST(PopPause, HomeLeavesThePopupToTheScreenAndBackGoesOn) {
    PauseWorld w("pause-buttons");
    EXPECT_EQ(pauseTips(*w.popup), nullptr) << "the dump shows no tips while the popup is closed";
    w.popup->init();
    EXPECT_EQ(pauseTips(*w.popup), w.popup->tipText());
    w.world.app.tap(688 + 26, 334 + 26);
    w.world.app.step();
    EXPECT_EQ(w.calls, std::vector<std::string>{"homeGame"});
    EXPECT_TRUE(w.popup->visible());  // in the shop mode the screen ignores it and the popup stays
    w.world.app.tap(688 + 26, 268 + 26);
    w.world.app.step();
    EXPECT_EQ(w.calls.back(), "continueGame");
    EXPECT_FALSE(w.popup->visible());
    EXPECT_EQ(pauseTips(*w.popup), nullptr);

    w.popup->setVisible(true);  // closed: the buttons no longer react even if seen
    w.world.app.tap(688 + 26, 334 + 26);
    w.world.app.step();
    EXPECT_EQ(w.calls.size(), 2U);
}

}  // namespace
}  // namespace petalia::testing
