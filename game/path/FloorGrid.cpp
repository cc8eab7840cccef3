#include "game/path/FloorGrid.h"

#include <algorithm>

namespace petalia {

WalkGrid FloorGrid::mapArr() {
    return {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1},
        {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1},
        {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
}

engine::Point FloorGrid::cellPoint(GridCell cell) {
    const auto column = static_cast<std::size_t>(std::clamp(cell.gx, 0, COLUMNS - 1));
    const auto row = static_cast<std::size_t>(std::clamp(cell.gy, 0, ROWS - 1));
    return {static_cast<float>(MAP_POSX[column]), static_cast<float>(MAP_POSY[row])};
}

}  // namespace petalia
