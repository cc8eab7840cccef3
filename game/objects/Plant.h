#pragma once

#include <memory>

#include "game/manager/PlantMgr.h"

namespace petalia {

/// One owned plant's day: made by the bucket, pot or wreath stand that holds it, it travels
/// with the plant (into the shopkeeper's arms, onto the sunlight table) until it is sold,
/// thrown away or wilts.
struct Plant {
    static constexpr int WAIT = 0;
    static constexpr int BUBBLE = 1;

    explicit Plant(PlantMgr::PlantRef record, int place) : data(std::move(record)), pos(place) {}

    PlantMgr::PlantRef data;
    int state = WAIT;
    int time = 0;     // frames in the present state
    int order = 0;    // the item asked for (SPRAYER, WATERING, TONIC, STABLE, PESTICIDE) or 0
    int bugTime = 0;  // frames towards the next pest outbreak
    bool bug = false;
    int pos = 0;  // the place it last stood on; 0 for a bunch from a bucket
};

using PlantPtr = std::shared_ptr<Plant>;

}  // namespace petalia
