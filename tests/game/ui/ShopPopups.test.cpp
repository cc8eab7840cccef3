// The between-day popups on a headless stage with a small purse behind them: what each shows,
// what it sends and how it answers the server, with the touches a player makes.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/ScrollPane.h"
#include "engine/platform/PixelImage.h"
#include "game/Main.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/PlantMyData.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "tests/game/ShellWorld.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopHowto.h"
#include "game/ui/PopManage.h"
#include "game/ui/PopMsgCatalogue.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopSetup.h"
#include "game/ui/PopShop.h"
#include "game/ui/PopStrongPlant.h"

namespace petalia::testing {
namespace {

/// The purse and the shop the popups work on, writing down what they asked for.
struct PopupWorld {
    explicit PopupWorld(const std::string& name, std::string_view owned = PlantMgr::STARTER_PLANTS) : world(name) {
        Main::LANG = "en";
        items.setData(ItemMgr::START_ITEMS);
        plants.setData(owned);
        actions.gold = [this] { return gold; };
        actions.ruby = [this] { return ruby; };
        actions.volume = [this](int tab) { return volumes[static_cast<std::size_t>(tab - 1)]; };
        actions.setGold = [this](int n) { gold = n; };
        actions.updateGame = [this] { calls.push_back("updateGame"); };
        actions.showPopup = [this](const std::string& key, const std::any& data) {
            messages.push_back(key);
            lastData = data;
        };
        actions.save = [this](const action::Save& request) {
            sent.push_back("save");
            savedDayGold = request.dayGold;
            answered = false;
        };
        actions.saveFlowers = [this] { sent.push_back("flowerSave"); };
        actions.randPlant = [this](const action::RandPlant& request, action::Completion<action::RandPlant> done) {
            sent.push_back("randPlant");
            adoption = request;
            adopted = std::move(done);
        };
        actions.strongPlant = [this](const action::StrongPlant& request, action::Completion<action::StrongPlant> done) {
            sent.push_back("strongPlant");
            strengthening = request;
            strengthened = std::move(done);
        };
        actions.answered = [this] { return answered; };
        actions.showRandPlant = [this](int tab) { calls.push_back("randPlant " + std::to_string(tab)); };
        actions.showStrongPlant = [this](int index) { calls.push_back("strongPlant " + std::to_string(index)); };
        actions.showPopManage = [this] { calls.push_back("manage"); };
        actions.listClosed = [this] { calls.push_back("listClosed"); };
        actions.createParticle = [this](float, float) { calls.push_back("particles"); };
        actions.visiting = [this] { return visiting; };
        actions.slotEvent = [this] { return slotEvent; };
    }
    ~PopupWorld() { world.app.stage().removeChildren(); }

    template <class T>
    T* make() {
        T* popup = world.app.stage().addChild(std::make_unique<T>(actions));
        popup->setPosition(400, 240);
        return popup;
    }
    void step(int frames = 1) { world.app.step(frames); }
    [[nodiscard]] static int frames(double seconds) { return static_cast<int>(seconds * 30 + 0.5); }

