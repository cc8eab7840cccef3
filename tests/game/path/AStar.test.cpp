/*
 * Checks the grid search on small hand-drawn grids, on a wide field that uses up its expansion
 * limit, and on the real floor map. Short results are compared as text with the expected cells;
 * longer ones, whose cells are not written out, are checked step by step for legal moves. The
 * tests keep three kinds of answer apart: no value, an empty path, and a list of cells.
 */
#include "game/path/AStar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "game/path/FloorGrid.h"

namespace {

using petalia::AStar;
using petalia::GridCell;
using petalia::GridPath;
using petalia::WalkGrid;

GridPath cells(std::initializer_list<std::pair<int, int>> list) {
    GridPath path;
    for (const auto& [x, y] : list) path.push_back({x, y});
    return path;
}

// Keeps the three answers distinct as text, so one string comparison also tells no value ("null")
// from an empty path ("[]"). Two cells read as "(0,0)(1,1)".
std::string show(const std::optional<GridPath>& path) {
    if (!path) return "null";
    std::string text;
    for (const GridCell& c : *path) text += "(" + std::to_string(c.gx) + "," + std::to_string(c.gy) + ")";
    return text.empty() ? "[]" : text;
}

// Every step is to one of the eight neighbours, onto walkable cells, never across a corner.
void expectWalkable(const WalkGrid& grid, const GridPath& path) {
    // Grids are indexed row first, so y picks the row. The bounds are tested before the lookup,
    // with the width taken from row 0, so a cell off the grid counts as closed.
    const auto open = [&](int x, int y) {
        return y >= 0 && y < static_cast<int>(grid.size()) && x >= 0 && x < static_cast<int>(grid[0].size()) &&
               grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0;
    };
    // Starts at 1 so that each step has a cell before it; an empty or one-cell path passes with
    // nothing to check.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GridCell a = path[i - 1];
        const GridCell b = path[i];
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_LE(std::abs(a.gx - b.gx), 1) << show(path);
        ASSERT_LE(std::abs(a.gy - b.gy), 1) << show(path);
        ASSERT_FALSE(a == b) << show(path);
        // The last cell is exempt because a destination may itself be blocked: in {{0, 0, 1}} the
        // path to (2,0) ends on the 1.
        if (i + 1 < path.size()) {
            ASSERT_TRUE(open(b.gx, b.gy)) << show(path);
        }
        // A diagonal step changes both coordinates. From (0,0) to (1,1) it needs (1,0) and (0,1)
        // both open.
        if (a.gx != b.gx && a.gy != b.gy) {
            ASSERT_TRUE(open(b.gx, a.gy) && open(a.gx, b.gy)) << "corner cut in " << show(path);
        }
    }
}

struct GridCase {
    const char* name;
    WalkGrid grid;
    GridCell from;
    GridCell to;
    // An empty path stands for a walker cut off or on a blocked cell, nullopt for a destination
    // walled in or off the grid.
    std::optional<GridPath> expected;
};

TEST(AStar, SmallGrids) {
    // Each grid is written row by row, so {{0, 1}, {0, 0}} blocks x 1, y 0. The diagonal to (1,1)
    // would cut that corner, and the path goes through (0,1) instead.
    const GridCase cases[] = {
        {"straight along a row", {{0, 0, 0, 0, 0}}, {0, 0}, {4, 0}, cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}})},
        {"straight backwards", {{0, 0, 0, 0, 0}}, {4, 0}, {1, 0}, cells({{4, 0}, {3, 0}, {2, 0}, {1, 0}})},
        {"start equals goal", {{0, 0}, {0, 0}}, {1, 1}, {1, 1}, cells({{1, 1}})},
        {"open diagonal step", {{0, 0}, {0, 0}}, {0, 0}, {1, 1}, cells({{0, 0}, {1, 1}})},
        {"corner around the open side", {{0, 1}, {0, 0}}, {0, 0}, {1, 1}, cells({{0, 0}, {0, 1}, {1, 1}})},
        {"corner around the other side", {{0, 0}, {1, 0}}, {0, 0}, {1, 1}, cells({{0, 0}, {1, 0}, {1, 1}})},
        {"around a wall", {{0, 1, 0}, {0, 1, 0}, {0, 0, 0}}, {0, 0}, {2, 0},
         cells({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}})},
        // Two routes of equal cost: of equal keys the newer node is expanded first, so the
        // route over the top wins.
        {"tie between two routes", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {0, 0}, {2, 2},
         cells({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}})},
        {"unreachable walker", {{0, 1, 0}, {0, 1, 0}}, {0, 0}, {2, 0}, GridPath{}},
        {"walker on a blocked cell", {{1, 0, 0}}, {0, 0}, {2, 0}, GridPath{}},
        {"destination walled in", {{0, 1, 0}, {1, 1, 0}}, {2, 0}, {0, 0}, std::nullopt},
        {"destination cell itself blocked", {{0, 0, 1}}, {0, 0}, {2, 0}, cells({{0, 0}, {1, 0}, {2, 0}})},
        {"destination off the grid", {{0, 0}}, {0, 0}, {5, 0}, std::nullopt},
    };
    for (const GridCase& c : cases) {
        AStar search;
        search.setMap(c.grid);
        const auto path = search.findPath(c.from.gx, c.from.gy, c.to.gx, c.to.gy);
        EXPECT_EQ(show(path), show(c.expected)) << c.name;
        // The count includes both ends: 5 for the straight row, 1 where start equals goal, and 0
        // both for an empty path and for no value.
        EXPECT_EQ(search.bestPathCnt(), c.expected && !c.expected->empty() ? static_cast<int>(c.expected->size()) : 0)
            << c.name;
    }
}

