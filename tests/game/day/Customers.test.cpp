#include "tests/game/day/CustomersFixture.h"

namespace petalia::test {
namespace {

using Customers = CustomersFixture;

constexpr int SOUND_CUSTOMER_IN = 0;
constexpr int SOUND_SOLD = 3;
constexpr int SOUND_ANGRY = 4;
constexpr int SOUND_COINS = 25;

// Owned but standing nowhere: nothing is for sale on the floor.
constexpr const char* kNothingPlaced = "A1,1,1,7,0,0";

// Customers come in every cusMaxTime frames from frame 60 on, up to and including the frame the
// shop closes, as long as the pool has one left.
TEST_F(Customers, ComeInAtTheWordOfMouthsPaceWhileThePoolLasts) {
    struct Case {
        std::string items;
        std::string plants;
        int interval;
        int slots;
    };
    std::string fullFloor;
    for (int pos = 1; pos <= 32; ++pos) {
        const char* code = pos <= 9 ? "A1" : pos <= 27 ? "B1" : pos <= 30 ? "G1" : "H1";
        fullFloor += (fullFloor.empty() ? "" : "@") + std::string(code) + ",1,1,7,0," + std::to_string(pos);
    }
    const Case cases[] = {
        {std::string(ItemMgr::START_ITEMS), std::string(PlantMgr::STARTER_PLANTS), 540, 7},
        {itemsWith({{ItemMgr::FLOOR, 15}, {ItemMgr::MAT, 15}, {ItemMgr::CANDLE, 15}, {ItemMgr::ALBA3, 3}}), fullFloor,
         163, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        startDay(c.items, c.plants);
        EXPECT_EQ(game->day().cusMaxTime(), c.interval);
        std::vector<int> entered;
        std::size_t mostOnFloor = 0;
        int lost = 0;
        while (game->day().gTime() < ShopDay::DAY_FRAMES) {
            const int before = game->day().cusCount();
            const std::size_t onFloor = game->day().getVCus().size();
            app.step();
            if (game->day().cusCount() > before) entered.push_back(game->day().gTime());
            const bool slot = game->day().gTime() >= 60 && (game->day().gTime() - 60) % c.interval == 0;
            if (slot && game->day().cusCount() == before) {
                EXPECT_EQ(onFloor, static_cast<std::size_t>(ShopDay::CUS_COUNT)) << game->day().gTime();
                ++lost;
            }
            if (!slot) {
                EXPECT_EQ(game->day().cusCount(), before) << game->day().gTime();
            }
            mostOnFloor = std::max(mostOnFloor, game->day().getVCus().size());
        }
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(entered.front(), 60);
        EXPECT_LE(entered.back(), ShopDay::DAY_FRAMES);
        EXPECT_EQ(static_cast<int>(entered.size()) + lost, c.slots);
        EXPECT_EQ(played(SOUND_CUSTOMER_IN), static_cast<int>(entered.size()));
        EXPECT_LE(mostOnFloor, static_cast<std::size_t>(ShopDay::CUS_COUNT));
        if (c.slots == 7) {
            EXPECT_EQ(entered, (std::vector<int>{60, 600, 1140, 1680, 2220, 2760, 3300}));
        }
        // The day ends only once everyone who came in has left.
        ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_OVER_READY; }, 3000));
        EXPECT_EQ(game->day().cusOutCount(), game->day().cusCount());
        EXPECT_EQ(game->day().cusServed() + game->day().cusLost() <= game->day().cusCount(), true);
        app.stage().removeChildren();
        audio.clearCalls();
    }
}

