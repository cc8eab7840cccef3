#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

class Armature;

/// The playback state of one armature: which animation runs, where its playhead is and how
/// many passes it has made. Owned by its `Armature`; the armature's clock advances it.
class Animation {
public:
    Animation(Armature& owner, const ArmatureData& data);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    /// Starts `name` from its first frame. `playTimes` −1 takes the data's pass count, 0 loops
    /// forever. An unknown name is reported as missing and changes nothing; returns whether it started.
    bool play(std::string_view name, int playTimes = -1);
    /// Resumes after `stop`, or starts the default animation when none has run yet.
    void play();
    /// Starts `name` at `startFrame` (frames of the armature's rate, clamped to the animation).
    bool gotoAndPlay(std::string_view name, double startFrame = 0.0, int playTimes = -1);
    /// Freezes the playhead where it is; `play()` resumes.
    void stop();

    [[nodiscard]] bool isPlaying() const {
        caughtUp();
        return moving();
    }
    /// True once a finite run has made its last pass; the last frame then holds.
    [[nodiscard]] bool isCompleted() const {
        caughtUp();
        return _completed;
    }
    /// The name of the animation started last; empty before the first.
    [[nodiscard]] const std::string& lastAnimationName() const { return _lastName; }
    [[nodiscard]] const AnimationData* current() const { return _current; }
    /// The playhead in frames since the start of the current pass.
    [[nodiscard]] double currentFrame() const {
        caughtUp();
        return _frame;
    }
    /// Passes finished since the animation started.
    [[nodiscard]] int completedPasses() const {
        caughtUp();
        return _passesDone;
    }
    [[nodiscard]] bool hasAnimation(std::string_view name) const { return _data.findAnimation(name) != nullptr; }
    [[nodiscard]] std::vector<std::string> animationNames() const;

    /// Speed factor on the armature's time; 0 or below freezes it.
    [[nodiscard]] double timeScale() const { return _timeScale; }
    void setTimeScale(double scale) {
        caughtUp();
        _timeScale = scale;
    }

private:
    friend class Armature;
    /// A nested armature left out of its host's advances moves its playhead first (see `Armature`).
    void caughtUp() const;
    // `isPlaying` for the owner's own advances, which catch up before they move the playhead.
    [[nodiscard]] bool moving() const { return _current != nullptr && _playing && !_completed; }
    /// Moves the playhead by `seconds` (the owner has caught up) and reports passed keyframes and
    /// finished passes to the owner.
    void advance(double seconds);
    /// The same in one step, reporting nothing: for an animation whose pose does not change
    /// with the playhead and whose armature nobody listens to.
    void skipAhead(double seconds);

    Armature& _owner;
    const ArmatureData& _data;
    const AnimationData* _current = nullptr;
    double _frame = 0.0;
    double _timeScale = 1.0;
    int _playTimes = 0;
    int _passesDone = 0;
    bool _playing = false;
    bool _completed = false;
    std::string _lastName;  // read only for the events sent
};

}  // namespace engine::skeleton
