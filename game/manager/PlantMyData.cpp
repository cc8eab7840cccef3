#include "game/manager/PlantMyData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "catalogue/Sales.h"

namespace petalia {

PlantMyData::PlantMyData(PlantData data, int grade_, int level_, int remind_, int bloom_, int pos_)
    : grade(grade_), level(level_), remind(remind_), bloom(bloom_), pos(pos_), _data(std::move(data)) {
    calc();
}

void PlantMyData::calc() {
    // 64-bit so that a corrupt grade or level read from outside cannot overflow.
    const std::int64_t total = catalogue::plantSalePrice(_data.price, grade, level);
    tPrice = static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

}  // namespace petalia
