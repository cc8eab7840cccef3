// The heads-up bar: its modes, the icon board and its controls, driven by taps on the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "game/Main.h"
#include "game/app/HudDump.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {
namespace {

constexpr float kBarTop = 440;
constexpr int kHalfSecond = 15;

// A bar on the stage whose actions write down what they were asked.
struct BarWorld {
    explicit BarWorld(const std::string& name, std::string boardOpen = "true") : world(name), board(std::move(boardOpen)) {
        InterLowActions actions;
        actions.saveEndShop = [this] { calls.push_back("saveEndShop"); };
        actions.pauseGame = [this] { calls.push_back("pauseGame"); };
        actions.backHome = [this] { calls.push_back("backHome"); };
        actions.showPopManage = [this] { calls.push_back("showPopManage"); };
        actions.setBuyObj = [this](const std::string& view) { calls.push_back("setBuyObj " + view); };
        actions.showPopup = [this](const std::string& key) { calls.push_back("showPopup " + key); };
        actions.sendInviteMsg = [this] { calls.push_back("sendInviteMsg"); };
        actions.boardOpen = [this] { return board; };
        actions.hasEvt = [this](const std::string& type) {
            return std::find(events.begin(), events.end(), type) != events.end();
        };
        actions.getInvite = [this] { return inviteOpen; };
        actions.setInvite = [this](bool open) { inviteOpen = open; };
        actions.claimInvite = [this] { calls.push_back("claimInvite"); };
        actions.linkBoard = [this] { calls.push_back("linkBoard"); };
        bar = world.app.stage().addChild(std::make_unique<InterLow>(std::move(actions)));
        bar->setPosition(0, kBarTop);
    }

    template <class T = engine::DisplayObject>
    T& child(const std::string& name) {
        auto* found = dynamic_cast<T*>(find(*bar, name));
        if (found == nullptr) throw std::runtime_error("no " + name);
        return *found;
    }

    // Taps the middle of a named control as the player would.
    void tapOn(const std::string& name) {
        const engine::Rectangle bounds = child(name).getBounds(&world.app.stage());
        world.app.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        world.app.step();
    }

    static engine::DisplayObject* find(engine::DisplayObjectContainer& parent, const std::string& name) {
        for (std::size_t i = 0; i < parent.numChildren(); ++i) {
            engine::DisplayObject* object = parent.getChildAt(i);
            if (object->name() == name) return object;
            if (auto* container = dynamic_cast<engine::DisplayObjectContainer*>(object)) {
                if (auto* inner = find(*container, name)) return inner;
            }
        }
        return nullptr;
    }

    ShellWorld world;
    std::string board;
    std::vector<std::string> events;
    bool inviteOpen = true;
    std::vector<std::string> calls;
    InterLow* bar = nullptr;
};

std::string shownDigits(const NumObj& number, int places) {
    std::string shown;
    for (int k = places - 1; k >= 0; --k) {
        if (k < number.visiblePlaces()) shown += static_cast<char>('0' + number.digitAt(k));
    }
    return shown;
}

TEST(InterLow, SpreadsTheBoardIconsOverItsWidth) {
    struct Case {
        std::string boardOpen;
        std::vector<float> xs;  // ranking, invitation, free charge, board, plant; -1 hidden
    };
    for (const Case& c : std::vector<Case>{{"true", {2, 33, 64, 95, 126}}, {"false", {2, 44, 86, -1, 128}}}) {
        BarWorld w("interlow-board-" + c.boardOpen, c.boardOpen);
        w.bar->mode("shop");
        const std::vector<std::string> icons = {"rankIcon", "inviteIcon", "freeIcon", "bbsIcon", "plantBtn"};
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const engine::DisplayObject& icon = w.child(icons[i]);
            EXPECT_EQ(icon.visible(), c.xs[i] >= 0) << icons[i];
            if (c.xs[i] >= 0) {
                EXPECT_FLOAT_EQ(icon.x(), c.xs[i]) << icons[i] << " board " << c.boardOpen;
            }
        }
    }
}

