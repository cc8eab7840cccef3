#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace petalia {

class FloorArt;

/// One sparkle of a burst: its picture, centred on its point, and how it flies, in points and
/// degrees per frame.
class Particle : public engine::Sprite {
public:
    /// Makes the picture on first use; a sparkle handed out again keeps it.
    void createParticle(const FloorArt& art);
    [[nodiscard]] bool created() const { return _created; }

    float speedX = 0;
    float speedY = 0;
    float spin = 0;

private:
    bool _created = false;
};

}  // namespace petalia
