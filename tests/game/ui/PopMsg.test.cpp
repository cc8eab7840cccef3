#include <gtest/gtest.h>

#include "game/events/NavigationEvent.h"
#include "game/events/ScreenRequestEvent.h"
#include "game/manager/EvtData.h"
#include "game/ui/PopMsg.h"
#include "tests/game/net/NetWorld.h"

namespace petalia::testing {
namespace {

// A sample of the data each key is raised with.
std::any sampleData(std::string_view key) {
    if (key == "attend") return 2;
    if (key == "addSlot") return SlotOffer{1, "꽃", 20, {}};
    if (key == "ruby_strongPlant") return RubyStrengthen{[] {}, 5};
    if (key == "notice" || key == "check") return EvtData{"notice", 0, 0, "hello", ""};
    return {};
}

TEST(PopMsg, EveryKeyHasBothTextsATitleAndItsButtons) {
    PopMsg pop;
    for (const MsgEntry& entry : msgCatalogue()) {
        const std::string key(entry.key);
        const std::string korean = msgText(key, sampleData(key), true);
        const std::string english = msgText(key, sampleData(key), false);
        EXPECT_FALSE(korean.empty()) << key;
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_FALSE(msgTitle(key, true).empty()) << key;
        EXPECT_FALSE(msgTitle(key, false).empty()) << key;
        pop.init(key, sampleData(key));
        const Json shown = pop.describe();
        EXPECT_EQ(shown["key"], key);
        EXPECT_EQ(shown["title"], msgTitle(key, false));
        EXPECT_EQ(shown["text"], english);
        EXPECT_EQ(shown["buttons"].size(), entry.buttons == MsgButtons::Two ? 2u : 1u) << key;
    }
    EXPECT_EQ(msgCatalogue().size(), 17u);
    EXPECT_EQ(msgTitle("conn_resave", false), "Network");
    EXPECT_EQ(msgTitle("attend", true), "출석 체크");
    EXPECT_EQ(msgTitle("no_such_key", false), "");
}

TEST(PopMsg, TextsWithNumbersAndDescriptions) {
    EXPECT_EQ(msgText("attend", 2, false), "Every day Event!\n2 RUBY present.");
    EXPECT_EQ(msgText("attend", 1, true), "출석체크!\n매일매일 출석시 1루비를 드려요~");
    EXPECT_EQ(msgText("addSlot", SlotOffer{2, "화분", 10, {}}, true),
              "더 많은 화분을 보관하기 위해서\n슬롯을 추가하 실 수 있습니다.\n\n10 루비의 비용이 듭니다.\n슬롯을 추가하시겠습니까?");
    EXPECT_EQ(msgText("addSlot", SlotOffer{2, "화분", 10, {}}, false), "10 ruby cost. Would you like to add slot?");
    EXPECT_EQ(msgText("ruby_strongPlant", RubyStrengthen{{}, 5}, false), "5Ruby is consumed. Will you strengthen?");
    EXPECT_EQ(msgText("notice", EvtData{"notice", 0, 0, "line one\r\nline two\r\n", ""}, true), "line one\nline two\n");
    EXPECT_EQ(msgText("conn_resave", {}, false), "Network connection error. press \"OK\" to save again.");
    EXPECT_EQ(msgText("attend", std::string("two"), false), "Every day Event!\n0 RUBY present.") << "wrong data reads as 0";
}

TEST(PopMsg, OnlyNoticesAndChecksQueueAndInitReplaces) {
    PopMsg pop;
    EXPECT_TRUE(pop.describe().is_null());
    pop.reinit("notice", EvtData{"notice", 0, 0, "first", ""});
    pop.reinit("notice", EvtData{"notice", 0, 0, "second", ""});
    EXPECT_EQ(pop.describe()["text"], "first");
    EXPECT_EQ(pop.queued(), 1u);
    pop.pressOk();
    EXPECT_EQ(pop.describe()["text"], "second");
    pop.pressOk();
    EXPECT_TRUE(pop.describe().is_null());

    pop.init("end_charge");
    pop.reinit("notice", EvtData{"notice", 0, 0, "waits", ""});
    pop.init("conn_err");  // replaces what shows; the queue stays
    EXPECT_EQ(pop.type(), "conn_err");
    pop.pressOk();
    EXPECT_EQ(pop.describe()["text"], "waits") << "the replaced message is not shown again";
    pop.pressOk();
    EXPECT_FALSE(pop.isShowing());

    pop.init("no_such_key");
    EXPECT_FALSE(pop.isShowing());
}

TEST(PopMsg, ShortRubiesTurnAnOfferIntoTheChargeMessageWithoutClosing) {
    NetWorld world;
    world.start();
    PopMsg pop(&world.day);
    world.day.setRuby(19);
    pop.init("addSlot", SlotOffer{1, "꽃", 20, {}});
    pop.pressOk();
    EXPECT_EQ(pop.type(), "link_rubycharge");
    EXPECT_EQ(world.requestCount(), 0u);
    pop.pressCancel();
    EXPECT_FALSE(pop.isShowing());

    world.day.setRuby(20);
    pop.init("addSlot", SlotOffer{3, "관엽/화환", 20, {}});
    pop.pressOk();
    EXPECT_FALSE(pop.isShowing());
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "addSlot");
    EXPECT_EQ(world.lastEnvelope()["value"]["kind"], 3);

