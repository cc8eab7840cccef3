#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <vector>

namespace engine::skeleton {

/// Bends linear progress `progress` (0 to 1) by a keyframe's tween easing: 0 is linear,
/// −1..0 eases in, 0..1 eases out, above 1 eases in and out; the amount blends between the
/// straight line and the eased curve.
[[nodiscard]] double easeTween(double progress, double tweenEasing);

/// A timeline's two values at `frame`.
struct TweenSample {
    double a = 0.0;
    double b = 0.0;
};

/// Samples a bone timeline at `frame` (frames since the animation started, fractional).
/// Before the first keyframe and after the last the nearest keyframe holds; an empty timeline
/// answers `rest`.
[[nodiscard]] TweenSample sampleTween(const std::vector<TweenKeyframe>& frames, double frame, TweenSample rest);

/// The display keyframe in force at `frame` (display changes are steps), or nullptr when the
/// timeline is empty.
[[nodiscard]] const DisplayKeyframe* displayKeyframeAt(const std::vector<DisplayKeyframe>& frames, double frame);

}  // namespace engine::skeleton