    ShellWorld world;
    ItemMgr items;
    PlantMgr plants;
    ShopActions actions;
    int gold = 0;
    int ruby = 0;
    std::array<int, 3> volumes{5, 6, 3};
    bool visiting = false;
    bool slotEvent = false;
    bool answered = true;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::vector<std::string> sent;
    std::any lastData;
    int savedDayGold = -1;
    action::RandPlant adoption;
    action::Completion<action::RandPlant> adopted;
    action::StrongPlant strengthening;
    action::Completion<action::StrongPlant> strengthened;
};

TEST(PopShop, BuysTheNextLevelWithExactlyItsPriceAndRefusesWithLess) {
    PopupWorld w("popshop");
    PopShop* shop = w.make<PopShop>();
    w.gold = 499;
    shop->init(ItemMgr::COUNTER);  // level 1 to 2 costs 500
    w.step(w.frames(0.3));
    EXPECT_EQ(shop->describe()["price"], 500);
    shop->buy();
    EXPECT_EQ(w.messages, std::vector<std::string>{"link_charge"});
    EXPECT_EQ(w.items.getItem(ItemMgr::COUNTER), 1);
    EXPECT_EQ(w.gold, 499);
    EXPECT_TRUE(w.sent.empty());

    w.gold = 500;
    shop->buy();
    EXPECT_EQ(w.gold, 0);
    EXPECT_EQ(w.items.getItem(ItemMgr::COUNTER), 2);
    EXPECT_EQ(w.sent, std::vector<std::string>{"save"});
    EXPECT_EQ(w.savedDayGold, 0);
    // It waits for the server's answer, however long it takes, and only then closes.
    w.step(10);
    EXPECT_TRUE(shop->waiting());
    EXPECT_TRUE(w.calls.empty());
    shop->close();  // Cancel does nothing while it waits
    EXPECT_TRUE(shop->isOpen());
    w.answered = true;
    w.step(w.frames(0.1) + 1);
    EXPECT_EQ(w.calls, std::vector<std::string>{"updateGame"});
    EXPECT_FALSE(shop->waiting());
    w.step(w.frames(0.3) + 1);
    EXPECT_FALSE(shop->visible());
}

TEST(PopShop, ShowsBothLevelsAndTheEffectsOfTheItem) {
    PopupWorld w("popshop-show");
    PopShop* shop = w.make<PopShop>();
    // Not owned yet: only the next level; the first candle is free.
    shop->init(ItemMgr::CANDLE);
    nlohmann::json shown = shop->describe();
    EXPECT_TRUE(shown["left"].is_null());
    EXPECT_EQ(shown["right"]["level"], 1);
    EXPECT_EQ(shown["price"], 0);
    EXPECT_EQ(shown["desc"], "increase word-of-mouth");
    shop->buy();
    EXPECT_EQ(w.items.getItem(ItemMgr::CANDLE), 1);
    // The shopkeeper: walking and working speed in both columns.
    w.items.setItem(ItemMgr::LUMI, 4);
    shop->init(ItemMgr::LUMI);
    shown = shop->describe();
    EXPECT_EQ(shown["icons"], (nlohmann::json{10, 9}));
    EXPECT_EQ(shown["left"]["values"], (nlohmann::json{2, 3}));
    EXPECT_EQ(shown["right"]["values"], (nlohmann::json{3, 3}));
    EXPECT_EQ(shown["left"]["frame"], w.items.getThumbFrm(ItemMgr::LUMI, 0));
    EXPECT_EQ(shown["right"]["frame"], w.items.getThumbFrm(ItemMgr::LUMI, 1));
}

std::vector<std::string> cardsShown(const PopManage& manage) {
    std::vector<std::string> out;
    for (int k = 0; k < PopManage::PER_PAGE; ++k) {
        const nlohmann::json card = manage.card(k).describe();
        out.push_back(card.is_null() ? "-" : card["shows"] == "plant" ? card["code"].get<std::string>() : card["shows"].get<std::string>());
    }
    return out;
}

TEST(PopManage, PagesHoldThePlantsTheEmptySlotsAndTheOfferOfAnother) {
    PopupWorld w("popmanage", "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,0@B1,1,1,7,0,10@B2,1,1,7,0,0");
    w.volumes = {10, 2, 0};
    PopManage* manage = w.make<PopManage>();
    manage->setPosition(0, 0);
    manage->init();
    EXPECT_EQ(manage->pageCount(), 2);
    EXPECT_EQ(cardsShown(*manage), (std::vector<std::string>{"A1", "A2", "A3", "empty", "empty", "empty", "empty", "empty",
                                                             "empty", "empty"}));
    manage->turnPage(-1);  // from page 1 to the last
    EXPECT_EQ(manage->page(), 2);
    EXPECT_EQ(cardsShown(*manage), (std::vector<std::string>{"add", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // A full tab: the offer follows the last plant.
    manage->showTab(2);
    EXPECT_EQ(manage->pageCount(), 1);
    EXPECT_EQ(cardsShown(*manage), (std::vector<std::string>{"B1", "B2", "add", "-", "-", "-", "-", "-", "-", "-"}));
    manage->tapCard(2);
    ASSERT_EQ(w.messages, std::vector<std::string>{"addSlot"});
    const auto* offer = std::any_cast<SlotOffer>(&w.lastData);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->category, 2);
    EXPECT_EQ(offer->cost, PopManage::SLOT_RUBIES);
    // The server's answer comes back to the popup that made the offer.
    action::AddSlot::Result refused;
    refused.errcode = "SHORT_RUBY";
    ASSERT_TRUE(offer->onAnswer);
    offer->onAnswer(refused);
    EXPECT_EQ(w.messages.back(), "link_rubycharge");
    w.slotEvent = true;
    manage->tapCard(2);
    EXPECT_EQ(std::any_cast<SlotOffer>(w.lastData).cost, PopManage::EVENT_SLOT_RUBIES);
    // An empty slot starts an adoption for its tab.
    manage->showTab(1);
    manage->tapCard(5);
    EXPECT_EQ(w.calls, std::vector<std::string>{"randPlant 1"});
}

TEST(PopManage, APickedPlantIsStrengthenedOrThrownAway) {
    PopupWorld w("popmanage-pick", "A1,1,1,7,0,1@A2,1,3,0,0,2@B1,1,1,7,0,10");
    PopManage* manage = w.make<PopManage>();
    manage->setPosition(0, 0);
    manage->init();
    EXPECT_EQ(manage->describe()["buttons"], nlohmann::json::array());
    manage->tapCard(1);  // A2: no attempts left
    EXPECT_EQ(manage->describe()["buttons"], (nlohmann::json{"strongBtn", "dumpBtn"}));
    manage->strengthen();
    EXPECT_EQ(w.messages, std::vector<std::string>{"noStrong"});
    manage->tapCard(0);
    manage->strengthen();
    EXPECT_EQ(w.calls, std::vector<std::string>{"strongPlant 0"});
    // Throwing the only plant of a tab away leaves an empty slot, and the floor and server follow.
    manage->showTab(2);
    manage->tapCard(0);
    manage->throwAway();
    EXPECT_EQ(w.plants.getSaveData(), "A1,1,1,7,0,1@A2,1,3,0,0,2");
    EXPECT_EQ(cardsShown(*manage)[0], "empty");
    EXPECT_EQ(w.sent, std::vector<std::string>{"flowerSave"});
    EXPECT_EQ(w.calls.back(), "updateGame");
    EXPECT_EQ(manage->describe()["buttons"], nlohmann::json::array());
}

TEST(PopManage, AVisitShowsTheOtherShopsPlantsReadOnly) {
    std::string eleven;
    for (int k = 1; k <= 11; ++k) eleven += (k > 1 ? "@A" : "A") + std::to_string(k) + ",1,1,7,0,0";
    PopupWorld w("popmanage-visit", eleven);
    w.visiting = true;
    PopManage* manage = w.make<PopManage>();
    manage->setPosition(0, 0);
    manage->init();
    EXPECT_EQ(manage->pageCount(), 2);
    manage->turnPage(1);
    EXPECT_EQ(cardsShown(*manage)[0], "A11");
    EXPECT_EQ(cardsShown(*manage)[1], "-");
    manage->tapCard(0);
    EXPECT_EQ(manage->describe()["buttons"], nlohmann::json::array());
    manage->showTab(3);  // nothing of the tab: one empty page
    EXPECT_EQ(manage->pageCount(), 1);
    EXPECT_EQ(cardsShown(*manage)[0], "-");
}

TEST(PopPlantList, TapsPlaceSwapAndTakeOffButADragChangesNothing) {
    PopupWorld w("plantlist", "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,0@B1,1,1,7,0,10");
    PopPlantList* list = w.make<PopPlantList>();
    list->setPosition(0, 0);
    list->init(1);
    w.step(w.frames(0.3) + 1);
    ASSERT_EQ(list->describe()["plants"].size(), 3U);
    EXPECT_FLOAT_EQ(list->strip().minOffset(), 0.0F);  // three cards do not scroll
    const auto selected = [&] {
        const nlohmann::json shownList = list->describe();
        std::vector<bool> shown;
        for (const auto& card : shownList["plants"]) shown.push_back(card["selected"].get<bool>());
        return shown;
    };
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));  // A1 stands here
    // A1 stands here: a tap takes it off, another puts it back; the tapped card shows selected.
    list->tapCard(0);
    EXPECT_EQ(w.plants.getDataByPos(1), nullptr);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    list->tapCard(0);
    EXPECT_EQ(w.plants.getDataByPos(1)->code(), "A1");
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    // A2 from place 2 moves here; its old place is empty.
    list->tapCard(1);
    EXPECT_EQ(w.plants.getDataByPos(1)->code(), "A2");
    EXPECT_EQ(w.plants.getDataByPos(2), nullptr);
    EXPECT_EQ(w.plants.getAllItem()[0]->pos, 0);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "updateGame"), 3);
    EXPECT_TRUE(w.sent.empty());  // saved with the next save
    // A finger that drags 5 points or more before lifting on a card places nothing.
    const std::string before = w.plants.getSaveData();
    const float cardX = 5 + 4 + 2 * PopPlantList::CARD_STEP + 60, cardY = 300 + 11 + 14 + 70;
    w.world.app.touch(engine::TouchPhase::BEGAN, cardX, cardY);
    w.step();
    w.world.app.touch(engine::TouchPhase::MOVED, cardX + 3, cardY + 2);
    w.step();
    w.world.app.touch(engine::TouchPhase::ENDED, cardX + 3, cardY + 2);
    w.step();
    EXPECT_EQ(w.plants.getSaveData(), before);
    // A plain tap there places A3.
    w.world.app.tap(cardX, cardY);
    EXPECT_EQ(w.plants.getDataByPos(1)->code(), "A3");
}

