/*
 * Cuts separated text into views and reads single fields as int, without exceptions or copies of
 * the text.
 */
#include "game/util/TextFields.h"

#include <charconv>

namespace petalia {

std::vector<std::string_view> splitFields(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

int readWholeNumber(std::string_view field) {
    int value = 0;
    const char* const end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // from_chars stops at a foreign character without an error, so "12a" is rejected only by the
    // end check.
    if (error != std::errc{} || stop != end) return 0;
    return value;
}

}  // namespace petalia
