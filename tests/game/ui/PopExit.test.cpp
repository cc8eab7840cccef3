// The exit popup on the native layer: its layout for the window held upright or sideways, the
// icons of the maker's games drawn from the server's list, a failing icon's retries, and an
// icon's touch.

#include <gtest/gtest.h>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "game/Main.h"
#include "game/manager/Advertising.h"
#include "game/ui/FormClip.h"
#include "game/ui/PopExit.h"
#include "tests/game/manager/AdWorld.h"

namespace petalia::testing {
namespace {

using Json = nlohmann::json;

Json icons(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        list.push_back({{"thumbnail", "/upload/exit_icon/i" + n + ".png"}, {"code", "G" + n}, {"url", "http://game/" + n}});
    }
    return list;
}

/// The exit popup where Main puts it, over an ad manager with a recording network; icon
/// pictures arrive unless their name is in `failing`.
struct ExitWorld {
    ExitWorld(const std::string& name, int width, int height, std::string failing = "")
        : ads(name, width, height) {
        ads.shell.http.setResponder([failing](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            engine::HttpResponse answer;
            answer.status = !failing.empty() && request.url.find(failing) != std::string::npos ? 404 : 200;
            if (answer.status == 200) answer.body = *engine::FakeImageCodec().encodePng(engine::PixelImage::filled(96, 96, 0xFF));
            return answer;
        });
        engine::Stage& stage = ads.shell.app.stage();
        popup = stage.nativeLayer().addChild(std::make_unique<PopExit>());
        popup->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    }
    ~ExitWorld() { ads.shell.app.stage().nativeLayer().removeChild(popup); }
    void load(const Json& list) {
        popup->loadIcon(list);
        ads.run(0.1);
    }
    /// The places of the icons drawn, in the popup's own units.
    [[nodiscard]] std::vector<engine::Point> drawnIcons() const {
        std::vector<engine::Point> places;
        for (const auto& slot : popup->icons()) {
            if (slot.image != nullptr && slot.image->visible()) places.push_back({slot.image->x(), slot.image->y()});
        }
        std::sort(places.begin(), places.end(), [](engine::Point a, engine::Point b) { return a.x < b.x; });
        return places;
    }

    AdWorld ads;
    PopExit* popup = nullptr;
};

struct LayoutCase {
    const char* name;
    int width, height;
    int frame;
    float scale;
    float firstX, rowY;
    const char* rectangle;  // the exit rectangle the network is asked for
};

class ExitLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ExitLayout, FollowsTheWayTheWindowIsHeld) {
    const LayoutCase& c = GetParam();
    ExitWorld world(std::string("exit-layout-") + c.name, c.width, c.height);
    world.load(icons(6));
    world.ads.network.calls.clear();
    world.popup->init();
    ASSERT_TRUE(world.popup->isOpen());
    EXPECT_EQ(world.popup->boardFrame(), c.frame);
    EXPECT_FLOAT_EQ(world.popup->scaleX(), c.scale);
    ASSERT_FALSE(world.ads.network.calls.empty());
    EXPECT_EQ(world.ads.network.calls.front(), c.rectangle);
    const bool portrait = c.width < c.height;
    EXPECT_FLOAT_EQ(world.popup->okButton()->x(), portrait ? -150.0f : -320.0f);
    EXPECT_FLOAT_EQ(world.popup->cancelButton()->y(), portrait ? 280.0f : 0.0f);
    // Each button stands on the board or beside it, never over its edge.
    const engine::Rectangle board = world.popup->board()->getBounds(world.popup);
    for (const FormClip* button : {world.popup->okButton(), world.popup->cancelButton()}) {
        const engine::Rectangle b = button->getBounds(world.popup);
        const bool inside = b.x >= board.x && b.x + b.width <= board.x + board.width;
        const bool beside = b.x + b.width <= board.x || b.x >= board.x + board.width;
        EXPECT_TRUE(inside || beside) << button->name() << " at " << b.x << ".." << b.x + b.width << " over the board's edge at "
                                      << board.x << ".." << board.x + board.width;
    }
    const auto places = world.drawnIcons();
    ASSERT_EQ(places.size(), 4U) << "four of the six";
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_FLOAT_EQ(places[i].x, c.firstX + 106.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(places[i].y, c.rowY);
    }
    EXPECT_EQ(dumpAdvertising({})["exit"]["frame"], c.frame);

    world.popup->init();
    EXPECT_FALSE(world.popup->isOpen()) << "the back key again closes it";
    EXPECT_EQ(world.ads.network.calls.back(), "hide exitBanner");
    EXPECT_TRUE(dumpAdvertising({})["exit"].is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ExitLayout,
    ::testing::Values(LayoutCase{"upright", 480, 800, 5, 1.0f, -204, -313, "show rect middle 0 exitBanner"},
                      LayoutCase{"sideways", 800, 480, 6, 1.0f, -203, 143, "show rect top 5 exitBanner"},
                      LayoutCase{"sideways_large", 1600, 960, 6, 2.0f, -203, 143, "show rect top 5 exitBanner"}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(PopExit, ShowsAsManyIconsAsTheListHoldsUpToFourOfEight) {
    const std::vector<std::pair<int, std::size_t>> cases{{0, 0}, {3, 3}, {10, 4}};
    for (const auto& [listed, drawn] : cases) {
        ExitWorld world("exit-count-" + std::to_string(listed), 800, 480);
        world.load(icons(listed));
        EXPECT_EQ(world.popup->icons().size(), std::min<std::size_t>(static_cast<std::size_t>(listed), 8)) << listed;
        world.popup->init();
        EXPECT_EQ(world.drawnIcons().size(), drawn) << listed;
        EXPECT_EQ(world.popup->shownIcons().size(), drawn) << listed;
    }
}

TEST(PopExit, AFailingIconIsTriedSixTimesInAllThreeSecondsApart) {
    ExitWorld world("exit-retry", 800, 480, "i1.png");
    const auto triesOfFailing = [&world] {
        std::size_t tries = 0;
        for (const auto& sent : world.ads.shell.http.requests()) tries += sent.request.url.find("i1.png") != std::string::npos;
        return tries;
    };
    world.load(icons(2));
    EXPECT_EQ(triesOfFailing(), 1U);
    world.ads.run(2.8);
    EXPECT_EQ(triesOfFailing(), 1U) << "not before 3 s";
    world.ads.run(0.4);
    EXPECT_EQ(triesOfFailing(), 2U);
    world.ads.run(30);
    EXPECT_EQ(triesOfFailing(), 6U) << "the first load and five retries";
    world.popup->init();
    EXPECT_EQ(world.popup->shownIcons(), std::vector<std::string>{"G0"});
}

TEST(PopExit, AnIconLogsItsClickAndOpensItsLinkAndThePopupStaysOpen) {
    ExitWorld world("exit-icon", 800, 480);
    world.load(icons(1));
    world.popup->init();
    ASSERT_EQ(world.drawnIcons().size(), 1U);
    engine::NativeLayer& native = world.ads.shell.app.stage().nativeLayer();
    const engine::Rectangle bounds = world.popup->icons()[0].image->getBounds(&native);
    world.ads.shell.tapDevice(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    EXPECT_EQ(world.ads.shell.platform.openedUrls, std::vector<std::string>{"http://game/0"});
    EXPECT_NE(world.ads.shell.http.lastRequest().request.url.find("/minigame/house_icon_log.php?gid=G0&c_type=icon&ran="),
              std::string::npos);
    EXPECT_TRUE(world.popup->isOpen());
}

}  // namespace
}  // namespace petalia::testing
