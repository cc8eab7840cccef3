#include <gtest/gtest.h>

#include "game/Main.h"
#include "game/manager/EvtMgr.h"

namespace petalia {
namespace {

using Json = nlohmann::json;

// Wednesday 2024-05-01 00:00:00 UTC.
constexpr std::int64_t kWednesday = 1714521600;

class EvtMgrTest : public ::testing::Test {
protected:
    void TearDown() override { Main::LANG = "en"; }

    std::int64_t runMs = 5000;
    std::int64_t zoneSeconds = 0;
    EvtMgr events{[this] { return runMs; }, [this](std::int64_t) { return zoneSeconds; }};
};

TEST_F(EvtMgrTest, TheServerClockRunsOnTheRunClockInWholeSeconds) {
    events.setSvrTime(kWednesday);
    EXPECT_EQ(events.getSvrTime(), kWednesday);
    runMs += 1999;
    EXPECT_EQ(events.getSvrTime(), kWednesday + 1);
    runMs += 1;
    EXPECT_EQ(events.getSvrTime(), kWednesday + 2);
}

TEST_F(EvtMgrTest, TheRankingCountdownEndsAtWednesdayMidnightLocalTime) {
    struct Case {
        std::int64_t localMoment;  // seconds after Wednesday 00:00 local time
        std::int64_t zone;
        std::string english;
        std::string korean;
    };
    const std::int64_t day = 86400;
    for (const Case& c : std::vector<Case>{
             {-1800, 0, "30min.", "30분 남음"},                  // Tuesday 23:30
             {0, 0, "7day", "7일 남음"},                         // Wednesday 00:00
             {10 * 3600, 0, "6day", "6일 남음"},                 // Wednesday 10:00
             {-59, 0, "1min.", "1분 남음"},                      // 59 s left: rounded up
             {-3600, 0, "1hour", "1시간 남음"},                  // exactly an hour
             {-(day - 1), 0, "23hour", "23시간 남음"},           // a second less than a day
             {-1800, 9 * 3600, "30min.", "30분 남음"},           // the same local time east of UTC
             {-1800, -5 * 3600, "30min.", "30분 남음"},          // and west of it
             {-2 * day, 9 * 3600, "2day", "2일 남음"},           // Monday 00:00 in Seoul
         }) {
        // The UTC moment whose local time is c.localMoment after Wednesday midnight.
        zoneSeconds = c.zone;
        events.setSvrTime(kWednesday + c.localMoment - c.zone);
        Main::LANG = "en";
        EXPECT_EQ(events.getRankLimitTime(), c.english) << c.localMoment << " in zone " << c.zone;
        Main::LANG = "ko";
        EXPECT_EQ(events.getRankLimitTime(), c.korean) << c.localMoment << " in zone " << c.zone;
    }
}

TEST_F(EvtMgrTest, DurationsAreWrittenInTheirLargestUnit) {
    for (const auto& [seconds, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "0min."}, {1, "1min."}, {60, "1min."}, {61, "2min."}, {3599, "60min."},
             {3600, "1hour"}, {86399, "23hour"}, {86400, "1day"}, {10 * 86400 + 5, "10day"}}) {
        EXPECT_EQ(EvtMgr::getLimitTimeTxt(seconds), text) << seconds;
    }
}

TEST_F(EvtMgrTest, EventsAreListedInOrderAndNoticesCanBeTakenOut) {
    EXPECT_TRUE(events.getEvtData("notice").empty()) << "nothing before the first answer";
    events.setEvtData(Json::array({
        {{"type", "notice"}, {"sdate", 1}, {"edate", 2}, {"desc", "first"}, {"data", "d"}},
        "not an object",
        {{"type", "check"}, {"desc", 17}},
        {{"type", "notice"}, {"desc", "second"}, {"sdate", "soon"}},
    }));
    ASSERT_EQ(events.allEvtData().size(), 3u);
    EXPECT_EQ(events.allEvtData()[1].desc, "") << "a description of the wrong type reads as empty";
    EXPECT_EQ(events.allEvtData()[2].sdate, 0);

    const auto notices = events.getEvtData("notice", true);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].desc, "first");
    EXPECT_EQ(notices[0].data, "d");
    EXPECT_EQ(notices[0].edate, 2);
    EXPECT_EQ(notices[1].desc, "second");
    EXPECT_TRUE(events.getEvtData("notice").empty()) << "each notice is shown once";
    EXPECT_TRUE(events.hasEvt("check"));
    EXPECT_TRUE(events.getEvtData("attend2", true).empty());
    EXPECT_EQ(events.allEvtData().size(), 1u);

    events.setEvtData(Json::object());
    EXPECT_TRUE(events.allEvtData().empty());
}

}  // namespace
}  // namespace petalia
