#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::skeleton {

namespace {

// Index of the last keyframe that has started by `frame`; 0 before the first one.
template <class Keyframe>
std::size_t keyframeIndexAt(const std::vector<Keyframe>& frames, double frame) {
    const auto after = std::upper_bound(frames.begin(), frames.end(), frame,
                                        [](double at, const Keyframe& key) { return at < key.start; });
    return after == frames.begin() ? 0 : static_cast<std::size_t>(after - frames.begin()) - 1;
}

}  // namespace

double easeTween(double progress, double tweenEasing) {
    if (tweenEasing == 0.0) return progress;
    double curve = 0.0;
    double amount = tweenEasing;
    if (tweenEasing > 1.0) {
        curve = 0.5 * (1.0 - std::cos(progress * std::numbers::pi));
        amount -= 1.0;
    } else if (tweenEasing > 0.0) {
        curve = 1.0 - (1.0 - progress) * (1.0 - progress);
    } else {
        curve = progress * progress;
        amount = -amount;
    }
    return progress + (curve - progress) * amount;
}

TweenSample sampleTween(const std::vector<TweenKeyframe>& frames, double frame, TweenSample rest) {
    if (frames.empty()) return rest;
    const std::size_t index = keyframeIndexAt(frames, frame);
    const TweenKeyframe& key = frames[index];
    const bool tweens = key.tweenEasing.has_value() && index + 1 < frames.size() && key.duration > 0.0;
    if (!tweens) return {key.a, key.b};
    const TweenKeyframe& next = frames[index + 1];
    const double progress = std::clamp((frame - key.start) / key.duration, 0.0, 1.0);
    const double eased = easeTween(progress, *key.tweenEasing);
    return {key.a + (next.a - key.a) * eased, key.b + (next.b - key.b) * eased};
}

const DisplayKeyframe* displayKeyframeAt(const std::vector<DisplayKeyframe>& frames, double frame) {
    return frames.empty() ? nullptr : &frames[keyframeIndexAt(frames, frame)];
}

}  // namespace engine::skeleton
