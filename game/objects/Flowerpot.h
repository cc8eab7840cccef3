#pragma once

#include "game/objects/PlantPlace.h"

namespace petalia {

/// A flowerpot place: its plant asks for water, tonic or sunlight, blooms with care, catches
/// pests and wilts when left waiting. Places 10 to 27 are shelf pots, 28 to 30 large pots.
class Flowerpot : public PlantPlace {
public:
    static constexpr int FIRST_LARGE = 28;

    Flowerpot(ShopDay& day, int pos, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;
    void order(int forced = 0) override;
    /// Its plant was sold or thrown away: the pot shows empty.
    void soldOut();

    [[nodiscard]] int bloomStep() const { return _addBloom; }
    /// The frame of the plant picture, or -1 while it is hidden.
    [[nodiscard]] int pictureFrame() const;

private:
    int nextPestDelay() override;
    void wilt() override;
    [[nodiscard]] int workerCareItem() const override;
    void playWorkerCare() override;
    void rebuildToolClips() override;
    void grow();
    void showPlant();
    [[nodiscard]] bool accepts(const Plant& plant) const;

    FloorClip* _picture;
    FloorClip* _fly;
    FloorClip* _bloom;
    FloorClip* _tonic;
    FloorClip* _albaWater;
    FloorClip* _water = nullptr;
    int _addBloom = 0;
    int _potPlantNum = 0;
};

}  // namespace petalia
