#pragma once

#include "game/objects/FloorObject.h"
#include "game/objects/Plant.h"

namespace petalia {

/// The sunlight table: a potted plant that asks for sunlight is set down here, sunned, and
/// lifted again once the sunshine is over.
class Table : public FloorObject {
public:
    Table(ShopDay& day, int item, const std::string& texture, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;

    [[nodiscard]] const PlantPtr& plant() const { return _plant; }
    /// The sunshine shows (from the setting down until it has faded).
    [[nodiscard]] bool sunning() const { return _sunning; }
    /// Seconds of sunshine, from the window's level.
    [[nodiscard]] double sunTime() const { return _stime; }

private:
    void endSunshine();

    int _item;
    FloorClip* _picture;
    FloorClip* _plantPicture;
    FloorClip* _sunshine;
    FloorClip* _bug;
    FloorClip* _fly;
    PlantPtr _plant;
    double _stime = 0;
    bool _sunning = false;
    std::uint64_t _sunCall = 0;
};

}  // namespace petalia
