#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Juggler;
}

namespace petalia {

class FloorArt;
class FloorClip;

/// A plant's request bubble: its stage (0 fresh to 8 about to wilt) and the item asked for.
class PopOrder : public engine::Sprite {
public:
    PopOrder(engine::Juggler& juggler, const FloorArt& art);

    /// Both frames 0, hidden.
    void init();
    void setBg(int stage);
    /// The icon of the request (WATERING, TONIC, SPRAYER, PESTICIDE or STABLE).
    void setObj(int request);
    /// Shows the bubble, growing from 0.3 to full size.
    void open();
    [[nodiscard]] int stage() const { return _stage; }

private:
    engine::Juggler& _juggler;
    FloorClip* _bg;
    FloorClip* _icon;
    int _stage = 0;
};

}  // namespace petalia