// Who may join the line, drawn at the decision point: a random test against the order rate,
// then a kind of goods that must be on the floor, and a lock until the admitted one stands in
// place 3.
TEST_F(Customers, AdmissionToTheLineAndItsLock) {
    struct Case {
        const char* what;
        std::string plants;
        double rate;  // the draw against the order rate
        int k;        // 0 to 17; -1 when no second draw is expected
        bool admitted;
    };
    const std::string allBuckets = "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@A4,1,1,7,0,4@A5,1,1,7,0,5@A6,1,1,7,0,6@"
                                   "A7,1,1,7,0,7@A8,1,1,7,0,8@A9,1,1,7,0,9";
    const Case cases[] = {
        {"a bouquet from a planted bucket", std::string(PlantMgr::STARTER_PLANTS), 0.94, 10, true},
        {"the draw above the rate of three buckets", std::string(PlantMgr::STARTER_PLANTS), 0.96, -1, false},
        {"nine buckets pass every draw", allBuckets, 0.999, 0, true},
        {"a bouquet with no bucket planted", "B1,1,1,7,0,10", 0.001, 10, false},
        {"a pot plant with only buckets", "A1,1,1,7,0,1", 0.001, 11, false},
        {"a wreath counts as a pot", "H1,1,1,7,0,31", 0.001, 14, true},
        {"goods in an empty shop", kNothingPlaced, 0.64, 15, true},
        {"goods in an empty shop above 0.65", kNothingPlaced, 0.66, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDay(std::string(ItemMgr::START_ITEMS), c.plants);
        random.push(c.rate);
        if (c.k >= 0) random.push(drawFor(c.k, 18));
        EXPECT_EQ(game->day().checkCusOrder(), c.admitted);
        EXPECT_EQ(random.remaining(), 0u);
        EXPECT_EQ(game->day().waitLock(), c.admitted);
        if (c.admitted) {
            // Locked: the next one leaves without a draw.
            random.push(0.001);
            EXPECT_FALSE(game->day().checkCusOrder());
            EXPECT_EQ(random.remaining(), 1u);
            // The admitted one stands in place 3: unlocked, but place 3 is taken.
            Cus* standIn = game->day().getVCusTest()[0];
            game->day().setWaitCus(3, standIn);
            EXPECT_FALSE(game->day().waitLock());
            EXPECT_FALSE(game->day().checkCusOrder());
            EXPECT_EQ(random.remaining(), 1u);
            game->day().setWaitCus(3, nullptr);
            random.push(drawFor(16, 18));
            EXPECT_TRUE(game->day().checkCusOrder());
        }
        app.stage().removeChildren();
        random = engine::ScriptedRandom({}, FALLBACK_DRAW);
    }
}

// With nothing for sale a customer still walks past the 12th and 18th pots to the first
// decision point; admitted by the goods draw, it orders seeds and is served through real taps.
TEST_F(Customers, AnEmptyShopSellsSeedsAtTheCounter) {
    startDay(std::string(ItemMgr::START_ITEMS), kNothingPlaced);
    // Hair, outfit, the stroll ending at the 18th pot, admission, the goods order, not sundries.
    for (double r : {0.001, 0.001, 0.001, 0.001, drawFor(16, 18), drawFor(17, 19), 0.001}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return game->day().cusCount() == 1; }, 70));
    Cus* cus = game->day().getVCus().front();
    EXPECT_EQ(cus->index(), ShopDay::CUS_COUNT - 1);  // the last of the pool
    EXPECT_EQ(cus->state(), Cus::WALK);
    EXPECT_EQ(cus->hair(), 1);

    std::vector<GridCell> visited;
    ASSERT_TRUE(stepUntil(
        [&] {
            const GridCell at{cus->dx(), cus->dy()};
            if (visited.empty() || !(visited.back() == at)) visited.push_back(at);
            return cus->state() == Cus::BUBBLE;
        },
        1500));
    const std::vector<GridCell> expected{{6, 8},
                                         {pot(21)->dx(), pot(21)->dy()},
                                         {pot(27)->dx(), pot(27)->dy()},
                                         {10, 1},
                                         {12, 2},
                                         {12, 3},
                                         {12, 5}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_TRUE(cus->order());
    EXPECT_EQ(cus->order()->type, ItemMgr::SEED);
    EXPECT_EQ(firstInLine(), cus);
    EXPECT_TRUE(cus->bubble().visible());

    const auto day = dumpDay(*game);
    ASSERT_EQ(day["customers"].size(), 1u);
    const auto& shown = day["customers"][0];
    EXPECT_EQ(shown["state"], "bubble");
    EXPECT_EQ(shown["place"], 1);
    EXPECT_EQ(shown["cell"], nlohmann::json::array({12, 5}));
    EXPECT_EQ(shown["order"], nlohmann::json({{"type", "SEED"}}));
    EXPECT_EQ(shown["patienceLeft"], 8 * (Cus::WAIT_TIME / 8));
    EXPECT_EQ(day["waitLine"], nlohmann::json::array({ShopDay::CUS_COUNT - 1, nullptr, nullptr}));
    EXPECT_EQ(day["totals"]["in"], 1);

    const int gold = game->day().getGold();
    tap(game->day().tool(ItemMgr::SEED));
    tap(game->day().counter());
    ASSERT_TRUE(stepUntil([&] { return cus->state() == Cus::ACT; }, 600));
    EXPECT_EQ(game->day().getGold() - gold, 100);
    EXPECT_EQ(game->day().getDayExp(), 1);
    EXPECT_EQ(game->day().cusServed(), 1);
    EXPECT_EQ(cus->style(), "good");
    EXPECT_EQ(cus->face(), "g");
    EXPECT_TRUE(cus->heart().visible());
    EXPECT_FALSE(cus->bubble().visible());
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ(played(SOUND_SOLD), 1);
    EXPECT_EQ(played(SOUND_COINS), 1);

    // It fades where it stands and leaves the line 1.8 s after paying.
    app.step(30 + 12);
    EXPECT_FALSE(cus->heart().visible());
    EXPECT_LT(cus->alpha(), 1.0f);
    EXPECT_EQ(firstInLine(), cus);
    ASSERT_TRUE(stepUntil([&] { return game->day().cusOutCount() == 1; }, 30));
    EXPECT_EQ(firstInLine(), nullptr);
    EXPECT_FALSE(cus->visible());
    EXPECT_FLOAT_EQ(cus->alpha(), 1.0f);
    EXPECT_TRUE(game->day().getVCus().empty());
    const auto totals = dumpDay(*game)["totals"];
    EXPECT_EQ(totals, nlohmann::json({{"in", 1}, {"out", 1}, {"served", 1}, {"lost", 0}, {"dayGold", 100}, {"dayExp", 1}}));
}

