#pragma once

#include <array>

#include "engine/core/Math.h"
#include "game/path/AStar.h"

namespace petalia {

/// The shop's walk grid and where its cells stand on the screen.
struct FloorGrid {
    static constexpr int COLUMNS = 18;
    static constexpr int ROWS = 9;

    /// Screen x of each column and screen y of each row. Row 8 lies below the stage: the door.
    static constexpr std::array<int, COLUMNS> MAP_POSX{35,  85,  140, 200, 260, 320, 370, 430, 470,
                                                       490, 520, 550, 590, 660, 675, 725, 755, 770};
    static constexpr std::array<int, ROWS> MAP_POSY{160, 200, 245, 295, 325, 340, 405, 430, 550};

    /// 0 walkable, 1 blocked; row index is the grid y.
    static WalkGrid mapArr();

    /// The screen point of a cell (cells outside the grid are clamped to its edge).
    [[nodiscard]] static engine::Point cellPoint(GridCell cell);
};

}  // namespace petalia
