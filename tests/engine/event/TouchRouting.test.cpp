/*
 * Feeds made-up pointer, focus and wheel input to a HeadlessApp and checks which display object
 * hears it, in what order and at what position. Listeners write each event into a log of strings,
 * and the tests compare the log as a whole, so an entry too many fails as surely as a missing one.
 * Input pushed with touch, pushInput or pushWheel is followed by app.step() before the log is
 * read. A touch stays with the object it began on until it ends, while a wheel turn is sent to
 * what lies under the pointer and bubbles to its parents.
 */
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/event/TouchEvent.h"
#include "engine/event/WheelEvent.h"
#include "engine/texture/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using headless::HeadlessApp;

/// Records every touch phase the object receives as "name:phase".
void recordTouches(DisplayObject* object, std::vector<std::string>& log) {
    // The log is held by reference, so it must still exist whenever a step delivers a touch to the
    // object.
    object->addEventListener(TouchEvent::TOUCH, [object, &log](Event& e) {
        const auto& te = static_cast<TouchEvent&>(e);
        if (e.currentTarget() != object) return;
        for (const Touch* t : te.getTouches(object)) {
            // Whatever is neither BEGAN nor MOVED is written as "ended", so a further phase would
            // show up under that name.
            const char* phase = t->phase == TouchPhase::BEGAN ? "began" : t->phase == TouchPhase::MOVED ? "moved" : "ended";
            log.push_back(object->name() + ":" + phase + "#" + std::to_string(t->id));
        }
    });
}

// The parent owns the box; the returned pointer is good only while the box stays in its parent.
// With the default size, boxes at x 0 and x 200 cover 0 to 100 and 200 to 300, which leaves a gap
// between them.
Quad* addBox(DisplayObjectContainer& parent, const char* name, float x, float y, float size = 100.0f) {
    auto* q = parent.addChild(std::make_unique<Quad>(size, size));
    q->setName(name);
    q->setPosition(x, y);
    return q;
}

TEST(TouchRouting, BeganTargetKeepsMovedAndEnded) {
    HeadlessApp app;
    std::vector<std::string> log;
    recordTouches(addBox(app.stage(), "a", 0, 0), log);
    recordTouches(addBox(app.stage(), "b", 200, 0), log);

    app.touch(TouchPhase::BEGAN, 50, 50);
    app.step();
    app.touch(TouchPhase::MOVED, 250, 50);  // over b now
    app.step();
    app.touch(TouchPhase::ENDED, 250, 50);
    app.step();
    // That b is missing matters as much as what a received: the finger moved and lifted over b,
    // yet the whole touch belongs to a.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began#0", "a:moved#0", "a:ended#0"}));
}

TEST(TouchRouting, TouchLocationIsInTheAskedSpace) {
    HeadlessApp app(1600, 960);  // twice the stage in device pixels
    Quad* box = addBox(app.stage(), "box", 100, 100);
    // Starts outside the box, so the checks below fail if the listener never sees a BEGAN touch.
    Point local{-1, -1};
    box->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = static_cast<TouchEvent&>(e).getTouch(box, TouchPhase::BEGAN)) local = t->getLocation(box);
    });
    // pushInput takes device pixels, two to a stage point here. In the box's own space that is 300
    // / 2 - 100 = 50 across and 240 / 2 - 100 = 20 down.
    app.loop().pushInput(input::PointerDown{0, 300.0f, 240.0f});  // stage (150, 120)
    app.step();
    EXPECT_FLOAT_EQ(local.x, 50.0f);
    EXPECT_FLOAT_EQ(local.y, 20.0f);
}

TEST(TouchRouting, InvisibleOrUntouchableParentsPassTouchesThrough) {
    HeadlessApp app;
    std::vector<std::string> log;
    // Added first and 300 wide, so it lies beneath both later boxes at the points tapped: 50 is
    // inside hiddenChild, and 200 is inside untouchableChild, which spans 150 to 250.
    recordTouches(addBox(app.stage(), "below", 0, 0, 300), log);
    auto* hidden = app.stage().addChild(std::make_unique<Sprite>());
    recordTouches(addBox(*hidden, "hiddenChild", 0, 0), log);
    hidden->setVisible(false);
    auto* untouchable = app.stage().addChild(std::make_unique<Sprite>());
    recordTouches(addBox(*untouchable, "untouchableChild", 150, 0), log);
    untouchable->setTouchable(false);

    app.tap(50, 50);
    app.tap(200, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"below:began#0", "below:ended#0", "below:began#0", "below:ended#0"}));
}

