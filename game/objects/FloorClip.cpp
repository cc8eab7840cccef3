#include "game/objects/FloorClip.h"

#include "engine/anim/Juggler.h"
#include "engine/event/Event.h"

namespace petalia {

FloorClip::FloorClip(engine::Juggler& juggler, std::vector<std::shared_ptr<engine::Texture>> frames, float fps)
    : engine::MovieClip(std::move(frames), fps), _juggler(juggler) {
    setTouchable(false);
    setVisible(false);
    pause();
    addEventListener(engine::Event::COMPLETE, [this](engine::Event&) {
        if (!loop()) hideClip();
    });
}

FloorClip::~FloorClip() { leaveJuggler(); }

void FloorClip::start(bool loop) {
    setLoop(loop);
    stop();
    play();
    setVisible(true);
    _juggler.add(this);
    _inJuggler = true;
}

void FloorClip::leaveJuggler() {
    if (!_inJuggler) return;
    _juggler.remove(this);
    _inJuggler = false;
}

void FloorClip::playLoop() { start(true); }

void FloorClip::playOnce() { start(false); }

void FloorClip::standOn(int frame) {
    _wanted = frame;
    pause();
    leaveJuggler();
    setCurrentFrame(frame);
    setVisible(true);
}

void FloorClip::hideClip() {
    setVisible(false);
    stop();
    leaveJuggler();
}

}  // namespace petalia