TEST(PopPlantList, ListsWhatFitsThePlaceAndOffersManagementWhenNothingDoes) {
    std::string pots;
    for (int k = 1; k <= 10; ++k) pots += (k > 1 ? "@" : "") + std::string(k <= 6 ? "B" : "C") + std::to_string(k <= 6 ? k : k - 6) + ",1,1,7,0,0";
    PopupWorld w("plantlist-fit", pots);
    PopPlantList* list = w.make<PopPlantList>();
    list->setPosition(0, 0);
    list->init(12);
    EXPECT_FLOAT_EQ(list->strip().minOffset(), PopPlantList::VIEW_LENGTH - 10 * PopPlantList::CARD_STEP);
    EXPECT_FALSE(list->describe()["empty"].get<bool>());
    // Place 31 takes wreaths only, and the strip comes down from the top.
    EXPECT_FALSE(PopPlantList::fromBottom(31));
    list->init(31);
    w.step(w.frames(0.3) + 1);
    EXPECT_FLOAT_EQ(list->y(), 0.0F);
    EXPECT_TRUE(list->describe()["empty"].get<bool>());
    EXPECT_TRUE(list->describe()["plants"].empty());
    w.world.app.tap(660 + 32, 68 + 32);  // the plant button
    // Management opens and the list closes, so the floor no longer waits to close it.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"manage", "listClosed"}));
    w.step(w.frames(0.3) + 1);
    EXPECT_FALSE(list->visible());
    // Opened again and shut at once (the day starts): the floor is let go once more.
    list->init(12);
    list->destroy();
    list->destroy();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"manage", "listClosed", "listClosed"}));
}

