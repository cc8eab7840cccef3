/*
 * Feeds hand-made JSON answers to RankMgr and checks the lists it keeps from them. An answer names
 * no board, so it is stored under the board passed to getMoreRank just before; each test therefore
 * asks first and answers second. The fixture's two callbacks write down the boards requested and
 * the lists announced, and getRank stays empty for a board until a usable answer has come in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/manager/RankMgr.h"

namespace petalia::test {
namespace {

using Json = nlohmann::json;

Json entry(long long id, const std::string& nick, long long score) {
    return {{"id", id}, {"nick", nick}, {"goldscore", score}, {"level", 3}, {"item", "1,1"}, {"flower", "A1,1,1,7,0,1"}};
}

// The own place is an object inside a one-element array, while the entries are the array under
// "rank" itself.
Json answer(std::vector<Json> entries, int myRank, long long myScore) {
    return {{"info", {{"errcode", "TRUE"}}},
            {"result", {{"myrank", Json::array({{{"rank", myRank}, {"goldscore", myScore}}})}, {"rank", entries}}}};
}

class RankMgrTest : public ::testing::Test {
protected:
    RankMgrTest() {
        ranks.init([this](const std::string& type) { requested.push_back(type); });
        ranks.setRankPop([this](const std::string& type, const RankView& view) {
            heard.push_back(type + ":" + std::to_string(view.list->size()));
        });
    }
    RankMgr ranks;
    std::vector<std::string> requested;
    std::vector<std::string> heard;
};

TEST_F(RankMgrTest, ListsAreEmptyUntilFetchedAndOnlyWeekAndTotalExist) {
    EXPECT_FALSE(ranks.getRank("week"));
    EXPECT_FALSE(ranks.getRank("total"));
    // A board other than the two known ones is dropped before the request callback runs.
    ranks.getMoreRank("month", 0, 100);
    EXPECT_TRUE(requested.empty());
    EXPECT_FALSE(ranks.getRank("month"));
    // The fixture already holds an instance, so building another throws.
    EXPECT_THROW(RankMgr second, std::logic_error);
}

TEST_F(RankMgrTest, AnAnswerFillsTheListAskedForWithTheOwnPlace) {
    ranks.getMoreRank("total", 0, 100);
    ASSERT_EQ(requested, std::vector<std::string>{"total"});
    ranks.setMoreRank(answer({entry(700000001, "Mina", 900), entry(700000002, "Jun", 500)}, 2, 500));
    EXPECT_FALSE(ranks.getRank("week"));
    const auto total = ranks.getRank("total");
    ASSERT_TRUE(total);
    ASSERT_EQ(total->list->size(), 2u);
    EXPECT_EQ((*total->list)[0].custno(), "700000001");
    EXPECT_EQ((*total->list)[0].nick(), "Mina");
    EXPECT_EQ((*total->list)[0].score(), 900);
    EXPECT_EQ((*total->list)[1].item(), "1,1");
    EXPECT_EQ((*total->list)[1].flower(), "A1,1,1,7,0,1");
    EXPECT_EQ(total->myRank, 2);
    EXPECT_EQ(total->myScore, 500);
    EXPECT_EQ(heard, std::vector<std::string>{"total:2"});
}

TEST_F(RankMgrTest, AShorterAnswerLeavesTheEarlierEntriesBeyondIt) {
    ranks.getMoreRank("week", 0, 100);
    ranks.setMoreRank(answer({entry(1, "a", 30), entry(2, "b", 20), entry(3, "c", 10)}, 0, 0));
    ranks.getMoreRank("week", 0, 100);
    // One entry over three replaces index 0 only, which gives d, b, c; the own place is taken from
    // the new answer.
    ranks.setMoreRank(answer({entry(4, "d", 40)}, 5, 40));
    const auto week = ranks.getRank("week");
    ASSERT_TRUE(week);
    ASSERT_EQ(week->list->size(), 3u);
    EXPECT_EQ((*week->list)[0].nick(), "d");
    EXPECT_EQ((*week->list)[1].nick(), "b");
    EXPECT_EQ((*week->list)[2].nick(), "c");
    EXPECT_EQ(week->myRank, 5);
}

TEST_F(RankMgrTest, MalformedAnswersAndEntriesAreSkipped) {
    ranks.getMoreRank("week", 0, 100);
    // Each value breaks at a different depth: no object, text, a result that is a number, a rank
    // that is text. None of them uses up the request, so the good answer below still lands in
    // "week".
    for (const Json& bad : {Json(nullptr), Json("text"), Json{{"result", 5}}, Json{{"result", {{"rank", "x"}}}}}) {
        ranks.setMoreRank(bad);
    }
    EXPECT_FALSE(ranks.getRank("week"));
    // Entries without an id are dropped and the rest close up, so "9" and "12" get indexes 0 and
    // 1. An id may be a number or text, and a score that is no number reads as 0.
    ranks.setMoreRank(answer({Json(3), Json{{"nick", "no id"}}, entry(9, "ok", 1), Json{{"id", "12"}, {"goldscore", "x"}}}, 1, 1));
    const auto week = ranks.getRank("week");
    ASSERT_TRUE(week);
    ASSERT_EQ(week->list->size(), 2u);
    EXPECT_EQ((*week->list)[0].custno(), "9");
    EXPECT_EQ((*week->list)[1].custno(), "12");
    EXPECT_EQ((*week->list)[1].score(), 0);
}

}  // namespace
}  // namespace petalia::test
