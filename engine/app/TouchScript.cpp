#include "engine/app/TouchScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        if (pos > start) words.push_back(line.substr(start, pos - start));
    }
    return words;
}

template <class T>
bool readNumber(std::string_view word, T& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

std::string lowerCase(std::string_view word) {
    std::string lower;
    for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::optional<TouchPhase> readPhase(std::string_view word) {
    const std::string lower = lowerCase(word);
    if (lower == "began") return TouchPhase::BEGAN;
    if (lower == "moved") return TouchPhase::MOVED;
    if (lower == "ended") return TouchPhase::ENDED;
    return std::nullopt;
}

bool isWheel(std::string_view word) { return lowerCase(word) == "wheel"; }

/// One line's words into `touch`; false when they do not form a touch or a wheel line.
bool readLine(const std::vector<std::string_view>& words, ScriptedTouch& touch) {
    if (words.size() < 4 || words.size() > 5 || !readNumber(words[0], touch.frame) || touch.frame < 0 ||
        !readNumber(words[2], touch.x) || !readNumber(words[3], touch.y) || !std::isfinite(touch.x) ||
        !std::isfinite(touch.y)) {
        return false;
    }
    if (isWheel(words[1])) {
        float steps = 0.0f;
        if (words.size() != 5 || !readNumber(words[4], steps) || !std::isfinite(steps)) {
            return false;
        }
        touch.wheelSteps = steps;
        return true;
    }
    const std::optional<TouchPhase> phase = readPhase(words[1]);
    if (!phase || (words.size() == 5 && (!readNumber(words[4], touch.finger) || touch.finger < 0))) {
        return false;
    }
    touch.phase = *phase;
    return true;
}

std::optional<input::EditKey::Kind> readKey(std::string_view word) {
    using Kind = input::EditKey::Kind;
    static constexpr std::pair<std::string_view, Kind> kKeys[] = {
        {"backspace", Kind::Backspace}, {"delete", Kind::Delete}, {"left", Kind::Left}, {"right", Kind::Right},
        {"home", Kind::Home},           {"end", Kind::End},       {"enter", Kind::Enter}};
    for (const auto& [name, kind] : kKeys) {
        if (name == word) return kind;
    }
    return std::nullopt;
}

/// `frame WORD REST`: the typing lines; nothing when the line is not one of them.
std::optional<InputEvent> readTyping(std::string_view word, std::string_view rest) {
    if (word == "text") return input::TextInput{std::string(rest)};
    if (word == "edit") return input::TextEditing{std::string(rest), 0, 0};
    if (word == "paste") return input::TextPaste{std::string(rest)};
    if (word == "drop" && !rest.empty()) return input::FileDropped{std::string(rest)};
    if (word == "key") {
        if (const auto kind = readKey(rest)) return input::EditKey{*kind};
    }
    return std::nullopt;
}

/// What follows the second word and one blank.
std::string_view restAfterSecondWord(std::string_view line) {
    std::size_t pos = 0;
    for (int word = 0; word < 2; ++word) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    }
    if (pos < line.size()) ++pos;
    std::string_view rest = line.substr(pos);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

}  // namespace

TouchScriptResult parseTouchScript(std::string_view text) {
    TouchScriptResult result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty() || words[0].front() == '#') {
            continue;
        }
        int typingFrame = 0;
        if (words.size() >= 2 && readNumber(words[0], typingFrame) && typingFrame >= 0) {
            if (auto typed = readTyping(words[1], restAfterSecondWord(line))) {
                result.inputs.push_back({typingFrame, std::move(*typed)});
                if (end == text.size()) break;
                continue;
            }
        }
        ScriptedTouch touch;
        if (!readLine(words, touch)) {
            result.touches.clear();
            result.inputs.clear();
            result.error = "line " + std::to_string(lineNumber) +
                           ": expected 'frame began|moved|ended x y [finger]' or 'frame wheel x y steps', got '" +
                           std::string(line) + "'";
            return result;
        }
        result.touches.push_back(touch);
        if (end == text.size()) break;
    }
    std::stable_sort(result.touches.begin(), result.touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    std::stable_sort(result.inputs.begin(), result.inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return result;
}

}  // namespace engine
