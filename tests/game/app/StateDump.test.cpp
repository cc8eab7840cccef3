/*
 * Checks the JSON snapshot of the running game, above all its list of touchable objects. Each test
 * starts the whole program in a headless world, takes a dump and looks entries up by name; a null
 * lookup means the object was left out.
 */
#include "game/app/StateDump.h"

#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "game/Game.h"
#include "game/ui/PopTerms.h"

namespace {

/// The entry of `name` in a dump's touchables, or null.
const nlohmann::json* touchable(const nlohmann::json& state, const std::string& name) {
    // The result points into the dump passed in, so it is valid only while that dump lives and is
    // unchanged.
    for (const auto& entry : state["touchables"]) {
        if (entry["name"] == name) return &entry;
    }
    return nullptr;
}

TEST(StateDump, NativeLayerPartsAreGivenInStagePointsAtAnyWindowSize) {
    // The second window is exactly twice the first, so positions given in device pixels would
    // double and miss the values expected below.
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        petalia::testing::ShellWorld world("dump", width, height);
        world.start("ko-KR");
        const nlohmann::json state = petalia::dumpState(*world.main, world.app.stage(), 30);
        EXPECT_EQ(state["frame"], 30);
        EXPECT_EQ(state["language"], "ko");
        EXPECT_EQ(state["screen"], "intro");
        EXPECT_EQ(state["popups"], nlohmann::json::array({"terms"}));
        EXPECT_EQ(state["titleTouchable"], false);
        EXPECT_EQ(state["loading"], false);
        EXPECT_TRUE(state["purse"].contains("gold"));
        const nlohmann::json* ok = touchable(state, "okBtn");
        ASSERT_NE(ok, nullptr) << width;
        // The same stage points whatever the window: a touch script works at every size.
        EXPECT_NEAR((*ok)["x"].get<double>(), 330.0, 0.5) << width;
        EXPECT_NEAR((*ok)["y"].get<double>(), 432.0, 0.5) << width;
        EXPECT_NEAR((*ok)["width"].get<double>(), 140.0, 0.5) << width;
        EXPECT_NE(touchable(state, "chk1"), nullptr);
        EXPECT_NE(touchable(state, "chk2"), nullptr);
        EXPECT_EQ(touchable(state, "intro"), nullptr) << "the title is not shown yet";
    }
}

TEST(StateDump, HiddenAndUntouchableObjectsAreLeftOut) {
    petalia::testing::ShellWorld world("dump-hidden");
    // With the marker stored before the start, the terms form stays away and the title is up at
    // once.
    ASSERT_TRUE(world.storage.writeRecord(petalia::PopTerms::MARKER_FILE, "1"));
    world.start();
    const nlohmann::json shown = petalia::dumpState(*world.main, world.app.stage(), 1);
    ASSERT_NE(touchable(shown, "intro"), nullptr);
    EXPECT_NE(touchable(shown, "moreGamesM"), nullptr);
    EXPECT_EQ(touchable(shown, "okBtn"), nullptr);
    world.main->touchableGame(false);
    // The dump is a temporary that lives until this statement ends, long enough for the comparison
    // with null.
    EXPECT_EQ(touchable(petalia::dumpState(*world.main, world.app.stage(), 2), "intro"), nullptr);
}

}  // namespace
