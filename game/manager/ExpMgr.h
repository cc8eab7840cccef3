#pragma once

#include <array>

namespace petalia {

/// The experience table: which level a total of experience belongs to, and how far into it.
class ExpMgr {
public:
    static constexpr int TABLE_SIZE = 150;
    /// The level answered for a total that no range of the table holds.
    static constexpr int NO_LEVEL = 99;

    /// Entry n (from 1) is the total at which level n begins; entry 150 ends level 149.
    static const std::array<int, TABLE_SIZE> expArray;

    /// The level n in 1..149 whose range holds `totalExp`; NO_LEVEL at or past the table's end.
    /// A negative total (never earned in play) is taken as 0.
    [[nodiscard]] int getExpLevel(int totalExp) const;
    /// The fraction of that level reached, in [0, 1); 1 at or past the table's end.
    [[nodiscard]] double getExpBar(int totalExp) const;

private:
    // The 0-based index n - 1 of the level whose range holds the total, or -1.
    [[nodiscard]] static int rangeIndex(int totalExp);
};

}  // namespace petalia
