#pragma once

#include <memory>
#include <vector>

#include "engine/display/MovieClip.h"

namespace engine {
class Juggler;
}

namespace petalia {

/// A frame clip of the shop floor that is advanced by the juggler only while it plays. A clip
/// played once hides and stops itself on its last frame.
class FloorClip : public engine::MovieClip {
public:
    FloorClip(engine::Juggler& juggler, std::vector<std::shared_ptr<engine::Texture>> frames, float fps);
    ~FloorClip() override;

    /// Shown from the first frame, playing round and round.
    void playLoop();
    /// Shown from the first frame, playing to the last frame, then hidden.
    void playOnce();
    /// Shown and still on `frame`.
    void standOn(int frame);
    /// Hidden and stopped.
    void hideClip();
    /// The frame last asked for with `standOn` (kept also when the clip has no pictures).
    [[nodiscard]] int wantedFrame() const { return _wanted; }

private:
    void start(bool loop);
    // Taking a clip out of the juggler searches its whole list; most calls find it not there.
    void leaveJuggler();

    engine::Juggler& _juggler;
    bool _inJuggler = false;
    int _wanted = 0;
};

}  // namespace petalia
