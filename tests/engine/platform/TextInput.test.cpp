#include "engine/platform/TextInput.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextInput, TakesInputOnlyWhileShownAndFocused) {
    TextInput input;
    std::vector<std::string> changes;
    input.setOnChange([&](const std::string& text) { changes.push_back(text); });

    input.focus();  // hidden: no focus
    EXPECT_FALSE(input.hasFocus());
    TextInputLayout layout;
    layout.maxChars = 4;
    input.show(layout);
    input.commitText("ignored");
    EXPECT_EQ(input.text(), "");

    input.focus();
    input.commitText("ab");
    input.compose("ㅎ");
    EXPECT_EQ(input.displayText(), "abㅎ");
    input.blur();  // an unfinished composition goes with the focus
    EXPECT_EQ(input.displayText(), "ab");
    input.focus();
    input.commitText("cdef");
    input.backspace();
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abcd", "abc"}));

    input.hide();
    EXPECT_FALSE(input.hasFocus());
    EXPECT_FALSE(input.isShown());
    // The program's own text (a hint) is shown whole, and takes no typing while over the limit.
    input.setText("Input Nickname");
    EXPECT_EQ(input.text(), "Input Nickname");
    input.show(layout);
    input.focus();
    input.commitText("x");
    EXPECT_EQ(input.text(), "Input Nickname");
}

}  // namespace
}  // namespace engine
