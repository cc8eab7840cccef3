// Reading members of the servers' answers: whatever is sent, a member reads as a value in range
// or as absent.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "game/net/ServerAnswer.h"

namespace petalia {
namespace {

TEST(ServerAnswer, CountsAndTimesReadAsNumbersOrDecimalTextHeldWithinInt) {
    const struct {
        const char* json;
        std::optional<int> read;
    } cases[] = {
        {R"({"n": 12})", 12},
        {R"({"n": "12"})", 12},
        {R"({"n": 7.9})", 7},
        {R"({"n": -7.9})", -7},
        {R"({"n": "2.5"})", 2},
        {R"({"n": 1e30})", INT_MAX},
        {R"({"n": -1e30})", INT_MIN},
        {R"({"n": "1e300"})", INT_MAX},
        {R"({"n": 18446744073709551615})", INT_MAX},
        {R"({"n": "12 copies"})", std::nullopt},
        {R"({"n": ""})", std::nullopt},
        {R"({"n": true})", std::nullopt},
        {R"({"n": [3]})", std::nullopt},
        {R"({"m": 3})", std::nullopt},
        {R"([3])", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampedIntMember(nlohmann::json::parse(c.json), "n"), c.read) << c.json;
    }
}

}  // namespace
}  // namespace petalia
