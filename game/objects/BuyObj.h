#pragma once

#include <cstdint>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class MovieClip;
class Quad;
}  // namespace engine

namespace petalia {

class ShopDay;

/// The upgrade marker of one item in shop mode, over the object it upgrades: a rocking coin
/// (frame 0, the item is not owned yet) or arrow (frame 1, owned). Hidden until `init`.
class BuyObj : public engine::Sprite {
public:
    static constexpr float AREA_WIDTH = 48;
    static constexpr float AREA_HEIGHT = 55;
    /// Radians turned per frame, and the turn at which the rocking changes direction.
    static constexpr float ROCK_STEP = 0.05F;
    static constexpr float ROCK_LIMIT = 0.15F;

    BuyObj(ShopDay& day, int type);
    ~BuyObj() override;

    /// Appears (grows in and fades in) and starts rocking.
    void init();
    /// Frame 0 for an item not owned, else frame 1.
    void update();
    /// Hidden at once and still; nothing when already hidden.
    void destroy();

    /// The item this marker upgrades.
    [[nodiscard]] int type() const { return _type; }
    /// The frame shown (kept also when the clip has no pictures).
    [[nodiscard]] int frame() const { return _frame; }
    [[nodiscard]] float rocking() const;

private:
    void rock();

    ShopDay& _day;
    int _type;
    engine::MovieClip* _clip = nullptr;
    int _frame = 0;
    int _direction = 0;
    engine::ScopedListener _frameListener;
};

/// The marker of one plant place in shop mode: a bobbing arrow over the place. Hidden until
/// `init`.
class PlantBuyObj : public engine::Sprite {
public:
    static constexpr float AREA_WIDTH = 48;
    static constexpr float AREA_HEIGHT = 60;
    /// The touch area's middle stands this far below the marker's point.
    static constexpr float AREA_DROP = 10;
    static constexpr float BOB_STEP = 0.5F;

    PlantBuyObj(ShopDay& day, int pos);
    ~PlantBuyObj() override;

    /// Appears (grows in and fades in) and starts bobbing.
    void init();
    /// Hidden at once and still; nothing when already hidden.
    void destroy();

    /// The place number (1 to 32).
    [[nodiscard]] int pos() const { return _pos; }
    /// The arrow's vertical offset now.
    [[nodiscard]] float bob() const;

private:
    void step();

    ShopDay& _day;
    int _pos;
    engine::MovieClip* _arrow = nullptr;
    float _phase = 0;
    engine::ScopedListener _frameListener;
};

}  // namespace petalia
