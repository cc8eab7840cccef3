#include <gtest/gtest.h>


#include "game/Game.h"
#include "game/app/DayDump.h"
#include "game/day/ShopDay.h"
#include "game/events/NavigationEvent.h"
#include "game/manager/Advertising.h"
#include "game/manager/ItemMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/RankMgr.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/NumObj.h"
#include "game/objects/hud/InterLow.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"
#include "game/ui/PopRank.h"
#include "tests/game/ShellWorld.h"
#include "tests/game/manager/AdWorld.h"

namespace petalia::test {
namespace {

using Json = nlohmann::json;

constexpr const char* kFriendItems = "5,5,5,5,5,5,5,5,5,1,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,3,2,2,1";
constexpr const char* kFriendPlants = "A5,1,1,7,0,1@B3,1,1,7,100,10";

Json rankEntry(long long id, const std::string& nick, long long score) {
    return Json{{"id", id}, {"nick", nick}, {"goldscore", score}, {"level", 9}, {"item", kFriendItems}, {"flower", kFriendPlants}};
}

/// Three listed players, or `entries` of them when more are asked for.
Json rankAnswer(int entries) {
    Json rank = Json::array({rankEntry(700000011, "Mina", 3000), rankEntry(700100022, "Jun", 1500), rankEntry(123, "Short", 700)});
    for (int i = 3; i < entries; ++i) rank.push_back(rankEntry(800000000 + i, "P" + std::to_string(i), 600 - i));
    return {{"info", {{"errcode", "TRUE"}}},
            {"result", {{"myrank", Json::array({{{"rank", 3}, {"goldscore", 700}}})}, {"rank", rank}}}};
}

class Rankings : public ::testing::Test {
protected:
    Rankings() {
        world.http.setResponder([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            if (request.method == engine::HttpMethod::Post && request.body.find("rank_week") != std::string::npos) {
                ++rankRequests;
                return engine::HttpResponse{0, engine::HttpError::None, 200, rankAnswer(entries).dump(), {}};
            }
            if (request.url.find(".profile_img") != std::string::npos) {
                pictureUrls.push_back(request.url);
                // Only the first player has a picture on the server.
                if (request.url.find("700000011") != std::string::npos) {
                    return engine::HttpResponse{0, engine::HttpError::None, 200, picture, {}};
                }
                return engine::HttpResponse{0, engine::HttpError::None, 404, "", {}};
            }
            return std::nullopt;
        });
        game = world.app.stage().addChild(std::make_unique<Game>());
        ConnectServices services;
        services.http = &world.http;
        services.platform = &world.platform;
        services.storage = &world.storage;
        services.juggler = &world.app.juggler();
        services.random = &world.random;
        services.addresses = {"http://portal.test", "http://data.test", ""};
        ConnectMgr::getInstance().setServices(services);
        ItemMgr::getInstance().setData(ItemMgr::START_ITEMS);
        PlantMgr::getInstance().setData(PlantMgr::STARTER_PLANTS);
        game->inGame()->day().setLevel(3);
        petalia::NavigationEvent event({"introToGame"});
        game->intro()->dispatchEvent(event);
        world.app.step(3);
    }

    void openRankings() {
        game->showPopup("rank");
        for (int i = 0; i < 3; ++i) {
            world.http.poll();
            world.app.step();
        }
        ASSERT_NE(game->rankPopup(), nullptr);
    }
    void tapRow(std::size_t i) {
        const engine::Point at = game->rankPopup()->row(i).localToGlobal({150, 35});
        world.app.tap(at.x, at.y);
        world.app.step(2);
    }

