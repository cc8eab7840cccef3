#include "engine/skeleton/Animation.h"

#include "engine/platform/MissingNames.h"
#include "engine/skeleton/Armature.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::skeleton {

namespace {

// Passes reported one by one in a single advance; a longer jump (a clock held for minutes)
// lands on the right phase without reporting each skipped pass.
constexpr int kMaxReportedPasses = 64;

int saturatingAdd(int passes, double more) {
    const double sum = static_cast<double>(passes) + more;
    return sum >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}

}  // namespace

Animation::Animation(Armature& owner, const ArmatureData& data) : _owner(owner), _data(data) {}

void Animation::caughtUp() const { _owner.catchUp(); }

bool Animation::play(std::string_view name, int playTimes) { return gotoAndPlay(name, 0.0, playTimes); }

void Animation::play() {
    caughtUp();
    if (_current == nullptr) {
        if (!_data.defaultAnimation.empty()) {
            play(_data.defaultAnimation);
        } else if (!_data.animations.empty()) {
            play(_data.animations.front().name);
        }
        return;
    }
    if (_completed) {
        gotoAndPlay(_current->name, 0.0, _playTimes);
        return;
    }
    _playing = true;
}

bool Animation::gotoAndPlay(std::string_view name, double startFrame, int playTimes) {
    caughtUp();
    const AnimationData* animation = _data.findAnimation(name);
    if (animation == nullptr) {
        reportMissingName(NameKind::Animation, name, "armature '" + _data.name + "'");
        return false;
    }
    _current = animation;
    _lastName = animation->name;
    _playTimes = playTimes < 0 ? animation->playTimes : playTimes;
    _passesDone = 0;
    _frame = std::isfinite(startFrame) ? std::clamp(startFrame, 0.0, animation->duration) : 0.0;
    _playing = true;
    _completed = false;
    _owner.animationStarted();
    return true;
}

void Animation::stop() {
    caughtUp();
    _playing = false;
}

std::vector<std::string> Animation::animationNames() const {
    std::vector<std::string> names;
    names.reserve(_data.animations.size());
    for (const AnimationData& animation : _data.animations) names.push_back(animation.name);
    return names;
}

void Animation::advance(double seconds) {
    if (!moving() || !(seconds > 0.0) || !(_timeScale > 0.0)) return;
    const double duration = _current->duration;
    const bool finite = _playTimes > 0;
    if (duration <= 0.0) {
        if (!finite) return;  // a looping pose of no length never finishes a pass
        _owner.keyframesPassed(0.0, 0.0, true);
        _passesDone = _playTimes;
        _completed = true;
        _owner.passFinished(true);
        return;
    }

    double remaining = seconds * _timeScale * _data.frameRate;
    for (int reported = 0; reported < kMaxReportedPasses; ++reported) {
        const double toPassEnd = duration - _frame;
        const bool endsPass = remaining >= toPassEnd;
        const double step = endsPass ? toPassEnd : remaining;
        _owner.keyframesPassed(_frame, _frame + step, endsPass);
        if (!endsPass) {
            _frame += step;
            return;
        }
        remaining -= toPassEnd;
        _passesDone = saturatingAdd(_passesDone, 1.0);
        const bool last = finite && _passesDone >= _playTimes;
        _owner.passFinished(last);
        if (last) {
            _frame = duration;
            _completed = true;
            return;
        }
        _frame = 0.0;
        if (remaining <= 0.0) return;
    }

    const double skipped = std::floor(remaining / duration);
    if (finite && static_cast<double>(_passesDone) + skipped >= _playTimes) {
        _passesDone = _playTimes;
        _frame = duration;
        _completed = true;
        _owner.passFinished(true);
        return;
    }
    _passesDone = saturatingAdd(_passesDone, skipped);
    _frame = remaining - skipped * duration;
}

void Animation::skipAhead(double seconds) {
    if (!moving() || !(seconds > 0.0) || !(_timeScale > 0.0)) return;
    const double duration = _current->duration;
    const bool finite = _playTimes > 0;
    if (duration <= 0.0) {
        if (finite) {
            _passesDone = _playTimes;
            _completed = true;
        }
        return;
    }
    const double end = _frame + seconds * _timeScale * _data.frameRate;
    const double passes = std::floor(end / duration);
    if (finite && static_cast<double>(_passesDone) + passes >= _playTimes) {
        _passesDone = _playTimes;
        _frame = duration;
        _completed = true;
        return;
    }
    _passesDone = saturatingAdd(_passesDone, passes);
    _frame = end - passes * duration;
}

}  // namespace engine::skeleton
