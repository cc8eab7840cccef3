/*
 * Checks an integer holder that keeps its value in masked copies, both through its public methods
 * and by reading and editing its raw bytes. The byte tests rely on the holder being trivially
 * copyable and on the three masked copies lying first in it. Where damage is expected, a captured
 * debug log shows how often the holder reported it.
 */
#include "game/util/KestoVar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace {

using petalia::KestoVar;

static_assert(std::is_trivially_copyable_v<KestoVar>, "the tests below edit a holder's bytes");

// Lets the edit test reach each 32-bit word of the holder, not just the masked copies at its
// start.
constexpr std::size_t kWords = sizeof(KestoVar) / sizeof(std::uint32_t);

// Slides an int-sized window over the holder one byte at a time, so a plain value is found at
// unaligned places too. The loop bound keeps the last window inside the object.
bool bytesHoldValue(const KestoVar& holder, int value) {
    unsigned char bytes[sizeof(KestoVar)];
    std::memcpy(bytes, &holder, sizeof bytes);
    for (std::size_t at = 0; at + sizeof value <= sizeof bytes; ++at) {
        if (std::memcmp(bytes + at, &value, sizeof value) == 0) return true;
    }
    return false;
}

// Collects debug log lines while it lives. The sink holds a pointer to this object, so the
// destructor has to clear it before `lines` is gone.
class LogCapture {
public:
    LogCapture() {
        engine::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::setDebugLogSink({}); }
    std::vector<std::string> lines;
};

TEST(KestoVar, GetSetAndIncrement) {
    KestoVar holder;
    EXPECT_EQ(holder.get(), 0);
    holder.set(1234);
    EXPECT_EQ(holder.get(), 1234);
    holder.increment(-34);
    EXPECT_EQ(holder.get(), 1200);
    holder.increment();
    EXPECT_EQ(holder.get(), 1201);
    KestoVar negative(-50);
    negative.increment(20);
    EXPECT_EQ(negative.get(), -30);
}

TEST(KestoVar, SumsStopAtTheLimitsOfInt) {
    KestoVar high(INT_MAX - 1);
    // INT_MAX - 1 plus 5 would overflow, which is undefined for a signed int; the sum has to be
    // clamped instead of wrapping to a negative amount.
    high.increment(5);
    EXPECT_EQ(high.get(), INT_MAX);
    KestoVar low(INT_MIN + 1);
    low.increment(-5);
    EXPECT_EQ(low.get(), INT_MIN);
}

TEST(KestoVar, TheValueNeverLiesInMemoryInTheClear) {
    const int values[] = {0, 1, 7, 100, 4321, 123456, 999999, -7, INT_MAX - 1};
    // Numbered seeds give the same masks on each run, so a failure can be repeated from the seed
    // in its message.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::DefaultRandom keys(seed);
        for (const int value : values) {
            KestoVar holder(value, keys);
            EXPECT_FALSE(bytesHoldValue(holder, value)) << "seed " << seed << " value " << value;
            // The largest value listed is INT_MAX - 1, so this addition cannot overflow.
            holder.set(value + 1);
            EXPECT_FALSE(bytesHoldValue(holder, value + 1)) << "seed " << seed << " value " << value + 1;
            holder.increment(value);
            // For INT_MAX - 1 the increment is clamped, so the expected value is read back from
            // the holder rather than calculated here.
            EXPECT_FALSE(bytesHoldValue(holder, holder.get())) << "seed " << seed;
        }
    }
}

TEST(KestoVar, MasksDifferPerInstanceAndChangeOnEveryWrite) {
    engine::ScriptedRandom keys({0.0, 0.5});
    KestoVar first(500, keys);
    KestoVar second(500, keys);
    EXPECT_EQ(keys.remaining(), 0u);  // one draw each, at construction
    EXPECT_NE(std::memcmp(&first, &second, sizeof(KestoVar)), 0);

    KestoVar before = first;
    // Writing the same 500 again leaves the value alone, so the differing bytes can come only from
    // a new mask.
    first.set(500);
    EXPECT_NE(std::memcmp(&first, &before, sizeof(KestoVar)), 0);
    EXPECT_EQ(first.get(), 500);
}

TEST(KestoVar, AnEditedWordIsDetectedLoggedAndTheValueKept) {
    const KestoVar original(98765);
    for (std::size_t word = 0; word < kWords; ++word) {
        // The edits flip the lowest bit, the highest bit and all 32 bits of one word.
        for (const std::uint32_t edit : {0x1u, 0x80000000u, 0xFFFFFFFFu}) {
            KestoVar edited = original;
            std::uint32_t bits = 0;
            auto* bytes = reinterpret_cast<unsigned char*>(&edited);
            std::memcpy(&bits, bytes + word * sizeof bits, sizeof bits);
            bits ^= edit;
            std::memcpy(bytes + word * sizeof bits, &bits, sizeof bits);

            LogCapture log;
            EXPECT_EQ(edited.get(), 98765) << "word " << word << " edit " << edit;
            // The first read reports the damage and writes good words back, which is why the
            // second read adds no line.
            EXPECT_EQ(log.lines.size(), 1u) << "word " << word;
            EXPECT_EQ(edited.get(), 98765);
            EXPECT_EQ(log.lines.size(), 1u) << "repaired after the first read";
        }
    }
}

TEST(KestoVar, WhenNoTwoCopiesAgreeTheSmallestIsKept) {
    // Each copy is masked after a rotation of 0, 13 and 23 bits: flipping stored bit
    // (b + rotation) % 32 of copy i flips bit b of the value it holds.
    constexpr int kRotations[] = {0, 13, 23};
    // Flips one bit of the value that a copy stands for. Bit 20 of copy 1, for example, is stored
    // at (20 + 13) % 32 = 1.
    const auto flipValueBit = [&](KestoVar& holder, std::size_t copy, int valueBit) {
        auto* bytes = reinterpret_cast<unsigned char*>(&holder);
        std::uint32_t bits = 0;
        std::memcpy(&bits, bytes + copy * sizeof bits, sizeof bits);  // the masked copies come first
        bits ^= 1u << ((valueBit + kRotations[copy]) % 32);
        std::memcpy(bytes + copy * sizeof bits, &bits, sizeof bits);
    };
    // 1000 = 0b1111101000: bits 20 and 21 are clear (flipping raises the value), bit 3 is set
    // (flipping lowers it to 992). Raising copies (what a cheat does) cannot win, wherever the
    // untouched copy lies; a lowered copy is the smallest and is kept.
    const struct {
        std::size_t untouched;
        std::vector<std::pair<std::size_t, int>> flips;  // copy, value bit
        int kept;
    } cases[] = {
        {2, {{0, 20}, {1, 21}}, 1000},
        {1, {{0, 20}, {2, 21}}, 1000},
        {0, {{1, 20}, {2, 21}}, 1000},
        {1, {{0, 20}, {2, 3}}, 992},
    };
    // In the first case the copies hold 1049576, 2098152 and 1000, so 1000 is kept. In the last
    // they hold 1049576, 1000 and 992, so 992 is kept.
    for (const auto& c : cases) {
        KestoVar edited(1000);
        for (const auto& [copy, bit] : c.flips) flipValueBit(edited, copy, bit);
        LogCapture log;
        EXPECT_EQ(edited.get(), c.kept) << "untouched copy " << c.untouched;
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(edited.get(), c.kept) << "repaired";
    }
}

}  // namespace
