#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Juggler;
}

namespace petalia {

class FloorArt;
class FloorClip;

/// A plant's request bubble: its stage (0 fresh to 8 about to wilt) and the item asked for.
/// Its point is the tip of its tail.
class PopOrder : public engine::Sprite {
public:
    /// The bubble is drawn smaller than its picture, so that it fits over its own pot or bucket
    /// on the crowded plant tables (40 × 43 points).
    static constexpr float SCALE = 0.8f;

    PopOrder(engine::Juggler& juggler, const FloorArt& art);

    /// Both frames 0, hidden.
    void init();
    void setBg(int stage);
    /// The icon of the request (WATERING, TONIC, SPRAYER, PESTICIDE or STABLE).
    void setObj(int request);
    /// Shows the bubble, growing from 0.3 of its size.
    void open();
    /// Shows the bubble at its size at once (a plant set back down while it asks).
    void show();
    [[nodiscard]] int stage() const { return _stage; }

private:
    engine::Juggler& _juggler;
    FloorClip* _bg;
    FloorClip* _icon;
    int _stage = 0;
};

}  // namespace petalia
