#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "engine/display/Stage.h"
#include "engine/event/WheelEvent.h"
#include "game/Game.h"
#include "game/screens/Intro.h"
#include "game/ui/FormClip.h"
#include "game/ui/PopTerms.h"
#include "game/ui/ScrollText.h"

namespace {

using petalia::PopTerms;

class ConsentTest : public ::testing::Test {
protected:
    PopTerms& terms() { return *world.main->terms(); }
    /// Taps the middle of a form part, through the window as a finger would.
    void tap(engine::DisplayObject* part) {
        const engine::Rectangle bounds = part->getBounds(&world.app.stage().nativeLayer());
        world.tapDevice(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    int frameOf(petalia::FormClip* clip) { return clip->currentFrame(); }

    petalia::testing::ShellWorld world{"consent"};
};

TEST_F(ConsentTest, OkStaysInactiveAndDoesNothingUntilBothBoxesAreTicked) {
    world.start();
    ASSERT_TRUE(terms().isShown());
    auto* chk1 = terms().chk1();
    auto* chk2 = terms().chk2();
    auto* ok = terms().okBtn();
    EXPECT_EQ(frameOf(chk1), PopTerms::UNTICKED);
    EXPECT_EQ(frameOf(chk2), PopTerms::UNTICKED);
    EXPECT_EQ(frameOf(ok), PopTerms::INACTIVE);

    tap(ok);
    EXPECT_TRUE(terms().isShown());
    tap(chk1);
    EXPECT_EQ(frameOf(chk1), PopTerms::TICKED);
    EXPECT_EQ(frameOf(ok), PopTerms::INACTIVE);
    tap(ok);
    EXPECT_TRUE(terms().isShown()) << "one box is not consent";
    tap(chk2);
    EXPECT_EQ(frameOf(ok), PopTerms::ACTIVE);
    tap(chk1);  // unticking either greys OK again
    EXPECT_EQ(frameOf(chk1), PopTerms::UNTICKED);
    EXPECT_EQ(frameOf(ok), PopTerms::INACTIVE);
    tap(ok);
    EXPECT_TRUE(terms().isShown());
    EXPECT_FALSE(world.storage.exists(PopTerms::MARKER_FILE));
    EXPECT_FALSE(world.main->game()->intro()->visible());

    tap(chk1);
    EXPECT_EQ(frameOf(ok), PopTerms::ACTIVE);
    tap(ok);
    EXPECT_FALSE(terms().isShown());
    EXPECT_EQ(terms().chk1(), nullptr) << "the form is dropped";
    EXPECT_TRUE(world.main->game()->intro()->visible());
    EXPECT_EQ(world.storage.readBytes(PopTerms::MARKER_FILE, 16), std::string("\x00\x01" "1", 3));
}

TEST_F(ConsentTest, AMarkerOnFileGoesStraightToTheTitle) {
    ASSERT_TRUE(world.storage.writeRecord(PopTerms::MARKER_FILE, "1"));
    world.start();
    EXPECT_FALSE(terms().isShown());
    EXPECT_EQ(terms().chk1(), nullptr) << "the form is never built";
    EXPECT_TRUE(world.main->game()->intro()->visible());
}

TEST_F(ConsentTest, BothLegalTextsAreLongAndScrollable) {
    world.start();
    for (petalia::ScrollText* text : {terms().txt1(), terms().txt2()}) {
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->paragraphCount(), 50u);
        EXPECT_GT(text->maxScroll(), 1000.0f);
        // Drag a finger up across the text: it scrolls by that distance.
        const engine::Rectangle bounds = text->getBounds(&world.app.stage().nativeLayer());
        const float x = bounds.x + bounds.width / 2;
        const float y = bounds.y + bounds.height * 0.8f;
        const auto at = [&](float deviceY) { return world.app.stage().deviceToStage({x, deviceY}); };
        world.app.touch(engine::TouchPhase::BEGAN, at(y).x, at(y).y);
        world.app.step();
        world.app.touch(engine::TouchPhase::MOVED, at(y - 100).x, at(y - 100).y);
        world.app.step();
        world.app.touch(engine::TouchPhase::ENDED, at(y - 100).x, at(y - 100).y);
        world.app.step();
        EXPECT_NEAR(text->scroll(), 100.0f, 0.5f);
        // The mouse wheel over the text scrolls it too, a step forward and back to the top.
        world.app.loop().pushInput(engine::input::Wheel{x, y, 2.0f});
        world.app.step();
        EXPECT_NEAR(text->scroll(), 100.0f + 2 * engine::WheelEvent::POINTS_PER_STEP, 0.5f);
        world.app.loop().pushInput(engine::input::Wheel{x, y, -10.0f});
        world.app.step();
        EXPECT_EQ(text->scroll(), 0.0f);
        text->scrollTo(1e9f);
        EXPECT_EQ(text->scroll(), text->maxScroll());
    }
}

TEST_F(ConsentTest, ADamagedMarkerReadsAsMissing) {
    for (const std::string& bytes : {std::string("\x00\x01", 2), std::string("\x00", 1), std::string()}) {
        ASSERT_TRUE(world.storage.writeBytes(PopTerms::MARKER_FILE, bytes));
        world.main.reset();
        world.app.stage().removeChildren();
        world.app.stage().nativeLayer().removeChildren();
        world.start();
        EXPECT_TRUE(terms().isShown()) << bytes.size() << " bytes";
    }
}

}  // namespace