    int strengthened = 0;
    world.day.setRuby(4);
    pop.init("ruby_strongPlant", RubyStrengthen{[&] { ++strengthened; }, 5});
    pop.pressOk();
    EXPECT_EQ(pop.type(), "link_rubycharge");
    world.day.setRuby(5);
    pop.init("ruby_strongPlant", RubyStrengthen{[&] { ++strengthened; }, 5});
    pop.pressOk();
    EXPECT_EQ(strengthened, 1);
    EXPECT_FALSE(pop.isShowing());
}

TEST(PopMsg, ResetAsksTwiceAndCancelGivesTheNicknameFieldBack) {
    NetWorld world;
    world.start();
    PopMsg pop(&world.day);
    int fieldShown = 0;
    const ShowNickField showField = [&] { ++fieldShown; };

    pop.init("reset", showField);
    pop.pressCancel();
    EXPECT_EQ(fieldShown, 1);
    EXPECT_FALSE(pop.isShowing());

    pop.init("reset", showField);
    pop.pressOk();
    EXPECT_EQ(pop.type(), "reset_confirm");
    pop.pressCancel();
    EXPECT_EQ(fieldShown, 2);

    pop.init("reset", showField);
    pop.pressOk();
    pop.pressOk();
    EXPECT_FALSE(pop.isShowing());
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "init") << "the shop is erased on the server";
    EXPECT_EQ(fieldShown, 2);

    pop.init("inputNick", showField);
    pop.pressOk();
    EXPECT_EQ(fieldShown, 3);
    pop.pressCancel();  // no cancel button on a one-button message
    EXPECT_EQ(fieldShown, 3);
}

TEST(PopMsg, FollowUpsThatLeaveThePopup) {
    NetWorld world;
    world.start();
    PopMsg pop(&world.day);

    world.connect.startConn(action::Save{30});
    const Json failed = world.lastEnvelope();
    world.failTransport();
    pop.init("conn_resave");
    pop.pressOk();
    EXPECT_FALSE(pop.isShowing());
    EXPECT_EQ(world.lastEnvelope(), failed);
    EXPECT_EQ(world.requestCount(), 2u);

    pop.init("ver_err", 2.0);
    pop.pressOk();
    EXPECT_TRUE(pop.isShowing()) << "the update message stays until the game quits";
    EXPECT_EQ(world.platform.openedUrls, std::vector<std::string>{kAddresses.store});

    pop.init("check", EvtData{"check", 0, 0, "maintenance", ""});
    pop.pressOk();
    EXPECT_TRUE(world.platform.quitRequested);
}

TEST(PopMsg, WhatItAsksOfTheGameGoesUpToItsParent) {
    NetWorld world;
    world.start();
    engine::Sprite root;
    auto* pop = root.addChild(std::make_unique<PopMsg>(&world.day));
    std::vector<std::string> asked;
    root.addEventListener(ScreenRequestEvent::SCREEN_REQUEST, [&](engine::Event& event) {
        const auto& request = static_cast<ScreenRequestEvent&>(event).params;
        asked.push_back((request.kind == ScreenRequestEvent::Kind::HidePopup ? "hide " : "show ") + request.popup);
    });
    root.addEventListener(NavigationEvent::CHANGE_SCREEN, [&](engine::Event& event) {
        asked.push_back("go " + static_cast<NavigationEvent&>(event).params.id);
    });
    const struct {
        const char* key;
        std::vector<std::string> asks;
    } cases[] = {
        {"link_charge", {"show gold"}},
        {"link_rubycharge", {"show free"}},
        {"reset_confirm", {"hide setup"}},
        {"conn_err2", {"go gameToIntro"}},
        {"conn_err", {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        pop->init(c.key, ShowNickField([] {}));
        pop->pressOk();
        EXPECT_FALSE(pop->isShowing()) << c.key;
        EXPECT_EQ(asked, c.asks) << c.key;
    }
}

}  // namespace
}  // namespace petalia::testing
