#include "engine/platform/TextInputField.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextInputField, CountsTheLimitInCharactersNotBytes) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"abcdefghij", "abcdefgh"},
        {"꽃집아가씨페탈리아정원", "꽃집아가씨페탈리"},  // 3 bytes each: 8 characters, 24 bytes
        {"ab꽃집12ㅎㅎxyz", "ab꽃집12ㅎㅎ"},
        {"😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀"},
    };
    for (const Case& c : cases) {
        TextInputField field(8);
        field.commit(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
        // A paste is typing too.
        field.clear();
        field.setText("");
        field.commit(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
    }
}

TEST(TextInputField, ComposesHangulUntilTheImeCommits) {
    TextInputField field(8);
    field.commit("꽃집");
    // Typing 가 through an IME: ㄱ, then 가, then the commit.
    field.setComposition("ㄱ");
    EXPECT_EQ(field.displayText(), "꽃집ㄱ");
    field.setComposition("가");
    EXPECT_EQ(field.text(), "꽃집");
    EXPECT_EQ(field.displayText(), "꽃집가");
    field.commit("가");
    EXPECT_EQ(field.text(), "꽃집가");
    EXPECT_TRUE(field.composition().empty());
}

TEST(TextInputField, ACompositionNeverShowsPastTheLimit) {
    TextInputField field(3);
    field.commit("가나");
    field.setComposition("다라");
    EXPECT_EQ(field.displayText(), "가나다");
    field.commit("다");
    EXPECT_EQ(field.room(), 0U);
    field.setComposition("마");
    EXPECT_EQ(field.displayText(), "가나다");
    EXPECT_FALSE(field.commit("마"));
}

TEST(TextInputField, BackspaceRemovesTheCompositionFirstThenWholeCharacters) {
    TextInputField field(8);
    field.commit("a꽃");
    field.setComposition("ㅎ");
    EXPECT_TRUE(field.backspace());
    EXPECT_EQ(field.displayText(), "a꽃");
    EXPECT_TRUE(field.backspace());
    EXPECT_EQ(field.text(), "a");
    EXPECT_TRUE(field.backspace());
    EXPECT_FALSE(field.backspace());
    EXPECT_EQ(field.text(), "");
}

TEST(TextInputField, KeepsOneWellFormedLine) {
    TextInputField field;
    field.commit("a\nb\tc\x7F");
    field.commit("\xE2\x82");  // half a character
    EXPECT_EQ(field.text(), "abc\xEF\xBF\xBD\xEF\xBF\xBD");
    field.setMaxChars(2);
    EXPECT_EQ(field.room(), 0U);
    EXPECT_FALSE(field.commit("d"));
}


TEST(TextInputField, EditsAtTheCursorByWholeCharacters) {
    TextInputField field(8);
    field.commit("꽃집12");
    EXPECT_EQ(field.cursorCharacters(), 4U);
    EXPECT_TRUE(field.moveCursor(-2));
    field.commit("a");
    EXPECT_EQ(field.text(), "꽃집a12");
    // A composition shows at the cursor and freezes it until it ends.
    field.setComposition("ㄹ");
    EXPECT_EQ(field.displayText(), "꽃집aㄹ12");
    EXPECT_EQ(field.displayCaret(), std::string("꽃집aㄹ").size());
    EXPECT_FALSE(field.moveCursor(1));
    EXPECT_FALSE(field.deleteForward());
    field.commit("루");
    EXPECT_EQ(field.text(), "꽃집a루12");
    EXPECT_TRUE(field.backspace());
    EXPECT_TRUE(field.backspace());
    EXPECT_EQ(field.text(), "꽃집12");
    EXPECT_TRUE(field.deleteForward());
    EXPECT_EQ(field.text(), "꽃집2");
    EXPECT_TRUE(field.moveCursorHome());
    EXPECT_FALSE(field.backspace());
    EXPECT_FALSE(field.moveCursor(-1));
    EXPECT_TRUE(field.moveCursor(10));
    EXPECT_EQ(field.cursor(), field.text().size());
    EXPECT_FALSE(field.moveCursorEnd());
    // A paste in the middle keeps only what the limit leaves room for.
    field.moveCursor(-1);
    field.commit("abcdefgh");
    EXPECT_EQ(field.text(), "꽃집abcde2");
    EXPECT_EQ(field.cursorCharacters(), 7U);
}

}  // namespace
}  // namespace engine
