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

FloorClip::~FloorClip() { _juggler.remove(this); }

void FloorClip::start(bool loop) {
    setLoop(loop);
    stop();
    play();
    setVisible(true);
    _juggler.add(this);
}

void FloorClip::playLoop() { start(true); }

void FloorClip::playOnce() { start(false); }

void FloorClip::standOn(int frame) {
    _wanted = frame;
    pause();
    _juggler.remove(this);
    setCurrentFrame(frame);
    setVisible(true);
}

void FloorClip::hideClip() {
    setVisible(false);
    stop();
    _juggler.remove(this);
}

}  // namespace petalia
