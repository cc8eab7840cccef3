#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/objects/Order.h"

namespace engine {
class Juggler;
}

namespace petalia {

class FloorArt;
class FloorClip;
class PlantObj;

/// The order bubble of a customer or of the phone: its stage (0 to 8) and the goods asked for,
/// seen through a window shaped like the bubble.
class PopCusOrder : public engine::Sprite {
public:
    PopCusOrder(engine::Juggler& juggler, const FloorArt& art);

    /// Stage frame 0, hidden.
    void init();
    void setBg(int stage);
    /// Draws the goods of `order`, set lower in the window for tall goods.
    void setObj(const Order& order);
    /// Shows the bubble, growing from 0.3 of its shown size.
    void open();
    /// The size the bubble is shown at (1 unless set).
    void setShownScale(float scale);

    [[nodiscard]] int stage() const { return _stage; }
    [[nodiscard]] const PlantObj& goods() const { return *_goods; }

private:
    engine::Juggler& _juggler;
    FloorClip* _bg;
    engine::Sprite* _window;
    PlantObj* _goods;
    int _stage = 0;
    float _shownScale = 1.0f;
};

}  // namespace petalia
