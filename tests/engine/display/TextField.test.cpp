#include "engine/backend/headless/FakeFontEngine.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/TextField.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Fake metrics: a Latin letter is size·0.5 wide, a space size·0.25, Hangul size·1.0; a line is size·1.25.

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.lines) texts.push_back(line.text);
    return texts;
}

TEST(TextField, WrapsAtSpacesHonoursBreaksAndSplitsLongWords) {
    headless::FakeFontEngine fonts;
    TextField field(100.0f, 200.0f, "aaaa bbbb cccc\nddddddddddddddddddddddddd", "Nanum", 10.0f);
    // "aaaa bbbb" = 4·5 + 2.5 + 4·5 = 42.5; + " cccc" = 65 ≤ 100; the long word breaks every 20 letters.
    EXPECT_EQ(lineTexts(field.layout(fonts)),
              (std::vector<std::string>{"aaaa bbbb cccc", "dddddddddddddddddddd", "ddddd"}));
    field.setWordWrap(false);
    EXPECT_EQ(lineTexts(field.layout(fonts)), (std::vector<std::string>{"aaaa bbbb cccc", "ddddddddddddddddddddddddd"}));
}

TEST(TextField, KoreanIsMeasuredPerCodePoint) {
    headless::FakeFontEngine fonts;
    TextField field(45.0f, 100.0f, "안녕하세요 손님", "Nanum", 10.0f);
    // "안녕하세요" = 50 > 45: split after four syllables; "요 손님" = 10 + 2.5 + 20 = 32.5.
    EXPECT_EQ(lineTexts(field.layout(fonts)), (std::vector<std::string>{"안녕하세", "요 손님"}));
}

struct AlignCase {
    HAlign h;
    VAlign v;
    float x, y;
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlign, PlacesTheLineInTheBox) {
    headless::FakeFontEngine fonts;
    TextField field(100.0f, 50.0f, "abcd", "Nanum", 10.0f);  // 20 wide, 12.5 tall
    field.setHAlign(GetParam().h);
    field.setVAlign(GetParam().v);
    const TextLayout layout = field.layout(fonts);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].x, GetParam().x);
    EXPECT_FLOAT_EQ(layout.lines[0].y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{HAlign::LEFT, VAlign::TOP, 0.0f, 0.0f},
                                           AlignCase{HAlign::CENTER, VAlign::CENTER, 40.0f, 18.75f},
                                           AlignCase{HAlign::RIGHT, VAlign::BOTTOM, 80.0f, 37.5f}));

TEST(TextField, AutoScaleShrinksOnePixelAtATimeUntilItFits) {
    headless::FakeFontEngine fonts;
    // 20 letters on one line: at size s the width is 10·s, so it fits 100 at s = 10.
    TextField field(100.0f, 100.0f, "abcdefghijklmnopqrst", "Nanum", 16.0f);
    field.setWordWrap(false);
    field.setAutoScale(true);
    EXPECT_FLOAT_EQ(field.layout(fonts).style.size, 10.0f);

    // Wrapped: a word is 5·s wide, two words 10.25·s. Down to s = 10 two words overflow 100, so
    // there are 3 lines, 3.75·s ≥ 37.5 tall > 30; at s = 9 two words fit (92.25): 2 lines, 22.5 tall.
    TextField wrapped(100.0f, 30.0f, "aaaaaaaaaa bbbbbbbbbb cccccccccc", "Nanum", 16.0f);
    wrapped.setAutoScale(true);
    const TextLayout layout = wrapped.layout(fonts);
    EXPECT_FLOAT_EQ(layout.style.size, 9.0f);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(wrapped.fontSize(), 16.0f);  // the field keeps its own size

    wrapped.setAutoScale(false);
    EXPECT_FLOAT_EQ(wrapped.layout(fonts).style.size, 16.0f);
}

TEST(TextField, RasterisedOnceUntilTextOrStyleChanges) {
    headless::HeadlessApp app;
    auto* field = app.stage().addChild(std::make_unique<TextField>(100.0f, 20.0f, "hello", "Nanum", 12.0f));
    field->setPosition(10, 10);
    app.step(3);
    EXPECT_EQ(app.fonts().rasterizeCount(), 1);
    ASSERT_EQ(app.painter().draws().size(), 1u);
    EXPECT_EQ(app.painter().draws()[0].bounds(), (Rectangle{10, 10, 100, 20}));
    field->setText("hello");  // unchanged
    app.step();
    EXPECT_EQ(app.fonts().rasterizeCount(), 1);
    field->setColor(0xFF0000);
    app.step();
    EXPECT_EQ(app.fonts().rasterizeCount(), 2);
    field->setText("");
    app.step();
    EXPECT_TRUE(app.painter().draws().empty());
}

TEST(TextField, RasterisedAtTheLayersPixelDensity) {
    headless::HeadlessApp app;
    app.stage().setFullScreenSize(1600, 960);  // two pixels per point on both axes
    auto* field = app.stage().addChild(std::make_unique<TextField>(100.0f, 20.0f, "hello", "Nanum", 12.0f));
    field->setPosition(10, 10);
    app.stage().nativeLayer().addChild(std::make_unique<TextField>(50.0f, 10.0f, "ok", "Nanum", 8.0f));
    app.step();
    ASSERT_EQ(app.painter().draws().size(), 2u);
    const headless::DrawRecord stageText = app.painter().draws()[0];
    EXPECT_EQ(stageText.bounds(), (Rectangle{20, 20, 200, 40}));
    EXPECT_EQ(stageText.region, (Rectangle{0, 0, 200, 40}));  // a pixel of texture per device pixel
    EXPECT_EQ(app.painter().draws()[1].region, (Rectangle{0, 0, 50, 10}));  // the native layer is unscaled
    EXPECT_EQ(field->lastLayout()->style.size, 12.0f);  // laid out in points all the same

    // Its own scale (a popup growing, say) is no reason to redraw; a new window size is.
    field->setScale(1.5f);
    app.step(2);
    EXPECT_EQ(app.fonts().rasterizeCount(), 2);
    app.stage().setFullScreenSize(1000, 600);
    app.step();
    EXPECT_EQ(app.fonts().rasterizeCount(), 3);
    EXPECT_EQ(app.painter().draws()[0].region, (Rectangle{0, 0, 125, 25}));
}

}  // namespace
}  // namespace engine
