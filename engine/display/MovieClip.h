#pragma once

#include "engine/anim/Animatable.h"
#include "engine/display/Image.h"

#include <vector>

namespace engine {

/// A frame-based clip: shows one texture of a list at a time. Frame i starts at i / fps.
/// Add it to a juggler to play it. Dispatches COMPLETE each time the last frame finishes
/// (every loop); a clip that does not loop then stops on its last frame. The clip's size is
/// its first frame's.
class MovieClip : public Image, public Animatable {
public:
    static constexpr float DEFAULT_FPS = 12.0f;

    /// `frames` must not be empty for the clip to show anything; `fps` must be positive.
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps = DEFAULT_FPS);

    void play() { _playing = true; }
    /// Stops and rewinds to frame 0.
    void stop();
    void pause() { _playing = false; }
    [[nodiscard]] bool isPlaying() const;
    /// True once a non-looping clip has shown its last frame to the end.
    [[nodiscard]] bool isComplete() const;

    [[nodiscard]] bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    [[nodiscard]] float fps() const { return _fps; }
    /// Changes the rate; keeps the current frame.
    void setFps(float fps);

    [[nodiscard]] int totalFrames() const { return static_cast<int>(_frames.size()); }
    [[nodiscard]] int currentFrame() const { return _currentFrame; }
    /// Jumps to a frame (clamped), at its start time.
    void setCurrentFrame(int frame);
    /// Seconds of one pass through all frames.
    [[nodiscard]] double totalTime() const;
    /// Seconds into the current pass.
    [[nodiscard]] double currentTime() const { return _currentTime; }

    void advanceTime(double seconds) override;

    /// Adds "currentFrame" (set to the floored value) to the tweenable properties.
    [[nodiscard]] std::optional<float> property(std::string_view name) const override;
    bool setProperty(std::string_view name, float value) override;

private:
    void showFrame(int frame);

    std::vector<std::shared_ptr<Texture>> _frames;
    float _fps;
    bool _loop = true;
    bool _playing = true;
    int _currentFrame = 0;
    double _currentTime = 0.0;
};

}  // namespace engine