TEST(PopRandPlant, AsksTheServerAfterTheDrawAndShowsWhatItDrew) {
    PopupWorld w("randplant");
    PopRandPlant* adoption = w.make<PopRandPlant>();
    w.gold = 7499;
    w.ruby = 25;
    adoption->init(2);
    EXPECT_EQ(adoption->describe()["gold"], 7500);
    adoption->choose(false);
    EXPECT_EQ(w.messages, std::vector<std::string>{"link_charge"});
    EXPECT_EQ(adoption->step(), PopRandPlant::Step::Offered);
    adoption->choose(true);
    EXPECT_EQ(adoption->step(), PopRandPlant::Step::Drawing);
    w.step(w.frames(PopRandPlant::DRAW_SECONDS) - 2);
    EXPECT_TRUE(w.sent.empty());
    w.step(3);
    ASSERT_EQ(w.sent, std::vector<std::string>{"randPlant"});
    EXPECT_EQ(w.adoption.way, "R");
    EXPECT_EQ(w.adoption.cost, 25);
    EXPECT_EQ(w.gold, 7499);  // the popup lowers nothing itself
    // The server's refusal is told, and the offer is back.
    action::RandPlant::Result refused;
    refused.errcode = "SHORT_RUBY";
    ASSERT_TRUE(w.adopted);
    w.adopted(refused);
    EXPECT_EQ(w.messages.back(), "link_rubycharge");
    EXPECT_EQ(adoption->step(), PopRandPlant::Step::Offered);
    // The drawn plant is the last of the new list.
    adoption->choose(true);
    w.step(w.frames(PopRandPlant::DRAW_SECONDS) + 1);
    w.plants.addMyPlant("E1", 4);
    action::RandPlant::Result drawn;
    drawn.errcode = "TRUE";
    drawn.drawn = action::RandPlant::Drawn{"E1", 4};
    w.adopted(drawn);
    EXPECT_EQ(adoption->step(), PopRandPlant::Step::Result);
    const nlohmann::json card = adoption->resultCard().describe();
    EXPECT_EQ(card["code"], "E1");
    EXPECT_EQ(card["level"], 1);
    EXPECT_EQ(adoption->resultCard().pipFrame(0), 0);
    EXPECT_EQ(adoption->resultCard().pipFrame(7), 1);
    // As shown: one pip reached, seven reachable; the fragrant pot's picture (potted entry 19).
    EXPECT_EQ(card["pips"], nlohmann::json::array({0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(card["picture"], (nlohmann::json{{"sequence", "fpot"}, {"frame", 38}}));
    EXPECT_EQ(w.calls, std::vector<std::string>{"particles"});
    adoption->close();  // not closable for a second
    EXPECT_NE(adoption->step(), PopRandPlant::Step::Closed);
    w.step(w.frames(PopRandPlant::RESULT_SECONDS) + 1);
    EXPECT_EQ(adoption->describe()["text"], "The new plant was given.");
    adoption->close();
    EXPECT_EQ(adoption->step(), PopRandPlant::Step::Closed);
}

// While a finger holds them, the adoption's buttons shrink a little and the strengthening's grow.
TEST(PlantPopups, TheirButtonsScaleWhilePressed) {
    PopupWorld w("plant-buttons");
    w.gold = 0;  // a release refuses, so the popup stays as it is
    PopRandPlant* adoption = w.make<PopRandPlant>();
    PopStrongPlant* strong = w.make<PopStrongPlant>();
    struct Case {
        engine::Sprite* popup;
        const char* button;
        float scale;
    };
    const Case cases[] = {
        {adoption, "randNormalBtn", 0.95F},
        {adoption, "randPremiumBtn", 0.95F},
        {strong, "strongGoldBtn", 1.05F},
        {strong, "strongTonicBtn", 1.05F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        adoption->setVisible(false);
        strong->setVisible(false);
        if (c.popup == adoption) adoption->init(1);
        if (c.popup == strong) strong->init(0);
        w.step(w.frames(0.3) + 1);
        const auto* button = dynamic_cast<engine::DisplayObject*>(c.popup->getChildByName(c.button));
        ASSERT_NE(button, nullptr);
        const engine::Rectangle up = button->getBounds(&w.world.app.stage());
        ASSERT_GT(up.width, 0.0F);
        w.world.app.touch(engine::TouchPhase::BEGAN, up.x + up.width / 2, up.y + up.height / 2);
        w.step();
        const engine::Rectangle pressed = button->getBounds(&w.world.app.stage());
        EXPECT_NEAR(pressed.width, up.width * c.scale, 0.01F);
        EXPECT_NEAR(pressed.x + pressed.width / 2, up.x + up.width / 2, 0.01F);
        w.world.app.touch(engine::TouchPhase::ENDED, up.x + up.width / 2, up.y + up.height / 2);
        w.step();
        EXPECT_NEAR(button->getBounds(&w.world.app.stage()).width, up.width, 0.01F);
    }
}

TEST(PopStrongPlant, PricesTheAttemptSendsItAndShowsTheServersRoll) {
    PopupWorld w("strongplant", "A1,1,1,7,0,1@H7,5,7,1,0,31@B1,1,8,0,0,10");
    PopStrongPlant* strong = w.make<PopStrongPlant>();
    strong->init(0);
    EXPECT_EQ(strong->price(), 440);
    strong->init(1);
    EXPECT_EQ(strong->price(), 11175);
    w.gold = 11174;
    strong->pressGold();
    strong->pressTonic();
    EXPECT_EQ(w.messages, (std::vector<std::string>{"link_charge", "link_charge"}));
    w.gold = 20000;
    strong->pressTonic();
    ASSERT_EQ(w.messages.back(), "ruby_strongPlant");
    const auto confirm = std::any_cast<RubyStrengthen>(w.lastData);
    EXPECT_EQ(confirm.cost, 5);
    confirm.strengthen();  // the player confirmed with the rubies
    EXPECT_EQ(w.gold, 20000 - 11175);
    ASSERT_EQ(w.sent, std::vector<std::string>{"strongPlant"});
    EXPECT_EQ(w.strengthening.index, 1);
    EXPECT_TRUE(w.strengthening.tonic);
    // The server strengthened it to level 8 with the last attempt.
    w.plants.setData("A1,1,1,7,0,1@H7,5,8,0,0,31@B1,1,8,0,0,10");
    action::StrongPlant::Result success;
    success.errcode = "TRUE";
    success.outcome = action::StrongPlant::Strengthened{true, 1};
    ASSERT_TRUE(w.strengthened);
    w.strengthened(success);
    EXPECT_EQ(strong->describe()["success"], true);
    EXPECT_EQ(strong->card().describe()["level"], 8);
    EXPECT_EQ(strong->card().describe()["pips"], nlohmann::json::array({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(strong->card().describe()["picture"], (nlohmann::json{{"sequence", "wreath"}, {"frame", 6}}));
    EXPECT_EQ(w.calls, std::vector<std::string>{"particles"});
    w.step(w.frames(PopStrongPlant::RESULT_SECONDS) + 1);
    strong->close();
    // A plant at its highest level or without attempts cannot be opened.
    strong->init(2);
    EXPECT_EQ(w.messages.back(), "noStrong");
    EXPECT_EQ(strong->step(), PopStrongPlant::Step::Closed);
    // A refused attempt is told and the offer stays.
    strong->init(0);
    strong->pressGold();
    action::StrongPlant::Result refused;
    refused.errcode = "BAD_PLANT";
    w.strengthened(refused);
    EXPECT_EQ(w.messages.back(), "noStrong");
    EXPECT_EQ(strong->step(), PopStrongPlant::Step::Offered);
    // An answer that arrives after the popup is gone reaches nobody.
    strong->pressGold();
    const std::size_t shown = w.messages.size();
    w.world.app.stage().removeChildren();
    w.strengthened(refused);
    EXPECT_EQ(w.messages.size(), shown);
}

struct SetupWorld {
    explicit SetupWorld(const std::string& name) : world(name) {
        Main::LANG = "en";
        sound.init();
        actions.level = [this] { return level; };
        actions.custno = [] { return std::string("4817263591"); };
        actions.nick = [this] { return nick; };
        actions.showPopup = [this](const std::string& key, const std::any& data) {
            messages.push_back(key);
            lastData = data;
        };
        actions.setNick = [this](const std::string& sentNick) {
            sent.push_back("setNick " + sentNick);
            nick = sentNick;
        };
        actions.startFirstDay = [this] { ++firstDays; };
        actions.showHowto = [this] { ++howtos; };
        actions.uploadPicture = [this](std::string jpeg, std::function<void(bool)> done) {
            uploads.push_back(std::move(jpeg));
            done(serverTakes);
        };
        setup = world.app.stage().addChild(std::make_unique<PopSetup>(actions, &world.platform));
        setup->init();
        world.app.step(10);
    }
    ~SetupWorld() { world.app.stage().removeChildren(); }
    engine::TextInput& field() { return world.platform.textInput(); }
    void type(const std::string& text) {
        field().focus();
        field().handleInput(engine::input::TextInput{text});
    }

    ShellWorld world;
    SoundMgr sound;
    PopSetupActions actions;
    PopSetup* setup = nullptr;
    int level = 1;
    std::string nick;
    int firstDays = 0;
    int howtos = 0;
    bool serverTakes = true;
    std::vector<std::string> messages;
    std::vector<std::string> sent;
    std::vector<std::string> uploads;
    std::any lastData;
};

TEST(PopSetup, ANicknameOfLettersAndDigitsIsSavedAndTheFirstDayWaitsForOne) {
    SetupWorld w("setup-nick");
    EXPECT_TRUE(w.field().isShown());
    EXPECT_EQ(w.field().text(), "Input Nickname");
    // The hint fails the rule (it has a blank); the field hides under the message and comes back.
    w.setup->save();
    EXPECT_EQ(w.messages, std::vector<std::string>{"non_special"});
    EXPECT_FALSE(w.field().isShown());
    std::any_cast<ShowNickField>(w.lastData)();
    EXPECT_TRUE(w.field().isShown());
    // Leaving without a nickname is not allowed.
    w.setup->back();
    EXPECT_EQ(w.messages.back(), "inputNick");
    EXPECT_TRUE(w.setup->isOpen());
    EXPECT_EQ(w.firstDays, 0);
    std::any_cast<ShowNickField>(w.lastData)();
    // Focusing empties the field; a blank inside fails; Hangul, letters and digits pass.
    w.type("루미 1");
    EXPECT_EQ(w.field().text(), "루미 1");
    w.setup->save();
    EXPECT_EQ(w.messages.back(), "non_special");
    EXPECT_TRUE(w.sent.empty());
    std::any_cast<ShowNickField>(w.lastData)();
    w.type("루미Lumi12345");  // a ninth character cannot be typed
    EXPECT_EQ(w.field().text(), "루미Lumi12");
    w.setup->save();
    EXPECT_EQ(w.sent, std::vector<std::string>{"setNick 루미Lumi12"});
    w.setup->save();  // unchanged: nothing more is sent
    EXPECT_EQ(w.sent.size(), 1U);
    w.setup->back();
    EXPECT_FALSE(w.setup->isOpen());
    EXPECT_FALSE(w.field().isShown());
    EXPECT_EQ(w.firstDays, 1);
}

TEST(PopSetup, SwitchesSoundErasesAndGuides) {
    SetupWorld w("setup-switches");
    w.nick = "Lumi";
    w.level = 3;
    w.setup->init();
    w.world.app.step(10);
    ASSERT_EQ(w.sound.volume(), 1);
    w.setup->switchSound();
    EXPECT_EQ(w.sound.volume(), 0);
    EXPECT_EQ(w.world.storage.readRecord("com.kesto.Petalia.dataOp").text, "0|");
    w.setup->reset();
    EXPECT_EQ(w.messages, std::vector<std::string>{"reset"});
    EXPECT_FALSE(w.field().isShown());
    w.setup->howto();
    EXPECT_EQ(w.howtos, 1);
    EXPECT_FALSE(w.setup->isOpen());
    EXPECT_EQ(w.firstDays, 0);  // not level 1
}

TEST(PopSetup, APickedPhotoIsCutToTheServersSquareAndARefusalIsTold) {
    SetupWorld w("setup-photo");
    const engine::PixelImage wide = engine::PixelImage::filled(300, 200, 0x3366ccff);
    const engine::PixelImage square = PopSetup::profileSquare(wide);
    EXPECT_EQ(square.width, PopSetup::PICTURE_SIDE);
    EXPECT_EQ(square.height, PopSetup::PICTURE_SIDE);
    const engine::PixelImage tall = PopSetup::profileSquare(engine::PixelImage::filled(61, 1000, 0xffffffff));
    EXPECT_EQ(tall.width, PopSetup::PICTURE_SIDE);
    EXPECT_EQ(tall.height, PopSetup::PICTURE_SIDE);

    w.setup->pickPicture();
    ASSERT_TRUE(w.world.platform.photoPickOpen());
    EXPECT_TRUE(w.world.platform.finishPhotoPick(wide));
    w.world.app.step();
    w.world.platform.poll();
    ASSERT_EQ(w.uploads.size(), 1U);
    EXPECT_FALSE(w.uploads[0].empty());
    EXPECT_TRUE(w.world.platform.toasts.empty());
    w.serverTakes = false;
    w.setup->takePicture(wide);
    ASSERT_EQ(w.world.platform.toasts.size(), 1U);
    EXPECT_EQ(w.setup->describe()["picture"], "refused");
}

TEST(PopHowto, ShowsSixCaptionsInThePlayersLanguageOverTheirPartsOfThePicture) {
    struct Shown {
        const char* english;
        float x, y, width, height;
    };
    const Shown expected[] = {{"You can hire a variety of employees.", 165, 140, 167, 50},
                              {"Please bring plants and customers what they want.", 465, 117, 160, 60},
                              {"If you are not taking good care of the plants, the plants will wither.", 670, 60, 130, 60},
                              {"If you touch the wrong thing, throw it in the trash.", 140, 426, 155, 50},
                              {"You may get order by phone.", 330, 397, 155, 35},
                              {"Please bring ordered items to the counter.", 620, 379, 130, 60}};
    ShellWorld world("howto-captions");
    for (const char* language : {"en", "ko"}) {
        Main::LANG = language;
        PopHowto* howto = world.app.stage().addChild(std::make_unique<PopHowto>([] { return 2; }, [] {}));
        EXPECT_TRUE(howto->describe().is_null());
        howto->init();
        world.app.step(10);
        const nlohmann::json shown = howto->describe();
        ASSERT_EQ(shown["captions"], 6);
        for (std::size_t k = 0; k < 6; ++k) {
            const nlohmann::json& caption = shown["texts"][k];
            if (Main::isKorean()) {
                EXPECT_EQ(caption["text"].get<std::string>().find("You"), std::string::npos) << k;
            } else {
                EXPECT_EQ(caption["text"], expected[k].english);
            }
            EXPECT_EQ(caption["x"], expected[k].x) << k;
            EXPECT_EQ(caption["y"], expected[k].y) << k;
            EXPECT_EQ(caption["width"], expected[k].width) << k;
            EXPECT_EQ(caption["height"], expected[k].height) << k;
        }
        if (Main::isKorean()) {
            EXPECT_EQ(shown["texts"][4]["text"], "전화주문도\n받을 수 있어요.");
        }
        world.app.stage().removeChildren();
    }
    Main::LANG = "en";
}

TEST(PopHowto, ClosingAtLevelOneStartsTheFirstDay) {
    ShellWorld world("howto");
    for (const int level : {1, 2}) {
        int days = 0;
        PopHowto* howto = world.app.stage().addChild(std::make_unique<PopHowto>([level] { return level; }, [&days] { ++days; }));
        howto->init();
        world.app.step(10);
        world.app.tap(24 + 26, 18 + 26);
        EXPECT_FALSE(howto->isOpen());
        EXPECT_EQ(days, level == 1 ? 1 : 0) << level;
        world.app.stage().removeChildren();
    }
}

}  // namespace
}  // namespace petalia::testing
