#include "game/manager/PlantMyData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace petalia {
namespace {

// Rounds towards minus infinity, as the grade share is "rounded down" for any sign.
std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

}  // namespace

PlantMyData::PlantMyData(PlantData data, int grade_, int level_, int remind_, int bloom_, int pos_)
    : grade(grade_), level(level_), remind(remind_), bloom(bloom_), pos(pos_), _data(std::move(data)) {
    calc();
}

void PlantMyData::calc() {
    // 64-bit so that a corrupt grade or level read from outside cannot overflow.
    const std::int64_t base = _data.price;
    const std::int64_t total = base + floorDivide(base * (std::int64_t{grade} - 1), 10) + (std::int64_t{level} - 1) * 4;
    tPrice = static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

}  // namespace petalia