TEST(InterLow, ShowsTheElementsOfEachMode) {
    BarWorld w("interlow-modes");
    w.bar->setLevel(5);
    struct Case {
        std::string mode;
        std::vector<std::string> shown, hidden;
        int rubyFrame, goldFrame;
    };
    const std::vector<Case> cases = {
        {"shop", {"playBtn", "setupBtn"}, {"pauseBtn", "backBtn", "infoBtn"}, 0, 0},
        {"game", {"pauseBtn"}, {"playBtn", "setupBtn", "backBtn", "infoBtn"}, -1, 1},
        {"friend", {"backBtn", "infoBtn"}, {"playBtn", "setupBtn", "pauseBtn"}, 1, 1},
    };
    for (const Case& c : cases) {
        w.bar->mode(c.mode);
        for (const auto& name : c.shown) EXPECT_TRUE(w.child(name).visible()) << name << " in " << c.mode;
        for (const auto& name : c.hidden) EXPECT_FALSE(w.child(name).visible()) << name << " in " << c.mode;
        EXPECT_EQ(w.bar->rubyNum().visible(), c.rubyFrame >= 0) << c.mode;
        EXPECT_EQ(w.bar->minNum().visible(), c.mode == "game");
        EXPECT_EQ(w.bar->secNum().visible(), c.mode == "game");
        EXPECT_EQ(w.child<engine::MovieClip>("iconGold").currentFrame(), c.goldFrame) << c.mode;
    }
    w.bar->mode("friend");
    EXPECT_FALSE(w.bar->iconBoard().visible());
}

TEST(InterLow, HasNoPauseOnTheFirstDay) {
    BarWorld w("interlow-pause");
    w.bar->setLevel(1);
    w.bar->mode("game");
    EXPECT_FALSE(w.child("pauseBtn").visible());
    w.world.app.tap(770, kBarTop + 20);  // where the pause button would be
    w.world.app.step();
    EXPECT_TRUE(w.calls.empty());
    w.bar->setLevel(2);
    w.tapOn("pauseBtn");
    EXPECT_EQ(w.calls, std::vector<std::string>{"pauseGame"});
}

TEST(InterLow, PicksIconFramesByLanguageAndServerEvents) {
    BarWorld w("interlow-frames");
    struct Case {
        std::string lang;
        std::vector<std::string> events;
        int rank, invite, bbs;
    };
    const std::vector<Case> cases = {
        {"ko", {}, 0, 1, 1}, {"ko", {"inviteEvt", "boardEvt"}, 0, 0, 0},
        {"en", {}, 1, 3, 3}, {"en", {"inviteEvt"}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        Main::LANG = c.lang;
        w.events = c.events;
        w.bar->mode("shop");
        EXPECT_EQ(w.child<engine::MovieClip>("rankIcon").currentFrame(), c.rank) << c.lang;
        EXPECT_EQ(w.child<engine::MovieClip>("inviteIcon").currentFrame(), c.invite) << c.lang << c.events.size();
        EXPECT_EQ(w.child<engine::MovieClip>("bbsIcon").currentFrame(), c.bbs) << c.lang << c.events.size();
        EXPECT_EQ(w.child<engine::MovieClip>("freeIcon").currentFrame(), c.rank);
        EXPECT_EQ(w.child<engine::MovieClip>("plantBtn").currentFrame(), c.rank);
    }
    Main::LANG = "en";
}

TEST(InterLow, ShopControlsCallTheirActions) {
    BarWorld w("interlow-shop-taps");
    w.bar->mode("shop");
    w.bar->init();
    w.world.app.step(kHalfSecond + 1);
    for (const char* name : {"playBtn", "setupBtn", "iconGold", "rankIcon", "freeIcon", "bbsIcon", "plantBtn"}) w.tapOn(name);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"saveEndShop", "showPopup setup", "showPopup gold", "showPopup rank",
                                                 "showPopup free", "linkBoard", "showPopManage"}));
}