TEST(TouchRouting, FingersAreRoutedIndependently) {
    HeadlessApp app;
    std::vector<std::string> log;
    recordTouches(addBox(app.stage(), "a", 0, 0), log);
    recordTouches(addBox(app.stage(), "b", 200, 0), log);

    app.touch(TouchPhase::BEGAN, 50, 50, 0);
    app.touch(TouchPhase::BEGAN, 250, 50, 1);
    app.step();
    app.touch(TouchPhase::MOVED, 60, 60, 0);
    app.touch(TouchPhase::ENDED, 250, 50, 1);
    app.step();
    app.touch(TouchPhase::ENDED, 60, 60, 0);
    app.step();
    // Within one step the entries follow the order in which the input was pushed, and each finger
    // keeps its own target and id.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began#0", "b:began#1", "a:moved#0", "b:ended#1", "a:ended#0"}));
}

TEST(TouchRouting, DestroyedTargetGetsNothingMore) {
    HeadlessApp app;
    std::vector<std::string> log;
    Quad* doomed = addBox(app.stage(), "doomed", 0, 0);
    recordTouches(doomed, log);
    app.touch(TouchPhase::BEGAN, 50, 50);
    app.step();
    app.stage().removeChild(doomed);  // destroyed mid-touch
    // The touch began on the removed box, and no other object takes it over. The listener still
    // holds the old pointer, so a delivery here would use a destroyed object.
    app.touch(TouchPhase::MOVED, 55, 55);
    app.touch(TouchPhase::ENDED, 55, 55);
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"doomed:began#0"}));
}

/// Records each touch the object receives as "name:phase@x,y" (stage points), "!" when cancelled.
void recordPlaces(DisplayObject* object, std::vector<std::string>& log) {
    // Coordinates are cut to whole numbers to keep the expected strings short, so the tests use
    // whole points.
    object->addEventListener(TouchEvent::TOUCH, [object, &log](Event& e) {
        if (e.currentTarget() != object) return;
        for (const Touch* t : static_cast<TouchEvent&>(e).getTouches(object)) {
            const char* phase = t->phase == TouchPhase::BEGAN ? "began" : t->phase == TouchPhase::MOVED ? "moved" : "ended";
            log.push_back(object->name() + ":" + phase + "@" + std::to_string(static_cast<int>(t->globalX)) + "," +
                          std::to_string(static_cast<int>(t->globalY)) + (t->cancelled ? "!" : ""));
        }
    });
}