    petalia::testing::ShellWorld world{"rankings"};
    std::string picture = *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(112, 112, 0xff8080ff));
    Game* game = nullptr;
    int rankRequests = 0;
    int entries = 3;
    std::vector<std::string> pictureUrls;
};

TEST_F(Rankings, TheWeekListShowsInTheServersOrderWithPicturesOrThePlaceholder) {
    openRankings();
    const Json shown = game->rankPopup()->describe();
    EXPECT_EQ(rankRequests, 1);
    EXPECT_EQ(shown["type"], "week");
    EXPECT_EQ(shown["myRank"], 3);
    EXPECT_EQ(shown["myScore"], 700);
    // Every number shows all its places: the own place and score in five plain digits, a row's
    // score in five and its level in two.
    const auto digitsOf = [](const engine::DisplayObject* number) {
        const auto* display = dynamic_cast<const NumObj*>(number);
        std::string seen;
        if (display == nullptr) return seen;
        for (int place = display->visiblePlaces() - 1; place >= 0; --place) seen += std::to_string(display->digitAt(place));
        return seen;
    };
    const PopRankObj& first = game->rankPopup()->row(0);
    EXPECT_EQ(digitsOf(game->rankPopup()->getChildByName("myRank")), "00003");
    EXPECT_EQ(digitsOf(game->rankPopup()->getChildByName("myScore")), "00700");
    EXPECT_EQ(digitsOf(first.getChildByName("rowScore")), "03000");
    EXPECT_EQ(digitsOf(first.getChildByName("rowLevel")), "09");
    ASSERT_EQ(shown["rows"].size(), 3u);
    const char* nicks[] = {"Mina", "Jun", "Short"};
    const char* pictures[] = {"loaded", "failed", "failed"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown["rows"][i]["rank"], i + 1);
        EXPECT_EQ(shown["rows"][i]["nick"], nicks[i]);
        EXPECT_EQ(shown["rows"][i]["picture"], pictures[i]) << i;
    }
    // The folder is the 7th to 9th characters of the number; a short number's is 0.
    ASSERT_EQ(pictureUrls.size(), 3u);
    EXPECT_NE(pictureUrls[0].find("/fileupload/android/flower/11/700000011.profile_img"), std::string::npos) << pictureUrls[0];
    EXPECT_NE(pictureUrls[1].find("/fileupload/android/flower/22/700100022.profile_img"), std::string::npos) << pictureUrls[1];
    EXPECT_NE(pictureUrls[2].find("/fileupload/android/flower/0/123.profile_img"), std::string::npos) << pictureUrls[2];
}

TEST_F(Rankings, TheRankingsAllowTheBannerWithItsMaskAndClosingThemTakesBoth) {
    petalia::testing::RecordingNetwork network;
    AdMgr ads;
    ads.setNetwork(&network);
    const auto dumped = [&] { return dumpAdvertising({game->adMaskShown(), game->chargePopup()}); };
    ASSERT_FALSE(dumped()["banner"]["allowed"].get<bool>()) << "the shop's own screen does not allow it";

    openRankings();
    Json open = dumped();
    EXPECT_TRUE(open["banner"]["allowed"].get<bool>());
    EXPECT_TRUE(open["banner"]["shown"].get<bool>());
    EXPECT_TRUE(open["adMask"].get<bool>());

    game->rankPopup()->restoreOwnShop();
    game->hidePopup("rank");
    Json closed = dumped();
    EXPECT_FALSE(closed["banner"]["allowed"].get<bool>());
    EXPECT_FALSE(closed["banner"]["shown"].get<bool>());
    EXPECT_FALSE(closed["adMask"].get<bool>());
    // An advertisement closing afterwards finds the banner forbidden.
    ads.visibleAd(true);
    EXPECT_FALSE(dumped()["banner"]["shown"].get<bool>());
}

TEST_F(Rankings, ACachedListIsShownAgainUnlessTheLastDayBeatsIt) {
    openRankings();
    game->rankPopup()->restoreOwnShop();
    game->hidePopup("rank");
    // The last day earned nothing: the cache is shown without asking.
    game->inGame()->day().setDayGoldBack(0);
    openRankings();
    EXPECT_EQ(rankRequests, 1);
    game->hidePopup("rank");
    // Not listed, and the last day beat the last listed score: asked again.
    game->inGame()->day().setDayGoldBack(701);
    openRankings();
    EXPECT_EQ(rankRequests, 2);
}

