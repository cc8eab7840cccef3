#pragma once

#include "game/manager/PlantMgr.h"

namespace petalia {

/// What a customer or a caller asks for.
struct Order {
    static constexpr int NOTHING = 0;
    static constexpr int PLANT = 1;
    static constexpr int NO_WRAP = -1;

    int type = NOTHING;  // NOTHING, PLANT, or the item id SEED or ETC
    PlantMgr::PlantRef plant;  // for PLANT
    int wrap = NO_WRAP;        // for a bunch from a bucket: BASKET or WRAPPER
};

}  // namespace petalia
