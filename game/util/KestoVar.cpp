/*
 * Keeps one int as three rotated, XOR-masked copies. Construction turns a single random draw into
 * starting keys and then calls store, which replaces those keys and writes the copies. Reading
 * undoes the masks and calls store again only when the copies differ; set and increment also end
 * in store, so rekeying happens in one place.
 */
#include "game/util/KestoVar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/Log.h"

namespace petalia {
namespace {

// Each copy is rotated differently before masking, so equal keys could not line copies up.
constexpr std::array<int, 3> kRotation{0, 13, 23};

std::uint64_t mixBits(std::uint64_t x) {  // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

engine::Random& processKeySource() {
    static engine::DefaultRandom source;
    return source;
}

std::uint32_t encode(int value, std::size_t copy, std::uint32_t key) {
    return std::rotl(static_cast<std::uint32_t>(value), kRotation[copy]) ^ key;
}

int decode(std::uint32_t masked, std::size_t copy, std::uint32_t key) {
    return static_cast<int>(std::rotr(masked ^ key, kRotation[copy]));
}

}  // namespace

KestoVar::KestoVar(int value) : KestoVar(value, processKeySource()) {}

KestoVar::KestoVar(int value, engine::Random& keySource) {
    // The clamp bounds the scaled seed to 0..4294967296, which the 64-bit type holds; a draw of
    // 0.5 gives 2147483648.
    const double draw = std::clamp(keySource.next(), 0.0, 1.0);
    const auto seed = static_cast<std::uint64_t>(std::floor(draw * 4294967296.0));
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        _keys[i] = static_cast<std::uint32_t>(mixBits(seed + i));
    }
    store(value);
}

void KestoVar::store(int value) const {
    // New keys on every write, derived from the old ones, so a value never keeps its mask.
    const std::uint64_t state = (std::uint64_t{_keys[0]} << 32) ^ (std::uint64_t{_keys[1]} << 16) ^ _keys[2];
    // The state was taken before this loop, because the loop overwrites the keys it came from.
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        std::uint32_t key = static_cast<std::uint32_t>(mixBits(state + i + 1));
        if (key == 0) key = 0x9E3779B9u;  // a zero key would leave the first copy in the clear
        _keys[i] = key;
        _masked[i] = encode(value, i, key);
    }
}

int KestoVar::get() const {
    std::array<int, 3> copies{};
    for (std::size_t i = 0; i < copies.size(); ++i) copies[i] = decode(_masked[i], i, _keys[i]);
    if (copies[0] == copies[1] && copies[1] == copies[2]) return copies[0];

    int sound = 0;
    // Copies 7, 7, 9 or 7, 9, 7 keep the first; 9, 7, 7 falls to the next branch.
    if (copies[0] == copies[1] || copies[0] == copies[2]) {
        sound = copies[0];
    } else if (copies[1] == copies[2]) {
        sound = copies[1];
    } else {
        sound = std::min({copies[0], copies[1], copies[2]});
    }
    engine::debugLog("KestoVar: stored copies disagree (memory edited); keeping " + std::to_string(sound));
    store(sound);
    return sound;
}

void KestoVar::set(int value) {
    store(value);
}

void KestoVar::increment(int amount) {
    // Widened before adding: 2147483647 + 1 becomes 2147483648 without overflow, and the clamp
    // brings it back to 2147483647.
    const long long sum = static_cast<long long>(get()) + amount;
    store(static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max())));
}

}  // namespace petalia