TEST_F(Rankings, AVisitShowsTheOtherShopReadOnlyAndTheReturnRestoresTheOwnShop) {
    const std::string ownItems = ItemMgr::getInstance().getSaveData();
    const std::string ownPlants = PlantMgr::getInstance().getSaveData();
    openRankings();
    InGame& screen = *game->inGame();
    ASSERT_EQ(screen.day().gameState(), ShopDay::GAME_SHOP);

    // A drag that ends on a row visits nobody; a tap does.
    const engine::Point from = game->rankPopup()->row(1).localToGlobal({150, 35});
    world.app.touch(engine::TouchPhase::BEGAN, from.x, from.y);
    world.app.step();
    world.app.touch(engine::TouchPhase::MOVED, from.x, from.y - 10);
    world.app.step();
    world.app.touch(engine::TouchPhase::ENDED, from.x, from.y - 10);
    world.app.step(2);
    EXPECT_FALSE(screen.friFlag());
    tapRow(1);
    ASSERT_TRUE(screen.friFlag());
    EXPECT_FALSE(game->rankPopup()->visible());
    EXPECT_EQ(screen.day().gameState(), ShopDay::GAME_READY);
    EXPECT_EQ(ItemMgr::getInstance().getSaveData(), kFriendItems);
    EXPECT_EQ(PlantMgr::getInstance().getSaveData(), kFriendPlants);
    EXPECT_EQ(screen.interLow()->currentMode(), "friend");
    EXPECT_EQ(dumpDay(screen)["visit"]["nick"], "Jun");
    EXPECT_EQ(dumpDay(screen)["visit"]["level"], 9);
    EXPECT_TRUE(screen.buyObjs().empty() || std::none_of(screen.buyObjs().begin(), screen.buyObjs().end(),
                                                          [](const BuyObj* marker) { return marker->visible(); }));

    game->backHome();
    world.app.step(2);
    EXPECT_FALSE(screen.friFlag());
    EXPECT_TRUE(game->rankPopup()->visible());
    EXPECT_EQ(ItemMgr::getInstance().getSaveData(), ownItems);
    EXPECT_EQ(PlantMgr::getInstance().getSaveData(), ownPlants);

    const engine::Point back = game->rankPopup()->localToGlobal({30, 30});
    world.app.tap(back.x, back.y);
    world.app.step(2);
    EXPECT_FALSE(game->rankPopup()->isOpen());
    EXPECT_EQ(screen.day().gameState(), ShopDay::GAME_SHOP);
    EXPECT_EQ(ItemMgr::getInstance().getSaveData(), ownItems);
    EXPECT_EQ(PlantMgr::getInstance().getSaveData(), ownPlants);
}

TEST_F(Rankings, TheListScrollsBetweenItsFirstAndLastRowAndGlidesToAStop) {
    entries = 10;
    openRankings();
    // One and two digits of place stand on the slot, left of the picture.
    for (const std::size_t i : {0U, 9U}) {
        const PopRankObj& row = game->rankPopup()->row(i);
        const engine::Rectangle place = row.getChildByName("rowRank")->getBounds(&row);
        EXPECT_GE(place.left(), 0) << i;
        EXPECT_LE(place.right(), row.getChildByName("rowPicture")->getBounds(&row).left()) << i;
    }
    const auto rowTop = [this](std::size_t i) { return game->rankPopup()->describe()["rows"][i]["y"].get<float>(); };
    const float top = rowTop(0);
    const engine::Point from = game->rankPopup()->row(1).localToGlobal({150, 35});
    const auto drag = [this, &from](float dy, int steps) {
        world.app.touch(engine::TouchPhase::BEGAN, from.x, from.y);
        world.app.step();
        for (int k = 1; k <= steps; ++k) {
            world.app.touch(engine::TouchPhase::MOVED, from.x, from.y + dy * static_cast<float>(k) / static_cast<float>(steps));
            world.app.step();
        }
        world.app.touch(engine::TouchPhase::ENDED, from.x, from.y + dy);
    };

    // Pulled down at the top, the list stays.
    drag(200, 4);
    world.app.step(60);
    EXPECT_FLOAT_EQ(rowTop(0), top);

    // Pushed far up, it stops where its content's bottom meets the 300 points of the list: ten
    // rows of 75 points (the last one's slot 70 tall, 5 below the first one's top) scroll 450.
    drag(-2000, 4);
    world.app.step(60);
    EXPECT_FLOAT_EQ(rowTop(0), top - 450);
    EXPECT_FLOAT_EQ(rowTop(9), top - 450 + 75 * 9);

    // Let go while moving, it glides on in the same direction, slower each frame, and stops.
    drag(100, 5);
    const float released = rowTop(0);
    world.app.step();
    const float firstGlide = rowTop(0) - released;
    world.app.step();
    const float secondGlide = rowTop(0) - released - firstGlide;
    EXPECT_GT(firstGlide, 0);
    EXPECT_GT(secondGlide, 0);
    EXPECT_LT(secondGlide, firstGlide);
    world.app.step(60);
    const float rest = rowTop(0);
    world.app.step(5);
    EXPECT_FLOAT_EQ(rowTop(0), rest);
    EXPECT_GT(rest, released + secondGlide + firstGlide);
}

}  // namespace
}  // namespace petalia::test
