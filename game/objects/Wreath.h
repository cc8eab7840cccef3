#pragma once

#include "game/objects/FloorObject.h"
#include "game/objects/Plant.h"

namespace petalia {

/// A wreath stand: its wreath waits to be sold and never asks for anything.
class Wreath : public FloorObject {
public:
    static constexpr int FIRST_PLACE = 31;

    Wreath(ShopDay& day, int index, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;
    /// Its wreath was sold or thrown away: the stand shows empty.
    void soldOut();

    [[nodiscard]] int pos() const { return _pos; }
    [[nodiscard]] bool isSell() const { return _plant != nullptr; }
    [[nodiscard]] PlantMgr::PlantRef plantData() const { return _plant ? _plant->data : nullptr; }
    [[nodiscard]] const PlantPtr& getPlantData() const { return _plant; }

private:
    int _pos;
    FloorClip* _picture;
    PlantPtr _plant;
};

}  // namespace petalia
