#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Random::wholeFrom1(int m) {
    return m < 1 ? 1 : below(m) + 1;
}

int Random::below(int m) {
    if (m < 1) return 0;
    // Clamp so that a draw of exactly 1.0 from a careless script cannot step past the range.
    const double r = std::clamp(next(), 0.0, 1.0);
    return std::min(static_cast<int>(std::floor(r * m)), m - 1);
}

bool Random::succeeds(int rate, int range) {
    return wholeFrom1(range) < rate;
}

DefaultRandom::DefaultRandom(std::uint64_t seed) : _engine(seed) {}

double DefaultRandom::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

ScriptedRandom::ScriptedRandom(std::deque<double> values, double fallback)
    : _values(std::move(values)), _fallback(fallback) {}

double ScriptedRandom::next() {
    if (_values.empty()) return _fallback;
    const double v = _values.front();
    _values.pop_front();
    return v;
}

}  // namespace engine
