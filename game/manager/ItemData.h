#pragma once

#include <string>
#include <vector>

namespace petalia {

/// The catalogue record of one item. Every column is indexed by level: the entry at index L - 1
/// applies at level L, except `price`, whose entry at index L is the cost of going from level L
/// to L + 1. Columns an item does not use are empty.
struct ItemData {
    int cate = -1;
    std::vector<int> price;
    std::vector<int> frm;
    std::vector<int> time;
    std::vector<int> speed;
    std::vector<int> gold;
    std::vector<int> etc;
    std::string kDesc;
    std::string eDesc;

    /// The column's value at `level` (from 1); 0 for a level the column does not have, such as
    /// level 0 (not owned) or any column that is empty.
    [[nodiscard]] static int valueAt(const std::vector<int>& column, int level) {
        if (level < 1 || level > static_cast<int>(column.size())) return 0;
        return column[static_cast<std::size_t>(level - 1)];
    }
};

}  // namespace petalia