TEST(AStar, WithoutAGridLogsAndAnswersNothing) {
    std::vector<std::string> lines;
    engine::setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
    AStar search;
    EXPECT_FALSE(search.findPath(0, 0, 1, 1).has_value());
    // Replaced before the ASSERT below, which can return early: the sink refers to `lines`, which
    // dies with this test.
    engine::setDebugLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "맵 설정 안되있음.");
}

TEST(AStar, GivesUpAfterTheExpansionLimitWithThePartialChain) {
    // A walled-in walker beside a wide open field: the search explores the field until its
    // limit runs out.
    WalkGrid grid(40, std::vector<int>(40, 0));
    // Row 36 and column 36 are blocked from 36 to 39, which shuts the walker at (39,39) into the 3
    // by 3 corner of cells 37 to 39.
    for (int y = 36; y < 40; ++y) grid[static_cast<std::size_t>(y)][36] = 1;
    for (int x = 36; x < 40; ++x) grid[36][static_cast<std::size_t>(x)] = 1;
    AStar search;
    search.setMap(grid);
    const auto path = search.findPath(39, 39, 0, 0);
    ASSERT_TRUE(path.has_value());
    ASSERT_FALSE(path->empty());
    EXPECT_EQ(search.expansions(), AStar::FINDPATH_LIMIT);
    EXPECT_EQ(path->back(), (GridCell{0, 0}));
    // The partial chain ends on the destination but does not begin at the walker, so a path that
    // is not empty is no proof that the two are joined.
    EXPECT_FALSE(path->front() == (GridCell{39, 39}));
    expectWalkable(grid, *path);
}

TEST(AStar, SearchesDoNotLeakIntoEachOther) {
    AStar search;
    search.setMap({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    // The search between the two runs corner to corner the other way on the same object, so
    // anything it left behind could change the repeated answer.
    const auto first = search.findPath(0, 0, 2, 2);
    (void)search.findPath(2, 0, 0, 2);
    EXPECT_EQ(show(search.findPath(0, 0, 2, 2)), show(first));
}

TEST(AStar, EveryPairOfWalkableFloorCellsIsJoined) {
    const WalkGrid grid = petalia::FloorGrid::mapArr();
    AStar search;
    search.setMap(grid);
    std::vector<GridCell> walkable;
    for (int y = 0; y < petalia::FloorGrid::ROWS; ++y) {
        for (int x = 0; x < petalia::FloorGrid::COLUMNS; ++x) {
            if (grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0) walkable.push_back({x, y});
        }
    }
    int worst = 0;
    // Covers both directions of each pair and a cell with itself, all on one search object.
    for (const GridCell from : walkable) {
        for (const GridCell to : walkable) {
            const auto path = search.findPath(from.gx, from.gy, to.gx, to.gy);
            ASSERT_TRUE(path.has_value());
            ASSERT_FALSE(path->empty());
            ASSERT_EQ(path->front(), from) << show(path);
            ASSERT_EQ(path->back(), to) << show(path);
            expectWalkable(grid, *path);
            worst = std::max(worst, search.expansions());
        }
    }
    // Strictly below the limit, since a search that reaches it may hand back a partial chain.
    EXPECT_LT(worst, AStar::FINDPATH_LIMIT);
}

}  // namespace
