#include "game/manager/ExpMgr.h"

#include <algorithm>

#include "catalogue/Experience.h"

namespace petalia {

const std::array<int, ExpMgr::TABLE_SIZE> ExpMgr::expArray = catalogue::kExperienceTable;
static_assert(ExpMgr::TABLE_SIZE == catalogue::kExperienceEntries);

int ExpMgr::rangeIndex(int totalExp) {
    const int total = std::max(totalExp, 0);
    // The first entry above the total ends the level that holds it.
    const auto end = std::upper_bound(expArray.begin(), expArray.end(), total);
    if (end == expArray.end()) return -1;
    return static_cast<int>(end - expArray.begin()) - 1;
}

int ExpMgr::getExpLevel(int totalExp) const {
    const int index = rangeIndex(totalExp);
    return index < 0 ? NO_LEVEL : index + 1;
}

double ExpMgr::getExpBar(int totalExp) const {
    const int index = rangeIndex(totalExp);
    if (index < 0) return 1.0;
    const auto at = static_cast<std::size_t>(index);
    const int total = std::max(totalExp, 0);
    return static_cast<double>(total - expArray[at]) / static_cast<double>(expArray[at + 1] - expArray[at]);
}

}  // namespace petalia
