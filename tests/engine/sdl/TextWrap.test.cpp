// Wrapped text breaks where a plain greedy layout, measuring the line word by word, breaks:
// the layout's faster measuring (how much of the rest fits, in one call) changes no break, in
// Korean or in English, on the real font or the headless one.
#include "engine/backend/headless/FakeFontEngine.h"
#include "engine/backend/sdl/SdlFontEngine.h"
#include "engine/core/Utf8.h"
#include "engine/display/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The plain greedy layout: each word added to the line while the line, measured whole, fits; a
// word too wide alone is split between characters.
std::vector<std::string> greedyLines(const std::string& paragraph, float maxWidth, const FontStyle& style, FontEngine& fonts) {
    std::vector<std::string> out;
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        std::size_t end = paragraph.find(' ', pos);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(pos, end - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fonts.measureWidth(candidate, style) <= maxWidth || (line.empty() && word.empty())) {
            line = candidate;
        } else {
            if (!line.empty()) out.push_back(line);
            std::string piece;
            for (std::size_t i = 0; i < word.size();) {
                const std::size_t len = utf8::sequenceLength(word, i);
                const std::string next = piece + word.substr(i, len);
                if (!piece.empty() && fonts.measureWidth(next, style) > maxWidth) {
                    out.push_back(piece);
                    piece = word.substr(i, len);
                } else {
                    piece = next;
                }
                i += len;
            }
            line = piece;
        }
        pos = end + 1;
    }
    out.push_back(line);
    return out;
}

const char* const kParagraphs[] = {
    "이 약관은 페탈리아 운영팀이 제공하는 꽃집 경영 게임 \"페탈리아\"와 그에 딸린 모든 서비스를 이용하는 데 필요한 "
    "사항을 정합니다. 게임을 시작하기 전에 끝까지 읽어 주시고, 동의하시는 경우에만 서비스를 이용해 주시기 바랍니다.",
    "These terms set out what you need to know to use Petalia, the flower shop game run by the Petalia team, and every "
    "service that comes with it. Please read them to the end before you start the game, and use the service only if you agree.",
    "  Two  spaces  between words, a verylongwordthatnolinecanholdwithoutbeingsplitbetweenitscharacters and 꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃꽃 end ",
};

void expectGreedyBreaks(FontEngine& fonts, const std::string& family) {
    int lines = 0;
    for (const char* paragraph : kParagraphs) {
        for (const float width : {60.0f, 143.0f, 251.0f, 380.0f, 760.0f}) {
            for (const float size : {12.0f, 15.0f, 22.0f}) {
                TextField field(width, 2000.0f, paragraph, family, size);
                field.setWordWrap(true);
                const TextLayout layout = field.layout(fonts);
                std::vector<std::string> got;
                for (const TextLine& line : layout.lines) got.push_back(line.text);
                const auto expected = greedyLines(paragraph, width, layout.style, fonts);
                ASSERT_EQ(got, expected) << family << ", width " << width << ", size " << size << ": " << paragraph;
                lines += static_cast<int>(got.size());
            }
        }
    }
    EXPECT_GT(lines, 300);  // the cases really wrap
}

TEST(TextWrap, BreaksAsTheGreedyLayoutDoesOnTheRealFont) {
    sdl::SdlFontEngine fonts;
    if (!fonts.registerSystemFont("nanum")) GTEST_SKIP() << "fonts-nanum is not installed";
    expectGreedyBreaks(fonts, "nanum");
}

// Hinted glyphs drawn at twice the size run more than twice as wide: a tightly wrapped caption
// laid out in points must still fit its box when drawn for a window of two pixels a point.
TEST(TextWrap, LinesDrawnLargerThanTheirPointsStayInsideTheBox) {
    sdl::SdlFontEngine fonts;
    if (!fonts.registerSystemFont("nanum")) GTEST_SKIP() << "fonts-nanum is not installed";
    const std::string captions[] = {"If you are not taking good care of the plants, the plants will wither.",
                                    "If you touch the wrong thing, throw it in the trash.",
                                    "Please bring plants and customers what they want."};
    for (const std::string& caption : captions) {
        for (const HAlign align : {HAlign::LEFT, HAlign::CENTER, HAlign::RIGHT}) {
            for (const float scale : {1.5f, 2.0f, 3.0f}) {
                TextField field(130.0f, 60.0f, caption, "nanum", 12.0f, colors::WHITE, true);
                field.setAutoScale(true);
                field.setHAlign(align);
                const TextLayout points = field.layout(fonts);
                const TextLayout pixels = field.rasterLayout(points, scale, fonts);
                ASSERT_EQ(pixels.lines.size(), points.lines.size());
                for (const TextLine& line : pixels.lines) {
                    const float drawn = fonts.measureWidth(line.text, pixels.style);
                    EXPECT_GE(line.x, -0.01f) << line.text << " at " << scale;
                    EXPECT_LE(line.x + drawn, 130.0f * scale + 0.01f) << line.text << " at " << scale;
                }
            }
        }
    }
}

TEST(TextWrap, BreaksAsTheGreedyLayoutDoesOnTheHeadlessFont) {
    headless::FakeFontEngine fonts;
    expectGreedyBreaks(fonts, "fake");
}

}  // namespace
}  // namespace engine