TEST(InterLow, IconsReactWhenTheTouchBeginsAndButtonsOnRelease) {
    BarWorld w("interlow-phases");
    w.bar->mode("shop");
    w.bar->init();
    w.world.app.step(kHalfSecond + 1);
    auto centre = [&](const std::string& name) {
        const engine::Rectangle b = w.child(name).getBounds(&w.world.app.stage());
        return engine::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    const engine::Point rank = centre("rankIcon");
    w.world.app.touch(engine::TouchPhase::BEGAN, rank.x, rank.y);
    w.world.app.step();
    EXPECT_EQ(w.calls, std::vector<std::string>{"showPopup rank"});
    w.world.app.touch(engine::TouchPhase::ENDED, rank.x, rank.y);
    w.world.app.step();
    EXPECT_EQ(w.calls.size(), 1U);

    const engine::Point play = centre("playBtn");
    w.world.app.touch(engine::TouchPhase::BEGAN, play.x, play.y);
    w.world.app.step();
    EXPECT_EQ(w.calls.size(), 1U);
    EXPECT_FLOAT_EQ(w.child("playBtn").scaleX(), 1.2F);
    w.world.app.touch(engine::TouchPhase::ENDED, play.x, play.y);
    w.world.app.step();
    EXPECT_EQ(w.calls.back(), "saveEndShop");
    EXPECT_FLOAT_EQ(w.child("playBtn").scaleX(), 1.0F);
}

TEST(InterLow, InvitationClaimsTheEventRewardOnce) {
    BarWorld w("interlow-invite");
    w.events = {"inviteEvt"};
    w.bar->mode("shop");
    w.bar->init();
    w.world.app.step(kHalfSecond + 1);
    w.tapOn("inviteIcon");
    w.tapOn("inviteIcon");
    EXPECT_EQ(w.calls, (std::vector<std::string>{"sendInviteMsg", "claimInvite", "sendInviteMsg"}));
    EXPECT_FALSE(w.inviteOpen);

    w.calls.clear();
    w.events.clear();
    w.inviteOpen = true;
    w.tapOn("inviteIcon");
    EXPECT_EQ(w.calls, std::vector<std::string>{"sendInviteMsg"});
    EXPECT_TRUE(w.inviteOpen);
}

TEST(InterLow, GoldOnlyChargesInTheShop) {
    BarWorld w("interlow-gold");
    w.bar->setLevel(3);
    w.bar->mode("game");
    w.tapOn("iconGold");
    w.bar->mode("friend");
    w.tapOn("iconGold");
    EXPECT_TRUE(w.calls.empty());
}

TEST(InterLow, VisitControlsCallTheirActions) {
    BarWorld w("interlow-visit");
    w.bar->mode("friend");
    w.bar->setLevel(27);
    w.bar->setGold(0);
    w.bar->setRuby(0);
    w.tapOn("infoBtn");
    w.tapOn("backBtn");
    EXPECT_EQ(w.calls, (std::vector<std::string>{"showPopManage", "backHome"}));
    EXPECT_EQ(shownDigits(w.bar->levelNum(), 2), "27");
    EXPECT_EQ(shownDigits(w.bar->getGoldNum(), 7), "0");
    EXPECT_EQ(shownDigits(w.bar->rubyNum(), 5), "0");
}

TEST(InterLow, NumbersKeepTheirLastPlaces) {
    BarWorld w("interlow-numbers");
    w.bar->setGold(12345678);
    w.bar->setRuby(123456);
    w.bar->setLevel(7);
    w.bar->setTimer(1, 5);
    EXPECT_EQ(shownDigits(w.bar->getGoldNum(), 7), "2345678");
    EXPECT_EQ(shownDigits(w.bar->rubyNum(), 5), "23456");
    EXPECT_EQ(shownDigits(w.bar->levelNum(), 2), "7");
    EXPECT_EQ(shownDigits(w.bar->minNum(), 1), "1");
    EXPECT_EQ(shownDigits(w.bar->secNum(), 2), "05");
}

TEST(InterLow, BoardSlidesInAndOut) {
    BarWorld w("interlow-slides");
    w.bar->mode("shop");
    w.bar->setView("plant");
    w.bar->init();
    EXPECT_EQ(w.bar->view(), "char");
    EXPECT_FLOAT_EQ(w.bar->iconBoard().y(), InterLow::BOARD_START_Y);
    // While it slides across the play button it takes no touch; once it rests it does.
    w.world.app.step(kHalfSecond / 2);
    EXPECT_FALSE(w.bar->iconBoard().touchable());
    w.world.app.step(kHalfSecond / 2 + 1);
    EXPECT_FLOAT_EQ(w.bar->iconBoard().y(), InterLow::BOARD_SHOWN_Y);
    EXPECT_TRUE(w.bar->iconBoard().touchable());

    w.bar->hideIconBoard();
    EXPECT_FALSE(w.bar->iconBoard().touchable());
    w.world.app.step(kHalfSecond + 1);
    EXPECT_FLOAT_EQ(w.bar->iconBoard().y(), InterLow::BOARD_HIDDEN_Y);
    EXPECT_FALSE(w.bar->iconBoard().visible());
    w.bar->mode("game");
    EXPECT_FALSE(w.bar->iconBoard().visible());
}

// The state dump's view of the bar: the bars' fill, the numbers shown and the icons' frames, the
// board's only while it shows.
TEST(InterLow, TheDumpDescribesTheBarAsShown) {
    BarWorld w("interlow-dump");
    w.bar->getExpBar().setBar(0.25);
    w.bar->getPopBar().setBar(1.7);
    w.bar->mode("shop");
    w.bar->init();
    w.world.app.step(kHalfSecond + 1);
    const nlohmann::json shop = barDetails(*w.bar);
    EXPECT_DOUBLE_EQ(shop["expBar"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(shop["popBar"].get<double>(), 1.0);
    EXPECT_EQ(shop["numbers"], (nlohmann::json{{"level", true}, {"ruby", true}, {"gold", true}, {"min", false}, {"sec", false}}));
    EXPECT_EQ(shop["icons"], (nlohmann::json{{"iconRuby", 0}, {"iconGold", 0}, {"iconClock", nullptr}, {"rankIcon", 1},
                                             {"inviteIcon", 3}, {"freeIcon", 1}, {"bbsIcon", 3}, {"plantBtn", 1}}));

    w.bar->hideIconBoard();
    w.world.app.step(kHalfSecond + 1);
    w.bar->mode("game");
    const nlohmann::json day = barDetails(*w.bar);
    EXPECT_EQ(day["numbers"], (nlohmann::json{{"level", true}, {"ruby", false}, {"gold", true}, {"min", true}, {"sec", true}}));
    EXPECT_EQ(day["icons"], (nlohmann::json{{"iconRuby", nullptr}, {"iconGold", 1}, {"iconClock", 0}, {"rankIcon", nullptr},
                                            {"inviteIcon", nullptr}, {"freeIcon", nullptr}, {"bbsIcon", nullptr},
                                            {"plantBtn", nullptr}}));
}

TEST(InterLow, ChangingTheViewTellsTheOwnerOnlyOfANewOne) {
    BarWorld w("interlow-view");
    w.bar->init();
    w.bar->toggleItem("char");
    w.bar->toggleItem("deco");
    w.bar->toggleItem("deco");
    EXPECT_EQ(w.calls, std::vector<std::string>{"setBuyObj deco"});
    EXPECT_EQ(w.bar->view(), "deco");
}

}  // namespace
}  // namespace petalia::testing

namespace petalia::testing {
namespace {

TEST(MgrObj, NamesTheViewAndItsLabelsInTheDisplayLanguage) {
    BarWorld w("hud-view-selector");
    struct Case {
        std::string lang;
        int language;  // frames of the labels; the arrow's are 3 further on in English
    };
    for (const Case& c : {Case{"ko", 0}, Case{"en", 1}}) {
        Main::LANG = c.lang;
        w.bar->init();
        w.bar->mode("shop");
        w.world.app.step(15);
        EXPECT_EQ(w.child<engine::MovieClip>("pArrow").currentFrame(), 3 * c.language) << c.lang;
        for (const char* label : {"cText", "dText", "pText"}) {
            EXPECT_EQ(w.child<engine::MovieClip>(label).currentFrame(), c.language) << c.lang << label;
        }
        w.tapOn("pArrow");
        w.world.app.step(15);
        w.tapOn("pText");
        EXPECT_EQ(w.bar->view(), "plant");
        EXPECT_EQ(w.calls.back(), "setBuyObj plant");
        EXPECT_EQ(w.child<engine::MovieClip>("pArrow").currentFrame(), 2 + 3 * c.language) << c.lang;
    }
    Main::LANG = "en";
}

}  // namespace
}  // namespace petalia::testing
