#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchProcessor.h"
#include "engine/overlay/TextInputBox.h"
#include "engine/overlay/ToastOverlay.h"
#include "engine/platform/TextInput.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ToastOverlay, ShowsThenFadesOutAndHides) {
    Stage stage;
    stage.setFullScreenSize(1600, 960);
    ToastOverlay* toast = stage.nativeLayer().addChild(std::make_unique<ToastOverlay>());
    EXPECT_FALSE(toast->isShowing());

    toast->show("Copied");
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->message(), "Copied");
    EXPECT_GT(toast->y(), 480.0f);  // near the bottom of the 960-pixel window
    toast->advanceTime(ToastOverlay::kShowSeconds);
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    toast->advanceTime(ToastOverlay::kFadeSeconds / 2);
    EXPECT_NEAR(toast->alpha(), 0.5f, 1e-4);
    toast->show("Again");  // a new message starts over
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    toast->advanceTime(ToastOverlay::kShowSeconds + ToastOverlay::kFadeSeconds);
    EXPECT_FALSE(toast->isShowing());
}

TEST(TextInputBox, FollowsTheInputInWindowPixels) {
    Stage stage;
    stage.setFullScreenSize(1600, 960);
    TextInputBox* box = stage.nativeLayer().addChild(std::make_unique<TextInputBox>());
    TextInput input;
    TextInputLayout layout;
    layout.x = 100.0f;
    layout.y = 50.0f;
    layout.width = 200.0f;
    layout.height = 30.0f;
    layout.maxChars = 8;
    input.show(layout);
    input.focus();
    input.commitText("꽃집");
    input.compose("ㅇ");
    box->sync(input);
    EXPECT_TRUE(box->visible());
    EXPECT_FLOAT_EQ(box->x(), 200.0f);
    EXPECT_FLOAT_EQ(box->y(), 100.0f);
    EXPECT_EQ(box->label().text(), "꽃집ㅇ|");

    // The caret follows the cursor; the composition sits before it.
    input.commitText("ㅇ");
    input.handleInput(input::EditKey{input::EditKey::Kind::Home});
    input.handleInput(input::EditKey{input::EditKey::Kind::Right});
    box->sync(input);
    EXPECT_EQ(box->label().text(), "꽃|집ㅇ");

    input.blur();
    box->sync(input);
    EXPECT_EQ(box->label().text(), "꽃집ㅇ");
    // A finger on the box focuses the input it is attached to.
    box->attach(input);
    box->sync(input);
    ASSERT_TRUE(box->visible());
    TouchProcessor touches(stage);
    touches.fingerDown(0, {250.0f, 120.0f});
    EXPECT_TRUE(input.hasFocus());
    input.hide();
    box->sync(input);
    EXPECT_FALSE(box->visible());
}

}  // namespace
}  // namespace engine
