#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

namespace petalia {

/// Small helpers shared across the game.
class KestoUtil {
public:
    KestoUtil() = delete;

    static constexpr int NICK_OK = 1;
    static constexpr int NICK_BAD = 2;

    /// The nickname character test on UTF-8 text: NICK_OK when the text is not empty and every
    /// UTF-16 code unit is a Hangul syllable, a Hangul compatibility letter, a Latin letter or a
    /// digit; NICK_BAD otherwise (blanks, punctuation, other scripts, emoji, ill-formed UTF-8).
    [[nodiscard]] static int h_check(std::string_view utf8Text);

    /// As many swaps as the list has elements, each between two positions drawn independently
    /// (possibly equal), the first position drawn first.
    template <class T>
    static void shuffle(std::vector<T>& arr, engine::Random& random) {
        const int count = static_cast<int>(arr.size());
        for (int i = 0; i < count; ++i) {
            const int first = random.below(count);
            const int second = random.below(count);
            std::swap(arr[static_cast<std::size_t>(first)], arr[static_cast<std::size_t>(second)]);
        }
    }

    /// The straight-line distance between two points, rounded down.
    [[nodiscard]] static int getDistant(double x1, double y1, double x2, double y2);
};

}  // namespace petalia