// Nobody serves: the first in line grows angry at stages 4 and 6 and leaves at stage 8; the two
// behind it move up in the same frame, place 3 although place 2 is still taken.
TEST_F(Customers, PatienceRunsOutAndTheLineMovesUp) {
    drawsOtherwise(0.5);
    startDay(itemsWith({{ItemMgr::FLOOR, 15}, {ItemMgr::MAT, 15}, {ItemMgr::CANDLE, 15}, {ItemMgr::ALBA3, 3}}));
    ASSERT_TRUE(stepUntil([&] { return firstInLine() != nullptr && firstInLine()->state() == Cus::BUBBLE; }, 1200));
    Cus* first = firstInLine();
    EXPECT_EQ(first->stage(), 0);
    EXPECT_EQ(first->style(), "d");
    EXPECT_EQ(first->stageLength(), Cus::WAIT_TIME / 8);

    struct Mood {
        int stage;
        const char* style;
        const char* face;
    };
    for (const Mood mood : {Mood{4, "ang1", "a1"}, Mood{5, "ang1", "a1"}, Mood{6, "ang2", "a2"}}) {
        ASSERT_TRUE(stepUntil([&] { return first->stage() == mood.stage; }, 8 * first->stageLength()));
        EXPECT_EQ(first->style(), mood.style) << mood.stage;
        EXPECT_EQ(first->face(), mood.face) << mood.stage;
        EXPECT_EQ(first->bubble().stage(), mood.stage);
        EXPECT_EQ(first->patienceLeft(), (8 - mood.stage) * first->stageLength());
    }
    EXPECT_EQ(played(SOUND_ANGRY), 0);
    ASSERT_TRUE(stepUntil([&] { return first->state() == Cus::ACT; }, 2 * first->stageLength()));
    EXPECT_EQ(first->stage(), 8);
    EXPECT_EQ(first->style(), "bad");
    EXPECT_EQ(first->face(), "b");
    EXPECT_FALSE(first->order());
    EXPECT_FALSE(first->bubble().visible());
    EXPECT_EQ(played(SOUND_ANGRY), 1);
    EXPECT_EQ(game->day().cusLost(), 1);

    // While it vanishes, even the right goods sell nothing.
    const PlantMgr::PlantRef bunch = bucket(1)->plantData();
    ASSERT_TRUE(lumi().takeHand(0, std::make_shared<Plant>(bunch, 0)));
    const int gold = game->day().getGold();
    game->day().calcCounter();
    EXPECT_EQ(game->day().getGold(), gold);
    EXPECT_NE(lumi().getPlantData(), nullptr);

    ASSERT_TRUE(stepUntil([&] { return game->day().getWaitCus()[0] == nullptr; }, 60));
    Cus* second = game->day().getWaitCus()[1];
    Cus* third = game->day().getWaitCus()[2];
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second->state(), Cus::WAIT);
    EXPECT_EQ(third->state(), Cus::WAIT);
    app.step();
    EXPECT_EQ(second->state(), Cus::WALK);
    EXPECT_EQ(third->state(), Cus::WALK);
    EXPECT_EQ(game->day().getWaitCus(), (std::array<Cus*, 3>{}));
    ASSERT_TRUE(stepUntil([&] { return second->state() == Cus::BUBBLE; }, 120));
    ASSERT_TRUE(stepUntil([&] { return third->calcPos() == 2; }, 120));
    EXPECT_EQ(game->day().getWaitCus(), (std::array<Cus*, 3>{second, third, nullptr}));
    EXPECT_EQ(third->state(), Cus::WAIT);
}

