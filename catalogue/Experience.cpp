#include "catalogue/Experience.h"

#include <algorithm>

namespace petalia::catalogue {

int levelOfExperience(std::int64_t totalExp) {
    const std::int64_t total = std::max<std::int64_t>(totalExp, 0);
    // The first entry above the total ends the level that holds it.
    const auto end = std::upper_bound(kExperienceTable.begin(), kExperienceTable.end(), total);
    if (end == kExperienceTable.end()) return kPastTableLevel;
    return static_cast<int>(end - kExperienceTable.begin());
}

}  // namespace petalia::catalogue
