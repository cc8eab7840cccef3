/*
 * Plays a list of textures as an animation by turning elapsed time into a frame index and swapping
 * the image's texture. advanceTime() moves the clock and sends COMPLETE at the end of each pass,
 * while setCurrentFrame() and setFps() set the clock to the start of a frame. Playback therefore
 * depends on the time and the shown frame staying in step.
 */
#include "engine/display/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The base reads the first frame before the list is moved into _frames, since bases are
// initialised first.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(frames.empty() ? nullptr : frames.front()), _frames(std::move(frames)),
      _fps(fps > 0.0f && std::isfinite(fps) ? fps : DEFAULT_FPS) {}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isPlaying() const {
    return _playing && !isComplete();
}

bool MovieClip::isComplete() const {
    return !_loop && !_frames.empty() && _currentTime >= totalTime();
}

void MovieClip::setFps(float fps) {
    if (fps <= 0.0f || !std::isfinite(fps)) {
        return;
    }
    _fps = fps;
    // Keeps the shown frame and drops the time spent in it: frame 6 at 12 fps is 0.5 s, at 24 fps
    // 0.25 s.
    _currentTime = _currentFrame / static_cast<double>(_fps);
}

double MovieClip::totalTime() const {
    return static_cast<double>(_frames.size()) / _fps;
}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty()) {
        return;
    }
    frame = std::clamp(frame, 0, totalFrames() - 1);
    _currentTime = frame / static_cast<double>(_fps);
    showFrame(frame);
}

void MovieClip::showFrame(int frame) {
    // The texture is compared too, as setTexture() may have changed it without changing the frame
    // number.
    if (frame != _currentFrame || texture() != _frames[static_cast<std::size_t>(frame)]) {
        _currentFrame = frame;
        setTexture(_frames[static_cast<std::size_t>(frame)]);
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || _frames.empty() || seconds <= 0.0 || isComplete()) {
        return;
    }
    const double total = totalTime();
    const auto life = lifeWatch();
    double remaining = seconds;
    // Walk through each pass end so that COMPLETE fires once per finished pass.
    while (remaining > 0.0) {
        const double untilEnd = total - _currentTime;
        if (remaining < untilEnd - 1e-9) {
            _currentTime += remaining;
            remaining = 0.0;
            break;
        }
        // Time beyond the end carries over: at 0.8 s of a 1 s loop, a step of 0.5 ends at 0.3 s.
        remaining = std::max(0.0, remaining - untilEnd);
        _currentTime = total;
        showFrame(totalFrames() - 1);
        dispatchEventWith(Event::COMPLETE);
        // The listener may have destroyed or stopped the clip, so no member is touched before the
        // life check.
        if (life.expired() || !_playing) {
            return;
        }
        if (!_loop) {
            return;
        }
        _currentTime = 0.0;
        if (total <= 0.0) {
            break;
        }
    }
    // Frame i covers [i / fps, (i + 1) / fps); a tiny epsilon keeps exact boundaries on the new frame.
    const int frame = static_cast<int>(std::floor(_currentTime * _fps + 1e-9));
    // After a long step only the final frame is shown; those in between are skipped.
    showFrame(std::clamp(frame, 0, totalFrames() - 1));
}

std::optional<float> MovieClip::property(std::string_view name) const {
    if (name == "currentFrame") {
        return static_cast<float>(_currentFrame);
    }
    return Image::property(name);
}

bool MovieClip::setProperty(std::string_view name, float value) {
    if (name == "currentFrame") {
        if (std::isfinite(value)) {
            // Rounds down, so a tween towards 3 shows frame 2 until it reaches 3.
            setCurrentFrame(static_cast<int>(std::floor(value)));
        }
        return true;
    }
    return Image::setProperty(name, value);
}

}  // namespace engine
