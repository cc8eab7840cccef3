#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using headless::HeadlessApp;

struct ButtonFixture : ::testing::Test {
    HeadlessApp app;
    std::shared_ptr<TextureSource> page = app.device().createTexture(200, 50, std::vector<std::uint8_t>(200 * 50 * 4), "ui");
    TexturePtr up = std::make_shared<Texture>(page, Rectangle{0, 0, 100, 50}, std::nullopt, false, "up");
    TexturePtr down = std::make_shared<Texture>(page, Rectangle{100, 0, 100, 50}, std::nullopt, false, "down");
    int triggered = 0;

    Button* addButton(TexturePtr downState) {
        auto* button = app.stage().addChild(std::make_unique<Button>(up, "", std::move(downState)));
        button->setPosition(100, 100);  // covers (100..200, 100..150)
        button->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
        return button;
    }
    void touch(TouchPhase phase, float x, float y) {
        app.touch(phase, x, y);
        app.step();
    }
};

TEST_F(ButtonFixture, WithoutDownPictureItShrinksAboutItsCentre) {
    Button* button = addButton(nullptr);
    touch(TouchPhase::BEGAN, 150, 125);
    EXPECT_TRUE(button->isDown());
    const auto draws = app.painter().drawsOf("up");
    ASSERT_EQ(draws.size(), 1u);
    // 0.9 × (100 × 50) centred on (150, 125)
    EXPECT_NEAR(draws[0].bounds().x, 105.0f, 1e-3f);
    EXPECT_NEAR(draws[0].bounds().y, 102.5f, 1e-3f);
    EXPECT_NEAR(draws[0].bounds().width, 90.0f, 1e-3f);
    touch(TouchPhase::ENDED, 150, 125);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(triggered, 1);
    EXPECT_NEAR(app.painter().drawsOf("up")[0].bounds().width, 100.0f, 1e-3f);
}

// A pressed scale of its own shrinks or grows the button about its centre, also when the
// atlas pivots the picture on its centre (the button then stands on its centre).
TEST_F(ButtonFixture, APressedScaleOfItsOwnKeepsThePictureCentred) {
    struct Case {
        float scale;
        bool centredPivot;
        Point centre;
    };
    const Case cases[] = {
        {0.95f, false, {150, 125}},
        {1.05f, false, {150, 125}},
        {Button::PRESSED_SCALE, true, {100, 100}},
        {1.05f, true, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.centredPivot ? " pivoted" : ""));
        up->setPivot(c.centredPivot ? std::optional<Point>(Point{50, 25}) : std::nullopt);
        Button* button = addButton(nullptr);
        button->setScaleWhenDown(c.scale);
        touch(TouchPhase::BEGAN, c.centre.x, c.centre.y);
        const auto draws = app.painter().drawsOf("up");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].bounds().width, 100.0f * c.scale, 1e-3f);
        EXPECT_NEAR(draws[0].bounds().x + draws[0].bounds().width / 2, c.centre.x, 1e-3f);
        EXPECT_NEAR(draws[0].bounds().y + draws[0].bounds().height / 2, c.centre.y, 1e-3f);
        touch(TouchPhase::ENDED, c.centre.x, c.centre.y);
        EXPECT_EQ(triggered, 1);
        EXPECT_NEAR(app.painter().drawsOf("up")[0].bounds().width, 100.0f, 1e-3f);
        triggered = 0;
        app.stage().removeChildren();
    }
}

TEST_F(ButtonFixture, DownPictureShowsAtFullSizeWhilePressed) {
    addButton(down);
    touch(TouchPhase::BEGAN, 150, 125);
    ASSERT_EQ(app.painter().drawsOf("down").size(), 1u);
    EXPECT_TRUE(app.painter().drawsOf("up").empty());
    EXPECT_NEAR(app.painter().drawsOf("down")[0].bounds().width, 100.0f, 1e-3f);
    touch(TouchPhase::ENDED, 150, 125);
    EXPECT_EQ(app.painter().drawsOf("up").size(), 1u);
    EXPECT_EQ(triggered, 1);
}

struct DragCase {
    const char* name;
    Point moveTo;
    bool downAfterMove;
    int triggers;
};

class ButtonDrag : public ButtonFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ButtonDrag, FiftyPointMarginDecidesUpOrDown) {
    Button* button = addButton(nullptr);
    touch(TouchPhase::BEGAN, 150, 125);
    touch(TouchPhase::MOVED, GetParam().moveTo.x, GetParam().moveTo.y);
    EXPECT_EQ(button->isDown(), GetParam().downAfterMove) << GetParam().name;
    touch(TouchPhase::ENDED, GetParam().moveTo.x, GetParam().moveTo.y);
    EXPECT_EQ(triggered, GetParam().triggers) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Margins, ButtonDrag,
                         ::testing::Values(DragCase{"just outside the picture", {210, 125}, true, 1},
                                           DragCase{"inside the margin", {249, 199}, true, 1},
                                           DragCase{"past the right margin", {250, 125}, false, 0},
                                           DragCase{"past the top margin", {150, 49}, false, 0}));

TEST_F(ButtonFixture, ComingBackInsidePressesAgainAndTriggerBubbles) {
    auto* panel = app.stage().addChild(std::make_unique<Sprite>());
    int heardByParent = 0;
    panel->addEventListener(Event::TRIGGERED, [&](Event&) { ++heardByParent; });
    Button* button = panel->addChild(std::make_unique<Button>(up));
    button->setPosition(100, 100);
    touch(TouchPhase::BEGAN, 150, 125);
    touch(TouchPhase::MOVED, 400, 400);
    EXPECT_FALSE(button->isDown());
    touch(TouchPhase::MOVED, 160, 130);
    EXPECT_TRUE(button->isDown());
    touch(TouchPhase::ENDED, 160, 130);
    EXPECT_EQ(heardByParent, 1);
}

TEST_F(ButtonFixture, DisabledButtonIgnoresTouches) {
    Button* button = addButton(nullptr);
    button->setEnabled(false);
    touch(TouchPhase::BEGAN, 150, 125);
    touch(TouchPhase::ENDED, 150, 125);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(triggered, 0);
}

}  // namespace
}  // namespace engine