TEST(TouchRouting, ASecondPressOnAHeldFingerEndsTheFirstWhereItWas) {
    HeadlessApp app;
    std::vector<std::string> log;
    recordPlaces(addBox(app.stage(), "a", 0, 0), log);
    recordPlaces(addBox(app.stage(), "b", 200, 0), log);
    app.touch(TouchPhase::BEGAN, 50, 50);
    app.step();
    app.touch(TouchPhase::MOVED, 60, 50);
    app.step();
    app.touch(TouchPhase::BEGAN, 250, 50);  // finger 0 again: its lift never came
    app.step();
    // Both the forced end on a and the new start on b arrive in the third step; no extra frame is
    // spent between them.
    EXPECT_EQ(app.loop().frameCount(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began@50,50", "a:moved@60,50", "a:ended@60,50!", "b:began@250,50"}));
    app.touch(TouchPhase::ENDED, 250, 50);
    app.step();
    EXPECT_EQ(log.back(), "b:ended@250,50");
}

TEST(TouchRouting, LosingFocusCancelsEveryHeldTouch) {
    HeadlessApp app;
    std::vector<std::string> log;
    recordPlaces(addBox(app.stage(), "a", 0, 0), log);
    recordPlaces(addBox(app.stage(), "b", 200, 0), log);
    app.touch(TouchPhase::BEGAN, 50, 50, 0);
    app.touch(TouchPhase::BEGAN, 250, 50, 1);
    app.step();
    app.loop().pushInput(input::FocusLost{});
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began@50,50", "b:began@250,50", "a:ended@50,50!", "b:ended@250,50!"}));
    // The lifts that arrive once focus is back belong to touches already ended.
    app.loop().pushInput(input::FocusGained{});
    app.touch(TouchPhase::ENDED, 50, 50, 0);
    // This move lies over b, but finger 1 has no touch in progress, and a move alone does not
    // start one.
    app.touch(TouchPhase::MOVED, 260, 50, 1);
    app.step();
    EXPECT_EQ(log.size(), 4U);
    app.tap(250, 50, 1);  // and new touches work
    EXPECT_EQ(log.size(), 6U);
}

TEST(TouchRouting, ACancelledTouchReleasesAButtonWithoutTriggeringIt) {
    HeadlessApp app;
    // Four bytes for each of the 40 by 40 pixels; the touches at 20, 20 fall in the middle of the
    // picture.
    auto page = std::make_shared<TextureSource>(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255));
    auto* button = app.stage().addChild(std::make_unique<Button>(Texture::fromSource(page)));
    int triggered = 0;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    app.touch(TouchPhase::BEGAN, 20, 20);
    app.step();
    EXPECT_TRUE(button->isDown());
    app.loop().pushInput(input::FocusLost{});
    app.step();
    EXPECT_FALSE(button->isDown());
    app.loop().pushInput(input::FocusGained{});
    app.touch(TouchPhase::BEGAN, 20, 20);
    app.step();
    // Ends the press before it as cancelled, then starts a new one, so the single ENDED below
    // completes only the second press.
    app.touch(TouchPhase::BEGAN, 20, 20);  // pressed again before the lift: no click either
    app.step();
    app.touch(TouchPhase::ENDED, 20, 20);
    app.step();
    EXPECT_EQ(triggered, 1);  // only the last, real lift
}

TEST(TouchRouting, NativeLayerIsAboveTheStageInDevicePixels) {
    HeadlessApp app(1600, 960);
    std::vector<std::string> log;
    recordTouches(addBox(app.stage(), "stageBox", 0, 0, 800), log);
    // 100 device pixels are 50 stage points here, and stageBox lies under the whole of it. Finger
    // 0 at pixel 90 is over both boxes and goes to the native one; finger 1 at pixel 150 is past
    // its edge and falls through to stageBox.
    Quad* native = addBox(app.stage().nativeLayer(), "nativeBox", 0, 0, 100);  // device pixels
    recordTouches(native, log);
    Point where;
    native->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = static_cast<TouchEvent&>(e).getTouch(native)) where = {t->globalX, t->globalY};
    });
    app.loop().pushInput(input::PointerDown{0, 90.0f, 90.0f});
    app.loop().pushInput(input::PointerUp{0, 90.0f, 90.0f});
    app.loop().pushInput(input::PointerDown{1, 150.0f, 150.0f});  // outside the native box
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"nativeBox:began#0", "nativeBox:ended#0", "stageBox:began#1"}));
    // Touches on the native layer are given in device pixels; in stage points this would be 45.
    EXPECT_FLOAT_EQ(where.x, 90.0f);
}

TEST(TouchRouting, AWheelTurnGoesToWhatLiesUnderThePointerAndBubbles) {
    HeadlessApp app(1600, 960);
    std::vector<std::string> log;
    auto* list = app.stage().addChild(std::make_unique<Sprite>());
    list->setName("list");
    Quad* row = addBox(*list, "row", 100, 100);
    addBox(app.stage(), "other", 300, 100);
    Quad* native = addBox(app.stage().nativeLayer(), "nativeBox", 0, 0, 100);  // device pixels
    for (DisplayObject* object : std::vector<DisplayObject*>{list, row, native}) {
        // Each listener reports the place in its own space. The row sits at 100, 100 and reads
        // 150, 120 as 50, 20, while the list sits at the origin and reads it unchanged.
        // std::to_string writes six decimals, hence 1.500000.
        object->addEventListener(WheelEvent::WHEEL, [object, &log](Event& e) {
            const auto& wheel = static_cast<WheelEvent&>(e);
            const Point local = wheel.getLocation(object);
            log.push_back(object->name() + ":" + std::to_string(static_cast<int>(local.x)) + "," +
                          std::to_string(static_cast<int>(local.y)) + ":" + std::to_string(wheel.steps()));
        });
    }
    // pushWheel takes stage points, unlike the raw input::Wheel pushed below.
    app.loop().pushWheel(150, 120, 1.5f);   // over the row, inside the list
    app.loop().pushWheel(350, 120, -1.0f);  // over a box that does not listen
    app.loop().pushWheel(500, 400, 1.0f);   // over nothing
    app.loop().pushInput(input::Wheel{40.0f, 60.0f, -2.0f});  // over the native box, device pixels
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"row:50,20:1.500000", "list:150,120:1.500000", "nativeBox:40,60:-2.000000"}));
}

}  // namespace
}  // namespace engine
