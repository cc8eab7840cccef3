#pragma once

#include "game/objects/PlantPlace.h"

namespace petalia {

/// A flower bucket: an endless stock of one cut flower, which asks for the sprayer now and
/// then and wilts, out of stock for the day, when left waiting.
class Flowerbq : public PlantPlace {
public:
    Flowerbq(ShopDay& day, int item, int pos, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;
    void order(int forced = 0) override;

    [[nodiscard]] int item() const { return _item; }
    /// The frame of the flowers, or -1 while they are hidden.
    [[nodiscard]] int flowerFrame() const;

private:
    int nextPestDelay() override;
    void wilt() override;
    [[nodiscard]] int workerCareItem() const override;
    void playWorkerCare() override;
    void rebuildToolClips() override;

    int _item;
    FloorClip* _bucket;
    FloorClip* _flowers;
    FloorClip* _front;
    FloorClip* _albaSpray;
    FloorClip* _spray = nullptr;
    int _flowerPlantNum = 0;
};

}  // namespace petalia
