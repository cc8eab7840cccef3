#include "game/manager/ExpMgr.h"

#include <gtest/gtest.h>

namespace {

using petalia::ExpMgr;

TEST(ExpMgr, TableRisesStrictlyWithTheLongStepIntoLevel92) {
    const auto& table = ExpMgr::expArray;
    EXPECT_EQ(table.front(), 0);
    EXPECT_EQ(table.back(), 969198);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1], table[i]) << "entry " << i + 1;
    // Entry n is at index n - 1.
    EXPECT_EQ(table[90] - table[89], 3310);
    EXPECT_EQ(table[91] - table[90], 13380);
    EXPECT_EQ(table[92] - table[91], 3450);
    EXPECT_EQ(table[10], 500);
    EXPECT_EQ(table[50], 23598);
    EXPECT_EQ(table[100], 160208);
    EXPECT_EQ(table[140], 730608);
}

TEST(ExpMgr, LevelsAndBarsAtTheBoundaries) {
    struct Case {
        int total;
        int level;
        double bar;
    };
    const Case cases[] = {
        {0, 1, 0.0},
        {5, 1, 5.0 / 6.0},
        {6, 2, 0.0},
        {21, 2, 15.0 / 16.0},
        {22, 3, 0.0},
        {500, 11, 0.0},
        {126637, 91, (126637.0 - 113258.0) / 13380.0},
        {126638, 92, 0.0},
        {969197, 149, (969197.0 - 940688.0) / (969198.0 - 940688.0)},
        {969198, 99, 1.0},
        {5000000, 99, 1.0},
        {-40, 1, 0.0},  // negative totals never come from play; read as none earned
    };
    const ExpMgr exp;
    for (const Case& c : cases) {
        EXPECT_EQ(exp.getExpLevel(c.total), c.level) << "total " << c.total;
        EXPECT_DOUBLE_EQ(exp.getExpBar(c.total), c.bar) << "total " << c.total;
    }
}

TEST(ExpMgr, EveryLevelStartsAtItsEntryWithAnEmptyBar) {
    const ExpMgr exp;
    for (std::size_t i = 0; i + 1 < ExpMgr::expArray.size(); ++i) {
        const int start = ExpMgr::expArray[i];
        EXPECT_EQ(exp.getExpLevel(start), static_cast<int>(i) + 1);
        EXPECT_EQ(exp.getExpBar(start), 0.0);
        EXPECT_EQ(exp.getExpLevel(ExpMgr::expArray[i + 1] - 1), static_cast<int>(i) + 1);
        EXPECT_LT(exp.getExpBar(ExpMgr::expArray[i + 1] - 1), 1.0);
    }
}

}  // namespace
