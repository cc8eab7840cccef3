// The server's error lines: a failure that repeats writes one line a second with a count.

#include "server/ErrorLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace petalia::server::testing {
namespace {

TEST(ErrorLogTest, TheSameLineIsWrittenOnceASecondWithHowManyWereHeldBack) {
  // The log reads time through the injected lambda, so moving this captured variable moves its
  // clock and the test never sleeps.
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  std::vector<std::string> written;
  ErrorLog log([&] { return now; }, [&](const std::string& line) { written.push_back(line); });
  for (int i = 0; i < 2700; ++i) log.write("save: database or disk is full");
  log.write("load: another failure");
  ASSERT_EQ(written.size(), 2U) << "one line for each distinct failure";
  EXPECT_EQ(written[0], "save: database or disk is full");
  now += std::chrono::milliseconds(999);
  log.write("save: database or disk is full");
  EXPECT_EQ(written.size(), 2U);
  // 999 ms plus this one makes exactly 1000 ms since the line was last written, the first moment
  // at which it may appear again.
  now += std::chrono::milliseconds(1);
  log.write("save: database or disk is full");
  ASSERT_EQ(written.size(), 3U);
  // 2700 is the 2699 repeats held back in the loop, whose first call was written, plus the one at
  // 999 ms. The call that writes this line is not counted.
  EXPECT_EQ(written[2], "save: database or disk is full (and 2700 more like it in the second before)");
  now += std::chrono::seconds(1);
  log.write("save: database or disk is full");
  EXPECT_EQ(written.back(), "save: database or disk is full") << "nothing held back this time";
}

}  // namespace
}  // namespace petalia::server::testing