// The stroll: wreath stands kept with a draw of 0.3 or more and looked at below 0.6; the
// 18th pot always visited, the stroll ending there below 0.5; the first decision point after
// the 18th pot, the second after any later one.
TEST_F(Customers, TheStrollPastTheGoods) {
    struct Case {
        const char* what;
        std::string plants;
        std::vector<double> draws;  // from hair and outfit to the first decision point
        bool looks;
        std::vector<GridCell> cells;  // where it stands on its way, from the door
    };
    const GridCell door{6, 8};
    const GridCell wreath{0, 6};
    const GridCell potA{5, 0};     // the 12th pot, place 21
    const GridCell potB{9, 0};     // the 18th pot, place 27
    const GridCell bigPot{14, 0};  // place 28
    const Case cases[] = {
        {"a wreath kept and looked at", "H1,1,1,7,0,31", {0.1, 0.1, 0.3, 0.1, 0.59}, true,
         {door, wreath, potA, potB, {10, 1}}},
        {"a wreath kept, not looked at", "H1,1,1,7,0,31", {0.1, 0.1, 0.3, 0.1, 0.6}, false,
         {door, wreath, potA, potB, {10, 1}}},
        {"a wreath left out", "H1,1,1,7,0,31", {0.1, 0.1, 0.29, 0.1}, false, {door, potA, potB, {10, 1}}},
        {"the stroll goes on past the 18th pot", "G1,1,1,7,0,28", {0.1, 0.1, 0.5, 0.9}, false,
         {door, potA, potB, bigPot, {12, 1}}},
        {"the stroll ends at the 18th pot", "G1,1,1,7,0,28", {0.1, 0.1, 0.49}, false, {door, potA, potB, {10, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDay(std::string(ItemMgr::START_ITEMS), c.plants);
        EXPECT_EQ((GridCell{pot(21)->dx(), pot(21)->dy()}), potA);
        EXPECT_EQ((GridCell{pot(27)->dx(), pot(27)->dy()}), potB);
        // A planted pot draws for its first request in the first frames of the day.
        ASSERT_TRUE(stepUntil([&] { return game->day().gTime() == 59; }, 60));
        for (const double r : c.draws) random.push(r);
        // Turned away at the decision point, so that the stroll is all there is.
        random.push(0.999);
        app.step();
        ASSERT_EQ(game->day().cusCount(), 1);
        Cus* cus = game->day().getVCus().front();
        std::vector<GridCell> cells;
        bool looked = false;
        ASSERT_TRUE(stepUntil(
            [&] {
                const GridCell at{cus->dx(), cus->dy()};
                if (cells.empty() || !(cells.back() == at)) cells.push_back(at);
                looked |= cus->state() == Cus::LOOK;
                return at == GridCell{10, 1} || at == GridCell{12, 1};
            },
            1500));
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(looked, c.looks);
        EXPECT_EQ(random.remaining(), 0u);
        app.step();
        EXPECT_FALSE(game->day().waitLock());
        EXPECT_EQ(game->day().getWaitCus(), (std::array<Cus*, 3>{}));
        ASSERT_TRUE(stepUntil([&] { return game->day().cusOutCount() == 1; }, 300));
        app.stage().removeChildren();
    }
}

// Orders: goods are seeds unless sundries are owned and drawn; a pot plant that the phone asks
// for is never asked for at the counter too, nor the other way round.
TEST_F(Customers, OrdersKeepClearOfThePhonesPlant) {
    startDay(itemsWith({{ItemMgr::ETC, 1}}), "B1,1,1,7,0,10");
    const auto order = [&](const std::string& who, std::initializer_list<double> draws) {
        for (const double r : draws) random.push(r);
        const Order got = game->day().getOrder(who);
        EXPECT_EQ(random.remaining(), 0u) << who;
        return got;
    };
    EXPECT_EQ(order("cus", {drawFor(17, 19), 0.4}).type, ItemMgr::ETC);
    EXPECT_EQ(order("cus", {drawFor(18, 19), 0.5}).type, ItemMgr::SEED);
    const Order call = order("phone", {drawFor(12, 19), 0.1});
    ASSERT_EQ(call.type, Order::PLANT);
    EXPECT_EQ(call.plant, pot(10)->plantData());
    // The counter's draw of that pot is thrown back; the next draw, a wreath, finds no stand
    // planted; then a bouquet finds no bucket; then goods.
    const Order counter = order("cus", {drawFor(11, 19), 0.1, drawFor(15, 19), drawFor(4, 19), drawFor(17, 19), 0.9});
    EXPECT_EQ(counter.type, ItemMgr::SEED);
    EXPECT_EQ(counter.plant, nullptr);

    game->day().initPhoneOrder();
    const Order potAtCounter = order("cus", {drawFor(14, 19), 0.1});
    ASSERT_EQ(potAtCounter.type, Order::PLANT);
    EXPECT_EQ(potAtCounter.wrap, Order::NO_WRAP);
    // Now the phone cannot have it; with nothing else to draw it gives up after 1000 draws.
    random = engine::ScriptedRandom({}, drawFor(12, 19));
    EXPECT_EQ(game->day().getOrder("phone").type, Order::NOTHING);
}

// At the end of its quiet time the phone rings only when the shop has something to order by
// phone: more than one plant on the floor (8 draws in 10), or seeds above level 1 or sundries
// owned (the other 2); otherwise it stays quiet for another 750 to 1649 frames.
TEST_F(Customers, ThePhoneRingsOnlyWithSomethingToOrder) {
    constexpr int SOUND_RING = 17;
    const std::string onePlant = "B1,1,1,7,0,10";
    const struct {
        const char* what;
        double draws;  // every draw of the day, the ring's own among them
        std::string items;
        std::string plants;
        bool rings;
    } cases[] = {
        {"one plant", 0.001, itemsWith({{ItemMgr::PHONE, 1}}), onePlant, false},
        {"two plants", 0.001, itemsWith({{ItemMgr::PHONE, 1}}), onePlant + "@A1,1,1,7,0,1", true},
        {"goods, seeds at level 1", 0.85, itemsWith({{ItemMgr::PHONE, 1}}), onePlant, false},
        {"goods, seeds at level 2", 0.85, itemsWith({{ItemMgr::PHONE, 1}, {ItemMgr::SEED, 2}}), onePlant, true},
        {"goods, sundries owned", 0.85, itemsWith({{ItemMgr::PHONE, 1}, {ItemMgr::ETC, 1}}), onePlant, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawsOtherwise(c.draws);
        startDay(c.items, c.plants);
        const Phone& phone = *game->day().getPhone();
        const int quiet = phone.ringDelay();
        ASSERT_EQ(quiet, 600 + static_cast<int>(900 * c.draws));
        ASSERT_TRUE(stepUntil([&] { return phone.state() == Phone::BELL || phone.ringDelay() != quiet; }, quiet + 30));
        EXPECT_EQ(phone.state() == Phone::BELL, c.rings);
        EXPECT_EQ(played(SOUND_RING), c.rings ? 1 : 0);
        if (!c.rings) {
            EXPECT_EQ(phone.ringDelay(), 750 + static_cast<int>(900 * c.draws));
        }
        app.stage().removeChildren();
        audio.clearCalls();
    }
}

// A customer at the counter with nothing it could order leaves through the door without a
// bubble, and the counter's place is free again.
TEST_F(Customers, NothingToOrderSendsTheCustomerOut) {
    startDay(std::string(ItemMgr::START_ITEMS), kNothingPlaced);
    // Admitted for goods; then every order draw is a bouquet, and no bucket is planted.
    for (double r : {0.001, 0.001, 0.001, 0.001, drawFor(16, 18)}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return game->day().cusCount() == 1; }, 70));
    Cus* cus = game->day().getVCus().front();
    ASSERT_TRUE(stepUntil([&] { return cus->dx() == 12 && cus->dy() == 5; }, 1500));
    EXPECT_EQ(cus->state(), Cus::WALK);
    EXPECT_FALSE(cus->order());
    EXPECT_EQ(firstInLine(), nullptr);
    EXPECT_FALSE(cus->bubble().visible());
    EXPECT_EQ(played(2), 0);
    ASSERT_TRUE(stepUntil([&] { return game->day().cusOutCount() == 1; }, 300));
    EXPECT_EQ(cus->dx(), 7);
    EXPECT_EQ(cus->dy(), 8);
    EXPECT_EQ(game->day().cusLost(), 0);
    EXPECT_EQ(game->day().cusServed(), 0);
}

// A customer leaving frees only the place it still holds; and a day given up takes everyone
// off the floor, their pending calls with them.
TEST_F(Customers, LeavingFreesOnlyItsOwnPlaceAndAGivenUpDayEmptiesTheFloor) {
    startDay(std::string(ItemMgr::START_ITEMS), kNothingPlaced);
    for (double r : {0.001, 0.001, 0.001, 0.001, drawFor(16, 18), drawFor(17, 19), 0.001}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return firstInLine() != nullptr && firstInLine()->state() == Cus::BUBBLE; }, 1500));
    Cus* waiting = firstInLine();
    // Another one has stepped onto place 1 meanwhile.
    Cus* other = game->day().getVCusTest()[0];
    game->day().setWaitCus(1, other);
    ASSERT_TRUE(stepUntil([&] { return waiting->state() == Cus::ACT; }, waiting->patienceLeft() + 1));
    ASSERT_TRUE(stepUntil([&] { return game->day().cusOutCount() == 1; }, 60));
    EXPECT_EQ(firstInLine(), other);
    game->day().setWaitCus(1, nullptr);

    // The next one comes in at frame 600; it is angry and vanishing when the day is given up.
    for (double r : {0.001, 0.001, 0.001, 0.001, drawFor(16, 18), drawFor(17, 19), 0.001}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return firstInLine() != nullptr && firstInLine()->state() == Cus::ACT; }, 2500));
    Cus* leaving = firstInLine();
    const int out = game->day().cusOutCount();
    game->homeGame();
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_SHOP);
    EXPECT_TRUE(game->day().getVCus().empty());
    EXPECT_EQ(game->day().getWaitCus(), (std::array<Cus*, 3>{}));
    EXPECT_FALSE(leaving->visible());
    app.step(90);
    EXPECT_EQ(game->day().cusOutCount(), out);
    EXPECT_EQ(dumpDay(*game)["customers"], nlohmann::json::array());

    // The next day starts with the whole pool and fresh totals.
    game->endShop();
    ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_PLAY; }, 60));
    EXPECT_EQ(game->day().cusCount(), 0);
    EXPECT_EQ(game->day().cusOutCount(), 0);
    ASSERT_TRUE(stepUntil([&] { return game->day().cusCount() == 1; }, 70));
    EXPECT_EQ(game->day().getVCus().front()->state(), Cus::WALK);
}

}  // namespace
}  // namespace petalia::test
